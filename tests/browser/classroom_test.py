#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The lesson page as a class sees it, in headless Chromium: every depth at
its own height, each find's walk and compression, the parent arrays, a
contents list that never runs into itself, a turn a printed page with its
steps three abreast, and a long session that stays light.

usage: classroom_test.py UNIONFIND_DRAW UNIONFIND [SCREENSHOT_DIR]
Exits 77 (skipped) when Chromium is not installed.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import Model, session  # noqa: E402

draw, program = sys.argv[1], sys.argv[2]
shots = sys.argv[3] if len(sys.argv) > 3 else None
chromium = chromium_or_skip()


def lesson(scratch, name, inputs):
    """The lesson page of the sessions of inputs, one transcript after another."""
    transcript = b"".join(subprocess.run([program], input=i.encode(), capture_output=True,
                                         check=True).stdout for i in inputs)
    page = os.path.join(scratch, name)
    subprocess.run([draw, "--html", "-o", page], input=transcript, check=True,
                   stdout=subprocess.DEVNULL)
    return page


# What a drawing shows, read in the page: each node's place and depth below
# its drawn root, the lines and the parent array's cells.
READ = """[...document.querySelectorAll('svg[data-turn]')].map(svg => {
  const figure = svg.closest('figure, section');
  const nodes = [...svg.querySelectorAll('g[data-node]')].map(g => ({
    n: +g.dataset.node, p: +g.dataset.parent,
    y: +/translate\\(([-\\d.]+)[ ,]+([-\\d.]+)\\)/.exec(g.getAttribute('transform'))[2]}));
  const line = l => [+l.dataset.from, +l.dataset.to];
  return {id: figure.id, step: svg.dataset.step ? +svg.dataset.step : 0, nodes,
    was: [...svg.querySelectorAll('line.was')].map(line),
    compressed: [...svg.querySelectorAll('line.compressed')].map(line),
    cells: [...(figure.querySelector('table.parents') || {querySelectorAll: () => []})
      .querySelectorAll('td')].map(td => [+td.dataset.node, +td.dataset.parent,
      td.classList.contains('changed'), td.classList.contains('walked')])};
})"""


def printed(browser, scratch, paper, w, h):
    """Prints the page open on paper w by h inches; returns how many turns
    run past the page their heading is on, and how many turns there are."""
    pdf = os.path.join(scratch, paper + ".pdf")
    data = browser.call("Page.printToPDF", session=True, paperWidth=w, paperHeight=h,
                        printBackground=True)["data"]
    with open(pdf, "wb") as out:
        out.write(base64.b64decode(data))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                          check=True).stdout
    spilt = turns = 0
    for p in text.split("\f"):
        if "Step 1 of 5" in p and "unify" in p:
            turns += 1
            spilt += "Step 5 of 5" not in p
    return spilt, turns


def depth_faults(drawing):
    """Nodes of one depth of a tree at two heights, or a depth that does not
    sit below the one above it."""
    by_node = {o["n"]: o for o in drawing["nodes"]}
    levels = {}
    for o in drawing["nodes"]:
        x, d = o, 0
        while x["p"] != x["n"] and x["p"] in by_node:
            x, d = by_node[x["p"]], d + 1
        levels.setdefault((x["n"], d), []).append(o["y"])
    faults = []
    for (root, d), ys in levels.items():
        if max(ys) - min(ys) > 0.5:
            faults.append(f"depth {d} of {root} at {sorted(set(ys))}")
        below = levels.get((root, d + 1))
        if below and min(below) <= max(ys):
            faults.append(f"depth {d + 1} of {root} is not below depth {d}")
    return faults


def check_steps(drawings, inputs, where):
    """Every step's walk, compression and parent array against the model."""
    steps = [d for d in drawings if d["step"]]
    expected = []
    for text in inputs:
        numbers = [int(t) for t in text.split()]
        model = Model(numbers[0])
        for a, b in zip(numbers[1::2], numbers[2::2]):
            expected.extend(model.turn(a, b))
    check(len(steps) == len(expected), f"{where}: {len(steps)} steps for {len(expected)}")
    for drawing, step in zip(steps, expected):
        name = f"{where} {drawing['id']}"
        parents = step["parents"]
        if step["kind"] == "find":
            path, repointed = step["path"], step["repointed"]
            check(sorted(drawing["compressed"]) == sorted([x, path[-1]] for x in repointed),
                  f"{name}: compressed links {drawing['compressed']}")
            want_was = sorted([x, path[path.index(x) + 1]] for x in repointed)
            check(sorted(drawing["was"]) == want_was, f"{name}: was lines {drawing['was']}")
            changed, walked = set(repointed), set(path)
        else:
            changed, walked = {step["loser"]} if step["kind"] == "union" else set(), set()
        drawn = {o["n"] for o in drawing["nodes"]}
        want = [[n, parents[n], n in changed, n in walked] for n in sorted(drawn)]
        check(drawing["cells"] == want, f"{name}: parent array {drawing['cells']} for {want}")


