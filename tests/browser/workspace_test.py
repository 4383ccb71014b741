#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web edition as one workspace on a laptop's screen and up: at each
size, at a find, a union and the final forest of 8-, 16- and 64-node
sessions, the console with its field, the stage, the code panel, the
caption, the parent array and the timeline all lie inside the window, no
two overlap, and nothing scrolls the page; the console shows 8 lines or
more, the code panel its marked line, and a 16-node forest's circles are 28
px or more. The first screen offers its three ways in, by keyboard.

The lesson page holds the same rule at 1280x720 and 1366x768 for its
stage, code, caption, parent array and timeline.

usage: workspace_test.py PAGE UNIONFIND UNIONFIND_DRAW [SCREENSHOT_DIR]
Exits 77 (skipped) when the page was not built or Chromium is missing.
"""
import os
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import session  # noqa: E402
from webpage import page_or_skip, play_fast  # noqa: E402

page, program, draw = sys.argv[1:4]
shots = sys.argv[4] if len(sys.argv) > 4 else None
page_or_skip(page)
chromium = chromium_or_skip()
url = "file://" + os.path.abspath(page)

SIZES = [(1280, 720), (1366, 768), (1440, 900), (1920, 1080)]
PARTS = ["console", "line", "stage", "code", "stage-caption", "stage-array", "timeline"]
# Each part's box, the page's scroll, the console's lines, whether the
# marked line of the code is inside the panel's box, and the circles' size.
MEASURE = """((ids) => {
  const box = id => { const r = document.getElementById(id).getBoundingClientRect();
                      return [r.left, r.top, r.right, r.bottom]; };
  const parts = Object.fromEntries(ids.map(id => [id, box(id)]));
  const shell = document.getElementById('console');
  const lines = shell ? shell.clientHeight / parseFloat(getComputedStyle(shell).lineHeight) : 0;
  const code = document.getElementById('code').getBoundingClientRect();
  const marked = document.querySelector('#code .line[aria-current]');
  const m = marked && marked.getBoundingClientRect();
  const markedShown = !!m && m.top >= code.top - 1 && m.bottom <= code.bottom + 1 &&
                      m.left >= code.left - 1;
  const circles = [...document.querySelectorAll('#stage circle')].map(c => c.getBoundingClientRect().width);
  const workspace = document.querySelector('.workspace');
  return { parts, scroll: !!workspace && workspace.getBoundingClientRect().bottom > innerHeight + 1,
           lines, markedShown, circle: Math.min(...circles) };
})"""


def check_parts(seen, where, width, height):
    """Every part inside the window, and no two over each other."""
    for name, r in seen["parts"].items():
        check(r[0] >= -0.5 and r[1] >= -0.5 and r[2] <= width + 0.5 and r[3] <= height + 0.5,
              f"{where}: #{name} at {[round(v) for v in r]} is not inside the window")
    names = list(seen["parts"])
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            check(not overlap(seen["parts"][a], seen["parts"][b]), f"{where}: #{a} and #{b} overlap")


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > 0.5 and min(a[3], b[3]) - max(a[1], b[1]) > 0.5


def stops(nodes, text):
    """A find step, the union's step and the final forest of the session."""
    turns = len(text.splitlines()) - 1
    turn = min(4, turns)
    return [f"turn-{turn}-step-2", f"turn-{turn}-step-3", "final"]


