#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web edition in a real browser: for random sessions, valid and bad,
of both dialogues, typed line by line into the page, its standard output
and error (window.unionfind.stdout() and .stderr()) and the exit status
must be the native programs' own, byte for byte. Large sessions keep the
page responsive and its memory bounded; the learner never types blind.

usage: web_test.py PAGE UNIONFIND UNIONFIND_TRACE [SCREENSHOT_DIR]
Exits 77 (skipped) when the page was not built (no Emscripten) or
Chromium is not installed.
"""
import hashlib
import json
import os
import random
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from webpage import enter, page_or_skip, prompt_ends, stream, wait_for_output  # noqa: E402

page, program, traced = sys.argv[1:4]
shots = sys.argv[4] if len(sys.argv) > 4 else None
page_or_skip(page)
chromium = chromium_or_skip()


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


def digest(browser):
    """The SHA-256 of the session's standard output so far."""
    return browser.evaluate(
        "window.unionfind.stdout().then(b => b.arrayBuffer()).then(a => crypto.subtle.digest"
        "('SHA-256', a)).then(d => [...new Uint8Array(d)].map(x => x.toString(16)"
        ".padStart(2, '0')).join(''))", await_promise=True)


def wait_size(browser, size, timeout=60):
    """Waits until the session's standard output holds size bytes."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if browser.evaluate("window.unionfind.written()") >= size:
            return True
        time.sleep(0.01)
    return False


def restart(browser, trace=False):
    browser.evaluate(f"document.getElementById('trace').checked = {json.dumps(trace)}")
    browser.evaluate("document.getElementById('restart').click()")
    check(wait_for_output(browser, "How many nodes would you like? "),
          "no count prompt after a restart")


def type_session(browser, lines, rest, trace):
    restart(browser, trace)
    for line in lines:
        enter(browser, line)
    browser.evaluate("document.getElementById('line').value = %s" % json.dumps(rest))
    browser.evaluate("document.getElementById('line').focus()")
    browser.press("d", code="KeyD", key_code=68, modifiers=2)  # Ctrl-D
    browser.wait_until("document.getElementById('status').textContent")
    return (stream(browser, "stdout"), stream(browser, "stderr"),
            browser.evaluate("document.getElementById('status').textContent").split(":")[0])


url = "file://" + os.path.abspath(page)
browser = Browser(chromium, 1200, 900)
try:
    browser.open(url)
    # The prompt is there before any input.
    check(wait_for_output(browser, "How many nodes would you like? ") and
          stream(browser, "stdout") == "Union Find\nHow many nodes would you like? ",
          "the count prompt did not come first")

    # On load the page starts at its top, with the field in view and
    # focused, from 1280x800 up; the rest of the introduction is a click away.
    for width, height in [(1280, 800), (1920, 1080)]:
        browser.resize(width, height)
        browser.open("about:blank")
        browser.open(url)
        wait_for_output(browser, "How many nodes would you like? ")
        browser.frames()
        opened = browser.evaluate(
            "[scrollY, document.getElementById('line').getBoundingClientRect().bottom <= innerHeight,"
            " document.activeElement.id, document.querySelector('details.more').open]")
        check(opened == [0, True, "line", False], f"{width} px: the page opens as {opened}")
    # After every Enter, the field and at least the top 200 px of the stage
    # are in view, from a phone to a projector.
    for width, height in [(360, 740), (1280, 800), (1920, 1080)]:
        browser.resize(width, height)
        browser.open("about:blank")
        browser.open(url)
        wait_for_output(browser, "How many nodes would you like? ")
        for text, prompt in [("6", "(between 0 & 5) ? "), ("0 1", "? "), ("2 3", "? "), ("0 2", "? ")]:
            enter(browser, text)
            wait_for_output(browser, prompt)
            browser.frames()
            seen = browser.wait_until(
                "(() => { const f = document.getElementById('line').getBoundingClientRect(),"
                " s = document.getElementById('stage')?.getBoundingClientRect();"
                " return !!s && f.top >= 0 && f.bottom <= innerHeight && s.top >= 0"
                " && s.top + Math.min(200, s.height) <= innerHeight + 1; })()", 3)
            check(seen, f"{width} px, after {text!r}: the field and the stage's top are not both in view")
    browser.resize(1200, 900)

    rng = random.Random(18)
    cases = [([l for l in "3\n0 1\n2 1".split("\n")], "", False),
             (["4", "0 1", "2 3"], "1", True),      # ends mid-pair
             (["-5"], "", False), (["2147483648"], "", False), ([], "", False),
             (["abc"], "", True), (["3", "9 0", "0 x 1", "0 1", "1 0", "2 0"], "", True),
             # The dialogue's own tokens: a vertical tab and a form feed
             # are white space; 1e9 and 0x10 are words, not numbers.
             (["1e9"], "", False), (["0x10"], "", False),
             (["5\v", "0 1\f", "\f2 3", "4\v0 1 2"], "", False),
             # Larger than the page draws: played, and not drawn.
             (["200"] + [f"{i} {i + 1}" for i in range(0, 40, 2)], "", False)]
    for i in range(30):
        lines, rest = random_session(rng)
        cases.append((lines, rest, i % 2 == 1))
    for lines, rest, trace in cases:
        expected = native(traced if trace else program, lines, rest)
        out, err, status = type_session(browser, lines, rest, trace)
        name = f"{'traced ' if trace else ''}{lines + [rest]}"
        check(out == expected[0], f"{name}: stdout differs:\n{out!r}\n{expected[0]!r}")
        check(err == expected[1], f"{name}: stderr differs:\n{err!r}\n{expected[1]!r}")
        check(status == f"exit {expected[2]}", f"{name}: {status} for exit {expected[2]}")

    # A count whose turns would print more than the page holds is refused
    # as it is sent, with the page's own note; the dialogue never sees it.
    # The count is a token as the dialogue reads it, ended by any white space.
    for count in ["3000000", "100000000", "+2147483647", "3000000\v", "\f3000000"]:
        restart(browser)
        enter(browser, count)
        check(browser.wait_until("document.getElementById('status').textContent") == "refused",
              f"{count!r} was not refused")
        note = browser.wait_until("document.querySelector('#console .note')?.textContent") or ""
        check("unionfind" in note and count.strip() in note, f"{count!r}: the note says {note!r}")
        check(stream(browser, "stdout") == "Union Find\nHow many nodes would you like? ",
              f"{count}: the dialogue went on")
        check(browser.evaluate("document.getElementById('line').disabled"),
              f"{count}: the field stays open")
    # Lines typed at once, before the new session's C++ is ready, wait for
    # it: none is lost, and the count is still checked.
    browser.evaluate("(() => { document.getElementById('restart').click();"
                     " const l = document.getElementById('line');"
                     " for (const t of ['3', '0 1', '2 1']) { l.value = t; l.form.requestSubmit(); } })()")
    check(browser.wait_until("document.getElementById('status').textContent === 'exit 0'",
                             timeout=30), "lines typed before the session was ready were lost")
    check(stream(browser, "stdout") == native(program, ["3", "0 1", "2 1"], "")[0],
          "lines typed before the session was ready: the streams differ")

    # The same count ended by the end of input, Ctrl-D, with no Enter.
    restart(browser)
    browser.evaluate("(() => { const l = document.getElementById('line'); l.value = '3000000';"
                     " l.dispatchEvent(new KeyboardEvent('keydown', {key: 'd', ctrlKey: true,"
                     " bubbles: true})); })()")
    check(browser.wait_until("document.getElementById('status').textContent") == "refused",
          "3000000 and Ctrl-D was not refused")
    check(stream(browser, "stdout") == "Union Find\nHow many nodes would you like? ",
          "3000000 and Ctrl-D: the dialogue went on")
    check(browser.evaluate("document.querySelector('[data-limit=drawn]').textContent") == "64",
          "the page does not show the drawing limit")

    # A pasted text of several lines is typed line by line.
    restart(browser)
    browser.evaluate("""(() => { const l = document.getElementById('line'); l.focus();
        const data = new DataTransfer(); data.setData('text/plain', '3\\n0 x\\n0 1\\n2 1\\n');
        l.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true,
                                                      cancelable: true})); })()""")
    check(browser.wait_until("document.getElementById('status').textContent") == "exit 0",
          "the pasted session did not end")
    expected = native(program, ["3", "0 x", "0 1", "2 1"], "")
    check((stream(browser, "stdout"), stream(browser, "stderr")) == expected[:2],
          "a pasted session differs from the console's")
    # After the end the field is closed and the status is in view.
    check(browser.evaluate("document.getElementById('line').disabled"), "the field stays open")
    check(browser.wait_until("(() => { const r = document.getElementById('status')"
                           ".getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight; })()"),
          "the status is out of view at the end")

    # A session drawn as it goes: a forest for every listing, five steps a turn.
    type_session(browser, ["4", "0 1", "2 3", "1 3"], "", False)
    forests = browser.evaluate("document.querySelectorAll('#drawings svg[data-turn]:not([data-step])').length")
    steps = browser.evaluate("document.querySelectorAll('#drawings svg[data-step]').length")
    check((forests, steps) == (4, 15), f"{forests} forests and {steps} steps drawn")
    inside = browser.evaluate("document.querySelectorAll('#drawings section.turn > figure.step').length")
    check(inside == steps, f"only {inside} of {steps} steps are inside their turn's section")
    ids = browser.evaluate("[...document.querySelectorAll('#drawings section')].map(s => s.id).join(' ')")
    check(ids == "turn-1 turn-2 turn-3 final", f"the sections are {ids}")
    if shots:
        browser.screenshot(os.path.join(shots, "web.png"))

    # The stepping keys work from a button as from the page.
    browser.evaluate("document.getElementById('eof').disabled = false;"
                     "document.getElementById('eof').focus(); location.hash = ''")
    browser.press("ArrowRight", key_code=39)
    check(browser.wait_until("location.hash !== ''"), "the keys do nothing on the End-input button")

    # At every width the field stays in view, with the focus, after each
    # Enter: on a phone whose keyboard leaves 300 px, the stage's top is
    # brought up no further than the field allows.
    for width, height in [(360, 640), (360, 300), (400, 800), (1200, 900)]:
        browser.resize(width, height)
        restart(browser)
        browser.evaluate("document.getElementById('line').focus()")
        blind = []
        # Ten Enters, the last of which ends the session.
        for text in ["8", "0 1", "2 3", "0 2", "4 5", "6 7", "4 6", "x", "9", "3 7"]:
            enter(browser, text)
            if text == "3 7":
                continue  # the last Enter closes the field
            field = ("(() => { const l = document.getElementById('line'), r = l.getBoundingClientRect();"
                     " return [r.top >= 0 && r.bottom <= innerHeight, document.activeElement === l]; })()")
            if not browser.wait_until(field + ".every(Boolean)", timeout=5):
                blind.append((text, browser.evaluate(field)))
        check(not blind, f"at {width} px the field was out of view or unfocused: {blind}")
        page_width = browser.evaluate("document.documentElement.scrollWidth")
        check(page_width <= width, f"the page is {page_width} px wide at {width} px")
        if shots:
            browser.screenshot(os.path.join(shots, f"web-{width}.png"))
    browser.resize(1200, 900)

    # Large sessions: every turn as fast as the console would let it be,
    # byte for byte, with the page answering all along.
    for count, turns in [(100000, 5), (1000000, 5)]:
        restart(browser)
        pairs = [f"{i} {i + 1}" for i in range(0, 2 * turns, 2)]
        expected = subprocess.run([program], input=(f"{count}\n" + "".join(p + "\n" for p in pairs)).encode(),
                                  capture_output=True).stdout
        ends = prompt_ends(expected, count)
        started = time.monotonic()
        enter(browser, str(count))
        check(wait_size(browser, ends[0]), f"{count}: no first prompt")
        first = time.monotonic() - started
        # The stage draws nothing of it, and says so.
        check(browser.wait_until("document.getElementById('stage-region').hidden &&"
                                 " document.getElementById('stage-empty').textContent.includes('not drawn')"),
              f"{count}: the stage does not say it draws nothing")
        delays = []
        browser.evaluate("window.beats = []; window.beat = setInterval(() => "
                         "window.beats.push(performance.now()), 50)")
        for i, pair in enumerate(pairs):
            started = time.monotonic()
            enter(browser, pair)
            check(wait_size(browser, ends[i + 1]), f"{count}: turn {i + 1} did not end")
            delays.append(time.monotonic() - started)
        gaps = browser.evaluate("(() => { clearInterval(window.beat); const b = window.beats;"
                                " return Math.max(0, ...b.slice(1).map((t, i) => t - b[i])); })()")
        print(f"{count} nodes: first listings {first:.2f} s, turns "
              + " ".join(f"{d:.2f}" for d in delays) + f" s, longest gap {gaps:.0f} ms")
        check(digest(browser) == hashlib.sha256(expected[:ends[-1]]).hexdigest(),
              f"{count}: the output differs from the console's")
        # How long the turns take, and the longest the page went without
        # answering, are printed here and measured by make bench.
        shown = browser.evaluate("document.getElementById('console').textContent.length")
        check(shown < 300 * 1024, f"{count}: the console holds {shown} characters")
        if count == 1000000:
            # Each turn of a pair already in one group prints what the last
            # turn did: 20 turns in all.
            size, turn_bytes = ends[-1], ends[-1] - ends[-2]
            for _ in range(15):
                enter(browser, "0 0")
                size += turn_bytes
                check(wait_size(browser, size), "a turn of 0 0 did not end")
            browser.call("HeapProfiler.collectGarbage", session=True)
            heap = browser.call("Runtime.getHeapUsage", session=True)["usedSize"]
            check(heap < 512 << 20, f"the JS heap holds {heap >> 20} MiB after 20 turns")
            # Past the 400 MiB the page keeps of a stream, it says so, its
            # stream holds exactly that much and still reads back, and
            # saving the transcript says what it holds.
            kept = browser.evaluate("window.unionfind.stdout().then(b => b.size)", await_promise=True)
            check(kept == 400 << 20, f"the page kept {kept} bytes of 494 MB")
            check(browser.evaluate("window.unionfind.stdout().then(b => b.slice(-16).text())"
                                   ".then(t => t.length)", await_promise=True) == 16,
                  "the kept stream does not read back")
            check("keeps the first 400 MiB of standard output" in browser.evaluate(
                "document.getElementById('save-note').textContent"), "the page does not say what it no longer keeps")
            browser.evaluate("document.getElementById('save-transcript').click()")
            check(browser.evaluate("document.getElementById('save-note').textContent").startswith(
                "The transcript saved holds the first 400 MiB"), "saving does not say what the transcript holds")
            # A restart in the middle of a turn takes effect at once.
            enter(browser, "0 0")
            browser.evaluate("document.getElementById('restart').click()")
            check(browser.wait_until("document.getElementById('console').textContent"
                                     ".startsWith('Union Find')"
                                     " && !document.getElementById('console').textContent.includes('printGroups')"),
                  "the restart did not happen")

    # An example chosen, or Restart or Undo pressed, while the stage moves
    # throws nothing, and leaves no node of the old forest on the stage.
    browser.open("about:blank")
    browser.open(url)
    browser.wait_until("window.unionfind && window.lessonStage")
    browser.call("Runtime.enable", session=True)
    browser.events.clear()
    choose = ("(() => { const s = document.getElementById('examples');"
              " s.selectedIndex = [...s.options].findIndex(o => o.textContent === %s);"
              " document.getElementById('example-play').click(); })()")
    moving = "document.querySelector('#stage svg')?.getAttribute('viewBox')"
    rng = random.Random(5)
    for round_ in range(8):
        browser.evaluate(choose % json.dumps("compression flattens a path"))
        browser.wait_until("document.getElementById('stage').dataset.stop")
        before = browser.evaluate(moving)
        browser.wait_until(f"{moving} !== {json.dumps(before)}", timeout=2)
        action = ["example", "restart", "undo"][round_ % 3]
        if action == "example":
            browser.evaluate(choose % json.dumps("16 random nodes"))
        else:
            browser.evaluate(f"document.getElementById('{action}').click()")
        browser.frames(rng.randrange(1, 6))
    browser.frames(60)
    thrown = [e["params"]["exceptionDetails"].get("exception", {}).get("description", "")
              for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
    check(not thrown, f"the moving stage threw {thrown[:1]}")

    # A screen reader hears the console's last line when it is short, and
    # is told the length of a long one: a refusal that quotes a count of
    # 300 zeros, read back, is a line of some 700 characters.
    restart(browser)
    said = "document.getElementById('console-said').textContent"
    check(browser.wait_until(f"{said} === 'How many nodes would you like? '"),
          f"the console reads out {browser.evaluate(said)!r} at the count prompt")
    enter(browser, "0" * 300 + "3000000")
    note = (browser.wait_until("document.querySelector('#console .note')?.textContent") or "").strip("\n")
    check(len(note) > 200 and "\n" not in note, f"the refusal is {note[:80]!r}")
    check(browser.wait_until(f"{said} === 'a line of {len(note):,} characters'"),
          f"after a line of {len(note)} characters the console reads out {browser.evaluate(said)[:80]!r}")

    # The console shows the newest 64 KiB, and counts what it no longer
    # shows: that count and what it shows make all that it was given.
    restart(browser)
    enter(browser, "20000")
    check(wait_for_output(browser, "(between 0 & 19999) ? "), "the 20,000-node session did not start")
    browser.frames()
    hidden, shown = browser.evaluate(
        "(() => { const c = document.getElementById('console'), n = c.querySelector('.hidden-note');"
        " return [n.textContent, c.textContent.length - n.textContent.length]; })()")
    given = len(stream(browser, "stdout")) + len(stream(browser, "stderr")) + len("20000\n")
    words = re.fullmatch(r"\u2026 ([0-9,]+) bytes of earlier output are not shown\n", hidden)
    check(words and int(words[1].replace(",", "")) + shown == given and shown <= 64 * 1024,
          f"of {given} bytes the console shows {shown} and says {hidden!r}")

    # The link copied while predicting turns predicting on where it opens.
    restart(browser)
    browser.evaluate("(p => p.checked || p.click())(document.getElementById('predict'))")
    for line in ["3", "0 1"]:
        enter(browser, line)
    browser.wait_until("!!document.querySelector('#questions fieldset.question')")
    browser.evaluate("document.getElementById('share').click()")
    link = browser.wait_until("document.getElementById('share-link').value") or ""
    check(link.endswith("&predict"), f"the link copied while predicting is {link!r}")
    browser.open("about:blank")
    browser.open(link)
    check(browser.wait_until("window.unionfind && window.unionfind.input() === '3\\n0 1\\n'")
          and browser.wait_until("!!document.querySelector('#questions fieldset.question')"),
          "the link copied while predicting does not ask the turn's questions")
    browser.evaluate("(p => p.checked && p.click())(document.getElementById('predict'))")

    # The guided tour by keyboard alone. Enter on its button opens chapter
    # 1; Page Down moves on at once, and wherever the chapter's session
    # leaves the focus: the empty field, or the page once it has ended. In
    # the last chapter, whose first question has the focus, Page Down stays
    # and Page Up goes back. Every chapter's session is typed at once.
    def opened(fragment, width=1280, height=720):
        browser.resize(width, height)
        browser.open("about:blank")
        browser.open(url + fragment)
        browser.wait_until("window.unionfind && window.lessonStage")
        browser.call("Runtime.enable", session=True)
        browser.events.clear()

    def thrown():
        return [e["params"]["exceptionDetails"].get("exception", {}).get("description", "")
                for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
    heading = "document.querySelector('#tour .chapter.shown h3')?.textContent || ''"
    chapters = "[...document.querySelectorAll('#tour .chapter')]"
    stop = "document.getElementById('stage')?.dataset.stop"
    opened("")
    count = browser.evaluate(f"{chapters}.length")
    # At the first line of each chapter's session, what is typed by the end
    # of the same task: all of it, when typed at once.
    browser.evaluate("window.atOnce = []; document.addEventListener('typed', () => {"
                     " const typed = window.unionfind.input(); if (typed.split('\\n').length !== 2) return;"
                     " queueMicrotask(() => window.atOnce.push(window.unionfind.input())); })")
    browser.evaluate("document.getElementById('tour-open').focus()")
    browser.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                 windowsVirtualKeyCode=13, text="\r", session=True)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                 windowsVirtualKeyCode=13, session=True)
    for n in range(1, count + 1):
        name = browser.evaluate(f"{chapters}[{n - 1}].querySelector('h3').textContent")
        check(browser.wait_until(f"({heading}) === {json.dumps(name)}"),
              f"the tour shows {browser.evaluate(heading)!r}, not chapter {n}")
        wanted = browser.evaluate(f"{chapters}[{n - 1}].dataset.at")
        if wanted:  # the chapter's own session typed, and its stop reached
            check(browser.wait_until(f"window.unionfind.input() === {chapters}[{n - 1}].dataset.input"
                                     f" && {stop} === '{wanted}'"),
                  f"chapter {n}: the stage is at {browser.evaluate(stop)!r}")
        elif browser.evaluate(f"!!{chapters}[{n - 1}].dataset.input"):  # done by moves: typed
            check(browser.wait_until(f"window.unionfind.input() === {chapters}[{n - 1}].dataset.input"),
                  f"chapter {n}: the page typed {browser.evaluate('window.unionfind.input()')!r}")
        where = browser.evaluate("document.getElementById('tour-where').textContent")
        last = browser.evaluate("document.getElementById('tour-next').disabled")
        check(where == f"Chapter {n} of {count}" and last == (n == count),
              f"chapter {n} says {where!r}, Next {'disabled' if last else 'enabled'}")
        if n < count:
            browser.press("PageDown", key_code=34)
    check(browser.wait_until("document.activeElement.matches('#questions fieldset input')"),
          "the tour's last chapter asks nothing")
    browser.press("PageDown", key_code=34)
    browser.frames(4)
    check(browser.evaluate("document.getElementById('tour-where').textContent") == f"Chapter {count} of {count}"
          and not thrown(), f"Page Down in the last chapter: {browser.evaluate(heading)!r}, {thrown()[:1]}")
    browser.press("PageUp", key_code=33)
    check(browser.wait_until(f"document.getElementById('tour-where').textContent === 'Chapter {count - 1} of {count}'"),
          "Page Up in the last chapter does not go back")
    # A session the tour did not start is no chapter's: the tour closes.
    browser.evaluate("document.getElementById('restart').click()")
    check(browser.wait_until("document.getElementById('tour').hidden && !location.hash.includes('tour')"),
          f"Restart leaves the tour open at {browser.evaluate('location.hash')!r}")
    inputs = browser.evaluate(f"{chapters}.map(c => c.dataset.input).filter(Boolean)")
    typed = browser.evaluate("window.atOnce")[:len(inputs)]
    check(typed == inputs, f"the tour's sessions were typed {typed}, not at once: {inputs}")

    # #tour=N opens chapter N, at its stop, keeping what else the address
    # holds; Page Down works at once. #tour alone opens chapter 1; any other
    # is refused with the chapters there are.
    opened("#tour=3&embed&code=0&compare=1")
    check(browser.wait_until(f"{stop} === 'turn-4-step-3'"), "#tour=3 does not reach its stop")
    kept = browser.wait_until("/^#tour=3&at=turn-4-step-3&embed&code=0&compare=1$/.test(location.hash)")
    check(kept, f"#tour=3&embed&code=0&compare=1 is {browser.evaluate('location.hash')!r} at its stop")
    browser.press("PageDown", key_code=34)
    check(browser.wait_until(f"({heading}).startsWith('4.') && /^#tour=4&.*embed&code=0&compare=1/.test(location.hash)"),
          f"Page Down after #tour=3 shows {browser.evaluate(heading)!r} at {browser.evaluate('location.hash')!r}")
    opened("#tour")
    check(browser.wait_until(f"({heading}).startsWith('1.') && {stop} === 'turn-3'"),
          f"#tour alone shows {browser.evaluate(heading)!r}")
    for given in ["1e3", "0", str(count + 1), "-1", "2x"]:
        opened(f"#tour={given}")
        note = browser.wait_until("document.querySelector('#console .note')?.textContent") or ""
        check(f"The tour has chapters 1 to {count}, not \"{given}\". Nothing was typed." in note
              and browser.evaluate("document.getElementById('tour').hidden")
              and browser.evaluate("window.unionfind.input()") == "",
              f"#tour={given}: the page says {note!r}")

    # On a slow machine, or when the page is busy, the stage follows the
    # session's turns as they are drawn, before the chapter's stop is: the
    # tour waits for it. Here each slice of typing types one line, a frame
    # apart.
    slow = browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source="""
        (() => { const now = performance.now.bind(performance); let skew = 0;
          performance.now = () => now() + (skew += 25);
          const later = window.setTimeout;
          window.setTimeout = (f, ms, ...rest) => ms ? later(f, ms, ...rest)
              : requestAnimationFrame(() => later(f, 0, ...rest)); })()""")["identifier"]
    opened("#tour=3")
    browser.evaluate("window.moves = []; document.addEventListener('stagemove',"
                     " () => moves.push(document.getElementById('stage').dataset.stop))")
    check(browser.wait_until(f"{stop} === 'turn-4-step-3'"),
          f"#tour=3 typed slowly ends at {browser.evaluate(stop)!r}, having moved to {browser.evaluate('moves')}")
    browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=slow)

    # The tour opened as the page loads, before the engine is ready.
    early = browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source="""
        addEventListener("load", () => setTimeout(() => document.getElementById("tour-open").click()))""")
    opened("")
    check(browser.wait_until(f"({heading}).startsWith('1.') && {stop} === 'turn-3'") and not thrown(),
          f"the tour opened as the page loads shows {browser.evaluate(heading)!r}, {thrown()[:1]}")
    browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=early["identifier"])

    # On a phone the chapter's words are in view once it is open.
    for fragment in ["#tour=2", "#tour=7"]:
        opened(fragment, 360, 740)
        browser.wait_until(f"{stop} === document.querySelector('#tour .chapter.shown').dataset.at")
        browser.frames(3)
        box = browser.evaluate("(r => [r.top, r.bottom])(document.querySelector('#tour .chapter.shown h3')"
                               ".getBoundingClientRect())")
        check(box[0] >= 0 and box[1] <= 740, f"at 360 px, {fragment}'s heading stands at {box}")
        if shots:
            browser.screenshot(os.path.join(shots, f"web-tour-360-{fragment[6:]}.png"))

    # A link put into the address of the open page is followed as it would
    # be in a new tab: an assignment pasted over the tour's chapter 5, then
    # an input with a stop that is not the newest.
    opened("#tour=5")
    check(browser.wait_until(f"{stop} === 'turn-8-step-1'"), "#tour=5 does not reach its stop")
    browser.evaluate("location.hash = '#assign=7&nodes=6&turns=6'")
    check(browser.wait_until("document.getElementById('tour').hidden &&"
                             " !document.getElementById('assignment').hidden &&"
                             " /^6\\n\\d+ \\d+\\n$/.test(window.unionfind.input()) &&"
                             " !!document.querySelector('#questions fieldset.question')"),
          f"the assignment's link, in the tab, typed {browser.evaluate('window.unionfind.input()')!r}")
    browser.evaluate("location.hash = '#input=' + encodeURIComponent('3\\n0 1\\n') + '&at=turn-1-step-2'")
    check(browser.wait_until("window.unionfind.input() === '3\\n0 1\\n' &&"
                             f" {stop} === 'turn-1-step-2' && document.getElementById('assignment').hidden"
                             " && !document.getElementById('predict').checked"),
          f"the input's link, in the tab, typed {browser.evaluate('window.unionfind.input()')!r}"
          f" and stopped at {browser.evaluate(stop)!r}")
    browser.evaluate("location.hash = '#tour'")
    check(browser.wait_until(f"({heading}).startsWith('1.') && {stop} === 'turn-3'"),
          f"#tour, in the tab, shows {browser.evaluate(heading)!r}")
    # Another chapter's link over the tour open, or the same chapter's again.
    browser.evaluate("document.addEventListener('sessionready', () => window.readied++)")
    for fragment, name, at in [("#tour=2", "2.", "turn-4-step-1"), ("#tour=2&at=turn-2", "2.", "turn-4-step-1")]:
        browser.evaluate(f"window.readied = 0; location.hash = '{fragment}'")
        check(browser.wait_until(f"window.readied && ({heading}).startsWith('{name}') && {stop} === '{at}'"
                                 " && window.unionfind.input() === '5\\n0 1\\n2 3\\n0 2\\n3 4\\n'"
                                 " && location.hash.startsWith('#tour=2&at=')"),
              f"{fragment}, in the tab over the tour, shows {browser.evaluate(heading)!r}"
              f" at {browser.evaluate(stop)!r}")
    check(not thrown(), f"following links in the tab threw {thrown()[:1]}")
    browser.resize(1200, 900)

    others = [u for u in browser.requested() if u != url and not u.startswith("data:")]
    check(not others, f"the page fetched {others}")
finally:
    browser.close()
print(f"{len(cases) + 2} sessions typed; {len(failures)} failures")
size = os.path.getsize(page)
print(f"the page is {size / 2**20:.3f} MiB")
check(size <= 2**20, f"the page is {size} bytes, more than 1 MiB")
sys.exit(1 if failures else 0)
