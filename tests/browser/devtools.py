# SPDX-License-Identifier: MIT
"""A small driver for headless Chromium over --remote-debugging-pipe.

The DevTools protocol is spoken as JSON messages, each ended by a NUL byte,
on two pipes that Chromium finds as descriptors 3 (commands in) and 4
(replies and events out). No package beyond Python's own is needed.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def find_chromium():
    """The browser: $CHROMIUM, or chromium on the PATH; None if neither."""
    return os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which(
        "chromium-browser")


def chromium_or_skip():
    """The browser to drive; without one, the test exits 77 (skipped)."""
    chromium = find_chromium()
    if not chromium:
        print("Chromium is not installed")
        sys.exit(77)
    return chromium


# What a test found wrong, each printed as it is found; the test exits 1
# when there is any.
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED:", message)


class Browser:
    def __init__(self, chromium, width=1200, height=900):
        self.profile = tempfile.mkdtemp(prefix="unionfind-browser.")
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--remote-debugging-pipe", "--hide-scrollbars",
                 f"--window-size={width},{height}", f"--user-data-dir={self.profile}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium will not start as root without it

        def give_pipes():
            # Copies first, in case the pipes are 3 or 4 already; dup2 makes
            # the new descriptors survive the exec.
            reading, writing = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        # The pipes must reach Chromium as descriptors 3 and 4, which
        # closing the others after preexec_fn would undo.
        self.process = subprocess.Popen([chromium, *flags, "about:blank"],
                                        close_fds=False, preexec_fn=give_pipes,
                                        stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False, session=True)
        self.call("Page.enable", session=True)
        self.call("Network.enable", session=True)

    def _read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_chrome, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium went away")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def resize(self, width, height):
        """Sets the window's size, a phone's below 700 px, and waits until
        the page has drawn at it."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=width < 700, session=True)
        self.frames()

    def frames(self, count=2):
        """Waits until the page has drawn count animation frames."""
        self.evaluate("new Promise(done => { let left = %d; (function next() {"
                      " if (left-- > 0) requestAnimationFrame(next); else done(); })(); })" % count,
                      await_promise=True)

    def wait_for(self, method):
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            self.events.append(self._read())

    def open(self, url):
        self.call("Page.navigate", url=url, session=True)
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression,
                           returnByValue=True, awaitPromise=await_promise,
                           session=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def press(self, key, code=None, key_code=0, modifiers=0):
        """Presses a key in the focused element; modifiers 2 holds Ctrl."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code or key,
                      windowsVirtualKeyCode=key_code, modifiers=modifiers,
                      session=True)

    def wait_until(self, expression, timeout=10):
        """Evaluates expression until it is true; returns its last value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.01)

    def requested(self):
        """Every URL the page asked for, its own file included."""
        return [e["params"]["request"]["url"] for e in self.events
                if e.get("method") == "Network.requestWillBeSent"]

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png", session=True)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        self.process.wait(timeout=10)
        shutil.rmtree(self.profile, ignore_errors=True)
