#!/bin/sh
# usage: check-install.sh WAY RELEASE_DIR WORK_DIR
# Installs the release build into WORK_DIR/stage and builds the consumer
# program against it, WAY being find_package or pkg-config, then runs it; or,
# WAY being add_subdirectory, builds the consumer with this project added as
# a subdirectory. Exits 77 (skipped) when there is no release build, or no
# pkg-config for that way.
set -eu
way=$1 release=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
if [ "$way" != add_subdirectory ]; then
  [ -f "$release/libunionfind.a" ] || { echo "no release build in $release; make builds it"; exit 77; }
  cmake --install "$release" --prefix "$work/stage" >/dev/null
fi
case $way in
  add_subdirectory)
    cmake -S "$here/consumer" -B "$work/build" -G Ninja \
      -DUNIONFIND_SOURCE_DIR="$here/../.." >/dev/null
    cmake --build "$work/build" >/dev/null
    # The parent's build gets the library alone, and no install rules.
    [ ! -e "$work/build/unionfind/unionfind" ] || { echo "the programs were built too"; exit 1; }
    program=$work/build/consumer ;;
  find_package)
    cmake -S "$here/consumer" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/stage" >/dev/null
    cmake --build "$work/build" >/dev/null
    program=$work/build/consumer ;;
  pkg-config)
    command -v pkg-config >/dev/null || { echo "no pkg-config"; exit 77; }
    export PKG_CONFIG_PATH="$work/stage/lib/pkgconfig"
    mkdir -p "$work/build"
    # shellcheck disable=SC2046
    c++ "$here/consumer/main.cpp" $(pkg-config --cflags --libs unionfind) -o "$work/build/consumer"
    program=$work/build/consumer ;;
esac
expected='UnionFind constructor: Creating 4 nodes 
printGroups(id:size): 0:2, 3:2, 
printParents(node#:parent#): 0:0, 1:0, 2:3, 3:3, '
actual=$("$program")
[ "$actual" = "$expected" ] || { echo "unexpected output:"; echo "$actual"; exit 1; }
echo "the $way consumer built and ran"
