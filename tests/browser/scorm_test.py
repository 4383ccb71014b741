#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An assignment as a SCORM package, hosted as a course site hosts it: the
package made by unionfind-draw --scorm opens as a zip and its manifest
names the page it holds; scorm-again's run-time (1.2 and 2004) serves it
in a frame from a loopback server; learners answer every turn (some
wrongly), one leaves halfway and comes back, and what the run-time
recorded (the score, the status, the name) is what --grade gives for the
same answers. The same for a package done by moves (--do): learners make
every move, some wrongly, one leaves in the middle of a turn and has the
moves made again when coming back.

usage: scorm_test.py PAGE UNIONFIND_DRAW
Exits 77 (skipped) when the page was not built, or Chromium or scorm-again
is missing.
"""
import csv
import functools
import http.server
import io
import json
import os
import subprocess
import sys
import tempfile
import threading
import urllib.parse
import xml.dom.minidom
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import Model, answers  # noqa: E402
from webpage import FILL, page_or_skip, play_fast  # noqa: E402

page, draw = sys.argv[1:3]
page_or_skip(page)
chromium = chromium_or_skip()
runtime = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "scorm-again", "dist")
if not os.path.exists(os.path.join(runtime, "scorm12.min.js")):
    print("scorm-again is not installed (npm ci --prefix tests/browser): skipped")
    sys.exit(77)

SEED, NODES, TURNS = 31, 5, 6
# The assignment done by moves: node 10 is picked (base 36's "a" in the
# suspend data), and turn 7's first find re-points node 4.
BY_MOVES = (10, 11, 8)
FRAME = "document.querySelector('iframe').contentWindow"
# The course site: scorm-again's run-time over what the site kept of the
# learner, and the package's page in a frame under it.
HOST = """<!DOCTYPE html><html lang="en"><meta charset="utf-8"><title>A course site</title>
<script src="runtime/%s.min.js"></script>
<script>
  const kept = JSON.parse(decodeURIComponent(location.hash.slice(1)));
  window.%s = new %s({ autocommit: false, logLevel: 5 });
  window.%s.loadFromJSON(kept);
</script>
<iframe src="package/unionfind.html" width="1200" height="860"></iframe></html>"""
THROWS = """<!DOCTYPE html><html lang="en"><meta charset="utf-8"><title>A broken site</title>
<script>
  window.%s = new Proxy({}, { get: () => () => { throw new Error("the site is down"); } });
