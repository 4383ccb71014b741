#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: build-preset.sh SOURCE_DIR PRESET BUILD_DIR
# Brings the build of PRESET in BUILD_DIR up to date with the sources,
# configuring it when it is new or the presets have changed, so that every
# test tests the code as it stands, even when ctest is run without a build
# first. Runs started at once take turns, through a lock beside the folder.
# Prints nothing unless the build fails.
set -eu
source=$1 preset=$2 build=$3
if [ "$preset" = web ]; then
  # Emscripten's tools need Debian's node modules whatever node runs them.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  command -v em++ >/dev/null || { echo "no Emscripten: the web edition is not built"; exit 0; }
fi
mkdir -p "$(dirname "$build")"
exec 9>"$build.lock"
flock 9
log=$build.log
if [ ! -f "$build/build.ninja" ] || [ "$source/CMakePresets.json" -nt "$build/CMakeCache.txt" ]; then
  (cd "$source" && cmake --preset "$preset" -B "$build") >"$log" 2>&1 || { cat "$log"; exit 1; }
fi
cmake --build "$build" >"$log" 2>&1 || { cat "$log"; exit 1; }
