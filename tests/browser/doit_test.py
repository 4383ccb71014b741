#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Doing it yourself in the web edition, in a real browser, with key
presses only: random sessions of 8 and 16 nodes played move by move, every
move right against the tests' own model of the class, ending "m of m
moves right"; a session for each misconception, where the test makes its
wrong move and the page must name it; a double click or a held key
counted as one move; a tap at 360 px that leaves the stage and the move
asked in view; no attribute or text that gives a move away before it is
made; and an assignment done by moves,
saved and graded by unionfind-draw to the page's score and misconceptions.
axe-core's rules hold while a move waits, after a wrong move and in the
summary, at 360 and 1280 px, in the light and the dark scheme. Given a
SCREENSHOT_DIR, it leaves there the screenshots of docs/web.md:
do-wrong.png, do-wrong-dark.png, do-360.png and do-summary.png.

usage: doit_test.py PAGE UNIONFIND_DRAW [SCREENSHOT_DIR]
Exits 77 (skipped) when the page was not built or Chromium is missing.
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility import axe_source, violations  # noqa: E402
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import Model, session  # noqa: E402
from webpage import enter, page_or_skip, play_fast, wait_for_output  # noqa: E402

page, draw = sys.argv[1:3]
shots = sys.argv[3] if len(sys.argv) > 3 else None
page_or_skip(page)
chromium = chromium_or_skip()
url = "file://" + os.path.abspath(page)
KEYS = {"root": "r", "confirm": "c", "none": "n", "same": "g"}


LIT = "#code-listing .line.ran[data-role='{}']"
DECIDES = "#code-listing .line[aria-current][data-role='{}']"


def drawn_moves(model, a, b, check_too):
    """The class's moves of the turn a, b, as the page names them, from the
    model's steps, the check's two finds too if check_too, each with what
    the stage and the code panel must show once it is made: selectors that
    must all match. The model then stands after the turn."""
    steps = model.turn(a, b)

    def find_moves(find):
        path, root = find["path"], find["root"]
        moves = [(f"pick {node}", [f"#stage line.walked[data-from='{at}']",
                                   f"#stage g[data-node='{node}'] circle.walked", LIT.format("walk")])
                 for at, node in zip(path, path[1:])]
        moves.append(("root", [DECIDES.format("return-root")]))
        for node in find["repointed"]:
            moves += [(f"pick {node}", []),
                      (f"pick {root}", [f"#stage line.compressed[data-from='{node}'][data-to='{root}']",
                                        f"#stage line.was[data-from='{node}']", DECIDES.format("compress")])]
        return moves + [("confirm" if find["repointed"] else "none", [])]

    union = steps[2]
    if union["kind"] == "same":
        link = ("same", [DECIDES.format("same-group")])
    else:
        branch = "link-a-under-b" if union["loser"] == union["rootA"] else "link-b-under-a"
        link = (f"pick {union['loser']}", [f"#stage line.merged[data-from='{union['loser']}']",
                                           DECIDES.format(branch)])
    finds = steps[3:] if check_too else []
    return find_moves(steps[0]) + find_moves(steps[1]) + [link] + sum(map(find_moves, finds), [])


def waiting(browser):
    """Waits until a move waits, the focus on a node of the stage, the
    verdict of the move before drawn."""
    return browser.wait_until(
        "(() => { const p = document.getElementById('do-prompt');"
        " return p.dataset.action && p.dataset.action !== 'check' &&"
        " !document.getElementById('doing').hasAttribute('aria-busy') &&"
        " document.activeElement.matches('#stage g[data-node]'); })()", timeout=30)


