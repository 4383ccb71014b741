#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The pages in headless Chromium, each beside a floor measured in the same
run, the two interleaved, with medians and spreads:

- the longest lesson page a class gets (64 nodes, 300 turns): its size, and
  how long it takes to load, beside the same page with its script taken
  out, which is what the browser takes to parse and lay out its HTML;
- the web edition at 10^5 and 10^6 nodes: how long its first listings and
  each turn take, and the longest the page went without answering, beside
  the console program running the same input.

usage: pages.py BUILD_DIR [WEB_PAGE] [--quick]
Prints its tables; says why and measures nothing more where Chromium or the
web page is missing.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "browser"))
from devtools import Browser, find_chromium  # noqa: E402
from sessions import session  # noqa: E402
from webpage import enter, prompt_ends  # noqa: E402

arguments = [a for a in sys.argv[1:] if a != "--quick"]
build = Path(arguments[0])
web = Path(arguments[1]).resolve() if len(arguments) > 1 else None
quick = "--quick" in sys.argv
reps = 3 if quick else 7
program, draw = build / "unionfind", build / "unionfind-draw"
LOADED = "performance.getEntriesByType('navigation')[0].loadEventEnd"


def table(title, header, rows):
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    print(f"\n{title}")
    for r in [header, ["-" * w for w in widths]] + rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())


def spread(values, digits=2):
    return f"{min(values):.{digits}f} to {max(values):.{digits}f}"


def load_seconds(browser, page):
    browser.open("about:blank")
    browser.open(page.as_uri())
    return browser.evaluate(LOADED) / 1000


def lesson_rows(browser, scratch):
    transcript = subprocess.run([str(program)], input=session(64, 300, 1).encode(),
                                capture_output=True, check=True).stdout
    page = scratch / "long.html"
    subprocess.run([str(draw), "--html", "-o", str(page)], input=transcript, check=True,
                   stdout=subprocess.DEVNULL)
    html = page.read_text()
    start = html.rindex("<script>")
    bare = scratch / "bare.html"
    bare.write_text(html[:start] + html[html.index("</script>", start) + len("</script>"):])
    loads, floors, ratios = [], [], []
    for i in range(reps):
        # Interleaved, A B B A, so that a busy moment falls on both.
        pair = [(page, loads), (bare, floors)]
        for which, into in pair if i % 2 == 0 else reversed(pair):
            into.append(load_seconds(browser, which))
        ratios.append(loads[-1] / floors[-1])
    size = page.stat().st_size
    return [[f"64 nodes, 300 turns ({size / 1e6:.2f} MB, target <= 6 MB)",
             f"{statistics.median(loads):.2f}", spread(loads), f"{statistics.median(floors):.2f}",
             f"{statistics.median(ratios):.2f}", "<= 1.5 s"]]


def pairs_of(turns):
    return "".join(f"{2 * i} {2 * i + 1}\n" for i in range(turns))


def web_run(browser, count, turns):
    """Types count and turns pairs into the web edition; returns the seconds
    to the first prompt, a turn's (the median) and the longest gap in ms."""
    expected = subprocess.run([str(program)], input=(f"{count}\n" + pairs_of(turns)).encode(),
                              capture_output=True).stdout
    ends = prompt_ends(expected, count)
    browser.open("about:blank")
    browser.open(web.as_uri())
    browser.wait_until("window.unionfind && window.unionfind.written() > 0")
    started = time.monotonic()
    enter(browser, str(count))
    browser.wait_until(f"window.unionfind.written() >= {ends[0]}", timeout=60)
    first = time.monotonic() - started
    browser.evaluate("window.beats = []; window.beat = setInterval(() => "
                     "window.beats.push(performance.now()), 50)")
    each = []
    for i, pair in enumerate(pairs_of(turns).splitlines()):
        started = time.monotonic()
        enter(browser, pair)
        browser.wait_until(f"window.unionfind.written() >= {ends[i + 1]}", timeout=60)
        each.append(time.monotonic() - started)
    gap = browser.evaluate("(() => { clearInterval(window.beat); const b = window.beats;"
                           " return Math.max(0, ...b.slice(1).map((t, i) => t - b[i])); })()")
    return first, statistics.median(each), gap


def console_run(count, turns):
    text = f"{count}\n" + pairs_of(turns)
    started = time.monotonic()
    # It ends in the middle of the session, as the web edition's does: the
    # dialogue says so and exits 1.
    subprocess.run([str(program)], input=text.encode(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.monotonic() - started


TURNS = 5


def web_rows(browser):
    rows, turns = [], TURNS
    for count in (100_000, 1_000_000):
        firsts, each, gaps, consoles = [], [], [], []
        for i in range(reps):
            runs = [lambda: consoles.append(console_run(count, turns)),
                    lambda: [into.append(v) for into, v in zip((firsts, each, gaps),
                                                                web_run(browser, count, turns))]]
            for run in runs if i % 2 == 0 else reversed(runs):
                run()
        rows.append([f"{count:,} nodes", f"{statistics.median(firsts):.2f}",
                     f"{statistics.median(each):.2f}", spread(each),
                     f"{statistics.median(gaps):.0f}", f"{statistics.median(consoles):.2f}"])
    return rows


def main():
    chromium = find_chromium()
    if not chromium:
        print("\nThe pages: not measured, no Chromium here")
        return
    with tempfile.TemporaryDirectory(prefix="unionfind-pages.") as scratch:
        browser = Browser(chromium, 1280, 800)
        try:
            table("The lesson page in Chromium: seconds to its load event, beside the same page "
                  "without its script (the browser's own floor)",
                  ["page", "s", "spread", "without script s", "ratio", "target"],
                  lesson_rows(browser, Path(scratch)))
            if not web or not web.exists():
                print(f"\nThe web edition: not measured, no page at {web or '(none given)'}")
                return
            table(f"The web edition in Chromium, {TURNS} turns: seconds to the first listings, "
                  "a turn's seconds, and the longest the page went without answering (a 50 ms "
                  "beat), beside the console program on the same input",
                  ["session", "first s", "turn s", "spread", "longest gap ms", "console s (all)"],
                  web_rows(browser))
        finally:
            browser.close()


if __name__ == "__main__":
    main()