</script>
<iframe src="package/unionfind.html" width="1200" height="860"></iframe></html>"""
VERSIONS = {
    "1.2": dict(script="scorm12", api="API", cls="Scorm12API",
                learner=lambda name: {"core": {"student_name": name, "student_id": "s1"}}),
    "2004": dict(script="scorm2004", api="API_1484_11", cls="Scorm2004API",
                 learner=lambda name: {"learner_name": name, "learner_id": "s1"}),
}


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """A loopback server of folder, as the course site serves a package."""
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def make_package(scratch, version, by_moves=False):
    """The package, checked as a zip and a manifest, unpacked to be served."""
    folder = os.path.join(scratch, version + ("-do" if by_moves else ""))
    os.makedirs(folder)
    path = os.path.join(folder, "assignment.zip")
    seed, nodes, turns = BY_MOVES if by_moves else (SEED, NODES, TURNS)
    made = subprocess.run([draw, f"--assignment={seed}", f"--nodes={nodes}", f"--turns={turns}",
                           "--scorm", path, "--scorm-version", version, "--pass", "95",
                           "--page", page] + (["--do"] if by_moves else []), capture_output=True, text=True)
    check(made.returncode == 0 and made.stdout == "", f"--scorm {version}: {made.stderr}")
    with zipfile.ZipFile(path) as archive:
        check(archive.testzip() is None, "the package's zip is damaged")
        manifest = xml.dom.minidom.parseString(archive.read("imsmanifest.xml"))
        hrefs = [r.getAttribute("href") for r in manifest.getElementsByTagName("resource")]
        check(hrefs == ["unionfind.html"] and set(archive.namelist()) == {"imsmanifest.xml", *hrefs},
              f"the manifest names {hrefs} in a zip of {archive.namelist()}")
        schema = manifest.getElementsByTagName("schemaversion")[0].firstChild.data
        check(schema == {"1.2": "1.2", "2004": "2004 4th Edition"}[version], f"schema {schema!r}")
        check(manifest.getElementsByTagName("organization") and
              manifest.getElementsByTagName("item")[0].getAttribute("identifierref") ==
              manifest.getElementsByTagName("resource")[0].getAttribute("identifier"),
              "the manifest's item does not launch its resource")
        archive.extractall(os.path.join(folder, "package"))
    os.symlink(runtime, os.path.join(folder, "runtime"))
    v = VERSIONS[version]
    with open(os.path.join(folder, "site.html"), "w") as out:
        out.write(HOST % (v["script"], v["api"], v["cls"], v["api"]))
    return folder


def visit(browser, base, kept, learner, wrong=(), turns=TURNS, resumed=""):
    """Opens the package under the run-time with what the site kept of the
    learner, waits for the answers given before (resumed, as the answers
    file holds them) to be in again, and answers up to turns more turns as
    the learner's model says, the union wrongly on the turns in wrong."""
    browser.open("about:blank")
    browser.open(base + "/site.html#" + urllib.parse.quote(json.dumps(kept)))
    browser.wait_until(f"{FRAME}.unionfind && {FRAME}.lessonStage && {FRAME}.document.getElementById('speed')")
    play_fast(browser, 0.02, f"{FRAME}.document")
    if resumed:
        check(browser.wait_until(f"{FRAME}.unionfind.answers() === {json.dumps(resumed)}", 30),
              f"coming back gives {answers_text(browser)!r}, not {resumed!r}")
    for _ in range(turns):
        status = f"{FRAME}.document.getElementById('status').textContent"
        if not browser.wait_until(f"!!{FRAME}.document.querySelector('#questions form:not([data-checked])')"
                                  f" || {status}", 20):
            check(False, "neither a question nor the end")
            return
        if browser.evaluate(status):
            return
        typed = browser.evaluate(f"{FRAME}.unionfind.input()").split("\n")[:-1]
        turn = len(typed) - 1
        a, b = map(int, typed[-1].split())
        want = answers(learner, a, b)
        for kind in browser.evaluate(f"[...{FRAME}.document.querySelectorAll('#questions fieldset.question')]"
                                     ".map(f => f.dataset.kind)"):
            given = want[kind]
            if turn in wrong and kind == "union":
                given = "0 under 1 larger" if given == "same" else "same"
            browser.evaluate(f"((document) => {FILL}({json.dumps(kind)}, {json.dumps(given)}))"
                             f"({FRAME}.document)")
        browser.evaluate(f"{FRAME}.document.querySelector('#questions form').requestSubmit()")
        check(browser.wait_until(f"{FRAME}.unionfind.input().split('\\n').length - 1 > {turn + 1}"
                                 f" || {status}", 20), f"turn {turn}: the next pair was never typed")


class Mover:
    """A learner who does an assignment by moves: each turn's moves, the
    class's as the model makes them, but the union's on the turns in
    wrong."""

    def __init__(self, wrong=()):
        self.model, self.wrong, self.planned = Model(BY_MOVES[1]), wrong, {}

    def moves(self, turn, a, b):
        """The turn's moves, planned once, as the model moves on once."""
        if turn not in self.planned:
            steps = self.model.turn(a, b)
            moves = []
            for find in steps[:2]:
                path, root = find["path"], find["root"]
                moves += [f"pick {node}" for node in path[1:]] + ["root"]
                for node in find["repointed"]:
                    moves += [f"pick {node}", f"pick {root}"]
                moves.append("confirm" if find["repointed"] else "none")
            union = steps[2]
            moves.append("same" if union["kind"] == "same" else f"pick {union['loser']}")
            if turn in self.wrong:
                moves[-1] = f"pick {a}" if union["kind"] == "same" else "same"
            self.planned[turn] = moves
        return self.planned[turn]


