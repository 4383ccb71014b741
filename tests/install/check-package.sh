#!/bin/sh
# usage: check-package.sh RELEASE_DIR SCRATCH_BASE
# Builds the Debian package from the release build, in a scratch folder of
# its own, and checks that it holds the programs, man pages, header, library,
# CMake package and pkg-config file. Exits 77 (skipped) without dpkg-deb.
set -eu
release=$1
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb"; exit 77; }
work=$(mktemp -d "$2.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$release" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/unionfind_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
missing=0
for path in ./usr/bin/unionfind ./usr/bin/unionfind-trace ./usr/bin/unionfind-draw \
    ./usr/share/man/man1/unionfind.1 ./usr/share/man/man1/unionfind-trace.1 \
    ./usr/share/man/man1/unionfind-draw.1 ./usr/include/unionfind/UnionFind.h \
    ./usr/lib/libunionfind.a ./usr/lib/cmake/unionfind/unionfindConfig.cmake \
    ./usr/lib/cmake/unionfind/unionfindConfigVersion.cmake \
    ./usr/lib/cmake/unionfind/unionfindTargets.cmake ./usr/lib/pkgconfig/unionfind.pc; do
  echo "$contents" | grep -qx "$path" || { echo "missing from the package: $path"; missing=1; }
done
# The web edition goes in when it was built.
if [ -f "$release/../web/unionfind.html" ]; then
  echo "$contents" | grep -qx ./usr/share/unionfind/unionfind.html ||
    { echo "missing from the package: ./usr/share/unionfind/unionfind.html"; missing=1; }
fi
for field in Maintainer Description; do
  dpkg-deb -f "$deb" "$field" | grep -q . || { echo "empty field: $field"; missing=1; }
done
[ "$missing" = 0 ] && echo "$(basename "$deb") holds everything"
exit "$missing"
