#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-contracts.sh RELEASE_DIR SCRATCH_BASE
# Each misuse of the installed class, made by a release caller, a debug
# caller (no NDEBUG) and a hardened one (UNIONFIND_HARDENED), gets the
# answer the header promises: the bulk members' exceptions with the
# structure unchanged, everywhere; the others' one line and abort, where
# the caller's build checks them.
set -eu
release=$1
work=$(mktemp -d "$2.XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
cmake --install "$release" --prefix "$work/stage" >/dev/null
cmake -S "$here/contracts" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/stage" \
  >"$work/log" 2>&1 && cmake --build "$work/build" >>"$work/log" 2>&1 ||
  { cat "$work/log"; exit 1; }

failures=0
# expect CALLER CASE ANSWER: ANSWER is "abort: LINE", the standard output
# expected (lines joined by |), or "-" where the call is undefined
# behaviour and is not made.
expect() {
  caller=$1 case=$2 answer=$3
  [ "$answer" = - ] && return 0
  status=0
  "$work/build/misuse_$caller" "$case" >"$work/out" 2>"$work/err" || status=$?
  out=$(tr '\n' '|' <"$work/out" | sed 's/|$//')
  # After an abort the shell adds a line of its own ("Aborted").
  err=$(sed '/^Aborted/d' "$work/err")
  case $answer in
    abort:*)
      # 134: killed by SIGABRT, as the shell reports it.
      [ "$status" -eq 134 ] && [ "$err" = "${answer#abort: }" ] && [ -z "$out" ] && return 0 ;;
    *)
      [ "$status" -eq 0 ] && [ "$out" = "$answer" ] && [ -z "$err" ] && return 0 ;;
  esac
  echo "$caller caller, $case: expected '$answer'; exit $status, out '$out', err '$err'"
  failures=$((failures + 1))
}

# CASE; then the answer of the release, the debug and the hardened caller.
while IFS=';' read -r case released debugged hardened; do
  [ -n "$case" ] || continue
  expect release "$case" "$released"
  expect debug "$case" "$debugged"
  expect hardened "$case" "$hardened"
done <<'TABLE'
unify-past-the-end;-;abort: UnionFind::unify: node 10 is out of range for 10 nodes;abort: UnionFind::unify: node 10 is out of range for 10 nodes
isConnected-far-out;-;abort: UnionFind::isConnected: node 100000000 is out of range for 10 nodes;abort: UnionFind::isConnected: node 100000000 is out of range for 10 nodes
getGroup-of-minus-one;-;abort: UnionFind::getGroup: node -1 is out of range for 10 nodes;abort: UnionFind::getGroup: node -1 is out of range for 10 nodes
getGroupSize-past-the-end;-;abort: UnionFind::getGroupSize: node 10 is out of range for 10 nodes;abort: UnionFind::getGroupSize: node 10 is out of range for 10 nodes
membersOf-past-the-end;out_of_range: UnionFind::membersOf: node 10 is out of range for 10 nodes|unchanged;out_of_range: UnionFind::membersOf: node 10 is out of range for 10 nodes|unchanged;out_of_range: UnionFind::membersOf: node 10 is out of range for 10 nodes|unchanged
components-out-of-range;out_of_range: unionfind::components: pair 1 has node 1000, out of range for 10 nodes;out_of_range: unionfind::components: pair 1 has node 1000, out of range for 10 nodes;out_of_range: unionfind::components: pair 1 has node 1000, out of range for 10 nodes
moved-from;printGroups(id:size): |03;printGroups(id:size): |03;printGroups(id:size): |03
unify-on-no-nodes;-;abort: UnionFind::unify: node 0 is out of range for 0 nodes;abort: UnionFind::unify: node 0 is out of range for 0 nodes
negative-count;invalid_argument: UnionFind: the node count -1 is negative;abort: UnionFind::UnionFind: the node count -1 is negative;abort: UnionFind::UnionFind: the node count -1 is negative
unifyAll-out-of-range;out_of_range: UnionFind::unifyAll: pair 1 has node 1000, out of range for 10 nodes|unchanged;out_of_range: UnionFind::unifyAll: pair 1 has node 1000, out of range for 10 nodes|unchanged;out_of_range: UnionFind::unifyAll: pair 1 has node 1000, out of range for 10 nodes|unchanged
isConnectedAll-out-of-range;out_of_range: UnionFind::isConnectedAll: pair 1 has node -7, out of range for 10 nodes|unchanged;out_of_range: UnionFind::isConnectedAll: pair 1 has node -7, out of range for 10 nodes|unchanged;out_of_range: UnionFind::isConnectedAll: pair 1 has node -7, out of range for 10 nodes|unchanged
isConnectedAll-short-answers;not written|invalid_argument: UnionFind::isConnectedAll: 1 place for the answers to 2 pairs|unchanged;not written|invalid_argument: UnionFind::isConnectedAll: 1 place for the answers to 2 pairs|unchanged;not written|invalid_argument: UnionFind::isConnectedAll: 1 place for the answers to 2 pairs|unchanged
doCompress-not-the-root;-;abort: UnionFind::doCompress: 1 is not the root of node 0, whose root is 0;abort: UnionFind::doCompress: 1 is not the root of node 0, whose root is 0
unifyAll-over-its-own-sizes;invalid_argument: UnionFind::unifyAll: the pairs lie in the structure's own arrays|unchanged;invalid_argument: UnionFind::unifyAll: the pairs lie in the structure's own arrays|unchanged;invalid_argument: UnionFind::unifyAll: the pairs lie in the structure's own arrays|unchanged
isConnectedAll-answers-over-the-pairs;invalid_argument: UnionFind::isConnectedAll: the answers overlap the pairs|unchanged;invalid_argument: UnionFind::isConnectedAll: the answers overlap the pairs|unchanged;invalid_argument: UnionFind::isConnectedAll: the answers overlap the pairs|unchanged
isConnectedAll-answers-over-the-sizes;invalid_argument: UnionFind::isConnectedAll: the answers lie in the structure's own arrays|unchanged;invalid_argument: UnionFind::isConnectedAll: the answers lie in the structure's own arrays|unchanged;invalid_argument: UnionFind::isConnectedAll: the answers lie in the structure's own arrays|unchanged
isConnectedAll-answers-from-the-parents-last-byte;invalid_argument: UnionFind::isConnectedAll: the answers lie in the structure's own arrays|unchanged;invalid_argument: UnionFind::isConnectedAll: the answers lie in the structure's own arrays|unchanged;invalid_argument: UnionFind::isConnectedAll: the answers lie in the structure's own arrays|unchanged
isConnectedAll-braced;01;01;01
quiet;printGroups(id:size): 0:1, 2:2, ;printGroups(id:size): 0:1, 2:2, ;printGroups(id:size): 0:1, 2:2, 
TABLE
[ "$failures" -eq 0 ] || exit 1
echo "every misuse got its answer in the release, debug and hardened callers"
