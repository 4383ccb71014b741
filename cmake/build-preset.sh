#!/bin/bash
# SPDX-License-Identifier: MIT
# usage: build-preset.sh PRESET [BUILD_DIR]
# Brings the build of PRESET (in BUILD_DIR, by default build/PRESET) up to
# date with the sources: it is configured when it is new or the presets
# have changed since (otherwise Ninja re-runs CMake itself when a
# CMakeLists.txt changes), then built, showing only what the compiler says.
# Runs started at once take turns, through a lock beside the folder, so
# that make and the tests can share a build.
#
# The web preset is configured through emcmake, which points CMake at the
# toolchain of the Emscripten it belongs to (Debian's, or an emsdk's on the
# PATH). Without Emscripten this exits 77.
#
# Everything it says goes to standard error, which make run leaves to the
# build: standard output is the dialogue's. An up-to-date build says nothing;
# one with work to do shows its progress where standard error is a terminal.
set -euo pipefail
exec 1>&2
source=$(cd "$(dirname "$0")/.." && pwd)
preset=$1
build=${2:-$source/build/$preset}
configure=cmake
if [ "$preset" = web ]; then
  # Emscripten's tools need Debian's node modules whatever node runs them.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  if ! command -v emcmake >/dev/null || ! test -d /usr/share/nodejs/acorn -o -n "${EMSDK:-}"; then
    echo "the web edition needs Emscripten: install the Debian packages emscripten and node-acorn" >&2
    exit 77
  fi
  configure="emcmake cmake"
fi
mkdir -p "$(dirname "$build")"
exec 9>"$build.lock"
flock 9
if [ ! -f "$build/build.ninja" ] || [ "$source/CMakePresets.json" -nt "$build/CMakeCache.txt" ]; then
  log=$build-configure.log
  (cd "$source" && $configure --preset "$preset" -B "$build") >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
# On a terminal, a build that has work to do shows its progress, on one
# line that ninja rewrites; elsewhere, and when there is nothing to do, it
# says nothing.
if [ -t 1 ] && ! cmake --build "$build" -- -n | grep -qx 'ninja: no work to do\.'; then
  NINJA_STATUS="building $preset [%f/%t] " cmake --build "$build"
else
  cmake --build "$build" -- --quiet | { grep -vx 'ninja: no work to do\.' || true; }
fi
