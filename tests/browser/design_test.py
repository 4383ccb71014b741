#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The pages as they are looked at and heard, in a real browser: axe-core
finds nothing wrong with the lesson page or the web page, in the light
scheme and the dark one and at 360 px, at the start, in the middle of a session, with a
question waiting, presenting and at the end.

usage: design_test.py UNIONFIND_DRAW UNIONFIND WEB_PAGE
Exits 77 (skipped) when Chromium or axe-core is not installed, and when
the web page was not built, once the lesson page has been checked: a run
that could not check the web page reports no pass.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility import axe_source, violations  # noqa: E402
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from sessions import session  # noqa: E402
from webpage import enter, wait_for_output  # noqa: E402

draw, program = sys.argv[1:3]
web = os.path.abspath(sys.argv[3])
chromium = chromium_or_skip()
axe = axe_source()
if axe is None:
    sys.exit(77)


def scheme(browser, dark):
    browser.call("Emulation.setEmulatedMedia", session=True, features=[
        {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}])


# The contrast against the page of the marks axe does not check: the
# arrowheads and the links of the drawings (WCAG 1.4.11 asks 3:1).
MARKS = """(() => {
  const rgb = s => (s.match(/[0-9.]+/g) || []).slice(0, 3).map(Number);
  const lum = c => c.map(v => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; })
                    .reduce((sum, v, i) => sum + [0.2126, 0.7152, 0.0722][i] * v, 0);
  const ratio = (a, b) => { const x = lum(rgb(a)), y = lum(rgb(b));
                            return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };
  const page = getComputedStyle(document.body).backgroundColor, marks = {};
  for (const [name, selector, property] of [["arrowhead", "#arrow path", "fill"],
      ["stage arrowhead", "#stage marker path", "fill"], ["link", "section svg line", "stroke"],
      ["stage link", "#stage line:not(.was)", "stroke"]]) {
    const mark = document.querySelector(selector);
    if (mark) marks[name] = Math.round(ratio(getComputedStyle(mark)[property], page) * 100) / 100;
  }
  return marks; })()"""


def audit(browser, where):
    """axe's findings in both schemes, and on a phone's width, where wide
    drawings scroll in their frames; and the contrast of the marks axe does
    not check, in both schemes."""
    for dark in (False, True):
        scheme(browser, dark)
        found = violations(browser, axe)
        check(not found, f"{where}, {'dark' if dark else 'light'}: {found}")
        faint = {name: r for name, r in browser.evaluate(MARKS).items() if r < 3}
        check(not faint, f"{where}, {'dark' if dark else 'light'}: marks below 3:1: {faint}")
    scheme(browser, False)
    browser.resize(360, 740)
    found = violations(browser, axe)
    check(not found, f"{where}, at 360 px: {found}")
    browser.resize(1200, 900)


with tempfile.TemporaryDirectory(prefix="unionfind-design.") as scratch:
    browser = Browser(chromium, 1200, 900)
    try:
        text = session(12, 16, 4)
        transcript = subprocess.run([program], input=text.encode(), capture_output=True,
                                    check=True).stdout
        page = os.path.join(scratch, "lesson.html")
        subprocess.run([draw, "--html", "-o", page], input=transcript, check=True,
                       stdout=subprocess.DEVNULL)
        browser.open("file://" + page)
        audit(browser, "the lesson page at the start")
        browser.open("about:blank")
        browser.open("file://" + page + "#turn-6-step-1")
        audit(browser, "the lesson page in the middle")
        browser.press("p", code="KeyP", key_code=80)
        audit(browser, "the lesson page presenting")
        browser.press("Escape", key_code=27)
        browser.press("End", key_code=35)
        audit(browser, "the lesson page at the end")
        browser.evaluate("document.getElementById('compare-toggle').click()")
        audit(browser, "the lesson page with the comparison beside the stage")
        browser.press("p", code="KeyP", key_code=80)
        audit(browser, "the lesson page presenting with the comparison")
        browser.press("Escape", key_code=27)

        if os.path.exists(web):
            browser.open("file://" + web)
            browser.wait_until("window.unionfind && window.unionfind.stdout")
            check(wait_for_output(browser, "How many nodes would you like? "), "the web page did not start")
            audit(browser, "the web page at the start")
            browser.evaluate("(p => p.checked || p.click())(document.getElementById('predict'))")
            lines = text.splitlines()
            for line in lines[:4]:  # clicking the field, away from the questions
                enter(browser, line, click=True)
            check(browser.wait_until("!!document.querySelector('#questions fieldset.question')"),
                  "no question waits")
            audit(browser, "the web page with an odd turn's questions waiting")
            browser.evaluate("document.querySelector('#questions form').requestSubmit()")
            check(browser.wait_until("!!document.querySelector('#questions .feedback.wrong')"),
                  "no answer is marked")
            audit(browser, "the web page with its answers marked")
            enter(browser, lines[4], click=True)  # while the answered turn plays
            check(browser.wait_until("!!document.querySelector('#questions fieldset[data-kind=parents]')"),
                  "an even turn asks for no parent array")
            audit(browser, "the web page with an even turn's questions waiting")
            browser.evaluate("document.getElementById('predict').click()")  # unticked: all shown
            browser.evaluate("document.body.focus()")
            audit(browser, "the web page in the middle")
            browser.press("p", code="KeyP", key_code=80)
            audit(browser, "the web page presenting")
            browser.press("Escape", key_code=27)
            for line in lines[5:]:  # the focus left on the page, the field is clicked
                enter(browser, line, click=True)
            check(browser.wait_until("document.getElementById('status').textContent") == "exit 0",
                  "the web session did not end")
            audit(browser, "the web page at the end")
            # A longer session at a laptop's size, where the report's
            # drawings and arrays are many.
            browser.resize(1280, 800)
            browser.evaluate("document.getElementById('restart').click()")
            check(wait_for_output(browser, "How many nodes would you like? "), "no prompt after a restart")
            for line in session(16, 20, 9).splitlines():
                enter(browser, line)
            check(browser.wait_until("document.getElementById('status').textContent") == "exit 0",
                  "the 16-node web session did not end")
            browser.frames(10)
            found = violations(browser, axe)
            check(not found, f"the web page after 20 turns of 16 nodes, at 1280 px: {found}")
            browser.resize(1200, 900)
            browser.evaluate("document.getElementById('compare-toggle').click()")
            check(browser.wait_until("!!document.querySelector('#compare figure.variant svg')"),
                  "the web page's comparison is not beside its stage")
            audit(browser, "the web page with the comparison beside the stage")
            # The guided tour, at a chapter with its session on the stage.
            browser.evaluate("document.getElementById('tour-open').click()")
            browser.evaluate("document.getElementById('tour-next').click()")
            check(browser.wait_until("/^#tour=2&at=/.test(location.hash)"), "the tour's chapter 2 did not stop")
            audit(browser, "the web page's tour")
    finally:
        browser.close()

print(f"{len(failures)} failures")
if failures:
    sys.exit(1)
if not os.path.exists(web):
    print(f"the lesson page passes; no web page at {web} (make web builds it): it is not checked")
    sys.exit(77)
