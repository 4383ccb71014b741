#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Assignments in the web edition, in a real browser: a link's seed gives
the same session and questions in two browsers and another seed others;
the page types each pair once the turn before is answered and watched; a
learner's saved answers are graded by unionfind-draw --grade to the score
the page showed; a bad link gets a clear note.

usage: practice_test.py PAGE UNIONFIND_DRAW [SCREENSHOT_DIR]
Exits 77 (skipped) when the page was not built or Chromium is missing.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility import axe_source, violations  # noqa: E402
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import Model, answers  # noqa: E402
from webpage import fill, page_or_skip, stream  # noqa: E402

page, draw = sys.argv[1:3]
shots = sys.argv[3] if len(sys.argv) > 3 else None
page_or_skip(page)
chromium = chromium_or_skip()
url = "file://" + os.path.abspath(page)

FAST = ("(() => { const speed = document.getElementById('speed');"
        " speed.add(new Option('test', '0.05')); speed.value = '0.05'; })()")
QUESTIONS = ("[...document.querySelectorAll('#questions fieldset.question')]"
             ".map(f => f.dataset.kind + ': ' + f.querySelector('legend').textContent)")


def open_assignment(browser, fragment):
    browser.open("about:blank")
    browser.open(url + "#" + fragment)
    browser.wait_until("window.unionfind && window.lessonStage")
    browser.wait_until("document.getElementById('console').textContent.length > 0")


def work(browser, nodes, wrong_turns=(), shot=None):
    """Answers every turn of the assignment open, as a model of the class
    says, wrongly on wrong_turns; returns the questions asked, turn by turn,
    and the pairs the page typed."""
    browser.evaluate(FAST)
    model, asked, pairs = Model(nodes), [], []
    for turn in range(1, 41):
        if not browser.wait_until("!!document.querySelector('#questions form:not([data-checked])')"
                                  " || document.getElementById('status').textContent"):
            check(False, f"turn {turn}: neither a question nor the end")
            break
        if browser.evaluate("document.getElementById('status').textContent"):
            break
        typed = browser.evaluate("window.unionfind.input()").split("\n")[:-1]
        a, b = map(int, typed[-1].split())
        pairs.append((a, b))
        check(len(typed) == turn + 1, f"turn {turn}: the page typed {typed} ahead of the answers")
        asked.append(browser.evaluate(QUESTIONS))
        want = answers(model, a, b)
        for kind in browser.evaluate("[...document.querySelectorAll('#questions fieldset.question')]"
                                     ".map(f => f.dataset.kind)"):
            given = want[kind]
            if turn in wrong_turns and kind == "union":
                given = "0 under 1 larger" if given == "same" else "same"
            fill(browser, kind, given)
        if shot and turn == 2:
            shot("question")
        browser.evaluate("document.querySelector('#questions form').requestSubmit()")
        if shot and turn == 2:
            shot("feedback")
        # The next pair comes once the stage has played this turn's steps.
        check(browser.wait_until(f"window.unionfind.input().split('\\n').length - 1 > {turn + 1}"
                                 " || document.getElementById('status').textContent", 20),
              f"turn {turn}: the next pair was never typed")
    return asked, pairs


