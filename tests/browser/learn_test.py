#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Learning by doing in the web edition, in a real browser: every ready
example runs to its end as the console program runs its input; predicting
scores the learner against a model of the class and hides each turn's
steps until answered; undo replays the session without its last pair; the
four saves are byte-equal to what the console programs make; the cost chart
is the lesson page's.

usage: learn_test.py PAGE UNIONFIND UNIONFIND_DRAW [SCREENSHOT_DIR]
Exits 77 (skipped) when the page was not built or Chromium is missing.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import Model, Rules, answers, session  # noqa: E402
from webpage import enter, fill, page_or_skip, paste, play_fast, stream, wait_for_output  # noqa: E402

page, program, draw = sys.argv[1:4]
shots = sys.argv[4] if len(sys.argv) > 4 else None
page_or_skip(page)
chromium = chromium_or_skip()


def native(input_text):
    return subprocess.run([program], input=input_text.encode(), capture_output=True).stdout


def status(browser, timeout=30):
    return browser.wait_until("document.getElementById('status').textContent", timeout)


def choose_example(browser, index, at_once):
    browser.evaluate(f"document.getElementById('at-once').checked = {json.dumps(at_once)};"
                     f"document.getElementById('examples').selectedIndex = {index};"
                     f"document.getElementById('example-play').click()")