def make(browser, move, nodes):
    """Makes move with keys alone: the arrows to the node, then Enter; or
    the button's key. Returns the feedback it got."""
    before = browser.evaluate("document.getElementById('do-score').textContent")
    if move.startswith("pick "):
        node = move[5:]
        for _ in range(nodes + 1):
            if browser.evaluate("document.activeElement.dataset.node") == node:
                break
            browser.press("ArrowRight", key_code=39)
        check(browser.evaluate("document.activeElement.dataset.node") == node,
              f"the arrows never reach node {node}")
        browser.press("Enter", key_code=13)
    else:
        browser.press(KEYS[move])
    browser.wait_until(f"document.getElementById('do-score').textContent !== {json.dumps(before)}")
    return browser.evaluate(
        "(() => { const f = document.getElementById('do-feedback');"
        " return {verdict: f.dataset.verdict || '', named: f.dataset.misconception || '',"
        " text: f.textContent, linked: !!f.querySelector('a[href=\"#variants-home\"]')}; })()")


def leaks(browser):
    """What in the page names the move waiting: its node marked, or the
    move's words, anywhere but in what was said of the moves made."""
    found = browser.evaluate(
        "(() => { const out = [];"
        " for (const e of document.querySelectorAll('#stage *, #doing *, #drawings .live *')) {"
        "  for (const a of e.attributes) if (/answer|correct|expected|do-made|do-next/i.test(a.name + ' ' + a.value)"
        "   && !e.closest('#do-feedback, #do-said')) out.push(e.tagName + ' ' + a.name + '=' + a.value); }"
        " return out; })()")
    return found


def play_turn(browser, model, a, b, nodes, wrong=None, check_too=False, until=None):
    """Types the pair, then makes the turn's moves, the class's but for
    those wrong gives by their index, the check's too if check_too, when
    the stage and the code panel must show each move but the last (which
    plays the turn) once it is made; returns the feedback of each. With
    until, it stops after the move of that index."""
    drawn = drawn_moves(model, a, b, check_too)
    moves = [move for move, _ in drawn]
    listings = "document.getElementById('console').textContent.split('printGroups').length"
    browser.wait_until("document.activeElement === document.getElementById('line')"
                       " || document.getElementById('line').disabled", timeout=60)
    shown = browser.evaluate(listings)
    check(enter_when_ready(browser, f"{a} {b}"), f"the pair {a} {b} was not taken")
    feedback = []
    for i, move in enumerate(moves[:None if until is None else until + 1]):
        if not waiting(browser):
            said = browser.evaluate("document.getElementById('do-prompt').textContent + ' | '"
                                    " + document.activeElement.outerHTML.slice(0, 60)")
            check(False, f"turn {a} {b}: no move waits for move {i} ({move}): {said}")
            return moves, feedback
        if i == 0:
            found = leaks(browser)
            check(not found, f"turn {a} {b}: the page gives a move away: {found[:3]}")
            check(browser.evaluate("!document.querySelector('#drawings .live figure.step')"),
                  f"turn {a} {b}: its steps are drawn before its moves are made")
            # The dialogue's next listing waits.
            check(browser.evaluate(listings) == shown,
                  f"turn {a} {b}: the console shows the turn before its moves are made")
        given = (wrong or {}).get(i, move)
        feedback.append(make(browser, given, nodes))
        missing = [] if not check_too or i + 1 == len(moves) else [
            shown for shown in drawn[i][1]
            if not browser.evaluate(f"!!document.querySelector({json.dumps(shown)})")]
        check(not missing, f"turn {a} {b}, move {i} ({move}): not shown: {missing}")
    return moves, feedback


def enter_when_ready(browser, text):
    browser.wait_until("document.activeElement === document.getElementById('line')"
                       " || document.getElementById('line').disabled", timeout=60)
    return enter(browser, text)


def click(browser, selector, clicks):
    """Clicks what selector finds with the mouse clicks times over, as a
    double or a triple click does: each press counts the clicks so far,
    and comes once the page has drawn what the click before did."""
    box = browser.evaluate(f"(r => [r.x + r.width / 2, r.y + r.height / 2])(document.querySelector("
                           f"{json.dumps(selector)}).getBoundingClientRect())")
    for count in range(1, clicks + 1):
        browser.frames()
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left",
                         clickCount=count, session=True)


