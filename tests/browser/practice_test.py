#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Assignments in the web edition, in a real browser: a link's seed gives
the pairs unionfind-draw's key names, the same in two browsers, and
another seed others; the page types each pair once the turn before is
answered and watched, and nothing else feeds the dialogue meanwhile;
after the last turn the assignment is over; answers are checked once,
by mouse or by keyboard alone; a learner's saved answers are graded by
unionfind-draw --grade to the score the page showed; starting again asks
first; a bad link gets a clear note.

usage: practice_test.py PAGE UNIONFIND_DRAW [SCREENSHOT_DIR]
Exits 77 (skipped) when the page was not built or Chromium is missing.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility import axe_source, violations  # noqa: E402
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import Model, answers  # noqa: E402
from webpage import enter, fill, page_or_skip, paste, play_fast, stream  # noqa: E402

page, draw = sys.argv[1:3]
shots = sys.argv[3] if len(sys.argv) > 3 else None
page_or_skip(page)
chromium = chromium_or_skip()
url = "file://" + os.path.abspath(page)

QUESTIONS = ("[...document.querySelectorAll('#questions fieldset.question')]"
             ".map(f => f.dataset.kind + ': ' + f.querySelector('legend').textContent)")
OVER = "document.getElementById('field-note').textContent.startsWith('The assignment is over')"
WAITING = "!!document.querySelector('#questions form:not([data-checked])')"
TYPED = "window.unionfind.input()"


def key_pairs(seed, nodes, turns):
    """The assignment's pairs, as unionfind-draw's answer key names them."""
    printed = subprocess.run([draw, "--assignment", str(seed), "--nodes", str(nodes),
                              "--turns", str(turns)], capture_output=True, text=True,
                             check=True).stdout
    return [(int(a), int(b))
            for a, b in re.findall(r"^turn \d+: unify (\d+) with (\d+)$", printed, re.M)]


def open_assignment(browser, fragment):
    browser.open("about:blank")
    browser.open(url + "#" + fragment)
    browser.wait_until("window.unionfind && window.lessonStage")
    browser.wait_until("document.getElementById('console').textContent.length > 0")


def key(browser, name, text=None, code=None, key_code=0):
    """Presses a key, which types text where it has some."""
    extra = {"text": text} if text else {}
    browser.call("Input.dispatchKeyEvent", type="keyDown", key=name, code=code or name,
                 windowsVirtualKeyCode=key_code, session=True, **extra)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=name, code=code or name,
                 windowsVirtualKeyCode=key_code, session=True)


def answer_by_keys(browser, want, turn):
    """Answers the questions waiting by keyboard alone, from the control
    that has the focus: each field typed, a reason chosen with Space, Enter
    after each. Only the last Enter may check the answers."""
    check(browser.wait_until("document.activeElement === document.querySelector("
                             "'#questions form:not([data-checked]) fieldset input')"),
          f"turn {turn}: the first question does not have the focus")
    controls = browser.evaluate("[...document.querySelectorAll('#questions form:not([data-checked])"
                                " fieldset input')].map(i => [i.closest('fieldset').dataset.kind,"
                                " i.name, i.value])")
    cell = 0
    for kind, name, value in controls:
        given = want[kind]
        if name == "parent":
            text, cell = given.split(" ")[cell], cell + 1
        elif kind == "union":
            words = given.split(" ")
            text = "" if given == "same" else words[0] if name == "loser" else words[2]
        else:
            text = "" if given == "none" else given
        if name == "how":
            if value == ("same" if given == "same" else given.split(" ")[3]):
                key(browser, " ", " ", "Space", 32)
        elif text:
            browser.call("Input.insertText", text=text, session=True)
        checked = browser.evaluate("!!document.querySelector('#questions form[data-checked]')")
        check(not checked, f"turn {turn}: the answers were checked before the {kind} question's"
                           f" {name} field was answered")
        key(browser, "Enter", "\r", "Enter", 13)


