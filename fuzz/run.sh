#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: run.sh BUILD_DIR [SECONDS]
# Fuzzes each target for SECONDS (default 60), with libFuzzer's own output in
# BUILD_DIR/logs/TARGET.log, and prints one verdict line per target. New
# corpus entries go to BUILD_DIR/corpus, this run's findings to
# BUILD_DIR/findings/TARGET; findings of earlier runs are moved aside to
# BUILD_DIR/findings/TARGET/earlier first, and the verdict counts only this
# run's. FUZZ_MERGE=1 merges the new entries into the seed corpus afterwards.
# Exits 1 if this run found anything.
set -eu
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for target in structure dialogue draw grade; do
  corpus=$build/corpus/$target findings=$build/findings/$target log=$build/logs/$target.log
  earlier=$findings/earlier
  mkdir -p "$corpus" "$earlier" "$build/logs"
  find "$findings" -maxdepth 1 -type f -exec mv -t "$earlier" {} +
  echo "fuzzing $target for $seconds s ..." >&2
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" "$here/corpus/$target" >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log")
  found=$(find "$findings" -maxdepth 1 -type f | wc -l)
  old=$(find "$earlier" -type f | wc -l)
  note=""
  [ "$old" -eq 0 ] || note="; $old from earlier runs in $earlier"
  echo "$target: ${runs:-?} runs, ${added:-?} new corpus entries, $found findings (log: $log$note)"
  if [ "$found" -ne 0 ] || [ -z "$runs" ]; then
    status=1
    find "$findings" -maxdepth 1 -type f | sed 's/^/  found: /'
  fi
  if [ "${FUZZ_MERGE:-0}" = 1 ]; then
    "$build/fuzz/${target}_fuzz" -merge=1 "$here/corpus/$target" "$corpus" >>"$log" 2>&1
  fi
done
exit "$status"