def tap(browser, selector):
    """Taps what selector finds, as a finger on a phone does."""
    x, y = browser.evaluate(f"(r => [r.x + r.width / 2, r.y + r.height / 2])(document.querySelector("
                            f"{json.dumps(selector)}).getBoundingClientRect())")
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}], session=True)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[], session=True)


def hold(browser, key, code, key_code, text="", repeats=2):
    """Holds key down in the focused element: one press, then repeats the
    keyboard's auto-repeat, each once the page has drawn what the press
    before did, then the key let go."""
    for repeat in [False] + [True] * repeats:
        browser.frames()
        browser.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, text=text,
                     windowsVirtualKeyCode=key_code, autoRepeat=repeat, session=True)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                 windowsVirtualKeyCode=key_code, session=True)


NODE_1 = "#stage g[data-node='1'] circle"
# Gestures that are one move however many clicks or key events they make:
# each made at the first move of a 4-node session's turn 0 1, after
# focusing what it needs.
REPEATS = [
    ("a double click on a node", None, lambda b: click(b, NODE_1, 2)),
    ("a triple click on a node", None, lambda b: click(b, NODE_1, 3)),
    ("a double click on a button", None, lambda b: click(b, "#do-root", 2)),
    ("Enter held on a node", "#stage g[data-node='1']", lambda b: hold(b, "Enter", "Enter", 13, "\r")),
    ("Space held on a node", "#stage g[data-node='1']", lambda b: hold(b, " ", "Space", 32, " ")),
    ("R held on a node", "#stage g[data-node='0']", lambda b: hold(b, "r", "KeyR", 82, "r")),
    ("Enter held on a button", "#do-root", lambda b: hold(b, "Enter", "Enter", 13, "\r")),
    ("two clicks before the first move's verdict is drawn", None, lambda b: b.evaluate(
        "(g => { for (const i of [1, 2]) g.dispatchEvent(new MouseEvent('click', {bubbles: true,"
        " detail: 1})); })(document.querySelector(\"#stage g[data-node='1']\"))")),
]


def audit(browser, state, screenshots=None):
    """axe-core's rules on the page as it stands, in the light and the dark
    scheme, at 1280 and 360 px; screenshots names the screenshot to save of
    it by (dark, width)."""
    for dark in (False, True):
        browser.call("Emulation.setEmulatedMedia", session=True, features=[
            {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}])
        for width, height in ((1280, 800), (360, 740)):
            browser.resize(width, height)
            if with_axe:
                found = violations(browser, with_axe)
                check(not found, f"{state}, {'dark' if dark else 'light'}, at {width} px: {found}")
            name = (screenshots or {}).get((dark, width))
            if name and shots:
                # No button under a mouse left where a click was.
                browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=1, y=height - 1,
                             session=True)
                browser.screenshot(os.path.join(shots, name))
    browser.call("Emulation.setEmulatedMedia", session=True, features=[])
    browser.resize(1280, 800)


def start(browser, count):
    browser.evaluate("document.getElementById('restart').click()")
    check(wait_for_output(browser, "How many nodes would you like? "), "no first prompt")
    enter(browser, str(count))
    check(wait_for_output(browser, f"(between 0 & {count - 1}) ? "), f"{count}: no pair prompt")


# A session for each misconception: its node count, the turns before, each
# played right, the turn where the wrong moves are made (by index in its
# moves), and what the last of them must be named.
NINE = [(0, 1), (2, 3), (0, 2), (4, 5), (6, 7), (4, 6)]  # 3->2->0, 7->6->4
EIGHT_DEEP = NINE + [(0, 4)]  # 7->6->4->0, with 8 alone
SIXTEEN_DEEP = [(0, 1), (2, 3), (0, 2), (4, 5), (6, 7), (4, 6), (0, 4), (8, 9), (10, 11), (8, 10),
                (12, 13), (14, 15), (12, 14), (8, 12), (0, 8)]  # 15->14->12->8->0
