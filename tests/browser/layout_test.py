#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The forest's layout is written twice: in C++ for the report's drawings,
which need no script, and in the stage's script, which lays the forest out
again for its own box. Both are one rule: every drawing of the report, laid
out by the stage in the report's row width, puts every node where the C++
put it, to the pixel the SVG rounds to.

usage: layout_test.py UNIONFIND UNIONFIND_DRAW
Exits 77 (skipped) when Chromium is missing.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import session  # noqa: E402

program, draw = sys.argv[1:3]
chromium = chromium_or_skip()
ROW = 1060  # the report's widest row (lesson/ForestLayout.h, kMaxRow)

# Each drawing's nodes, numbered in order from 0 as the C++ drew them (the
# layout depends on the nodes' order alone), beside the stage's layout of
# the same forest; returns the drawings where a node stands apart.
COMPARE = """((row) => {
  const apart = [];
  for (const svg of document.querySelectorAll('figure svg[data-turn]')) {
    const drawn = [...svg.querySelectorAll('g[data-node]')]
        .map(g => [+g.dataset.node, +g.dataset.parent,
                   g.getAttribute('transform').match(/[-\\d.]+/g).map(Number)])
        .sort((a, b) => a[0] - b[0]);
    const number = new Map(drawn.map((d, i) => [d[0], i]));
    const parents = drawn.map(d => number.get(d[1]));
    const stage = window.lessonStage.layOut(parents, row);
    const worst = Math.max(...drawn.map((d, i) => Math.max(Math.abs(stage.x[i] - d[2][0]),
                                                           Math.abs(stage.y[i] - d[2][1]))));
    if (!(worst <= 0.5)) apart.push(svg.closest('figure').id + ': ' + worst.toFixed(1) + ' px');
  }
  return [document.querySelectorAll('figure svg[data-turn]').length, apart];
})"""

with tempfile.TemporaryDirectory(prefix="unionfind-layout.") as scratch:
    browser = Browser(chromium, 1280, 800)
    try:
        for nodes, turns, seed in [(8, 6, 1), (16, 12, 2), (64, 40, 3)]:
            transcript = subprocess.run([program], input=session(nodes, turns, seed).encode(),
                                        capture_output=True, check=True).stdout
            page = os.path.join(scratch, f"lesson-{nodes}.html")
            subprocess.run([draw, "--html", "-o", page], input=transcript, check=True,
                           stdout=subprocess.DEVNULL)
            browser.open("file://" + page)
            browser.wait_until("window.lessonStage && window.lessonStage.layOut")
            drawings, apart = browser.evaluate(f"{COMPARE}({ROW})")
            print(f"{nodes} nodes: {drawings} drawings compared")
            check(drawings > 0 and not apart,
                  f"{nodes} nodes: the stage lays out apart from the report: {apart[:5]}")
    finally:
        browser.close()

sys.exit(1 if failures else 0)
