#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-package.sh RELEASE_DIR SCRATCH_BASE
# Builds the Debian package from the release build, in a scratch folder of
# its own, and checks that it holds the programs, man pages, header, library,
# CMake package and pkg-config file, that lintian finds nothing wrong with
# it, and that its pkg-config file gives system paths that pkg-config drops.
# Exits 77 (skipped) without dpkg-deb.
set -eu
release=$1
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb"; exit 77; }
work=$(mktemp -d "$2.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$release" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/unionfind_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
lib=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
missing=0
for path in ./usr/bin/unionfind ./usr/bin/unionfind-trace ./usr/bin/unionfind-draw \
    ./usr/share/man/man1/unionfind.1.gz ./usr/share/man/man1/unionfind-trace.1.gz \
    ./usr/share/man/man1/unionfind-draw.1.gz ./usr/share/man/man3/UnionFind.3.gz \
    ./usr/include/unionfind/UnionFind.h ./usr/include/unionfind/detail/UnionFindInline.h \
    "$lib/libunionfind.a" "$lib/cmake/unionfind/unionfindConfig.cmake" \
    "$lib/cmake/unionfind/unionfindConfigVersion.cmake" \
    "$lib/cmake/unionfind/unionfindTargets.cmake" "$lib/pkgconfig/unionfind.pc" \
    ./usr/share/doc/unionfind/copyright ./usr/share/doc/unionfind/changelog.gz; do
  echo "$contents" | grep -qx "$path" || { echo "missing from the package: $path"; missing=1; }
done
# The web edition goes in when it was built and is current.
if [ -f "$release/../web/unionfind.html" ] &&
   cmake --build "$release/../web" -- -n 2>/dev/null | grep -q "no work to do"; then
  echo "$contents" | grep -qx ./usr/share/unionfind/unionfind.html ||
    { echo "missing from the package: ./usr/share/unionfind/unionfind.html"; missing=1; }
fi
for field in Maintainer Description; do
  dpkg-deb -f "$deb" "$field" | grep -q . || { echo "empty field: $field"; missing=1; }
done
# Under the system prefix, pkg-config leaves the paths out of the flags;
# unionfind::components needs the threads library.
dpkg-deb -x "$deb" "$work/root"
flags=$(PKG_CONFIG_PATH="$work/root/$lib/pkgconfig" pkg-config --cflags --libs unionfind)
[ "$(echo $flags)" = "-lunionfind -pthread" ] || { echo "pkg-config gives: $flags"; missing=1; }
if command -v lintian >/dev/null; then
  # As root lintian says it would rather not be; that is all it may say.
  status=0
  report=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
  report=$(echo "$report" | grep -v "running with root privileges" || true)
  [ "$status" = 0 ] && [ -z "$report" ] || { echo "lintian: $report"; missing=1; }
else
  echo "no lintian: the package is not linted"
fi
[ "$missing" = 0 ] && echo "$(basename "$deb") holds everything"
exit "$missing"
