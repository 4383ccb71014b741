#!/bin/sh
# SPDX-License-Identifier: MIT
# usage: check-readme.sh SOURCE_DIR RELEASE_DIR SCRATCH_BASE
# The library page as a programmer copies it: its example
# program, built and run through each of the four ways in it names, from
# the snippets themselves; and the header's refusal of an older standard.
set -eu
source=$(cd "$1" && pwd) release=$2
work=$(mktemp -d "$3.XXXXXX")
trap 'rm -rf "$work"' EXIT
readme=$source/docs/library.md
# The text of the snippet NAME: a fenced block after its marker, or the
# code spans that follow the marker on its own line, each on a line of its
# own, up to the first other text.
snippet() {
  awk -v name="$1" '
    $0 ~ "<!-- snippet: " name " -->" {
      rest = $0; sub(/.*-->/, "", rest)
      if (rest ~ /`/) {
        while (match(rest, /^ *`[^`]*`/)) {
          span = substr(rest, RSTART, RLENGTH); sub(/^ *`/, "", span); sub(/`$/, "", span)
          print span; rest = substr(rest, RSTART + RLENGTH)
        }
        exit
      }
      found = 1; next
    }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$readme"
}
snippet main.cpp > "$work/main.cpp"
[ -s "$work/main.cpp" ] || { echo "no main.cpp snippet in docs/library.md"; exit 1; }
link="target_link_libraries(app PRIVATE unionfind::unionfind)"
cmake --install "$release" --prefix "$work/stage" >/dev/null
expected="111 4
0 4 2 4
10 16"
for way in find_package add_subdirectory FetchContent pkg-config; do
  app=$work/$way
  mkdir -p "$app"
  cp "$work/main.cpp" "$app/"
  text=$(snippet "$way" | sed "s|/path/to/unionfind|$source|")
  [ -n "$text" ] || { echo "no $way snippet in docs/library.md"; exit 1; }
  if [ "$way" = pkg-config ]; then
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH=$(dirname "$(find "$work/stage" -name unionfind.pc)")
    (cd "$app" && sh -c "$text") || { echo "$way: $text failed"; exit 1; }
  else
    mkdir -p "$app/third_party"
    ln -s "$source" "$app/third_party/unionfind"
    printf 'cmake_minimum_required(VERSION 3.25)\nproject(app LANGUAGES CXX)\nadd_executable(app main.cpp)\n%s\n%s\n' \
      "$text" "$link" > "$app/CMakeLists.txt"
    cmake -S "$app" -B "$app/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/stage" >"$app/log" 2>&1 &&
      cmake --build "$app/build" >>"$app/log" 2>&1 || { echo "$way:"; cat "$app/log"; exit 1; }
    cp "$app/build/app" "$app/app"
  fi
  actual=$("$app/app")
  [ "$actual" = "$expected" ] || { echo "$way: the example printed '$actual'"; exit 1; }
done
# Before C++20 the header says what it needs, and nothing else.
if printf '#include <unionfind/UnionFind.h>\n' |
   c++ -std=c++17 -fsyntax-only -x c++ - -I "$work/stage/include" 2>"$work/old"; then
  echo "the header compiled as C++17"; exit 1
fi
grep -q "needs C++20 or later" "$work/old" && [ "$(grep -c 'error:' "$work/old")" = 1 ] ||
  { echo "before C++20:"; cat "$work/old"; exit 1; }
echo "the library page's example ran the four ways, and C++17 gets one clear error"
