#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every element id the pages' scripts look up is one the pages have: an id
in the web edition's shell or tour, in the markup the C++ writes (the
stage, the questions, the lesson page), or one a script gives an element it
makes. A misspelt id would otherwise find nothing, and fail only when that
line runs.

usage: page_ids_test.py SOURCE_DIR
"""
import glob
import os
import re
import sys

source = sys.argv[1]
scripts = glob.glob(os.path.join(source, "web/page/*.js")) + \
    glob.glob(os.path.join(source, "lesson/stage/*.js"))
markup = [os.path.join(source, "web/shell.html"), os.path.join(source, "web/tour.html")] + \
    [f for folder in ("lesson", "web", "doing", "practice")
     for f in glob.glob(os.path.join(source, folder, "*.cpp"))]


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


used = {}
for path in scripts:
    for match in re.finditer(r'(?:\$|getElementById)\("([\w-]+)"\)', read(path)):
        used.setdefault(match.group(1), os.path.relpath(path, source))
defined = set()
for path in markup:
    defined.update(re.findall(r'id=\\?"([\w-]+)\\?"', read(path)))
for path in scripts:
    defined.update(re.findall(r'(?:\.id = |\bid: )"([\w-]+)"', read(path)))

missing = sorted(f"#{name} (looked up in {where})" for name, where in used.items()
                 if name not in defined)
print(f"{len(used)} ids looked up, {len(defined)} defined")
for name in missing:
    print(f"FAILED: no page defines {name}")
sys.exit(1 if missing or not used else 0)
