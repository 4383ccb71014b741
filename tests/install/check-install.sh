#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-install.sh WAY RELEASE_DIR SCRATCH_BASE
# Installs the release build into a scratch folder of its own (made from
# SCRATCH_BASE, removed afterwards) and builds the consumer program against
# it, WAY being find_package or pkg-config, then runs it; or, WAY being
# add_subdirectory, builds the consumer with this project added as a
# subdirectory. Either way the project's own headers must stay out of reach.
# Exits 77 (skipped) when there is no pkg-config for that way.
set -eu
way=$1 release=$2
work=$(mktemp -d "$3.XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
if [ "$way" != add_subdirectory ]; then
  cmake --install "$release" --prefix "$work/stage" >/dev/null
fi
case $way in
  add_subdirectory)
    cmake -S "$here/consumer" -B "$work/build" -G Ninja \
      -DUNIONFIND_SOURCE_DIR="$here/../.." >/dev/null
    cmake --build "$work/build" >/dev/null
    # The parent's build gets the library alone, and no install rules.
    [ ! -e "$work/build/unionfind/unionfind" ] || { echo "the programs were built too"; exit 1; }
    ;;
  find_package)
    cmake -S "$here/consumer" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/stage" >/dev/null
    cmake --build "$work/build" >/dev/null
    ;;
  pkg-config)
    command -v pkg-config >/dev/null || { echo "no pkg-config"; exit 77; }
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH=$(dirname "$(find "$work/stage" -name unionfind.pc)")
    # Outside the system prefixes the file finds the prefix from its own
    # place: the stage moved elsewhere still works.
    grep -qx 'prefix=${pcfiledir}/../../..' "$PKG_CONFIG_PATH/unionfind.pc" ||
      { echo "the staged .pc file is not relocatable:"; cat "$PKG_CONFIG_PATH/unionfind.pc"; exit 1; }
    mv "$work/stage" "$work/moved"
    PKG_CONFIG_PATH=$(dirname "$(find "$work/moved" -name unionfind.pc)")
    # The file sets no language standard: a caller may build as C++23.
    if pkg-config --cflags unionfind | grep -q -- -std=; then
      echo "the .pc file sets the language standard"; exit 1
    fi
    mkdir -p "$work/build"
    # shellcheck disable=SC2046
    c++ -std=c++20 "$here/consumer/main.cpp" $(pkg-config --cflags --libs unionfind) \
      -o "$work/build/consumer"
    ;;
esac
for header in Dialogue.h TokenReader.h ListingWriter.h Transcript.h UnionFind.h UnionFindInline.h; do
  if [ "$way" = pkg-config ]; then
    # shellcheck disable=SC2046
    printf '#include <%s>\n' "$header" |
      c++ -std=c++20 -fsyntax-only -x c++ - $(pkg-config --cflags unionfind) 2>/dev/null &&
      { echo "a user of the library can include $header"; exit 1; }
  else
    cmake --build "$work/build" --target "leak_$(echo "$header" | tr . _)" >/dev/null 2>&1 &&
      { echo "a user of the library can include $header"; exit 1; }
  fi
done
expected='UnionFind constructor: Creating 4 nodes 
printGroups(id:size): 0:2, 3:2, 
printParents(node#:parent#): 0:0, 1:0, 2:3, 3:3, '
actual=$("$work/build/consumer")
[ "$actual" = "$expected" ] || { echo "unexpected output:"; echo "$actual"; exit 1; }
echo "the $way consumer built and ran, and saw the class's header alone"