CASES = [
    ("not-the-parent", 9, NINE, (7, 3), {0: "pick 5"}, "not-the-parent"),
    ("not-the-root", 9, NINE, (7, 3), {1: "root"}, "not-the-root"),
    ("no-compression", 9, NINE, (7, 3), {3: "none"}, "no-compression"),
    ("start-only", 9, EIGHT_DEEP, (7, 8), {6: "confirm"}, "start-only"),
    ("halving", 9, EIGHT_DEEP, (7, 8), {5: "pick 4", 6: "confirm"}, "halving"),
    ("splitting", 17, SIXTEEN_DEEP, (15, 16), {6: "pick 12", 8: "pick 8"}, "splitting"),
    ("node-not-root", 9, NINE, (7, 3), {12: "pick 7"}, "node-not-root"),
    ("swapped-sizes", 9, NINE, (8, 3), {8: "pick 0"}, "swapped-sizes"),
    ("naive-link", 9, [], None, None, "naive-link"),
    ("tie-to-second", 9, [], None, None, "tie-to-second"),
    ("none named", 9, NINE, (7, 3), {12: "pick 8"}, ""),
]
# Wrong unions whose earlier moves choose the rule: the first root always
# under the second, then a larger first root hung too; or a tie given to
# the second, then a larger first root kept, then a tie given away again.
LEARNERS = {
    "naive-link": [((0, 1), {4: "pick 0"}), ((2, 0), {}), ((0, 3), {4: "pick 0"})],
    "tie-to-second": [((0, 1), {4: "pick 0"}), ((0, 2), {}), ((3, 4), {4: "pick 3"})],
}

# The wrong move looked at while the next move waits, and its screenshots.
LOOKED_AT = {"halving": {(False, 1280): "do-wrong.png", (True, 1280): "do-wrong-dark.png"}}

