#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-thread-sanitizer.sh SOURCE_DIR BUILD_DIR
# Builds the tsan preset in BUILD_DIR and runs its tests, which fail on any
# report. Exits 77 (skipped) where the compiler cannot build and run a
# threaded program with -fsanitize=thread.
set -eu
source=$1 build=$2
probe=$(mktemp -d "${TMPDIR:-/tmp}/tsan-probe.XXXXXX")
trap 'rm -rf "$probe"' EXIT
printf '#include <thread>\nint main() { std::thread([] {}).join(); }\n' >"$probe/probe.cpp"
if ! c++ -std=c++20 -fsanitize=thread "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null ||
   ! "$probe/probe" >/dev/null 2>&1; then
  echo "this compiler cannot build or run a program with ThreadSanitizer"
  exit 77
fi
"$source/cmake/build-preset.sh" tsan "$build"
export TSAN_OPTIONS=halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