with tempfile.TemporaryDirectory(prefix="unionfind-practice.") as scratch:
    first = Browser(chromium, 1280, 800)
    second = Browser(chromium, 360, 740)
    try:
        def shot(name):
            if shots:
                first.screenshot(os.path.join(shots, f"assignment-{name}.png"))

        # Without an assignment, its controls are not shown.
        first.open(url)
        first.wait_until("window.unionfind && window.lessonStage")
        check(first.evaluate("document.getElementById('assignment').getClientRects().length") == 0,
              "the assignment's controls show without an assignment")

        # The same seed in two browsers: the same session and questions.
        open_assignment(first, "assign=2026&nodes=6&turns=8")
        open_assignment(second, "assign=2026&nodes=6&turns=8")
        check(first.evaluate("document.getElementById('predict').checked"),
              "an assignment does not predict")
        about = first.evaluate("document.getElementById('assignment-about').textContent")
        check("Assignment 2026" in about, f"the assignment says {about!r}")
        asked_first, pairs = work(first, 6, wrong_turns=(3,), shot=shot)
        asked_second, pairs_second = work(second, 6)
        check(asked_first == asked_second and pairs == pairs_second,
              f"two browsers got {pairs} and {pairs_second}")
        check(len(pairs) == 8 or first.evaluate("document.getElementById('status').textContent"),
              f"the assignment typed {len(pairs)} turns")
        if shots:
            second.screenshot(os.path.join(shots, "assignment-360.png"))

        # Saved, and graded by unionfind-draw to the page's own score.
        downloads = os.path.join(scratch, "downloads")
        os.mkdir(downloads)
        first.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        first.evaluate("document.getElementById('learner-name').value = 'Ada Lovelace';"
                       "document.getElementById('save-answers').click()")
        saved = os.path.join(downloads, "unionfind-answers-2026.txt")
        deadline = time.monotonic() + 20
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.05)
        check(os.path.exists(saved), "Save my answers saved nothing")
        score = first.evaluate("document.getElementById('score').textContent")
        right, total = score.split(" right")[0].split(" of ")
        check(int(right) == int(total) - 1, f"one wrong answer, and the page reads {score!r}")
        graded = subprocess.run([draw, "--grade", saved], capture_output=True, text=True)
        print(graded.stdout, end="")
        check(graded.returncode == 0, f"--grade exits {graded.returncode}: {graded.stderr}")
        check(f"Ada Lovelace  {right} of {total}  {right} of {total}" in graded.stdout and
              "turn 3 union" in graded.stdout, f"--grade says {graded.stdout!r}")
        with open(saved) as file:
            line = file.read().split("\n")[1]
        check(line == "assignment 2026 6 8", f"a link without v= saves {line!r}")

        # A version 2 link: its session, saved with its version, graded in
        # full; the note says what so small a one leaves out, and that the
        # file could be edited.
        open_assignment(first, "assign=5&nodes=4&turns=5&v=2")
        about = first.evaluate("document.getElementById('assignment-about').textContent")
        check("leaves out a find that compresses a path" in about and
              "text that anyone could edit" in about, f"the assignment says {about!r}")
        _, pairs_v2 = work(first, 4)
        check(pairs_v2 == [tuple(map(int, line.split(": unify ")[1].split(" with ")))
                           for line in subprocess.run(
                               [draw, "--assignment=5", "--nodes=4", "--turns=5"],
                               capture_output=True, text=True).stdout.split("\n")
                           if line.startswith("turn ")],
              f"the page typed {pairs_v2}, not the key's pairs")
        os.remove(saved)
        first.evaluate("document.getElementById('save-answers').click()")
        saved = os.path.join(downloads, "unionfind-answers-5.txt")
        deadline = time.monotonic() + 20
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.05)
        check(os.path.exists(saved), "Save my answers saved nothing of version 2")
        graded = subprocess.run([draw, "--grade", saved], capture_output=True, text=True)
        with open(saved) as file:
            line = file.read().split("\n")[1]
        check(line == "assignment 5 4 5 v2" and graded.returncode == 0 and
              " 0 of " not in graded.stdout and "  -\n" in graded.stdout,
              f"version 2 saves {line!r}, graded {graded.returncode}: {graded.stdout!r}")

        # Another seed, another session.
        open_assignment(second, "assign=2027&nodes=6&turns=8")
        second.wait_until("!!document.querySelector('#questions form')")
        other = second.evaluate("window.unionfind.input()").split("\n")[1]
        check(other != "%d %d" % pairs[0] or
              second.evaluate(QUESTIONS) != asked_first[0], "seed 2027 gave seed 2026's session")
        axe = axe_source()
        if axe:
            found = violations(second, axe)
            check(not found, f"axe finds with an assignment's question at 360 px: {found}")

        # The guided tour: #tour=3 opens chapter 3, its session played and
        # the stage at its stop, the narration reading its heading; Page
        # Down and Previous move between chapters; the last is practice.
        open_assignment(second, "tour=3")
        chapter = ("[document.querySelector('#tour .chapter.shown h3')?.textContent,"
                   " document.getElementById('stage').dataset.stop,"
                   " document.getElementById('narration').textContent,"
                   " document.querySelectorAll('#tour .chapter').length]")
        check(second.wait_until(f"{chapter}[1] === 'turn-4-step-3'"), "#tour=3 does not stop the stage")
        shown = second.evaluate(chapter)
        check(shown[0] == "3. Union" and shown[2] == "3. Union" and 8 <= shown[3] <= 12,
              f"#tour=3 shows {shown}")
        second.evaluate("document.body.focus()")
        second.press("PageDown", key_code=34)
        check(second.wait_until(f"{chapter}[0] === '4. Why union by size' && {chapter}[1] === 'final'"),
              f"Page Down shows {second.evaluate(chapter)}")
        second.evaluate("document.getElementById('tour-previous').click()")
        check(second.wait_until(f"{chapter}[0] === '3. Union'"), "Previous does not go back")
        for _ in range(shown[3]):
            second.evaluate("document.getElementById('tour-next').click()")
        check(second.wait_until("!!document.querySelector('#questions fieldset.question')"),
              "the tour's last chapter asks nothing")

        # A bad link says what is wrong and types nothing.
        for fragment, said in [("assign=x&nodes=6&turns=8", "seed must be a whole number"),
                               ("assign=1&nodes=17&turns=8", "node count must be a whole number from 2 to 16"),
                               ("assign=1&nodes=6", "turn count must be a whole number from 1 to 40"),
                               ("assign=1&nodes=6&turns=8&v=3", "version must be a whole number from 1 to 2")]:
            open_assignment(second, fragment)
            text = stream(second, "stdout")
            note = second.evaluate("document.getElementById('console').textContent")
            check(said in note and "Nothing was typed." in note and
                  second.evaluate("window.unionfind.input()") == "",
                  f"#{fragment}: the page says {note[-160:]!r} and typed {text[-40:]!r}")
    finally:
        first.close()
        second.close()

sys.exit(1 if failures else 0)
