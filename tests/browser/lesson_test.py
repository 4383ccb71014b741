#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The lesson page in a real browser: stepping by key, layout at a class's
size, printing, and that nothing is fetched.

usage: lesson_test.py UNIONFIND_DRAW UNIONFIND [SCREENSHOT_DIR]
Exits 77 (skipped) when Chromium is not installed. With SCREENSHOT_DIR it
also leaves screenshots there.
"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402

draw, program = sys.argv[1], sys.argv[2]
shots = sys.argv[3] if len(sys.argv) > 3 else None
chromium = chromium_or_skip()


def merging_session(n, seed):
    """n nodes and n - 1 turns, each of which merges two groups."""
    rng = random.Random(seed)
    order = list(range(n))
    rng.shuffle(order)
    return f"{n}\n" + "".join(f"{order[i]} {order[rng.randrange(i)]}\n" for i in range(1, n))


with tempfile.TemporaryDirectory(prefix="unionfind-lesson.") as scratch:
    page = os.path.join(scratch, "lesson.html")
    transcript = subprocess.run([program], input=merging_session(64, 1).encode(),
                                capture_output=True, check=True).stdout
    subprocess.run([draw, "--html", "-o", page], input=transcript, check=True,
                   stdout=subprocess.DEVNULL)
    url = "file://" + page
    browser = Browser(chromium, 1200, 900)
    try:
        started = time.monotonic()
        browser.open(url)
        print(f"opened {os.path.getsize(page) / 1e6:.2f} MB in "
              f"{time.monotonic() - started:.2f} s")

        # Stepping: the keys move through every turn's listed forest, its
        # steps in order, then the final forest.
        expected = [f"turn-{k}" + (f"-step-{s}" if s else "") for k in range(1, 64)
                    for s in range(0, 6)]
        expected.append("final")
        stops = browser.evaluate("[...document.querySelectorAll('section.turn, figure.step, "
                                 "section.final')].map(e => e.id)")
        check(stops == expected, f"the stops are {stops[:3]}...{stops[-2:]}")
        check(browser.evaluate("+document.getElementById('timeline').dataset.stops") == len(expected),
              "the timeline does not hold every stop")
        shown = "document.getElementById('stage').dataset.stop"
        stops = []
        for key, code in [("ArrowRight", 39)] * 3 + [("j", 74), ("k", 75), ("ArrowLeft", 37)]:
            browser.press(key, key_code=code)
            stops.append(browser.evaluate(shown))
        check(stops == ["turn-1-step-1", "turn-1-step-2", "turn-1-step-3",
                        "turn-1-step-4", "turn-1-step-3", "turn-1-step-2"],
              f"keys gave {stops}")
        check(browser.wait_until("location.hash === '#turn-1-step-2'"), "the hash does not follow the stage")
        browser.press("End", key_code=35)
        check(browser.evaluate(shown) == "final", "End goes to the final forest")
        browser.press("Home", key_code=36)
        check(browser.evaluate(shown) == "turn-1", "Home goes to the first stop")
        # From a turn reached by a link, the keys go on in document order:
        # to the turn's first step, or the step before it.
        for start, key, code, want in [("turn-2", "ArrowRight", 39, "turn-2-step-1"),
                                       ("turn-2", "ArrowLeft", 37, "turn-1-step-5"),
                                       ("turn-63", "ArrowRight", 39, "turn-63-step-1")]:
            browser.wait_until(f"location.hash === '#' + {shown}")
            browser.evaluate(f"document.querySelector('a[href=\"#{start}\"]').click()")
            browser.wait_until(f"document.getElementById('stage').dataset.turn === '{start[5:]}'")
            browser.press(key, key_code=code)
            got = browser.evaluate(shown)
            check(got == want, f"{key} from #{start} went to {got}")
        # Opened without a stop, at a class's sizes, the page shows the stage
        # whole: its drawing, caption, array and timeline.
        for width, height in [(1200, 900), (1920, 1080)]:
            browser.resize(width, height)
            browser.open("about:blank")
            browser.open(url)
            browser.frames()
            parts = browser.evaluate(
                "['stage', 'stage-caption', 'stage-array', 'timeline'].map(id => {"
                " const r = document.getElementById(id).getBoundingClientRect();"
                " return r.top >= 0 && r.bottom <= innerHeight; })")
            check(parts == [True] * 4, f"{width} px: on load the stage's parts in view are {parts}")
        browser.resize(1200, 900)
        # A contents link brings the stage into view at its stop, not the
        # report; a link to the comparison opens on it, the stage at the
        # session's end.
        browser.evaluate("window.scrollTo(0, 0);"
                         " document.querySelector('nav.contents a[href=\"#turn-40\"]').click()")
        at = browser.evaluate("[document.getElementById('stage').dataset.stop,"
                              " Math.round(document.getElementById('stage-region').getBoundingClientRect().top)]")
        check(at[0] == "turn-40" and abs(at[1]) <= 2, f"the contents link to turn 40 shows {at}")
        browser.open("about:blank")
        browser.open(url + "#variants")
        browser.frames()
        at = browser.evaluate("[document.getElementById('stage').dataset.stop,"
                              " Math.round(document.getElementById('variants').getBoundingClientRect().top)]")
        check(at[0] == "final" and 0 <= at[1] < 200, f"#variants opens at {at}")
        browser.open("about:blank")
        browser.open(url)
        # The keys are named only where the script that makes them work runs.
        check(browser.evaluate("!document.querySelector('p.keys').hidden"),
              "the keys' paragraph is hidden with the script running")
        # The previous and next links agree with the keys.
        links = browser.evaluate(
            "[...document.querySelectorAll('#turn-2-step-5 p.nav a')].map(a => a.getAttribute('href'))")
        check(links == ["#turn-2-step-4", "#turn-3"], f"turn 2 step 5 links to {links}")

        # Every step is there with its attributes: 63 turns of five.
        kinds = browser.evaluate(
            "[...document.querySelectorAll('svg[data-step]')].map(s => s.dataset.kind + "
            "(s.dataset.kind === 'find' ? ':' + s.dataset.path : ''))")
        check(len(kinds) == 315, f"{len(kinds)} steps")
        check(all(k.startswith("find:") for i, k in enumerate(kinds) if i % 5 != 2),
              "steps 1, 2, 4 and 5 are finds with their paths")
        check(all(kinds[i] == "union" for i in range(2, len(kinds), 5)),
              "every third step of these turns merges")
        captions = browser.evaluate("document.querySelectorAll('figure.step figcaption').length")
        check(captions == 315, f"{captions} captions")

        # Layout at 1200 px: nothing scrolls sideways, every circle is at
        # least 16 px across, and the step in view fits on the screen.
        width = browser.evaluate("document.documentElement.scrollWidth")
        check(width <= 1200, f"the page is {width} px wide")
        smallest = browser.evaluate(
            "Math.min(...[...document.querySelectorAll('circle')].map(c => c.getBoundingClientRect().width))")
        check(smallest >= 16, f"the smallest circle is {smallest} px across")
        for stop in ("turn-63-step-3", "turn-40-step-1", "final"):
            browser.evaluate(f"document.getElementById('{stop}').scrollIntoView()")
            # A stop's drawing and its array; the final forest's chart and
            # the other rules follow it.
            height = browser.evaluate(
                f"(() => {{ const s = document.getElementById('{stop}'), t = s.querySelector('table.parents');"
                f" return t.getBoundingClientRect().bottom - s.getBoundingClientRect().top; }})()")
            check(height <= 900, f"{stop} is {height} px tall")
            if shots and stop == "turn-63-step-3":
                browser.screenshot(os.path.join(shots, "lesson-step.png"))
        if shots:
            browser.evaluate("location.hash = '#turn-40'; document.getElementById('turn-40').scrollIntoView()")
            browser.screenshot(os.path.join(shots, "lesson-forest.png"))
        # Listing lines break only between entries.
        check(browser.evaluate("getComputedStyle(document.querySelector('pre')).wordBreak") == "normal",
              "listing lines may break inside a number")

        # Printing puts each turn on a page of its own.
        browser.call("Emulation.setEmulatedMedia", media="print", session=True)
        breaks = browser.evaluate(
            "[...document.querySelectorAll('section.turn, section.final')].map(s => getComputedStyle(s).breakBefore)")
        check(set(breaks) == {"page"}, f"sections break {set(breaks)}")

        # Nothing was fetched but the page itself.
        others = [u for u in browser.requested() if u != url and not u.startswith("data:")]
        check(not others, f"the page fetched {others}")
    finally:
        browser.close()

sys.exit(1 if failures else 0)