browser = Browser(chromium, 1280, 720)
try:
    for nodes, seed in [(8, 3), (16, 5), (64, 7)]:
        text = session(nodes, 6 if nodes < 64 else 10, seed)
        for at in stops(nodes, text):
            for width, height in SIZES:
                browser.resize(width, height)
                browser.open("about:blank")
                browser.open(url + "#input=" + urllib.parse.quote(text) + "&at=" + at)
                if not browser.wait_until(f"document.getElementById('stage')?.dataset.stop === '{at}'"
                                          " && !document.getElementById('stage-region').hidden", 20):
                    check(False, f"{nodes} nodes, {width}x{height}: the stage never stops at {at}")
                    continue
                browser.frames(3)
                seen = browser.evaluate(f"{MEASURE}({PARTS})")
                where = f"{nodes} nodes at {at}, {width}x{height}"
                check_parts(seen, where, width, height)
                check(not seen["scroll"], f"{where}: the workspace is taller than the window")
                check(seen["lines"] >= 8, f"{where}: the console shows {seen['lines']:.1f} lines")
                if at != "final":
                    check(seen["markedShown"], f"{where}: the code panel does not show its marked line")
                if nodes <= 16:
                    check(seen["circle"] >= 28, f"{where}: circles of {seen['circle']:.1f} px")
                if shots and nodes == 16 and at.endswith("step-2"):
                    browser.screenshot(os.path.join(shots, f"workspace-{width}.png"))

    # Predicting in the workspace: the questions, the stage and the field
    # share the window, and while the answered turn replays, the stage is in
    # view and its Play button reads Pause.
    browser.resize(1280, 720)
    browser.open("about:blank")
    browser.open(url + "#predict&input=" + urllib.parse.quote("8\n0 1\n"))
    check(browser.wait_until("!!document.querySelector('#questions fieldset.question')"),
          "no question waits at 1280x720")
    play_fast(browser, 0.2)
    in_view = ("['line', 'stage', 'questions'].every(id => { const r = document.getElementById(id)"
               ".getBoundingClientRect(); return r.top >= 0 && r.top < innerHeight - 20; })")
    check(browser.evaluate(in_view), "the questions, the stage and the field are not all in view")
    browser.evaluate("document.querySelector('#questions form').requestSubmit()")
    play = "[document.getElementById('play').textContent, document.getElementById('play').ariaPressed]"
    check(browser.wait_until(f"{play}[1] === 'true'"), "the replay does not press Play")
    check("Pause" in browser.evaluate(play)[0] and browser.evaluate(in_view),
          f"replaying, the Play button reads {browser.evaluate(play)} and the stage is out of view")
    # What the learner types meanwhile, the focus on the marks, goes into
    # the field.
    for ch in "2 3":
        browser.call("Input.dispatchKeyEvent", type="keyDown", key=ch, text=ch, session=True)
        browser.call("Input.dispatchKeyEvent", type="keyUp", key=ch, session=True)
    typed = browser.evaluate("[document.activeElement.id, document.getElementById('line').value]")
    check(typed == ["line", "2 3"], f"typed during the replay: {typed}")
    check(browser.wait_until(f"{play}[1] === 'false'", 20) and "Play" in browser.evaluate(play)[0],
          f"after the replay the button reads {browser.evaluate(play)}")

    # Presenting from the workspace, the stage region's own rules hold: it
    # fills the screen, with its larger title and wider code.
    browser.resize(1920, 1080)
    SIZES_OF = ("[getComputedStyle(document.querySelector('.stage-region h2')).fontSize,"
                " document.getElementById('code').getBoundingClientRect().width,"
                " document.getElementById('stage-region').getBoundingClientRect().height]")
    working = browser.evaluate(SIZES_OF)
    browser.evaluate("document.getElementById('present').click()")
    browser.frames(3)
    presenting = browser.evaluate(SIZES_OF)
    check(float(presenting[0][:-2]) > float(working[0][:-2]) and presenting[1] > working[1]
          and presenting[2] == 1080, f"presenting gives {presenting}, the workspace {working}")
    browser.evaluate("document.getElementById('present').click()")

    # Presenting while a turn's questions or moves wait, they stay in view
    # beside the stage, which none of them is under.
    for mode, panel, waits in [("predict", "questions", "#questions form fieldset input"),
                               ("do=1", "doing", "#do-root")]:
        browser.open("about:blank")
        browser.open(url + f"#{mode}&input=" + urllib.parse.quote("9\n0 1\n"))
        check(browser.wait_until(f"!!document.querySelector('{waits}')", 30), f"{mode}: nothing waits")
        browser.evaluate("document.getElementById('present').click()")
        browser.frames(3)
        covered = browser.evaluate(
            f"(() => {{ const p = document.getElementById('{panel}').getBoundingClientRect(),"
            " s = document.getElementById('stage-region').getBoundingClientRect(),"
            f" w = document.querySelector('{waits}').getBoundingClientRect(),"
            " top = document.elementFromPoint(w.left + w.width / 2, w.top + w.height / 2);"
            f" return [!document.getElementById('{panel}').contains(top),"
            " p.right > s.left && s.right > p.left && p.bottom > s.top && s.bottom > p.top,"
            " w.bottom > innerHeight]; })()")
        check(covered == [False, False, False],
              f"presenting, {mode}: the control under the stage, the panel over it, out of view: {covered}")
        browser.evaluate("document.getElementById('present').click()")

    # The lesson page of 8-, 16- and 64-node sessions, at a find, a union
    # and the final forest.
    with tempfile.TemporaryDirectory(prefix="unionfind-workspace.") as scratch:
        for nodes, seed in [(8, 3), (16, 5), (64, 7)]:
            text = session(nodes, 6 if nodes < 64 else 10, seed)
            transcript = subprocess.run([program], input=text.encode(), capture_output=True,
                                        check=True).stdout
            lesson = os.path.join(scratch, f"lesson-{nodes}.html")
            subprocess.run([draw, "--html", "-o", lesson], input=transcript, check=True,
                           stdout=subprocess.DEVNULL)
            for at in stops(nodes, text):
                for width, height in [(1280, 720), (1366, 768)]:
                    where = f"the lesson page of {nodes} nodes at {at}, {width}x{height}"
                    browser.resize(width, height)
                    browser.open("about:blank")
                    browser.open("file://" + lesson + "#" + at)
                    check(browser.wait_until(f"document.getElementById('stage')?.dataset.stop === '{at}'"),
                          f"{where}: the stage does not stop")
                    browser.frames(3)
                    seen = browser.evaluate(f"{MEASURE}({PARTS[2:]})")
                    check_parts(seen, where, width, height)
                    if at != "final":
                        check(seen["markedShown"], f"{where}: the marked line is not shown")

    # The first screen: one line says what the page is, and the stage offers
    # the tour, an example and the field; the field has the focus, and each
    # way in works from the keyboard.
    for width, height in [(1280, 720), (360, 740)]:
        browser.resize(width, height)
        for way, wanted in [("way-tour", "!document.getElementById('tour').hidden"),
                            ("way-example", "document.activeElement.id === 'examples'"),
                            ("way-type", "document.activeElement.id === 'line'")]:
            browser.open("about:blank")
            browser.open(url)
            check(browser.wait_until("window.lessonStage && document.activeElement.id === 'line'"),
                  f"{width} px: the first screen does not give the field the focus")
            ways = browser.evaluate("[...document.querySelectorAll('.ways-in button')].map(b => b.textContent)")
            check(ways == ["Take the guided tour", "Try an example", "Type a node count"],
                  f"{width} px: the first screen offers {ways}")
            browser.evaluate(f"document.getElementById('{way}').focus()")
            browser.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                         windowsVirtualKeyCode=13, text="\r", session=True)
            browser.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                         windowsVirtualKeyCode=13, session=True)
            check(browser.wait_until(wanted), f"{width} px: Enter on #{way} does not lead on")
finally:
    browser.close()

sys.exit(1 if failures else 0)