url = "file://" + os.path.abspath(page)
with tempfile.TemporaryDirectory(prefix="unionfind-learn.") as scratch:
    browser = Browser(chromium, 1200, 900)
    try:
        browser.open(url)
        check(wait_for_output(browser, "How many nodes would you like? "), "no first prompt")

        # Every example, typed at once, runs to its closing line as the
        # console runs its input; the random one shows its seed.
        options = browser.evaluate("[...document.querySelectorAll('#examples option')]"
                                   ".map(o => o.textContent)")
        check(len(options) >= 6, f"the chooser offers {options}")
        for index in range(1, len(options)):
            choose_example(browser, index, True)
            done = status(browser)
            given = browser.evaluate(f"document.querySelectorAll('#examples option')[{index}]"
                                     ".dataset.input")
            name = options[index]
            check(done == "exit 0", f"{name}: ended {done!r}")
            check(stream(browser, "stdout").encode() == native(given),
                  f"{name}: stdout differs from the console's for {given!r}")
            check(browser.evaluate("document.getElementById('about-example').textContent") != "",
                  f"{name}: nothing says what it shows")
            if "random" in name:
                seed = browser.evaluate("document.getElementById('seed').textContent")
                check(seed.startswith("seed "), f"the random example shows {seed!r}")
                check(given.startswith("16\n"), f"the random example is {given!r}")
        # By keyboard: a move through the closed list says what the example
        # shows and starts nothing, the focus staying on the list; Enter
        # starts the example chosen.
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        browser.evaluate("document.getElementById('at-once').checked = true;"
                         " (s => { s.selectedIndex = 0; s.focus(); })(document.getElementById('examples'))")
        browser.press("ArrowDown", key_code=40)
        browser.frames(4)
        moved = browser.evaluate("[document.getElementById('examples').selectedIndex, document.activeElement.id,"
                                 " window.unionfind.input(), !!document.getElementById('about-example').textContent]")
        check(moved == [1, "examples", "", True], f"a move down the list of examples left {moved}")
        browser.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                     windowsVirtualKeyCode=13, text="\r", session=True)
        browser.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                     windowsVirtualKeyCode=13, session=True)
        given = browser.evaluate("document.querySelectorAll('#examples option')[1].dataset.input")
        check(status(browser) == "exit 0" and browser.evaluate("window.unionfind.input()") == given,
              f"Enter on the list typed {browser.evaluate('window.unionfind.input()')!r}, not {given!r}")
        # Paced, a line at a time: the tie rule's lines are seen typed one
        # by one, the session still running after each.
        choose_example(browser, 1, False)
        for typed_lines in (1, 2, 3):
            check(browser.wait_until(f"window.unionfind.input().split('\\n').length - 1 === {typed_lines}"
                                     " && !document.getElementById('status').textContent"),
                  f"the paced example was not seen with {typed_lines} lines typed")
        check(status(browser, 30) == "exit 0", "the paced example did not end")

        # Predicting: a random 10-node session answered by a model, the first
        # answer wrong and every other right. Every turn asks the same kinds;
        # no answer and no step of the turn is in the page until the whole
        # turn is answered; then each answer is marked, and the stage plays
        # the turn's steps in order before the field has the focus again.
        browser.evaluate("(p => p.checked || p.click())(document.getElementById('predict'))")
        play_fast(browser)
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        typed = session(10, 12, 4)
        lines = typed.split("\n")[:-1]
        enter(browser, lines[0])
        model = Model(10)
        asked = 0
        # The stage's every move, as it says it moved.
        browser.evaluate("window.moves = []; document.addEventListener('stagemove',"
                         " e => moves.push(e.detail.turn + '.' + e.detail.step))")
        for turn, pair in enumerate(lines[1:], start=1):
            a, b = map(int, pair.split())
            expected = answers(model, a, b)
            enter(browser, pair)
            section = "turn-%d" % turn
            check(browser.wait_until(f"document.querySelector('#questions form.questions')"
                                     f"?.dataset.section === '{section}'"),
                  f"turn {turn}: no questions")
            kinds = browser.evaluate("[...document.querySelectorAll('#questions fieldset.question')]"
                                     ".map(f => f.dataset.kind)")
            want = ["root", "repointed", "union", "links" if turn % 2 else "parents"]
            check(kinds == want, f"turn {turn}: asked {kinds}, not {want}")
            check(f"find {a} reach" in browser.evaluate(
                "document.querySelector('#questions fieldset[data-kind=root] legend').textContent"),
                f"turn {turn}: root of what?")
            check(browser.wait_until("document.activeElement === document.querySelector("
                                     "'#questions fieldset input')"),
                  f"turn {turn}: the first question does not have the focus")
            browser.frames()  # the stage, the drawings and the status are drawn
            leaks = browser.evaluate(
                f"""(() => {{ const named = [...document.querySelectorAll('*')].flatMap(e =>
                  [...e.attributes].map(x => x.name)).filter(n => /answer|reason/.test(n));
                  const s = document.getElementById('{section}');
                  return {{named, steps: s ? s.querySelectorAll('figure.step, [data-step]').length : -1,
                    echo: document.getElementById('console').textContent.endsWith('Unifying {a} with {b}...\\n'),
                    next: !!document.getElementById('turn-{turn + 1}')}}; }})()""")
            check(leaks == {"named": [], "steps": 0, "echo": True, "next": False},
                  f"turn {turn}: before its answers the page holds {leaks}")
            # While they wait, the stage stops at the turn's listed forest,
            # the status says nothing, and no question covers a drawing.
            waiting = browser.evaluate(
                "(() => { const s = document.getElementById('stage'), q = document.getElementById('questions')"
                ".getBoundingClientRect(); const covered = [...document.querySelectorAll('svg')]"
                ".map(e => e.getBoundingClientRect()).filter(r => r.width && r.height && r.left < q.right"
                " && q.left < r.right && r.top < q.bottom && q.top < r.bottom).length;"
                " return [s.dataset.turn, s.dataset.step, document.getElementById('status').textContent, covered]; })()")
            check(waiting == [str(turn), "0", "", 0],
                  f"turn {turn}: while its questions wait the stage, status and cover are {waiting}")
            for kind in kinds:
                given = expected[kind]
                if asked == 0:
                    given = str((int(given) + 1) % 10)  # the first answer, to root, is wrong
                check(fill(browser, kind, given), f"turn {turn}: no question {kind}")
                # Nothing is marked until the whole turn is answered.
                check(browser.evaluate("[...document.querySelectorAll('#questions .feedback')]"
                                       ".every(f => !f.textContent)"),
                      f"turn {turn}: feedback before the turn is answered")
                asked += 1
            if turn == 2 and shots:
                browser.screenshot(os.path.join(shots, "web-question.png"))
            # Enter in the last field checks the turn.
            browser.evaluate("moves = []")
            browser.evaluate("(() => { const all = document.querySelectorAll('#questions fieldset input');"
                             " all[all.length - 1].focus(); })()")
            browser.press("Enter", key_code=13)
            check(browser.wait_until("!!document.querySelector('#questions form[data-checked]')"),
                  f"turn {turn}: Enter did not check the answers")
            feedback = browser.evaluate("[...document.querySelectorAll('#questions .feedback')]"
                                        ".map(f => f.textContent)")
            if turn == 1:
                check(feedback[0].startswith("Not quite: the answer is " + expected["root"] + "."),
                      f"the wrong answer's feedback is {feedback[0]!r}")
                check(all(f.startswith("Right.") for f in feedback[1:]), f"turn 1 marks {feedback}")
            else:
                check(all(f.startswith("Right.") for f in feedback), f"turn {turn} marks {feedback}")
            # The reveal plays the turn's steps in order, then gives the field
            # the focus.
            check(browser.wait_until(f"moves[moves.length - 1] === '{turn + 1}.0'", 30),
                  f"turn {turn}: the reveal never reached the next stop: {browser.evaluate('moves')}")
            check(browser.wait_until("(l => document.activeElement === l || l.disabled)"
                                     "(document.getElementById('line'))"),
                  f"turn {turn}: the field does not have the focus after the reveal")
            seen = []
            for at in browser.evaluate("moves"):
                if not seen or seen[-1] != at:
                    seen.append(at)
            steps = [f"{turn}.{s}" for s in range(1, 6)]
            check([x for x in seen if x in steps] == steps and seen[-1] == f"{turn + 1}.0",
                  f"turn {turn}: the reveal showed {seen}")
        check(status(browser) == "exit 0", "the predicted session did not end")
        score = browser.evaluate("document.getElementById('score').textContent")
        check(score == f"{asked - 1} of {asked} right", f"the score reads {score!r} after {asked}")
        check(stream(browser, "stdout").encode() == native(typed),
              "predicting changed the dialogue's bytes")
        # The cost chart's columns are the links each turn's four finds
        # follow, as a model of the class counts them.
        rules = Rules(10, "size", "compress")
        want = []
        for pair in lines[1:]:
            before = rules.links
            rules.turn(*map(int, pair.split()))
            want.append(str(rules.links - before))
        live = browser.evaluate("document.querySelector('#cost svg.cost')?.dataset.links")
        check(live == " ".join(want), f"the live chart shows {live!r}, the model {' '.join(want)!r}")
        if shots:
            browser.evaluate("document.getElementById('cost').scrollIntoView()")
            browser.screenshot(os.path.join(shots, "web-cost.png"))

        # On a phone, the question waiting is in view after Enter.
        for width, height in [(360, 640), (400, 800)]:
            browser.resize(width, height)
            browser.evaluate("document.getElementById('restart').click()")
            check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
            for text in ("6", "0 1", "2 3", "0 2"):
                enter(browser, text)
                if text == "6":
                    continue
                check(browser.wait_until("!!document.querySelector('#questions fieldset.question')"),
                      f"{width} px: no question after {text}")
                seen = browser.wait_until(
                    "(() => { const r = document.querySelector('#questions fieldset.question')"
                    ".getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight; })()")
                check(seen, f"{width} px: the question after {text} is out of view")
                browser.evaluate("document.querySelector('#questions form').requestSubmit()")
        browser.resize(1200, 900)

        browser.evaluate("(p => p.checked && p.click())(document.getElementById('predict'))")

        # Undo after four pairs: the session of the first three.
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        undo_lines = ["6", "0 1", "2 3", "0 2", "4 5"]
        for text in undo_lines:
            enter(browser, text)
        check(wait_for_output(browser, "(between 0 & 5) ? ") and
              stream(browser, "stdout").count("Unifying") == 4, "four pairs did not run")
        browser.evaluate("document.getElementById('undo').click()")
        # The native run meets the end of its input at the next prompt,
        # where the page's session waits.
        want = native("6\n0 1\n2 3\n0 2\n")
        want = want[:want.rfind(b"? ") + 2]
        check(wait_for_output(browser, want.decode()[-60:]) and
              stream(browser, "stdout").encode() == want,
              "undo did not replay the first three pairs")

        # The four saves, each byte-equal to its console counterpart.
        downloads = os.path.join(scratch, "downloads")
        os.mkdir(downloads)
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        enter(browser, "3 4")  # a session with some turns, still running
        wait_for_output(browser, "(between 0 & 5) ? ")

        def saved(button, name):
            browser.evaluate(f"document.getElementById('{button}').click()")
            path = os.path.join(downloads, name)
            deadline = time.monotonic() + 20
            while not os.path.exists(path) and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(path, "rb") as f:
                return f.read()
        transcript = saved("save-transcript", "unionfind-session.txt")
        typed_in = saved("save-input", "input.txt")
        lesson_page = saved("save-lesson", "unionfind-lesson.html")
        check(transcript == stream(browser, "stdout").encode(), "the saved transcript differs")
        check(typed_in == b"6\n0 1\n2 3\n0 2\n3 4\n", f"the saved input is {typed_in!r}")
        check(native(typed_in.decode()).startswith(transcript),
              "the console does not replay the saved input")
        drawn = subprocess.run([draw, "--html"], input=transcript, capture_output=True).stdout
        check(lesson_page == drawn, "the saved lesson page differs from unionfind-draw --html")

        # Undo takes back the last pair the dialogue read, wherever the lines
        # broke: the input replayed is the one typed without its two numbers,
        # and without a line they leave blank. A pair typed without a newline
        # and ended by Ctrl-D is read too (unended). Undo counts the merges
        # as the dialogue does: a pair in one group already merges nothing,
        # and a pair after the closing one is typed but never read.
        for typed, unended, kept in [(["3", "0 1", "2", "1"], "", "3\n0 1\n"),
                                     (["2", "0 1"], "", "2\n"),
                                     (["3", "0 1", "1 0", "2 1 0 2"], "", "3\n0 1\n1 0\n  0 2\n"),
                                     (["4", "0 1", "2 3 1 3"], "", "4\n0 1\n2 3  \n"),
                                     (["3 0 1", "2 1"], "", "3 0 1\n"),
                                     (["3", "0 9 x", "0 1"], "", "3\n0 9 x\n"),
                                     (["3", "0 1"], "2 1", "3\n0 1\n"),
                                     # A rejected node takes the rest of its line:
                                     # 2 1 after 9 is never read.
                                     (["3", "0 1", "9 2 1"], "", "3\n9 2 1\n")]:
            browser.evaluate("document.getElementById('restart').click()")
            check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
            for text in typed:
                enter(browser, text)
            if unended:
                browser.evaluate("(() => { const l = document.getElementById('line'); l.value = %s;"
                                 " l.dispatchEvent(new KeyboardEvent('keydown', {key: 'd', ctrlKey: true,"
                                 " bubbles: true})); })()" % json.dumps(unended))
                check(browser.wait_until("document.getElementById('status').textContent !== ''"),
                      "Ctrl-D did not end the session")
            browser.evaluate("document.getElementById('undo').click()")
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and browser.evaluate(
                    "window.unionfind.input()", await_promise=True) != kept:
                time.sleep(0.05)
            got = browser.evaluate("window.unionfind.input()", await_promise=True)
            check(got == kept, f"undo after {typed} left {got!r}, not {kept!r}")

        # A paste types no line after the dialogue's last read: the input
        # saved ends with the closing turn's, however many pairs follow it,
        # and Undo takes that turn back.
        for extra in (1, 20000):
            browser.evaluate("document.getElementById('restart').click()")
            check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
            paste(browser, "3\n0 1\n2 1\n" + "0 2\n" * extra)
            check(status(browser) == "exit 0", "the pasted session did not end")
            check(browser.wait_until("document.getElementById('typing').hidden", timeout=30), "the paste goes on")
            pasted = browser.evaluate("window.unionfind.input()")
            check(pasted == "3\n0 1\n2 1\n", f"a paste of {extra} pairs past the end typed {pasted[:40]!r}")
        browser.evaluate("document.getElementById('undo').click()")
        check(browser.wait_until("window.unionfind.input() === '3\\n0 1\\n'"),
              f"undo after the closing turn left {browser.evaluate('window.unionfind.input()')[:40]!r}")

        # Undo is offered once the count and two numbers are typed, not
        # before; after Enter the field keeps the focus; a
        # paste breaks its lines at CR, LF and CRLF, as a clipboard may hold
        # them; a session too large to draw says so once, not every turn.
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        for text, offered in [("3", False), ("0", False), ("1", True)]:
            enter(browser, text)
            browser.frames()
            check(browser.wait_until("document.activeElement === document.getElementById('line')"),
                  f"after Enter of {text!r} the focus is on {browser.evaluate('document.activeElement.id')!r}")
            disabled = browser.evaluate("document.getElementById('undo').disabled")
            check(disabled != offered, f"after {text!r}, Undo is {'not ' if disabled else ''}offered")
        # A session that ends with text left in the field (a paste's last
        # line) does not hand that text to the next.
        paste(browser, "2\n0 1\nleft over")
        check(status(browser) == "exit 0", "the pasted session did not end")
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        check(browser.evaluate("document.getElementById('line').value") == "",
              "a new session starts with the last one's text in its field")
        # A turn's questions do not take the focus from a line being typed:
        # the paste's last line stays in the field, and the field keeps it.
        browser.evaluate("(p => p.checked || p.click())(document.getElementById('predict'));"
                         " document.getElementById('line').focus()")
        paste(browser, "4\n0 1\n2")
        check(browser.wait_until("!!document.querySelector('#questions fieldset.question')"),
              "the pasted pair asks no questions")
        browser.frames()
        kept = browser.evaluate("[document.activeElement.id, document.getElementById('line').value]")
        check(kept == ["line", "2"], f"a question took the focus from a line being typed: {kept}")
        browser.evaluate("(p => p.checked && p.click())(document.getElementById('predict'));"
                         " document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        paste(browser, "3\r0 1\r\n2 1\r")
        check(status(browser) == "exit 0", "the pasted session did not end")
        typed = browser.evaluate("window.unionfind.input()")
        check(typed == "3\n0 1\n2 1\n", f"a paste broken at CR typed {typed!r}")
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        for text in ["100", "0 1", "2 3", "4 5"]:
            enter(browser, text)
        check(wait_for_output(browser, "(between 0 & 99) ? ") and browser.wait_until(
            "window.unionfind.input().split('\\n').length === 5"), "the 100-node session did not take its pairs")
        browser.frames(4)
        notes = browser.evaluate("document.querySelectorAll('[data-too-large]').length")
        check(notes == 1, f"a session too large to draw says so {notes} times")

        # A long session keeps the newest turns drawn, and says so.
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        enter(browser, "3")
        # The turns come in pastes of 25, each drawn before the next: what
        # the page keeps is what it prunes.
        for _ in range(6):
            paste(browser, "0 0\n" * 25)
            browser.wait_until("document.getElementById('typing').hidden")
            browser.frames(4)
        paste(browser, "0 1\n1 2\n")
        # Once the session has ended and its last turn is in (the turns go
        # in a few a frame, in order), the count is asserted once: on the
        # way it passes 100.
        check(status(browser) == "exit 0", "the long session did not end")
        check(browser.wait_until("!!document.querySelector('#drawings > #turn-152')", timeout=30),
              "the last turn is not drawn")
        browser.frames(4)
        kept = browser.evaluate("[[...document.querySelectorAll('#drawings > section.turn')].map(s => s.id),"
                                " document.querySelector('#drawings .turns-note')?.textContent]")
        want = [f"turn-{t}" for t in range(53, 153)]
        check(kept[0] == want, f"a session of 152 turns keeps {len(kept[0])} drawn: {kept[0][:2]} to {kept[0][-2:]}")
        check((kept[1] or "").startswith("The first 52 turns are no longer drawn here"),
              f"a session of 152 turns says {kept[1]!r}")

        # A long paste is typed a slice at a time, the page drawing between
        # slices, with a note of how far it has come; it ends with the
        # console's streams, and Stop drops what is left. How long it took,
        # and the longest the page went without a frame, are printed here.
        gaps = ("window.gaps = []; (function t(last) { requestAnimationFrame(function (now) {"
                " window.gaps.push(now - last); if (window.gaps.length < 100000) t(now); }); })"
                "(performance.now())")
        for stop in (False, True):
            browser.evaluate("document.getElementById('restart').click()")
            check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
            enter(browser, "64")
            check(wait_for_output(browser, "(between 0 & 63) ? "), "the 64-node session did not start")
            browser.evaluate(gaps)
            started = time.monotonic()
            paste(browser, "0 1\n" * 4500)
            check(browser.wait_until("!document.getElementById('typing').hidden && document"
                                     ".getElementById('typing-note').textContent.startsWith('Typing ')"),
                  "a long paste shows no progress")
            if stop:
                browser.evaluate("document.getElementById('typing-stop').click()")
                said = browser.wait_until("(/\\(([0-9,]+) lines of the paste were not typed\\)/.exec("
                                          "document.getElementById('console').textContent) || [])[1]")
                typed = browser.evaluate("window.unionfind.input()", await_promise=True).count("\n") - 1
                check(said and typed < 4500 and int(said.replace(",", "")) == 4500 - typed,
                      f"Stop left {typed} of 4,500 lines typed, and says {said!r} were not")
                check(browser.wait_until("document.getElementById('typing').hidden"),
                      "the progress note stays after Stop")
                continue
            want = native("64\n" + "0 1\n" * 4500).decode()
            check(browser.wait_until("document.getElementById('typing').hidden", timeout=120),
                  "the paste was not typed")
            took = time.monotonic() - started
            check(stream(browser, "stdout") == want[:want.rfind("? ") + 2],
                  "the pasted session's output differs from the console's")
            # Past the 4,367th turn, where a budget of the whole session once
            # stopped the drawing without a word.
            check(browser.wait_until("!!document.getElementById('turn-4500')"),
                  "the 4,500th turn is not drawn")
            check(not browser.evaluate("document.querySelector('[data-stopped]')"),
                  "the drawing stopped")
            longest = browser.evaluate("Math.max(...window.gaps)")
            print(f"4,500 pasted lines of a 64-node session: {took:.2f} s, "
                  f"longest gap between frames {longest:.0f} ms")

        # A paste while another is typed goes after it: both are typed.
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        enter(browser, "64")
        check(wait_for_output(browser, "(between 0 & 63) ? "), "the 64-node session did not start")
        paste(browser, "0 1\n" * 3000)
        paste(browser, "2 3\n" * 50)
        check(browser.wait_until("document.getElementById('typing').hidden", timeout=120), "the pastes were not typed")
        typed = browser.evaluate("window.unionfind.input()")
        check(typed == "64\n" + "0 1\n" * 3000 + "2 3\n" * 50,
              f"of two pastes, {typed.count('0 1')} and {typed.count('2 3')} lines were typed")

        # A transcript longer than the C++ makes a lesson page of is refused,
        # with the limit that holds, before it is copied into the page's
        # memory: here the limit is made 1 MiB, and a 100,000-node listing
        # is longer.
        browser.evaluate("""window.madeEngine = window.createUnionFind;
            window.createUnionFind = given => madeEngine(given).then(module => window.engine = module)""")
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        enter(browser, "100000")
        check(wait_for_output(browser, "(between 0 & 99999) ? "), "the 100,000-node session did not start")
        mebibytes = -(-len(stream(browser, "stdout")) // 1048576)
        browser.evaluate("""(() => { const malloc = engine._malloc; window.copies = 0;
            engine._savedTranscriptMiBLimit = () => 1;
            engine._malloc = size => { copies++; return malloc(size); };
            document.getElementById('save-note').textContent = '';
            document.getElementById('save-lesson').click(); })()""")
        said = browser.wait_until("document.getElementById('save-note').textContent") or ""
        check(said == f"The lesson page cannot be made here: its transcript, {mebibytes} MiB, is more than"
                      " the 1 MiB this page takes. Save the transcript and run unionfind-draw --html on it."
              and browser.evaluate("window.copies") == 0,
              f"a transcript over the limit says {said!r}, copied {browser.evaluate('window.copies')} times")
        browser.evaluate("window.createUnionFind = window.madeEngine")

        # A lesson page too large to make in the page's memory is refused
        # with a note that names the console program, and throws nothing.
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        enter(browser, "64")
        long_session = "0 1\n" * 2500 + "".join(f"0 {i}\n" for i in range(2, 64))
        browser.call("Runtime.enable", session=True)
        browser.events.clear()
        paste(browser, long_session)
        check(status(browser, 120) == "exit 0", "the long session did not end")
        browser.evaluate("document.getElementById('save-note').textContent = '';"
                         " document.getElementById('save-lesson').click()")
        said = browser.wait_until("document.getElementById('save-note').textContent", 60) or ""
        check(said.startswith("This session has no lesson page: its page would pass the ")
              and said.endswith("run unionfind-draw --html on it."),
              f"saving a lesson too large for the page says {said!r}")
        thrown = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
        check(not thrown, f"saving a lesson too large for the page threw {thrown[:1]}")

        # A session with no lesson page says why when it is saved.
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? "), "no prompt")
        enter(browser, "100")
        check(wait_for_output(browser, "(between 0 & 99) ? "), "the 100-node session did not start")
        browser.evaluate("document.getElementById('save-lesson').click()")
        said = browser.wait_until("document.getElementById('save-note').textContent") or ""
        check(said == "This session has no lesson page: it has more than 64 nodes, which a "
                      "page does not draw.", f"saving a 100-node lesson says {said!r}")

        others = [u for u in browser.requested() if u != url and not u.startswith(("data:", "blob:"))]
        check(not others, f"the page fetched {others}")
    finally:
        browser.close()
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