def make_moves(browser, base, kept, mover, leave_at=None, resumed=""):
    """Opens the package done by moves under the run-time with what the site
    kept of the learner, waits for the moves made before (resumed, as the
    answers file holds them) to be made again, and makes the rest of the
    assignment's moves as mover says, or up to leave_at, (turn, moves made
    in it), where the learner leaves."""
    doc = f"{FRAME}.document"
    browser.open("about:blank")
    browser.open(base + "/site.html#" + urllib.parse.quote(json.dumps(kept)))
    browser.wait_until(f"{FRAME}.unionfind && {FRAME}.lessonStage && {doc}.getElementById('speed')")
    play_fast(browser, 0.02, doc)
    if resumed:
        check(browser.wait_until(f"{FRAME}.unionfind.answers() === {json.dumps(resumed)}", 30),
              f"coming back gives {answers_text(browser)!r}, not {resumed!r}")
    over = f"{doc}.getElementById('field-note').textContent.startsWith('The assignment is over')"
    typed = f"({FRAME}.unionfind.input().split('\\n').length - 2)"
    waits = (f"['walk', 'compress', 'link'].includes({doc}.getElementById('do-prompt').dataset.action) &&"
             f" !!{doc}.querySelector('#stage g[data-node][tabindex=\"0\"]')")
    for _ in range(BY_MOVES[2] + 1):  # each turn, then the end
        if not browser.wait_until(f"({waits}) || {over}", 30):
            check(False, "no move waits, nor is the assignment over")
            return
        if browser.evaluate(over):
            return
        turn = browser.evaluate(typed)
        a, b = map(int, browser.evaluate(f"{FRAME}.unionfind.input()").split("\n")[-2].split())
        made = answers_text(browser).count(f"\nmove {turn} ")
        for move in mover.moves(turn, a, b)[made:]:
            if leave_at == (turn, made):
                return
            # A move made before the last one's verdict is drawn is one
            # gesture with it, and ignored.
            browser.wait_until(f"!{doc}.getElementById('doing').hasAttribute('aria-busy')", 30)
            score = browser.evaluate(f"{doc}.getElementById('do-score').textContent")
            if move.startswith("pick "):
                browser.evaluate(f"{doc}.querySelector('#stage g[data-node=\"{move[5:]}\"]')"
                                 ".dispatchEvent(new MouseEvent('click', {bubbles: true}))")
            else:
                browser.evaluate(f"{doc}.getElementById('do-{move}').click()")
            check(browser.wait_until(f"{doc}.getElementById('do-score').textContent !== {json.dumps(score)}"),
                  f"turn {turn}: the move {move} was not taken")
            made += 1
        check(browser.wait_until(f"{typed} > {turn} || {over}", 30), f"turn {turn}: the next pair was never typed")
    check(False, f"the assignment is not over after {BY_MOVES[2]} turns")


def moves_made(browser):
    """The moves of the session so far, as its score counts them."""
    score = browser.evaluate(f"{FRAME}.document.getElementById('do-score').textContent")
    return int(score.split(" of ")[1].split()[0]) if score else 0


def restart_while_resuming(browser, base, version):
    """A learner who comes back, and starts again while the moves kept are
    being made again: the new session, not the assignment's, gets none of
    them, even in a turn the kept moves are of."""
    doc = f"{FRAME}.document"
    mover, kept = Mover(), VERSIONS[version]["learner"]("Curie, Marie")
    make_moves(browser, base, kept, mover, leave_at=(3, 0))
    pairs = browser.evaluate(f"{FRAME}.unionfind.input()").split("\n")[1:3]
    record = leave(browser, version)
    browser.open("about:blank")
    browser.open(base + "/site.html#" + urllib.parse.quote(json.dumps(record)))
    # At the stage's own speed, turn 1 plays for seconds once its moves are
    # made again; the learner starts again meanwhile.
    check(browser.wait_until(f"{FRAME}.unionfind?.answers().includes('\\nmove 1 ')", 30),
          f"{version}: turn 1's moves are not made again")
    browser.evaluate(f"{doc}.getElementById('restart').click()")
    check(browser.wait_until(f"{doc}.getElementById('leave').open"), f"{version}: starting again asks nothing")
    browser.evaluate(f"{doc}.getElementById('leave-go').click()")
    play_fast(browser, 0.02, doc)

    def typed(line):
        field = f"{doc}.getElementById('line')"
        check(browser.wait_until(f"!{field}.disabled && {doc}.activeElement === {field}", 30),
              f"{version}: after starting again, {line!r} cannot be typed")
        browser.evaluate(f"{field}.value = {json.dumps(line)}; {doc}.getElementById('form').requestSubmit()")

    typed(str(BY_MOVES[1]))
    again, waits = Mover(), f"['walk', 'compress', 'link'].includes({doc}.getElementById('do-prompt').dataset.action)"
    for turn, pair in enumerate(pairs, 1):
        typed(pair)
        check(browser.wait_until(waits, 30), f"{version}: after starting again, turn {turn} asks no move")
        browser.frames(10)  # kept moves would be made after a timeout and a frame
        made = moves_made(browser)
        done = sum(len(again.moves(t, *map(int, p.split()))) for t, p in enumerate(pairs[:turn - 1], 1))
        check(made == done, f"{version}: after starting again, turn {turn} begins with {made} moves made, not {done}")
        if turn == len(pairs):
            break
        for move in again.moves(turn, *map(int, pair.split())):
            browser.wait_until(f"!{doc}.getElementById('doing').hasAttribute('aria-busy')", 30)
            if move.startswith("pick "):
                browser.evaluate(f"{doc}.querySelector('#stage g[data-node=\"{move[5:]}\"]')"
                                 ".dispatchEvent(new MouseEvent('click', {bubbles: true}))")
            else:
                browser.evaluate(f"{doc}.getElementById('do-{move}').click()")
        check(browser.wait_until(f"!{doc}.getElementById('doing').hasAttribute('aria-busy')", 30) and
              moves_made(browser) == done + len(again.moves(turn, *map(int, pair.split()))),
              f"{version}: after starting again, turn {turn}'s moves are not all taken")
    browser.open("about:blank")


