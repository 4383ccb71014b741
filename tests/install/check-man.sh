#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-man.sh SOURCE_DIR
# Reads every man page from the source tree as the README says to, with
# man -M, the traced program's page through its .so link included; each
# must render with no warning, with a UTF-8 locale and without one (as in a
# stock container, where troff has only ASCII). Exits 77 (skipped) without
# man.
set -eu
command -v man >/dev/null || { echo "no man"; exit 77; }
for locale in C C.UTF-8; do
  for page in unionfind unionfind-trace unionfind-draw; do
    render() { LC_ALL=$locale MANWIDTH=80 man -M "$1/man" -P cat "$page"; }
    out=$(render "$1" 2>&1 >/dev/null) || { echo "$page ($locale): $out"; exit 1; }
    [ -z "$out" ] || { echo "$page ($locale): $out"; exit 1; }
    render "$1" 2>/dev/null | grep -q "^NAME" || { echo "$page did not render ($locale)"; exit 1; }
  done
done
echo "every page reads from the tree"
