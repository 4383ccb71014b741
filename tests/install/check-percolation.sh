#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-percolation.sh SOURCE_DIR RELEASE_DIR SCRATCH_BASE
# Installs the release build into a scratch folder of its own (made from
# SCRATCH_BASE, removed afterwards), builds the percolation client against
# it through find_package, as a project of its own, and runs a small study:
# the class and Boost must find every sample's spanning at the same site,
# and the estimate must lie near the published threshold.
set -eu
source=$1 release=$2
work=$(mktemp -d "$3.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$release" --prefix "$work/stage" >/dev/null
cmake -S "$source/bench/percolation" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/stage" >/dev/null
cmake --build "$work/build" >/dev/null
# Both clients: the tracking one (no argument) and the plain one.
for client in "" plain; do
  result=$("$work/build/percolation" 64 400 1 $client) || { echo "the two disagree: $result"; exit 1; }
  threshold=$(echo "$result" | sed -n 's/.*"threshold": \([0-9.]*\),.*/\1/p')
  # At L = 64 the first spanning comes a little early or late: 0.59 ± 0.01
  # over 400 samples, well within these bounds.
  awk -v t="$threshold" 'BEGIN { exit !(t > 0.57 && t < 0.61) }' ||
    { echo "an estimate far from 0.592746: $result"; exit 1; }
  echo "the ${client:-tracking} percolation client built against the installed library: $result"
done