def leave(browser, version):
    """The learner leaves: the page finishes, and what the run-time
    recorded stays with the site."""
    browser.evaluate("document.querySelector('iframe').remove()")
    return json.loads(browser.evaluate(f"JSON.stringify(window.{VERSIONS[version]['api']}"
                                       ".renderCMIToJSONObject())"))["cmi"]


def answers_text(browser):
    return browser.evaluate(f"{FRAME}.unionfind.answers()")


def graded(scratch, text):
    """--grade's CSV row for the answers file text."""
    path = os.path.join(scratch, "answers.txt")
    with open(path, "w") as out:
        out.write(text)
    run = subprocess.run([draw, "--grade", "--csv", path], capture_output=True, text=True)
    check(run.returncode == 0, f"--grade refuses the page's answers: {run.stderr}")
    return list(csv.DictReader(io.StringIO(run.stdout)))[0]


def recorded(record, version):
    """The score, status and name the run-time holds, in 1.2's words."""
    if version == "1.2":
        core = record["core"]
        return (core["score"], core["lesson_status"], core["student_name"])
    status = record["success_status"] if record["completion_status"] == "completed" else "incomplete"
    return ({k: record["score"][k] for k in ("raw", "min", "max")}, status, record["learner_name"],
            record["score"]["scaled"])