with_axe = axe_source()
browser = Browser(chromium, 1280, 800)
try:
    browser.open(url + "#do=1")
    check(wait_for_output(browser, "How many nodes would you like? "), "no first prompt")
    # Each turn done plays on the stage: fast, for the test.
    play_fast(browser)
    check(browser.evaluate("document.getElementById('do-toggle').getAttribute('aria-pressed')") == "true",
          "#do=1 does not turn doing on")
    # Doing and predicting are two modes.
    browser.evaluate("document.getElementById('predict').click()")
    check(browser.evaluate("document.getElementById('do-toggle').getAttribute('aria-pressed')") == "false",
          "predicting does not turn doing off")
    browser.evaluate("document.getElementById('do-toggle').click()")
    check(not browser.evaluate("document.getElementById('predict').checked"),
          "doing does not turn predicting off")
    # A link put into the address opens as in a new tab: watching.
    browser.evaluate("location.hash = '#input=3%0A0%201%0A'")
    check(browser.wait_until("window.unionfind.input() === '3\\n0 1\\n' && document.getElementById("
                             "'do-toggle').getAttribute('aria-pressed') === 'false'"),
          "a link followed in the page keeps doing on")
    browser.evaluate("document.getElementById('do-toggle').click()")

    # Random sessions, every move right, with keys alone.
    for count, seed in ((8, 1), (16, 2)):
        start(browser, count)
        model, total = Model(count), 0
        for line in session(count, count, seed).split("\n")[1:]:
            if not line:
                continue
            a, b = map(int, line.split())
            moves, feedback = play_turn(browser, model, a, b, count)
            total += len(moves)
            bad = [(m, f) for m, f in zip(moves, feedback) if f["verdict"] != "right"]
            check(not bad, f"{count} nodes, turn {a} {b}: right moves judged wrong: {bad[:2]}")
        score = browser.wait_until("document.getElementById('do-score').textContent")
        check(score == f"{total} of {total} moves right", f"{count} nodes: the score says {score!r}")
        check(browser.wait_until("document.getElementById('status').textContent", 60) == "exit 0",
              f"{count} nodes: the session did not end")

    # Doing the check too, its finds are moves like the others; and each
    # move is drawn on the stage and lit in the code as it is made.
    browser.evaluate("document.getElementById('do-check').click()")
    start(browser, 9)
    model, total = Model(9), 0
    for a, b in NINE + [(7, 3), (1, 7), (8, 3)]:
        moves, feedback = play_turn(browser, model, a, b, 9, check_too=True)
        total += len(moves)
        check(all(f["verdict"] == "right" for f in feedback), f"check too, turn {a} {b}: {feedback}")
    score = browser.wait_until("document.getElementById('do-score').textContent")
    check(score == f"{total} of {total} moves right", f"the check too: the score says {score!r}")
    browser.evaluate("document.getElementById('do-check').click()")

    # A double or triple click, a held key's auto-repeat, or a second move
    # before the first's verdict is drawn, is one move.
    for name, target, gesture in REPEATS:
        start(browser, 4)
        check(enter_when_ready(browser, "0 1"), f"{name}: the pair 0 1 was not taken")
        check(waiting(browser), f"{name}: no move waits")
        if target:
            browser.evaluate(f"document.querySelector({json.dumps(target)}).focus()")
        gesture(browser)
        browser.wait_until("document.getElementById('do-score').textContent")
        browser.frames(3)
        score, ticked = browser.evaluate("[document.getElementById('do-score').textContent,"
                                         " document.getElementById('do-check').checked]")
        check(score.endswith(" of 1 moves right"), f"{name}: the score says {score!r}")
        # What the panel's growth brings under the pointer is not clicked.
        check(not ticked, f"{name}: \"Do the check too\" was ticked")

    # A session for each misconception.
    for name, count, before, pair, wrong, expected in CASES:
        start(browser, count)
        model = Model(count)
        turns = LEARNERS.get(name) or [(p, {}) for p in before] + [(pair, wrong)]
        for (a, b), given in turns:
            # The turn of a wrong move looked at stops there.
            until = max(given) if name in LOOKED_AT and given else None
            moves, feedback = play_turn(browser, model, a, b, count, given, until=until)
        last = feedback[max(turns[-1][1])]
        check(last["verdict"] == "wrong", f"{name}: the wrong move was judged {last}")
        check(last["named"] == expected, f"{name}: the wrong move is named {last['named']!r}")
        # A wrong rule the comparison draws links to it; a slip does not.
        check(last["linked"] == (expected in ("naive-link", "no-compression", "halving", "splitting")),
              f"{name}: the feedback links to the other rules: {last}")
        if name == "swapped-sizes":
            audit(browser, "after a wrong union, its turn playing")
        elif name in LOOKED_AT:
            check(waiting(browser), f"{name}: no move waits after the wrong one")
            audit(browser, f"after a wrong move ({name})", LOOKED_AT[name])

    # The summary links to a turn the page still shows: once the turn of a
    # misconception is gone from the page, with the newest turns kept, no
    # link points at it.
    start(browser, 4)
    union = drawn_moves(Model(4), 0, 1, False)[-1][0]
    last = len(drawn_moves(Model(4), 0, 1, False)) - 1
    play_turn(browser, Model(4), 0, 1, 4, {last: "pick 0" if union == "pick 1" else "pick 1"})
    linked = browser.wait_until("document.querySelector('#do-summary a')?.hash.slice(1)")
    check(linked, "the summary links to no turn")
    browser.evaluate("document.getElementById('do-toggle').click()")
    browser.evaluate("(() => { const data = new DataTransfer(); data.setData('text/plain', '1 0\\n'.repeat(110));"
                     " document.getElementById('line').dispatchEvent(new ClipboardEvent('paste',"
                     " {clipboardData: data, bubbles: true, cancelable: true})); })()")
    check(browser.wait_until(f"!document.getElementById({json.dumps(linked)})", 120),
          "the first turn is still shown after 110 more")
    browser.evaluate("document.getElementById('do-toggle').click()")
    check(enter_when_ready(browser, "1 0"), "no pair taken after the pasted ones")
    check(waiting(browser), "no move waits after the pasted pairs")
    make(browser, "root", 4)
    dead = browser.evaluate("[...document.querySelectorAll('#do-summary a')]"
                            ".filter(a => !document.getElementById(a.hash.slice(1))).length")
    check(dead == 0 and browser.evaluate("!!document.querySelector('#do-summary li[data-misconception]')"),
          f"the summary has {dead} links to turns no longer shown, or forgets the misconception")

    start(browser, 8)
    check(enter_when_ready(browser, "0 1"), "no pair taken")
    check(waiting(browser), "no move waits")
    audit(browser, "while a move waits")

    # At a phone's size, by touch: after a move, the stage is in view
    # whole, and above it the move asked and the verdict's end.
    browser.resize(360, 740)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, session=True)
    start(browser, 4)
    check(enter_when_ready(browser, "0 1"), "360 px: no pair taken")
    check(waiting(browser), "360 px: no move waits")
    tap(browser, "#stage g[data-node='1'] circle")  # not 0's parent
    check(browser.wait_until("document.getElementById('do-score').textContent === '0 of 1 moves right'"),
          "360 px: the tap made no move")
    browser.frames()
    out = browser.evaluate("['stage', 'do-prompt', 'do-feedback'].filter(id => { const r ="
                           " document.getElementById(id).getBoundingClientRect();"
                           " return (id !== 'do-feedback' && r.top < 0) || r.bottom > innerHeight; })")
    check(not out, f"360 px: after a move, out of view: {out}")
    if shots:
        browser.screenshot(os.path.join(shots, "do-360.png"))
    browser.call("Emulation.setTouchEmulationEnabled", enabled=False, session=True)
    browser.resize(1280, 800)
    # The tour's chapter 8 is a session done by moves; chapter 9 predicts.
    browser.evaluate("document.getElementById('tour-open').click()")
    for _ in range(7):
        browser.evaluate("document.getElementById('tour-next').click()")
    shown = browser.wait_until("document.querySelector('#tour .chapter.shown h3').textContent")
    check(shown == "8. Do it yourself", f"the tour's chapter 8 is {shown!r}")
    check(browser.wait_until("document.getElementById('do-prompt').dataset.action === 'walk'"
                             " && document.getElementById('do-prompt').textContent === "
                             "'Find 0: pick the parent of 0.'"),
          "the tour's chapter 8 asks for no move")
    browser.evaluate("document.getElementById('tour-next').click()")
    check(browser.wait_until("document.getElementById('predict').checked &&"
                             " document.getElementById('do-toggle').getAttribute('aria-pressed') === 'false'"),
          "the tour's last chapter does not predict, doing off")
    thrown = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
    check(not thrown, f"the page threw {thrown[:1]}")
