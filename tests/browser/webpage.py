# SPDX-License-Identifier: MIT
"""What the tests of the web edition do to its page: read its streams,
type into its field, wait for its output."""
import json
import time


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
