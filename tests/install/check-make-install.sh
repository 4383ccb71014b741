#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-make-install.sh SOURCE_DIR RELEASE_DIR SCRATCH_BASE
# make install, with PREFIX and DESTDIR, installs the very files that
# cmake --install does, byte for byte.
set -eu
source=$1 release=$2
work=$(mktemp -d "$3.XXXXXX")
trap 'rm -rf "$work"' EXIT
make -s -C "$source" install PREFIX=/opt/uf DESTDIR="$work/make" >"$work/make.log" 2>&1 ||
  { cat "$work/make.log"; exit 1; }
DESTDIR="$work/cmake" cmake --install "$release" --prefix /opt/uf >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log"; exit 1; }
[ -x "$work/make/opt/uf/bin/unionfind" ] || { echo "make install put no program in PREFIX/bin under DESTDIR"; exit 1; }
diff -r "$work/make" "$work/cmake" || { echo "make install and cmake --install differ"; exit 1; }
echo "make install PREFIX=... DESTDIR=... installs what cmake --install does"