def work(browser, nodes, wrong_turns=(), shot=None, by_keys=False, during=None):
    """Answers every turn of the assignment open, as a model of the class
    says, wrongly on wrong_turns, by keys or by script; checks how each
    turn's answers are marked; returns the questions asked, turn by turn,
    and the pairs the page typed. during(turn, asked) runs once each turn's
    questions wait."""
    play_fast(browser)
    model, asked, pairs = Model(nodes), [], []
    for turn in range(1, 42):
        if not browser.wait_until(f"{WAITING} || {OVER}", 20):
            check(False, f"turn {turn}: neither a question nor the end")
            break
        if browser.evaluate(OVER):
            break
        typed = browser.evaluate(TYPED).split("\n")[:-1]
        a, b = map(int, typed[-1].split())
        pairs.append((a, b))
        check(len(typed) == turn + 1, f"turn {turn}: the page typed {typed} ahead of the answers")
        asked.append(browser.evaluate(QUESTIONS))
        if during:
            during(turn, asked)
        want = answers(model, a, b)
        if turn in wrong_turns:
            want["union"] = "0 under 1 larger" if want["union"] == "same" else "same"
        if by_keys:
            answer_by_keys(browser, want, turn)
        else:
            for kind in browser.evaluate("[...document.querySelectorAll('#questions"
                                         " fieldset.question')].map(f => f.dataset.kind)"):
                fill(browser, kind, want[kind])
        if shot and turn == 2:
            shot("question")
        if not by_keys:
            browser.evaluate("document.querySelector('#questions form').requestSubmit()")
        if shot and turn == 2:
            shot("feedback")
        # Marked once: every question closed, the focus on the turn's score
        # beside the button now disabled, and a second submit counts nothing.
        marked = browser.evaluate("(() => { const f = document.querySelector('#questions form');"
                                  " return [!!f.dataset.checked, [...f.querySelectorAll('fieldset')]"
                                  ".every(q => q.disabled), document.activeElement.className,"
                                  " document.getElementById('score').textContent]; })()")
        check(marked[:3] == [True, True, "turn-score"], f"turn {turn}: marked as {marked}")
        browser.evaluate("document.querySelector('#questions form').requestSubmit()")
        score = browser.evaluate("document.getElementById('score').textContent")
        check(score == marked[3], f"turn {turn}: a second submit makes the score {score!r}"
                                  f" from {marked[3]!r}")
        # The next pair comes once the stage has played this turn's steps.
        check(browser.wait_until(f"{TYPED}.split('\\n').length - 1 > {turn + 1} || {OVER}", 20),
              f"turn {turn}: the next pair was never typed")
    return asked, pairs


def check_over(browser, nodes, pairs, where):
    """After its last turn the assignment is over: its pairs typed and no
    more, the field shut and saying so, the name to type and the save in
    view."""
    check(browser.wait_until(OVER), f"{where}: the assignment never says it is over")
    state = browser.evaluate("""(() => {
      const shown = id => { const r = document.getElementById(id).getBoundingClientRect();
                            return r.top >= 0 && r.bottom <= innerHeight; };
      return [document.activeElement.id, shown('learner-name'), shown('save-answers')]; })()""")
    check(state == ["learner-name", True, True], f"{where}: after the last turn, {state}")
    check(not enter(browser, "0 1", click=True), f"{where}: a line typed after the last turn")
    paste(browser, "0 1\n1 0\n")
    want = f"{nodes}\n" + "".join(f"{a} {b}\n" for a, b in pairs)
    typed = browser.evaluate(TYPED)
    check(typed == want, f"{where}: the page typed {typed!r}, the assignment {want!r}")


def try_to_feed(browser, turn):
    """The learner tries everything else that types while a turn's
    questions wait: the field, a paste, End input, Undo and the examples,
    and unticks predicting. Nothing of it reaches the dialogue."""
    if turn != 2:
        return
    before = browser.evaluate(TYPED)
    typed = enter(browser, "0 1", click=True)
    paste(browser, "1 0\n0 1\n")
    browser.evaluate("for (const id of ['eof', 'undo', 'predict']) document.getElementById(id).click()")
    browser.frames()
    state = browser.evaluate("['predict', 'examples', 'undo'].map(id => document.getElementById(id)"
                             ".disabled).concat(document.getElementById('predict').checked,"
                             f" {TYPED}, {WAITING})")
    check(not typed and state == [True, True, True, True, before, True],
          f"turn {turn}: with the field, a paste, End input, Undo and predict: {typed}, {state}")
    browser.evaluate("document.querySelector('#questions form input').focus()")


