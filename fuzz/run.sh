#!/bin/sh
# usage: run.sh BUILD_DIR [SECONDS]
# Fuzzes each target for SECONDS (default 60). New corpus entries go to
# BUILD_DIR/corpus; FUZZ_MERGE=1 merges them into the seed corpus afterwards.
set -eu
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
for target in structure dialogue; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  echo "== $target: $seconds s"
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -artifact_prefix="$build/findings/$target/" -print_final_stats=1 \
    "$build/corpus/$target" "$here/corpus/$target"
  if [ "${FUZZ_MERGE:-0}" = 1 ]; then
    "$build/fuzz/${target}_fuzz" -merge=1 "$here/corpus/$target" "$build/corpus/$target"
  fi
done
