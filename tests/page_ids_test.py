#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web page's element ids are declared once, in web/page/ids.js: each
id of the shell's is in web/shell.html exactly once, each of the stage's
is in the markup the C++ writes and not in the shell, and the page's
scripts look up no other (by $, or in a selector), nor any by
getElementById but through web/page/dom.js. The lesson page's scripts
(lesson/stage) look up only ids the pages have: in the shells, in the
markup the C++ writes, or given by a script to an element it makes. A
misspelt id would otherwise find nothing, and fail only when that line
runs.

usage: page_ids_test.py SOURCE_DIR
"""
import glob
import os
import re
import sys

source = sys.argv[1]
failures = []


def read(path):
    with open(os.path.join(source, path), encoding="utf-8") as file:
        return file.read()


def fail(message):
    failures.append(message)
    print(f"FAILED: {message}")


def scripts(folder):
    return sorted(os.path.relpath(p, source) for p in glob.glob(os.path.join(source, folder, "*.js")))


# The declaration: each list of ids.js by its name.
declared = {name: re.findall(r'"([^"]*)"', ids)
            for name, ids in re.findall(r'(\w+): \[([^\]]*)\]', read("web/page/ids.js"))}
every = sum(declared.values(), [])
for name in sorted({n for n in every if every.count(n) > 1}):
    fail(f"#{name} is declared more than once")
shell = read("web/shell.html")
drawn = "".join(read(os.path.relpath(p, source)) for folder in ("lesson", "web", "doing", "practice")
                for p in glob.glob(os.path.join(source, folder, "*.cpp")))


def times(name, markup):
    return len(re.findall(r'(?<![\w-])id=\\?"' + re.escape(name) + r'\\?"', markup))


for name in declared.get("shell", []):
    if times(name, shell) != 1:
        fail(f"#{name} is in web/shell.html {times(name, shell)} times, not once")
for name in declared.get("stage", []):
    if not times(name, drawn) or times(name, shell):
        fail(f"#{name}, the stage's, is not in the C++'s markup alone")

# The page's scripts look up declared ids alone.
LOOKUP = r'\$\(([^)]*)\)'
SELECTOR = r'(?:querySelector|querySelectorAll|closest|matches)\(\s*"([^"]*)"'
page_scripts = [p for p in scripts("web/page") if p != "web/page/ids.js"]
for path in page_scripts:
    text = read(path)
    for argument in re.findall(LOOKUP, text):
        literal = re.fullmatch(r'"([\w-]+)"', argument.strip())
        if not literal:
            fail(f"{path} looks up $({argument}): not an id named as it is declared")
        elif literal.group(1) not in every:
            fail(f"{path} looks up #{literal.group(1)}, which web/page/ids.js does not declare")
    for selector in re.findall(SELECTOR, text):
        for name in re.findall(r'#([\w-]+)', selector):
            if name not in every:
                fail(f"{path} selects #{name}, which web/page/ids.js does not declare")
    if path != "web/page/dom.js" and "getElementById" in text:
        fail(f"{path} calls getElementById: $ looks up the page's ids, drawnElement the C++'s")
if not every or not page_scripts:
    fail("no ids declared, or no scripts found")

# The lesson page's scripts look up ids the pages have.
defined = set(re.findall(r'id=\\?"([\w-]+)\\?"', shell + read("web/tour.html") + drawn))
for path in scripts("lesson/stage"):
    defined.update(re.findall(r'(?:\.id = |\bid: )"([\w-]+)"', read(path)))
for path in scripts("lesson/stage"):
    for name in sorted(set(re.findall(r'(?:\$|getElementById)\("([\w-]+)"\)', read(path)))):
        if name not in defined:
            fail(f"no page defines #{name} (looked up in {path})")

print(f"{len(every)} ids declared, {len(failures)} failures")
sys.exit(1 if failures else 0)