with tempfile.TemporaryDirectory(prefix="unionfind-classroom.") as scratch:
    browser = Browser(chromium, 1200, 900)
    try:
        # Depth, the walk and the arrays: 25 random sessions on one page,
        # and a 64-node session of 300 turns.
        inputs = [session(n, 2 * n, seed) for seed, n in
                  enumerate([2, 3, 5, 8, 12, 16, 20, 24, 30, 40, 50, 64] * 2 + [64])]
        long_input = [session(64, 300, 1)]
        for name, group in [("random.html", inputs), ("long.html", long_input)]:
            page = lesson(scratch, name, group)
            browser.open("file://" + page)
            drawings = browser.evaluate(READ)
            faults = [f"{d['id'] or 'turn'}: {f}" for d in drawings for f in depth_faults(d)]
            check(not faults, f"{name}: {len(faults)} depth faults: {faults[:5]}")
            print(f"{name}: {len(drawings)} drawings")
            check_steps(drawings, group, name)

        # A long session stays light: at most 6 MB. How fast it loads is
        # printed here and measured by make bench.
        size = os.path.getsize(page)
        loads = []
        for _ in range(3):
            started = time.monotonic()
            browser.open("file://" + page)
            loads.append(time.monotonic() - started)
        print(f"long.html: {size / 1e6:.2f} MB, loads in " + " ".join(f"{t:.2f}" for t in loads) + " s")
        check(size <= 6_000_000, f"the 300-turn page is {size} bytes")
        width = browser.evaluate("document.documentElement.scrollWidth")
        check(width <= 1200, f"the 300-turn page is {width} px wide")
        smallest = browser.evaluate("Math.min(...[...document.querySelectorAll('section.turn')]"
                                    ".slice(0, 5).flatMap(s => [...s.querySelectorAll('circle')])"
                                    ".map(c => c.getBoundingClientRect().width))")
        check(smallest >= 16, f"the smallest circle is {smallest} px across")

        # The contents list never runs into itself, whatever the turn numbers.
        overlaps = browser.evaluate("""(() => {
          const r = [...document.querySelectorAll('nav.contents li')].map(li => li.getBoundingClientRect());
          let n = 0;
          for (let i = 0; i + 1 < r.length; ++i) for (let j = i + 1; j < Math.min(r.length, i + 40); ++j)
            if (r[i].left < r[j].right - 0.5 && r[j].left < r[i].right - 0.5 &&
                r[i].top < r[j].bottom - 0.5 && r[j].top < r[i].bottom - 0.5) n++;
          return n; })()""")
        check(overlaps == 0, f"{overlaps} entries of the contents list overlap")

        # Printing: a turn a page, its steps three abreast, on A4 and on
        # Letter. No turn of a 16-node lesson runs onto the next page; of the
        # 64-node one, those that do are counted.
        sixteen = lesson(scratch, "sixteen.html", [session(16, 40, 2)])
        if shutil.which("pdftotext"):
            for name, page in [("sixteen.html", sixteen), ("long.html", page)]:
                browser.open("file://" + page)
                for paper, (w, h) in {"A4": (8.27, 11.69), "Letter": (8.5, 11)}.items():
                    spilt, turns = printed(browser, scratch, paper, w, h)
                    print(f"{name} on {paper}: {spilt} of {turns} turns run onto a second page")
                    if name == "sixteen.html":
                        check(spilt == 0, f"{name} on {paper}: {spilt} turns run onto a second page")
            browser.open("file://" + sixteen)
            browser.call("Emulation.setEmulatedMedia", media="print", session=True)
            abreast = browser.evaluate("[...document.querySelectorAll('#turn-3 figure.step')]"
                                       ".map(f => Math.round(f.getBoundingClientRect().top))")
            check(len(set(abreast[:3])) == 1 and abreast[3] > abreast[0],
                  f"printed steps stand at {abreast}, not three abreast")
            browser.call("Emulation.setEmulatedMedia", media="", session=True)
        else:
            print("no pdftotext: printing is not checked")
    finally:
        browser.close()

sys.exit(1 if failures else 0)
