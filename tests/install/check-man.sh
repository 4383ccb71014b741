#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-man.sh SOURCE_DIR
# Reads every man page from the source tree as the README says to, with
# man -M, and as a file, with man -l from elsewhere, as a reviewer would;
# each must render with no warning, with a UTF-8 locale and without one (as
# in a stock container, where troff has only ASCII). Exits 77 (skipped)
# without man.
set -eu
command -v man >/dev/null || { echo "no man"; exit 77; }
source=$(cd "$1" && pwd)
cd /
# render WAY PAGE: the page read from the tree (WAY tree) or as a file.
render() {
  if [ "$1" = tree ]; then
    MANWIDTH=80 man -P cat -M "$source/man" "${2%.*}"
  else
    MANWIDTH=80 man -P cat -l "$source/man/man${2##*.}/$2"
  fi
}
for locale in C C.UTF-8; do
  export LC_ALL=$locale
  for page in unionfind.1 unionfind-trace.1 unionfind-draw.1 UnionFind.3; do
    for way in tree file; do
      out=$(render $way $page 2>&1 >/dev/null) || { echo "$page, $way ($locale): $out"; exit 1; }
      [ -z "$out" ] || { echo "$page, $way ($locale): $out"; exit 1; }
      render $way $page 2>/dev/null | grep -q "^NAME" || { echo "$page, $way did not render ($locale)"; exit 1; }
    done
  done
done
echo "every page reads from the tree and as a file"
