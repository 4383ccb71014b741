#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Links, embedding and the other rules in a real browser: a link's input
typed as the console would read it, from file:// and from a static server,
with its stop and predicting; a copied link opened in another browser; bad
links refused with a note; both pages embedded in an 800x600 iframe with
no scroll bar; and every pairing of union and find rules against a model.

usage: links_test.py UNIONFIND_DRAW UNIONFIND WEB_PAGE
Exits 77 (skipped) when Chromium or the web page is missing.
"""
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import pairings, session  # noqa: E402
from webpage import enter, page_or_skip, stream, wait_for_output  # noqa: E402

draw, program = sys.argv[1:3]
web = page_or_skip(os.path.abspath(sys.argv[3]))
chromium = chromium_or_skip()


def native(text):
    return subprocess.run([program], input=text.encode(), capture_output=True).stdout.decode()


def link(text, *more):
    return "#" + "&".join(["input=" + urllib.parse.quote(text, safe="")] + list(more))


def opened(browser, url):
    """Opens url afresh and waits until its link has been typed."""
    browser.open("about:blank")
    browser.open(url)
    browser.wait_until("window.unionfind && window.lessonStage")
    browser.wait_until("document.getElementById('console').textContent.length > 0")


def settled(browser, text, timeout=10):
    """Whether the page's stdout comes to be the console's on text, up to
    where the page waits for more: the console reads the end of its input
    there."""
    want = native(text)
    if not want.endswith("same group\n"):  # the console read the end of its input
        want = want[:want.rfind("? ") + 2]
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if stream(browser, "stdout") == want:
            return True
        time.sleep(0.02)
    return False


READ_VARIANTS = """[...document.querySelectorAll('%s figure.variant')].map(f => ({
  union: f.dataset.union, find: f.dataset.find, links: +f.dataset.links,
  height: +f.dataset.height, caption: f.querySelector('figcaption').textContent,
  classes: [...f.classList].filter(c => c !== 'variant').sort(),
  drawn: [...f.querySelectorAll('g[data-node]')].sort((a, b) => a.dataset.node - b.dataset.node)
    .map(g => +g.dataset.parent),
  lines: f.querySelectorAll('svg line').length}))"""

RULE_WORDS = {"size": "union by size", "rank": "union by rank", "naive": "naive union",
              "compress": "full compression", "halve": "path halving", "split": "path splitting",
              "none": "no compression"}


def caption(union, find, links, height, want):
    """A card's caption, from the model of every pairing: the cheapest and
    the tallest marked, and where others are as cheap or as tall, tied."""
    cheapest = min(v[1] for v in want.values())
    tallest = max(v[2] for v in want.values())
    def mark(key, best, word):
        tie = sum(1 for v in want.values() if v[key] == best) > 1
        return f" \u00b7 {'tied for ' if tie else ''}{word}"
    text = f"{RULE_WORDS[union]}, {RULE_WORDS[find]}"
    text += " (the class)" if (union, find) == ("size", "compress") else ""
    text += f": {links} link{'s' * (links != 1)}, height {height}"
    text += mark(1, cheapest, "cheapest") if links == cheapest else ""
    text += mark(2, tallest, "tallest") if height == tallest and tallest > 0 else ""
    return text


def check_variants(shown, want, where):
    check(len(shown) == 12, f"{where}: {len(shown)} pairings")
    cheapest = min(v[1] for v in want.values())
    tallest = max(v[2] for v in want.values())
    for v in shown:
        parents, links, height = want[(v["union"], v["find"])]
        check((v["drawn"], v["links"], v["height"]) == (parents, links, height),
              f"{where}, {v['union']} {v['find']}: {v['drawn']} {v['links']} {v['height']},"
              f" not {parents} {links} {height}")
        said = caption(v["union"], v["find"], links, height, want)
        check(v["caption"] == said, f"{where}: a card reads {v['caption']!r}, not {said!r}")
        classes = sorted(["cheapest"] * (links == cheapest) + ["tallest"] * (height == tallest > 0))
        check(v["classes"] == classes, f"{where}, {v['union']} {v['find']}: classed {v['classes']}")
        # A link a node: none for a root.
        roots = sum(1 for n, p in enumerate(parents) if n == p)
        check(v["lines"] == len(parents) - roots, f"{where}: a card draws {v['lines']} links")
    order = [v["links"] for v in shown]
    check(order == sorted(order), f"{where}: not cheapest first: {order}")


with tempfile.TemporaryDirectory(prefix="unionfind-links.") as scratch:
    shutil.copy(web, os.path.join(scratch, "unionfind.html"))
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=scratch))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    served = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = Browser(chromium, 1200, 900)
    try:
        # A link types its input at once, from a file and from a server:
        # the streams are the console's, and the stage opens at its stop.
        text = session(10, 12, 6)
        for base in ("file://" + web, served + "unionfind.html"):
            opened(browser, base + link(text, "at=turn-4-step-2"))
            check(browser.wait_until("document.getElementById('status').textContent") == "exit 0",
                  f"{base}: the link's session did not end")
            check(stream(browser, "stdout") == native(text), f"{base}: the streams differ")
            check(browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-4-step-2'"),
                  f"{base}: the link did not open at its stop")
        # The limits the page's help states are the program's own, read from
        # its sources.
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        def constant(path, name):
            with open(os.path.join(source, path)) as f:
                return int(re.search(name + r" = (?:std::uint64_t\{)?(\d+)", f.read()).group(1))
        assigned = [constant("practice/Assignment.h", name) for name in
                    ("kMinAssignedNodes", "kMaxAssignedNodes", "kMinAssignedTurns", "kMaxAssignedTurns")]
        want = {"assignment": "N from %d to %d and K from %d to %d" % tuple(assigned),
                "drawn": str(constant("session/Limits.h", "kMaxDrawnNodes")),
                "turn": str(constant("web/WebMain.cpp", "kMaxTurnBytes"))}
        shown = browser.evaluate("Object.fromEntries([...document.querySelectorAll('[data-limit]')]"
                                 ".map(e => [e.dataset.limit, e.textContent]))")
        check({k: shown.get(k) for k in want} == want, f"the page's limits read {shown}, not {want}")
        # The other rules after every turn, at the final forest, and after
        # the turns a stop has seen.
        browser.press("End", key_code=35)
        browser.wait_until("document.getElementById('variants')?.dataset.turns > 0")
        check_variants(browser.evaluate(READ_VARIANTS % "#variants"), pairings(text), "web, final")
        # An address changed in the moment before the page names its stop
        # is not written over: the page's timer, set first, fires before one
        # set after the change.
        browser.press("Home", key_code=36)
        browser.press("End", key_code=35)
        browser.evaluate("history.replaceState(null, '', '#turn-3-step-1')")
        browser.evaluate("new Promise(done => setTimeout(done, 400))", await_promise=True)
        check(browser.evaluate("location.hash") == "#turn-3-step-1",
              f"the page wrote over an address changed before it named its stop: "
              f"{browser.evaluate('location.hash')}")
        # At once, while the page is still to name the final stop in the
        # address: the address followed must win.
        browser.evaluate("location.hash = '#turn-5-step-4'")
        check(browser.wait_until("document.getElementById('variants')?.dataset.turns === '5'"),
              "web: the stage did not follow the address to turn 5")
        check_variants(browser.evaluate(READ_VARIANTS % "#variants"), pairings(text, 5), "web, turn 5")
        # Before a turn's union is drawn, the comparison holds the turns before
        # it; from the union on, the turn too.
        for stop, turns in [("turn-5-step-2", "4"), ("turn-5-step-3", "5"), ("turn-5", "4")]:
            browser.evaluate(f"location.hash = '#{stop}'")
            check(browser.wait_until(f"document.getElementById('stage').dataset.stop === '{stop}'"
                                     f" && document.getElementById('variants')?.dataset.turns === '{turns}'"),
                  f"web: at {stop} the comparison does not hold {turns} turns")
        # After one union every pairing has walked as far and grown a tree
        # of height 1: the comparison says they tie.
        browser.evaluate("location.hash = '#turn-1-step-3'")
        check(browser.wait_until("document.getElementById('variants')?.dataset.turns === '1'"),
              "web: the stage did not follow the address to turn 1")
        seen = browser.evaluate("document.querySelector('#variants .variants-seen').textContent")
        cost = pairings(text, 1)[("size", "compress")][1]
        check(seen == f"Here all 12 pairings tie for the cheapest, at {cost} link{'s' * (cost != 1)}, and"
                      " all 12 pairings tie for the tallest tree, 1 link from its deepest node to the root.",
              f"web: after one union the comparison says {seen!r}")
        check_variants(browser.evaluate(READ_VARIANTS % "#variants"), pairings(text, 1), "web, turn 1")
        # The class's own pairing pays what the cost chart says.
        chart = browser.evaluate("document.querySelector('#cost svg.cost').dataset.links")
        total = sum(int(x) for x in chart.split())
        browser.press("End", key_code=35)
        browser.wait_until("document.getElementById('variants')?.dataset.turns !== '5'")
        class_links = browser.evaluate("+document.querySelector('#variants figure[data-union=size]"
                                       "[data-find=compress]').dataset.links")
        check(class_links == total, f"the class's pairing followed {class_links} links, the chart {total}")
        # A new session of as many nodes, typed on the same page, starts the
        # other rules afresh.
        other = session(10, 12, 7)
        browser.evaluate("document.getElementById('restart').click()")
        check(wait_for_output(browser, "How many nodes would you like? ", 30),
              "the second session did not start")
        for typed in other.splitlines():
            enter(browser, typed)
        check(browser.wait_until("document.getElementById('status').textContent === 'exit 0'",
                                 timeout=30), "the second session did not end")
        browser.press("End", key_code=35)
        check(browser.wait_until("document.getElementById('variants')?.dataset.turns === '%d'"
                                 % (len(other.splitlines()) - 1), timeout=30),
              "the other rules do not follow the second session")
        check_variants(browser.evaluate(READ_VARIANTS % "#variants"), pairings(other),
                       "web, a second session")

        # An input that does not end the session: it waits where the console
        # would read the end; a last line without its newline stays typed.
        for text, field in [("5\n0 1\n2 3\n", ""), ("x\n7\n0 9\n0 1\n3", "3"), ("4\n0 1\n\n1 2\n", "")]:
            opened(browser, "file://" + web + link(text, "predict"))
            check(settled(browser, text), f"{text!r}: the page's streams are not the console's")
            held = browser.evaluate("document.getElementById('line').value")
            check(held == field, f"{text!r}: the field holds {held!r}")
            check(browser.evaluate("document.getElementById('predict').checked"), "&predict did not tick predicting")

        # A lone carriage return is white space, as the console reads it,
        # not a line break; and the console shows each line of a link after
        # the prompt that reads it, as if typed there.
        for text in ["3\r0 x 1\r2 1\n", "3\r\n0 1\r\n2 1\r\n"]:
            opened(browser, "file://" + web + link(text))
            check(settled(browser, text), f"{text!r}: the streams differ from the console's")
        opened(browser, "file://" + web + link("3\n0 1\n2 1\n"))
        browser.wait_until("document.getElementById('console').textContent.includes('same group')")
        shown = browser.evaluate("document.getElementById('console').textContent")
        check(shown.startswith("Union Find\nHow many nodes would you like? 3\n"
                               "UnionFind constructor: Creating 3 nodes \n"),
              f"the console shows a link's input out of turn: {shown[:90]!r}")
        check("unify (between 0 & 2) ? 0 1\nUnifying 0 with 1..." in shown,
              f"the console does not show a pair after its prompt: {shown!r}")

        # Keys that an object would inherit, or that the page's parse keeps,
        # are keys like any other, on both pages.
        subprocess.run([draw, "--html", "-o", os.path.join(scratch, "keys.html")],
                       input=native("3\n0 1\n2 1\n").encode(), check=True,
                       stdout=subprocess.DEVNULL)
        for page, key in [("unionfind.html", "items&input=3%0A0%201%0A"),
                          ("unionfind.html", "__proto__&constructor&input=3%0A0%201%0A"),
                          ("keys.html", "items&x"), ("keys.html", "__proto__&constructor&toString")]:
            browser.call("Runtime.enable", session=True)
            browser.events.clear()
            browser.open("about:blank")
            browser.open(served + page + "#" + key)
            browser.wait_until("window.lessonStage")
            if page == "unionfind.html":
                check(settled(browser, "3\n0 1\n"), f"{page}#{key}: the link's input was not typed")
            check(browser.wait_until("document.getElementById('stage')?.dataset.stop"),
                  f"{page}#{key}: the stage is undrawn")
            thrown = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
            check(not thrown, f"{page}#{key} threw {thrown[:1]}")

        # Bad links get a note, and nothing of them is typed.
        for bad, note in [("#input=" + "1%200%0A" * 9000, "64 KiB"),
                          ("#input=%E0%A4%A", "percent-encoding"), ("#input=%ZZ3", "percent-encoding")]:
            browser.call("Runtime.enable", session=True)
            browser.events.clear()
            opened(browser, "file://" + web + bad)
            check(browser.wait_until(f"document.getElementById('console').textContent.includes({note!r})"),
                  f"no note of {note} for a bad link")
            check(stream(browser, "stdout") == "Union Find\nHow many nodes would you like? ",
                  f"a bad link ({note}) typed something")
            thrown = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
            check(not thrown, f"a bad link ({note}) threw {thrown[:1]}")

        # A copied link, opened in another browser, gives the same streams.
        opened(browser, "file://" + web)
        browser.evaluate("document.getElementById('line').value = '6\\n0 1\\n2 3';"
                         " ['6', '0 1', '2 3', '4 5'].forEach(l => { const f = document.getElementById('line');"
                         " f.value = l; f.form.requestSubmit(); })")
        browser.wait_until("document.getElementById('console').textContent.includes('Unifying 4 with 5')")
        browser.wait_until("document.getElementById('stage').dataset.stop")
        browser.evaluate("document.getElementById('share').click()")
        copied = browser.wait_until("document.getElementById('share-link').value")
        first = stream(browser, "stdout")
        check("&at=" in copied, f"the copied link {copied[:80]} names no stop")
        other = Browser(chromium, 1200, 900)
        try:
            opened(other, copied)
            deadline = time.monotonic() + 10
            while stream(other, "stdout") != first and time.monotonic() < deadline:
                time.sleep(0.02)
            check(stream(other, "stdout") == first, "a copied link gives other streams")
        finally:
            other.close()

        # Embedded: each page in an 800x600 iframe, and the lesson page in a
        # 640x480 one, shows the stage and its controls whole, and no scroll
        # bar.
        lesson_text = session(16, 20, 8)
        transcript = native(lesson_text).encode()
        subprocess.run([draw, "--html", "-o", os.path.join(scratch, "lesson.html")],
                       input=transcript, check=True, stdout=subprocess.DEVNULL)
        # A stage alone asks nothing: predicting or doing in its link is
        # not taken, and the session plays to its end.
        for frame, (source, (width, height)) in enumerate([
                ("unionfind.html#embed&" + link(lesson_text)[1:], (800, 600)),
                ("unionfind.html#embed&do=1&" + link(lesson_text)[1:], (800, 600)),
                ("unionfind.html#embed&predict&" + link(lesson_text)[1:], (800, 600)),
                ("lesson.html#embed&at=turn-5-step-1", (800, 600)),
                ("lesson.html#embed&at=turn-5-step-1", (640, 480))]):
            # A file of its own each: a browser may keep a page it was served.
            with open(os.path.join(scratch, f"embed-{frame}.html"), "w") as out:
                out.write('<!DOCTYPE html><html lang="en"><title>embedded</title><body style="margin:0">'
                          f'<iframe id="lesson" src="{source}" width="{width}" height="{height}" '
                          'title="A union-find lesson" style="border:0"></iframe></body></html>')
            browser.open("about:blank")
            browser.open(served + f"embed-{frame}.html")
            inner = "document.getElementById('lesson').contentWindow"
            check(browser.wait_until(f"{inner}.document.getElementById('stage')?.dataset.stop"),
                  f"{source[:20]}: the embedded stage shows nothing")
            if source.startswith("unionfind.html"):
                check(browser.wait_until(f"{inner}.document.getElementById('status')?.textContent === 'exit 0'", 30)
                      and browser.evaluate(f"{inner}.document.getElementById('do-toggle').getAttribute('aria-pressed')"
                                           f" === 'false' && !{inner}.document.getElementById('predict').checked"),
                      f"{source[:30]}: the embedded session waits, or its page predicts or does the moves")
            fits = browser.evaluate(f"""(() => {{ const w = {inner}, d = w.document.documentElement;
              const visible = id => {{ const e = w.document.getElementById(id);
                return !!e && e.getClientRects().length > 0; }};
              const array = w.document.getElementById('stage-array');
              const caption = w.document.getElementById('stage-caption');
              return {{scroll: d.scrollHeight > w.innerHeight || d.scrollWidth > w.innerWidth,
                captionCut: caption.scrollHeight > caption.clientHeight + 1,
                stage: visible('stage'), timeline: visible('timeline'),
                arrayCut: array.scrollHeight > array.clientHeight + 1,
                console: visible('console'), report: !!w.document.querySelector('section.turn')
                  && w.document.querySelector('section.turn').getClientRects().length > 0}}; }})()""")
            # The parent array's box holds its whole table: no row cut off.
            check(fits == {"scroll": False, "stage": True, "timeline": True, "arrayCut": False,
                           "captionCut": False, "console": False, "report": False},
                  f"{source[:20]} embedded at {width}x{height}: {fits}")
        # An assignment embedded shows the page whole, which asks its
        # questions.
        with open(os.path.join(scratch, "embed-assignment.html"), "w") as out:
            out.write('<!DOCTYPE html><html lang="en"><title>embedded</title><body style="margin:0">'
                      '<iframe id="lesson" src="unionfind.html#embed&assign=7&nodes=6&turns=3&v=3" width="800"'
                      ' height="600" title="A union-find assignment" style="border:0"></iframe></body></html>')
        browser.open("about:blank")
        browser.open(served + "embed-assignment.html")
        inner = "document.getElementById('lesson').contentWindow"
        check(browser.wait_until(f"{inner}.document.querySelector('#questions form')?.getClientRects().length > 0"
                                 f" && {inner}.document.getElementById('assignment-about').getClientRects().length > 0",
                                 30),
              "an embedded assignment's questions or what it is are not shown")
        # The lesson page ends each session with the same panel.
        browser.open("file://" + os.path.join(scratch, "lesson.html"))
        check_variants(browser.evaluate(READ_VARIANTS % "#variants"), pairings(lesson_text), "the lesson page")
        # Beside the stage, the comparison follows it: before a turn's union
        # the turns before, from the union on the turn too, at the end all.
        lesson_url = "file://" + os.path.join(scratch, "lesson.html")
        browser.open("about:blank")
        browser.open(lesson_url + "#turn-4-step-2&compare=1")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-4-step-2'")
        check(browser.evaluate("document.getElementById('compare-toggle').getAttribute('aria-pressed')")
              == "true", "compare=1 does not start with the comparison beside the stage")
        for stop, turns in [("turn-4-step-2", 3), ("turn-4-step-3", 4), ("turn-5", 4), ("turn-1", 0),
                            ("turn-1-step-3", 1), ("final", None)]:
            browser.evaluate(f"location.hash = '#{stop}'")
            browser.wait_until(f"document.getElementById('stage').dataset.stop === '{stop}'")
            if turns == 0:
                check(browser.evaluate("document.querySelectorAll('#compare figure').length") == 0,
                      "beside the stage, a comparison before any pair")
            else:
                check_variants(browser.evaluate(READ_VARIANTS % "#compare"),
                               pairings(lesson_text, turns), f"beside the lesson page's stage at {stop}")
            pairs = len(lesson_text.split()) // 2 if turns is None else turns
            title = (f"At this stop: the same {pairs} pair{'s' * (pairs != 1)} under other rules" if pairs
                     else "At this stop: no pair yet under the other rules")
            shown = browser.evaluate("document.getElementById('compare-title').textContent")
            check(shown == title, f"at {stop} the comparison is titled {shown!r}")
        # A first turn of one node with itself grows no tree: none is the
        # tallest.
        grown = "4\n1 1\n0 1\n2 3\n0 2\n"
        subprocess.run([draw, "--html", "-o", os.path.join(scratch, "grown.html")],
                       input=native(grown).encode(), check=True, stdout=subprocess.DEVNULL)
        browser.open("about:blank")
        browser.open("file://" + os.path.join(scratch, "grown.html") + "#turn-1-step-3&compare=1")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-1-step-3'")
        check_variants(browser.evaluate(READ_VARIANTS % "#compare"), pairings(grown, 1),
                       "beside the stage after a turn that grows no tree")
        browser.open("about:blank")
        browser.open(lesson_url + "#final&compare=1")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'final'")
        browser.evaluate("document.getElementById('compare-toggle').click()")
        check(browser.evaluate("document.getElementById('compare').hidden"), "the toggle did not hide it")
        # The web edition's comparison goes beside its stage, and no longer
        # below the page.
        opened(browser, "file://" + web + link(lesson_text, "at=turn-6-step-4"))
        browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-6-step-4'")
        browser.evaluate("document.getElementById('compare-toggle').click()")
        check(browser.wait_until("document.querySelectorAll('#compare figure.variant g[data-node]').length > 0"),
              "the web edition's comparison is not beside its stage")
        check_variants(browser.evaluate(READ_VARIANTS % "#compare"), pairings(lesson_text, 6),
                       "beside the web edition's stage at turn-6-step-4")
        check(browser.evaluate("document.getElementById('variants-home').childElementCount") == 0,
              "the web edition shows the comparison twice")
        # A page made without the other rules offers no place for them, and
        # its stage works as ever.
        bare = os.path.join(scratch, "bare.html")
        subprocess.run([draw, "--html", "--no-variants", "-o", bare], input=transcript, check=True,
                       stdout=subprocess.DEVNULL)
        browser.open("file://" + bare + "#turn-3-step-2&compare=1")
        check(browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-3-step-2'")
              and browser.evaluate("!document.getElementById('compare-toggle')"
                                   " && !document.getElementById('compare')"),
              "a page without the other rules offers them beside its stage")
        browser.open("about:blank")
        browser.open(lesson_url)
        # Its link for the web edition types the session again.
        browser.evaluate("location.hash = '#turn-6-step-2'")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-6-step-2'")
        browser.evaluate("document.getElementById('web-link-button').click()")
        handed = browser.evaluate("document.getElementById('web-link').value")
        check(handed.startswith("unionfind.html#input=") and handed.endswith("&at=turn-6-step-2"),
              f"the lesson page's link is {handed[:60]}")
        # On a page of two sessions, the link holds the session of the stop
        # shown, and names the stop as the web edition's one session does.
        second = "3\n0 1\n2 1\n"
        two = os.path.join(scratch, "two.html")
        subprocess.run([draw, "--html", "-o", two], input=(transcript + native(second).encode()),
                       check=True, stdout=subprocess.DEVNULL)
        for stop, want in [("session-2-turn-2-step-1", second + "#turn-2-step-1"),
                           ("turn-6-step-2", lesson_text + "#turn-6-step-2")]:
            browser.open("about:blank")
            browser.open("file://" + two + "#" + stop)
            browser.wait_until(f"document.getElementById('stage').dataset.stop === '{stop}'")
            browser.evaluate("document.getElementById('web-link-button').click()")
            got = browser.evaluate("document.getElementById('web-link').value")
            text, at = want.split("#")
            check(got == "unionfind.html#input=" + urllib.parse.quote(text, safe="") + "&at=" + at,
                  f"at {stop} of two sessions the link is {urllib.parse.unquote(got)!r}")
        opened(browser, served + handed)
        check(browser.wait_until("document.getElementById('status').textContent") == "exit 0",
              "the lesson page's link did not end its session")
        check(stream(browser, "stdout").encode() == transcript, "the lesson page's link gives other streams")
        check(browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-6-step-2'"),
              "the lesson page's link did not open at its stop")
    finally:
        browser.close()
        server.shutdown()

print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