finally:
    browser.close()

# An assignment done by moves (&do=1), by keys alone, some moves wrong:
# its pairs are the key's, each typed once the turn before is done and has
# played; saved, and graded by unionfind-draw to the page's score and
# misconceptions.
browser = Browser(chromium, 1280, 800)
with tempfile.TemporaryDirectory(prefix="unionfind-doit.") as downloads:
    try:
        printed = subprocess.run([draw, "--assignment=7", "--nodes=6", "--turns=6"],
                                 capture_output=True, text=True, check=True).stdout
        pairs = [tuple(map(int, p)) for p in re.findall(r"^turn \d+: unify (\d+) with (\d+)$",
                                                          printed, re.M)]
        browser.open(url + "#assign=7&nodes=6&turns=6&v=3&do=1")
        browser.wait_until("window.unionfind && window.lessonStage")
        play_fast(browser)
        check(browser.wait_until(
            "document.getElementById('do-toggle').getAttribute('aria-pressed') === 'true' &&"
            " document.getElementById('do-toggle').disabled &&"
            " !document.getElementById('predict').checked && document.getElementById('predict').disabled &&"
            " !document.getElementById('do-check').checked && document.getElementById('do-check').disabled"),
            "an assignment with &do=1 is not done by moves, doing locked on and the check the page's")
        check(browser.evaluate("!document.querySelector('#questions form fieldset')"),
              "an assignment done by moves asks questions")
        model, made, wrong_made, walked_wrong = Model(6), 0, 0, False
        for turn, (a, b) in enumerate(pairs, 1):
            moves = [move for move, _ in drawn_moves(model, a, b, False)]
            # Turn 1's tie won by the second; a node with a parent called
            # the root in the first turn whose walk has a link.
            wrong = {}
            if turn == 1:
                wrong[len(moves) - 1] = f"pick {a}"
            elif moves[0].startswith("pick ") and not walked_wrong:
                wrong[0], walked_wrong = "root", True
            wrong_made += len(wrong)
            for i, move in enumerate(moves):
                check(waiting(browser), f"turn {turn}: no move waits for move {i} ({move})")
                typed = browser.evaluate("window.unionfind.input()")
                check(typed.count("\n") == turn + 1,
                      f"turn {turn}: the page typed {typed!r} while its moves wait")
                got = make(browser, wrong.get(i, move), 6)
                check((got["verdict"] == "right") == (i not in wrong),
                      f"turn {turn}, move {i}: judged {got}")
            made += len(moves)
        check(browser.wait_until(
            "document.getElementById('field-note').textContent.startsWith('The assignment is over')", 60),
            "the assignment is not over after its turns")
        score = browser.evaluate("document.getElementById('do-score').textContent")
        check(score == f"{made - wrong_made} of {made} moves right", f"the page's score is {score!r}")
        seen = browser.evaluate(
            "[...document.querySelectorAll('#do-summary li[data-misconception]')]"
            ".map(li => [li.dataset.misconception, +li.textContent.match(/, (\\d+) times?/)[1]])")
        check(seen, "the summary names no misconception")
        audit(browser, "in the summary", {(False, 1280): "do-summary.png"})

        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        check(browser.wait_until("document.activeElement.id === 'learner-name'"), "the name has no focus")
        browser.call("Input.insertText", text="Ada", session=True)
        browser.press("Tab", key_code=9)
        check(browser.evaluate("document.activeElement.id") == "save-answers", "Tab misses the save")
        for kind in ("keyDown", "keyUp"):
            browser.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter", text="\r",
                         windowsVirtualKeyCode=13, session=True)
        saved = os.path.join(downloads, "unionfind-answers-7.txt")
        deadline = time.monotonic() + 20
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.05)
        check(os.path.exists(saved), f"nothing saved: {os.listdir(downloads)}")
        with open(saved) as file:
            lines = file.read().split("\n")
        check(lines[1] == "assignment 7 6 6 v3 do", f"saved {lines[:3]}")
        result = subprocess.run([draw, "--grade", "--csv", saved], capture_output=True, text=True)
        check(result.returncode == 0, f"--grade exits {result.returncode}: {result.stderr}")
        header, row = list(csv.reader(io.StringIO(result.stdout)))[:2]
        graded = dict(zip(header, row))
        check(f"{graded['right']} of {graded['claimed answered']}" == score.split(" moves")[0] and
              graded["claim matches"] == "yes" and graded["total"] == str(made),
              f"the page says {score!r}, --grade {graded}")
        named = {name: int(graded[name]) for name in header[header.index("assignment matches") + 1:]
                 if graded[name] != "0"}
        check(named == dict(seen), f"the page saw {seen}, --grade {named}")
        thrown = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
        check(not thrown, f"the page threw {thrown[:1]}")
    finally:
        browser.close()
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
