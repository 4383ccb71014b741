#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-man.sh SOURCE_DIR
# Reads every man page from the source tree as the README says to, with
# man -M, the traced program's page through its .so link included; each
# must render with no warning. Exits 77 (skipped) without man.
set -eu
command -v man >/dev/null || { echo "no man"; exit 77; }
for page in unionfind unionfind-trace unionfind-draw; do
  out=$(MANWIDTH=80 man -M "$1/man" -P cat "$page" 2>&1 >/dev/null) || { echo "$page: $out"; exit 1; }
  [ -z "$out" ] || { echo "$page: $out"; exit 1; }
  MANWIDTH=80 man -M "$1/man" -P cat "$page" 2>/dev/null | grep -q "^NAME" || { echo "$page did not render"; exit 1; }
done
echo "every page reads from the tree"
