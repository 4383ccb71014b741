#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web edition in a real browser: for random sessions, valid and bad,
of both dialogues, typed line by line into the page, #stdout, #stderr and
the exit status must be the native programs' own, byte for byte.

usage: web_test.py PAGE UNIONFIND UNIONFIND_TRACE [SCREENSHOT_DIR]
Exits 77 (skipped) when the page was not built (no Emscripten) or
Chromium is not installed.
"""
import json
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, find_chromium  # noqa: E402

page, program, traced = sys.argv[1:4]
shots = sys.argv[4] if len(sys.argv) > 4 else None
if not os.path.exists(page):
    print(f"no web edition at {page}: make web builds it, with Emscripten")
    sys.exit(77)
chromium = find_chromium()
if not chromium:
    print("Chromium is not installed")
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED:", message)


def random_session(rng):
    """Lines to type, and what is left on the last line when input ends."""
    n = rng.choice([1, 2, 3, 5, 8, 12])
    junk = ["x", "-1", str(n), "99999999999", "1.5", "+", "", "0x1", "7 7 7", "\t"]
    lines = [rng.choice([str(n), str(n), " " + str(n) + " ", "+" + str(n)])]
    for _ in range(rng.randrange(2 * n, 4 * n + 2)):
        if rng.random() < 0.2:
            lines.append(rng.choice(junk))
        else:
            lines.append(f"{rng.randrange(n)} {rng.randrange(n)}")
    rest = ""
    if rng.random() < 0.3:  # input ends before the session does
        del lines[rng.randrange(1, len(lines)):]
        rest = rng.choice(["", "1", "0 "])
    return lines, rest


def native(binary, lines, rest):
    result = subprocess.run([binary], input=("".join(l + "\n" for l in lines) + rest).encode(),
                            capture_output=True)
    return result.stdout.decode(), result.stderr.decode(), result.returncode


def type_session(browser, lines, rest, trace):
    browser.evaluate(f"document.getElementById('trace').checked = {json.dumps(trace)}")
    browser.evaluate("document.getElementById('restart').click()")
    check(browser.wait_until("document.getElementById('stdout').textContent.endsWith("
                             "'How many nodes would you like? ')"),
          "no count prompt after a restart")
    for line in lines:
        browser.evaluate("(() => { const l = document.getElementById('line'); l.value = %s;"
                         " l.form.requestSubmit(); })()" % json.dumps(line))
    browser.evaluate("document.getElementById('line').value = %s" % json.dumps(rest))
    browser.evaluate("document.getElementById('line').focus()")
    browser.press("d", code="KeyD", key_code=68, modifiers=2)  # Ctrl-D
    browser.wait_until("document.getElementById('status').textContent")
    return (browser.evaluate("document.getElementById('stdout').textContent"),
            browser.evaluate("document.getElementById('stderr').textContent"),
            browser.evaluate("document.getElementById('status').textContent"))


url = "file://" + os.path.abspath(page)
browser = Browser(chromium, 1200, 900)
try:
    browser.open(url)
    # The prompt is there before any input.
    check(browser.wait_until("document.getElementById('stdout').textContent") ==
          "Union Find\nHow many nodes would you like? ", "the count prompt did not come first")

    rng = random.Random(18)
    cases = [([l for l in "3\n0 1\n2 1".split("\n")], "", False),
             (["4", "0 1", "2 3"], "1", True),      # ends mid-pair
             (["-5"], "", False), (["2147483648"], "", False), ([], "", False),
             (["abc"], "", True), (["3", "9 0", "0 x 1", "0 1", "1 0", "2 0"], "", True),
             # Larger than the page draws: played, and not drawn.
             (["200"] + [f"{i} {i + 1}" for i in range(0, 40, 2)], "", False)]
    for i in range(30):
        lines, rest = random_session(rng)
        cases.append((lines, rest, i % 2 == 1))
    for lines, rest, trace in cases:
        expected = native(traced if trace else program, lines, rest)
        out, err, status = type_session(browser, lines, rest, trace)
        name = f"{'traced ' if trace else ''}{lines + [rest]}"
        check(out == expected[0], f"{name}: #stdout differs:\n{out!r}\n{expected[0]!r}")
        check(err == expected[1], f"{name}: #stderr differs:\n{err!r}\n{expected[1]!r}")
        check(status == f"exit {expected[2]}", f"{name}: {status} for exit {expected[2]}")

    # A count too large for the page's memory gets the console's answer.
    out, err, status = type_session(browser, ["100000000"], "", False)
    check(err == "unionfind: cannot create 100000000 nodes: out of memory\n", f"memory: {err!r}")
    check(status == "exit 1", f"memory: {status}")

    # A session drawn as it goes: a forest for every listing, five steps a turn.
    type_session(browser, ["4", "0 1", "2 3", "1 3"], "", False)
    forests = browser.evaluate("document.querySelectorAll('#drawings svg[data-turn]:not([data-step])').length")
    steps = browser.evaluate("document.querySelectorAll('#drawings svg[data-step]').length")
    check((forests, steps) == (4, 15), f"{forests} forests and {steps} steps drawn")
    if shots:
        browser.screenshot(os.path.join(shots, "web.png"))

    # At a phone's width nothing scrolls sideways and the field is in reach.
    browser.call("Emulation.setDeviceMetricsOverride", width=400, height=800,
                 deviceScaleFactor=1, mobile=True, session=True)
    width = browser.evaluate("document.documentElement.scrollWidth")
    check(width <= 400, f"the page is {width} px wide on a phone")
    field = browser.evaluate("document.getElementById('line').getBoundingClientRect().right")
    check(field <= 400, f"the input field ends at {field} px on a phone")

    others = [u for u in browser.requested() if u != url and not u.startswith("data:")]
    check(not others, f"the page fetched {others}")
finally:
    browser.close()
print(f"{len(cases) + 2} sessions typed; {len(failures)} failures")
sys.exit(1 if failures else 0)