with tempfile.TemporaryDirectory(prefix="unionfind-scorm.") as scratch:
    browser = Browser(chromium, 1280, 900)
    try:
        # Opened from the package with no course site around it, the page
        # runs its assignment as from a link, to be saved as a file.
        folder = make_package(scratch, "1.2")
        browser.open("file://" + os.path.join(folder, "package", "unionfind.html"))
        check(browser.wait_until("!!document.querySelector('#questions form')"
                                 " && !document.getElementById('assignment').hidden"),
              "the package's page alone does not run its assignment")
        about = browser.evaluate("document.getElementById('assignment-about').textContent")
        check(about.startswith(f"Assignment {SEED}:"), f"the package's page says {about!r}")
        os.rename(folder, folder + ".alone")
        for version in ("1.2", "2004"):
            folder = make_package(scratch, version)
            server = serve(folder)
            base = f"http://127.0.0.1:{server.server_address[1]}"
            # A site whose run-time throws from every call: the assignment
            # runs as from a link, its name asked for.
            with open(os.path.join(folder, "throws.html"), "w") as out:
                out.write(THROWS % VERSIONS[version]["api"])
            browser.open("about:blank")
            browser.open(base + "/throws.html")
            check(browser.wait_until(f"!!{FRAME}.document?.querySelector('#questions form')", 20) and
                  browser.evaluate(f"!{FRAME}.document.getElementById('learner-name').readOnly"),
                  f"{version}: a run-time that throws stops the assignment")
            for name, wrong, halfway in [("Lovelace, Ada", (), 0), ("Hopper, Grace", (2, 5), 0),
                                         ("Turing, Alan", (3,), 3), ("Noether, Emmy", (), -1)]:
                learner, kept = Model(NODES), VERSIONS[version]["learner"](name)
                if halfway < 0:  # suspend data the page never wrote: it starts afresh
                    kept["suspend_data"] = "1;2:%zz|x~1:3"
                resumed = ""
                if halfway > 0:
                    visit(browser, base, kept, learner, wrong, turns=halfway)
                    resumed = answers_text(browser)
                    record = leave(browser, version)
                    score, status, _ = recorded(record, version)[:3]
                    check(status == "incomplete" and record["suspend_data"].startswith("1;"),
                          f"{version}: left halfway, the site holds {status!r}, {record['suspend_data']!r}")
                    kept = record
                visit(browser, base, kept, learner, wrong, resumed=resumed)
                text = answers_text(browser)
                record = leave(browser, version)
                grade = graded(scratch, text)
                right, total = int(grade["right"]), int(grade["total"])
                passed = "passed" if right * 100 >= 95 * total else "failed"
                want = ({"raw": str(right), "min": "0", "max": str(total)}, passed, name)
                got = recorded(record, version)
                print(f"SCORM {version}, {name}: the site recorded {got}; --grade gives {right} of {total}")
                check(got[:3] == want, f"{version}, {name}: the site recorded {got}, not {want}")
                check(f"name {name}\n" in text, f"{version}: the answers file names {text.splitlines()[2]!r}")
                if version == "2004":
                    check(abs(float(got[3]) - right / total) < 1e-3, f"2004: scaled score {got[3]}")
                check(len(record["suspend_data"]) <= 4096, "the suspend data is over SCORM 1.2's 4096")
            server.shutdown()
            # Done by moves: the score is the moves right, as --grade judges
            # them again.
            folder = make_package(scratch, version, by_moves=True)
            server = serve(folder)
            base = f"http://127.0.0.1:{server.server_address[1]}"
            for name, wrong, leave_at, data in [
                    ("Lovelace, Ada", (), None, None), ("Hopper, Grace", (2, 5, 6), None, None),
                    # Left between a re-pointed node and its new parent.
                    ("Turing, Alan", (3,), (7, 4), None),
                    # Data this page never wrote, or a predicting package's: it starts afresh.
                    ("Noether, Emmy", (), None, "d1;2:0R~1:R"), ("Franklin, Rosalind", (), None, "1;1:0|1")]:
                mover, kept = Mover(wrong), VERSIONS[version]["learner"](name)
                if data:
                    kept["suspend_data"] = data
                resumed = ""
                if leave_at:
                    make_moves(browser, base, kept, mover, leave_at)
                    resumed = answers_text(browser)
                    record = leave(browser, version)
                    status = recorded(record, version)[1]
                    check(status == "incomplete" and record["suspend_data"].startswith("d1;"),
                          f"{version}: left in a turn, the site holds {status!r}, {record['suspend_data']!r}")
                    check(f"\nmove {leave_at[0]} " in resumed, f"{version}: left before turn {leave_at[0]}")
                    kept = record
                make_moves(browser, base, kept, mover, resumed=resumed)
                text = answers_text(browser)
                record = leave(browser, version)
                grade = graded(scratch, text)
                right, total = int(grade["right"]), int(grade["total"])
                check(text.endswith(f"\nscore {right} of {total}\n") and grade["claim matches"] == "yes",
                      f"{version}, {name}: the page's moves {text!r} are not all graded {right} of {total}")
                check(right < total if wrong else right == total, f"{version}, {name}: {right} of {total}")
                passed = "passed" if right * 100 >= 95 * total else "failed"
                want = ({"raw": str(right), "min": "0", "max": str(total)}, passed, name)
                got = recorded(record, version)
                print(f"SCORM {version} by moves, {name}: the site recorded {got};"
                      f" --grade gives {right} of {total}")
                check(got[:3] == want, f"{version}, {name} by moves: the site recorded {got}, not {want}")
                if version == "2004":
                    check(abs(float(got[3]) - right / total) < 1e-3, f"2004: scaled score {got[3]}")
            restart_while_resuming(browser, base, version)
            server.shutdown()
    finally:
        browser.close()

sys.exit(1 if failures else 0)