def save_answers(browser, downloads, button):
    """Saves the answers by Enter on the button of that id, which has the
    focus; returns the file's name."""
    for name in os.listdir(downloads):
        os.remove(os.path.join(downloads, name))
    check(browser.evaluate("document.activeElement.id") == button, f"{button} does not have the focus")
    key(browser, "Enter", "\r", "Enter", 13)

    def saved_files():
        return [name for name in os.listdir(downloads) if not name.endswith(".crdownload")]
    deadline = time.monotonic() + 20
    while not saved_files() and time.monotonic() < deadline:
        time.sleep(0.05)
    saved = saved_files()
    check(len(saved) == 1, f"saving the answers saved {saved}")
    return os.path.join(downloads, saved[0]) if saved else ""


def graded(saved):
    result = subprocess.run([draw, "--grade", saved], capture_output=True, text=True)
    print(result.stdout, end="")
    check(result.returncode == 0, f"--grade exits {result.returncode}: {result.stderr}")
    return result.stdout


with tempfile.TemporaryDirectory(prefix="unionfind-practice.") as scratch:
    first = Browser(chromium, 1280, 720)
    second = Browser(chromium, 360, 740)
    downloads = os.path.join(scratch, "downloads")
    os.mkdir(downloads)
    try:
        def shot(name, browser=first):
            if shots:
                browser.screenshot(os.path.join(shots, f"assignment-{name}.png"))

        # Without an assignment, its controls are not shown.
        first.open(url)
        first.wait_until("window.unionfind && window.lessonStage")
        check(first.evaluate("document.getElementById('assignment').getClientRects().length") == 0,
              "the assignment's controls show without an assignment")

        # The same seed in two browsers: the pairs of the answer key and the
        # same questions, by mouse at 1280 px and by keys alone at 360, while
        # the learner tries to type, paste, undo and stop predicting. A
        # session that ends with its forest, as this one does, ends the
        # assignment too.
        key_2026 = key_pairs(2026, 6, 8)
        open_assignment(first, "assign=2026&nodes=6&turns=8&v=3")
        open_assignment(second, "assign=2026&nodes=6&turns=8&v=3")
        check(first.evaluate("document.getElementById('predict').checked"),
              "an assignment does not predict")
        about = first.evaluate("document.getElementById('assignment-about').textContent")
        check(about.startswith(f"Assignment 2026: {len(key_2026)} turns of 6 nodes. "),
              f"the assignment says {about!r}")
        asked_first, pairs = work(first, 6, wrong_turns=(3,), shot=shot)
        check_over(first, 6, key_2026, "1280 px")
        shot("over")
        asked_second, pairs_second = work(second, 6, by_keys=True,
                                          shot=lambda name: name == "feedback" and shot("360", second),
                                          during=lambda turn, asked: try_to_feed(second, turn))
        check_over(second, 6, key_2026, "360 px")
        score = second.evaluate("document.getElementById('score').textContent")
        right, total = score.split(" right")[0].split(" of ")
        check(right == total, f"every answer right by keyboard, and the page reads {score!r}")
        shot("over-360", second)
        check(pairs == pairs_second == key_2026 and asked_first == asked_second,
              f"two browsers typed {pairs} and {pairs_second} for the key's {key_2026}")

        # Saved, the name's tab and escape as spaces, and graded by
        # unionfind-draw to the page's own score.
        first.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        first.call("Input.insertText", text="Ada\t\x1bLovelace", session=True)
        key(first, "Tab", code="Tab", key_code=9)
        saved = save_answers(first, downloads, "save-answers")
        with open(saved) as file:
            lines = file.read().split("\n")
        check(os.path.basename(saved) == "unionfind-answers-2026.txt" and
              lines[1:3] == ["assignment 2026 6 8 v3", "name Ada Lovelace"], f"saved {lines[:3]}")
        score = first.evaluate("document.getElementById('score').textContent")
        right, total = score.split(" right")[0].split(" of ")
        check(int(right) == int(total) - 1, f"one wrong answer, and the page reads {score!r}")
        table = graded(saved)
        check(f"Ada Lovelace  {right} of {total}  {right} of {total}" in table and
              "turn 3 union" in table, f"--grade says {table!r}")

        # Another seed, another session: the one its key names, played to its
        # last turn while the dialogue still reads.
        key_2027 = key_pairs(2027, 8, 6)
        check(key_2027 != key_2026 and len(key_2027) == 6, f"the keys of 2026 and 2027: {key_2027}")
        open_assignment(second, "assign=2027&nodes=8&turns=6&v=3")
        _, pairs = work(second, 8)
        check(pairs == key_2027, f"seed 2027 typed {pairs}, its key {key_2027}")
        check_over(second, 8, key_2027, "seed 2027")
        check(not second.evaluate("document.getElementById('status').textContent"),
              "the dialogue of seed 2027 ended by itself")
        open_assignment(second, "assign=2027&nodes=8&turns=6&v=3")
        second.wait_until(WAITING)
        axe = axe_source()
        if axe:
            found = violations(second, axe)
            check(not found, f"axe finds with an assignment's question at 360 px: {found}")

        # Twelve turns at 1920 px, one answered wrongly past the ninth, each
        # saved as its own turn. Restart asks before answers not saved are
        # lost: Escape goes on with the assignment, its answers kept; at the
        # end the dialog saves them, and then starts again.
        first.resize(1920, 1080)
        key_12 = key_pairs(12, 16, 12)
        check(len(key_12) == 12, f"the key of seed 12 has {len(key_12)} turns")

        def restart(turn, asked):
            if turn != 3:
                return
            kept = first.evaluate(f"[{TYPED}, document.getElementById('score').textContent]")
            # The question takes the focus first, and the learner moves it.
            first.wait_until("document.activeElement.matches('#questions form input')")
            first.evaluate("document.getElementById('restart').focus()")
            key(first, "Enter", "\r", "Enter", 13)
            asking = first.evaluate("[document.getElementById('leave').open, document.activeElement.id,"
                                    " document.getElementById('leave-about').textContent]")
            given = len(asked[0]) + len(asked[1])
            check(asking == [True, "leave-save", f"Starting again ends the assignment, and {given}"
                             " answers not saved would be lost."], f"Restart at turn 3: {asking}")
            shot("leave")
            if axe:
                found = violations(first, axe)
                check(not found, f"axe finds with the leaving dialog open: {found}")
            key(first, "Escape", code="Escape", key_code=27)
            first.frames()
            stayed = first.evaluate(f"[document.getElementById('leave').open, {TYPED},"
                                    " document.getElementById('score').textContent,"
                                    f" {WAITING}, document.activeElement.id]")
            check(stayed == [False] + kept + [True, "restart"], f"Escape at turn 3: {stayed}")

        open_assignment(first, "assign=12&nodes=16&turns=12&v=3")
        first.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        _, pairs = work(first, 16, wrong_turns=(11,), during=restart)
        check(pairs == key_12, f"seed 12 typed {pairs}, its key {key_12}")
        check_over(first, 16, key_12, "1920 px")
        shot("over-1920")
        score = first.evaluate("document.getElementById('score').textContent")
        first.evaluate("document.getElementById('restart').focus()")
        key(first, "Enter", "\r", "Enter", 13)
        saved = save_answers(first, downloads, "leave-save")
        table = graded(saved)
        right, total = score.split(" right")[0].split(" of ")
        check(f"{right} of {total}  {right} of {total}  turn 11 union" in table and
              int(right) == int(total) - 1, f"the page reads {score!r}, --grade {table!r}")
        check(first.evaluate("document.activeElement.id") == "leave-go", "saving leaves the focus")
        key(first, "Enter", "\r", "Enter", 13)
        first.frames()
        fresh = first.evaluate("[document.getElementById('leave').open, location.hash,"
                               " document.getElementById('assignment').hidden,"
                               " ['line', 'predict', 'examples'].map(id =>"
                               f" document.getElementById(id).disabled), {TYPED}]")
        check(fresh == [False, "", True, [False, False, False], ""], f"started again: {fresh}")

        # Predicting without an assignment: a pair typed before the last
        # turn's questions are answered shows that turn's output, and asks
        # about the new turn.
        first.evaluate("(p => p.checked || p.click())(document.getElementById('predict'))")
        asking = "document.querySelector('#questions form')?.dataset.section.endsWith('-%d')"
        for line, turn in (("4", 0), ("0 1", 1), ("2 3", 2)):
            enter(first, line, click=True)
            check(not turn or first.wait_until(asking % turn), f"turn {turn}'s questions never came")
        first.wait_until("document.getElementById('console').textContent"
                         ".includes('printGroups(id:size): 0:2, 2:1, 3:1,')")
        shown = first.evaluate("document.getElementById('console').textContent")
        check("printGroups(id:size): 0:2, 2:1, 3:1," in shown and "0:2, 2:2" not in shown,
              f"with the second turn's questions waiting, the console shows {shown[-200:]!r}")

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

        # Versions: a link without v= opens version 1's session as it always
        # did, saved without a version; a small one of version 2, still
        # opened as handed out, says what it leaves out, and that an answers
        # file could be edited; a seed is named in one form (0 for -0).
        open_assignment(first, "assign=2026&nodes=6&turns=8")
        first.wait_until(WAITING)
        check(first.evaluate("window.unionfind.answers()").split("\n")[1] == "assignment 2026 6 8",
              f"a link without v= saves {first.evaluate('window.unionfind.answers()')[:60]!r}")
        open_assignment(first, "assign=-0&nodes=4&turns=3&v=2")
        first.wait_until(WAITING)
        about = first.evaluate("document.getElementById('assignment-about').textContent")
        check(about.startswith("Assignment 0: ") and "leaves out a find that compresses a path" in about
              and "text that anyone could edit" in about, f"the assignment says {about!r}")
        check(first.evaluate("window.unionfind.answers()").split("\n")[1] == "assignment 0 4 3 v2",
              "seed -0 is not saved as 0")

        # Answers that read as none of their kind are wrong on the page and
        # to --grade alike: the score the file claims is the one it earns.
        open_assignment(first, "assign=31&nodes=5&turns=6&v=3")
        first.wait_until(WAITING)
        for kind in first.evaluate("[...document.querySelectorAll('#questions fieldset.question')]"
                                   ".map(f => f.dataset.kind)"):
            fill(first, kind, "x" if kind != "union" else "x under y tie")
        first.evaluate("document.querySelector('#questions form').requestSubmit()")
        first.wait_until("document.getElementById('score').textContent.startsWith('0 of ')")
        unreadable = os.path.join(scratch, "unreadable.txt")
        with open(unreadable, "w") as file:
            file.write(first.evaluate("window.unionfind.answers()"))
        table = subprocess.run([draw, "--grade", unreadable], capture_output=True, text=True)
        check(table.returncode == 0 and "does not match" not in table.stdout,
              f"answers the page could not read: --grade says {table.stdout!r}")

        # A bad link says what is wrong and types nothing: a NUL is no digit.
        for fragment, said in [("assign=x&nodes=6&turns=8", "seed must be a whole number"),
                               ("assign=1&nodes=17&turns=8", "node count must be a whole number from 2 to 16"),
                               ("assign=1&nodes=6", "turn count must be a whole number from 1 to 40"),
                               ("assign=5&nodes=4&turns=3x", "turn count must be a whole number from 1 to 40"),
                               ("assign=5&nodes=4&turns=3%00junk", "turn count must be a whole number from 1 to 40"),
                               ("assign=5%00&nodes=4&turns=3", "seed must be a whole number"),
                               ("assign=5&nodes=%004&turns=3", "node count must be a whole number"),
                               ("assign=1&nodes=6&turns=8&v=4", "version must be a whole number from 1 to 3")]:
            open_assignment(second, fragment)
            text = stream(second, "stdout")
            note = second.evaluate("document.getElementById('console').textContent")
            check(said in note and "Nothing was typed." in note and
                  second.evaluate(TYPED) == "",
                  f"#{fragment}: the page says {note[-160:]!r} and typed {text[-40:]!r}")
    finally:
        first.close()
        second.close()

sys.exit(1 if failures else 0)
