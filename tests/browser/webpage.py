# SPDX-License-Identifier: MIT
"""What the tests of the web edition do to its page: read its streams,
type into its field, wait for its output."""
import json
import os
import sys
import time


def page_or_skip(page):
    """The web edition's page; without one, the test exits 77 (skipped)."""
    if not os.path.exists(page):
        print(f"no web edition at {page}: make web builds it, with Emscripten")
        sys.exit(77)
    return page


def stream(browser, name):
    """The session's exact bytes so far on stdout or stderr, as text."""
    return browser.evaluate(f"window.unionfind.{name}().then(b => b.text())", await_promise=True)


def prompt_ends(output, count):
    """Where each pair prompt of a count-node session ends in its output."""
    prompt = f"(between 0 & {count - 1}) ? ".encode()
    ends, at = [], 0
    while (at := output.find(prompt, at)) >= 0:
        at += len(prompt)
        ends.append(at)
    return ends


def wait_for_output(browser, suffix, timeout=10):
    """Waits until the session's standard output ends with suffix."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if stream(browser, "stdout").endswith(suffix):
            return True
        time.sleep(0.01)
    return False


def enter(browser, text, click=False):
    """Types text into the field with key presses and presses Enter, as a
    learner does, and returns once the page took the line: the field must
    have the focus the page gives it, or, with click, be clicked first. A
    tab or another control character, which no key types into a field,
    goes in as typed text. Into a
    field disabled, as at the end of a session, nothing can be typed:
    returns False."""
    field = "document.getElementById('line')"
    # Where the focus goes after the last line is the page's to say first.
    browser.frames()
    if browser.evaluate(f"{field}.disabled"):
        return False
    if click:
        browser.evaluate(f"{field}.focus()")
    if not browser.wait_until(f"document.activeElement === {field}", timeout=5):
        raise AssertionError(f"the field does not have the focus to type {text!r} into:"
                             f" {browser.evaluate('document.activeElement.outerHTML.slice(0, 80)')}")
    for ch in text:
        if ch < " ":
            browser.call("Input.insertText", text=ch, session=True)
            continue
        browser.call("Input.dispatchKeyEvent", type="keyDown", key=ch, text=ch, session=True)
        browser.call("Input.dispatchKeyEvent", type="keyUp", key=ch, session=True)
    browser.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                 windowsVirtualKeyCode=13, text="\r", session=True)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                 windowsVirtualKeyCode=13, session=True)
    if not browser.wait_until(f"{field}.value === '' || {field}.disabled", timeout=5):
        raise AssertionError(f"the page did not take the line {text!r}: the field holds"
                             f" {browser.evaluate(field + '.value')!r}")
    return True


def paste(browser, text):
    """Pastes text into the field, as from the clipboard."""
    browser.evaluate("(() => { const d = new DataTransfer(); d.setData('text/plain', %s);"
                     " document.getElementById('line').dispatchEvent(new ClipboardEvent('paste',"
                     " {clipboardData: d, bubbles: true, cancelable: true})); })()" % json.dumps(text))


# Fills in the question of a kind with an answer in its own words.
FILL = """((kind, value) => {
  const q = document.querySelector(`#questions fieldset[data-kind=${kind}]`);
  if (!q) return false;
  const set = (name, v) => { q.querySelector(`[name=${name}]`).value = v; };
  if (kind === 'union') {
    const words = value.split(' ');
    if (value !== 'same') { set('loser', words[0]); set('winner', words[2]); }
    q.querySelector(`input[name=how][value=${value === 'same' ? 'same' : words[3]}]`).click();
  } else if (kind === 'parents') {
    value.split(' ').forEach((v, i) => { q.querySelectorAll('input[name=parent]')[i].value = v; });
  } else {
    set(kind, value === 'none' ? '' : value);
  }
  return true; })"""


def fill(browser, kind, value):
    return browser.evaluate(f"{FILL}({json.dumps(kind)}, {json.dumps(value)})")


def play_fast(browser, seconds=0.05, document="document"):
    """Makes the stage play a stop every seconds, for a test that waits for
    turns to play; document names the page's, where it is in a frame."""
    browser.evaluate(f"(() => {{ const speed = {document}.getElementById('speed');"
                     f" speed.add(new Option('test', '{seconds}')); speed.value = '{seconds}'; }})()")
