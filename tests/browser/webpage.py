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


def wait_for_output(browser, suffix, timeout=10):
    """Waits until the session's standard output ends with suffix."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if stream(browser, "stdout").endswith(suffix):
            return True
        time.sleep(0.01)
    return False


def enter(browser, text):
    """Types text into the field and presses Enter."""
    browser.evaluate("(() => { const l = document.getElementById('line'); l.value = %s;"
                     " l.form.requestSubmit(); })()" % json.dumps(text))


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
