#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The stage in a real browser, on the lesson page and the web page: the
whole forest at every stop against a model of the class, its title,
caption, parent array and narration; the timeline, the keys and the hash;
moving from stop to stop; presenting; and its size from 360 to 1920 px.

usage: stage_test.py UNIONFIND_DRAW UNIONFIND WEB_PAGE [SCREENSHOT_DIR]
Exits 77 (skipped) when Chromium is not installed, and when the web page
is missing, once the lesson page's part has passed.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, check, chromium_or_skip, failures  # noqa: E402
from listing import ListingRun  # noqa: E402
from sessions import Model, session  # noqa: E402
from webpage import enter, wait_for_output  # noqa: E402

draw, program = sys.argv[1:3]
web = os.path.abspath(sys.argv[3])
shots = sys.argv[4] if len(sys.argv) > 4 else None
chromium = chromium_or_skip()

# What the stage shows, read in the page.
READ = """(() => { const s = document.getElementById('stage');
  const pairs = sel => [...s.querySelectorAll(sel)].map(l => [+l.dataset.from, +l.dataset.to]);
  return {turn: +s.dataset.turn, step: +s.dataset.step,
    parents: [...s.querySelectorAll('g[data-node]')].sort((a, b) => a.dataset.node - b.dataset.node)
      .map(g => +g.dataset.parent),
    walked: [...s.querySelectorAll('circle.walked')].map(c => +c.parentNode.dataset.node).sort((a, b) => a - b),
    pair: [...s.querySelectorAll('circle.pair')].map(c => +c.parentNode.dataset.node).sort((a, b) => a - b),
    compressed: pairs('line.compressed').sort(), was: pairs('line.was').sort(),
    walkedLinks: [...s.querySelectorAll('line.walked')].map(l => +l.dataset.from).sort((a, b) => a - b),
    merged: pairs('line.merged'),
    cells: [...document.querySelectorAll('#stage-array td')].map(td =>
      [+td.dataset.node, +td.dataset.parent, td.classList.contains('changed'),
       td.classList.contains('walked')]),
    title: document.getElementById('stage-title').textContent,
    caption: document.getElementById('stage-caption').textContent,
    narration: document.getElementById('narration').textContent,
    index: +document.getElementById('timeline').dataset.index,
    stops: +document.getElementById('timeline').dataset.stops,
    stop: s.dataset.stop, hash: location.hash,
    lit: [...document.querySelectorAll('#code .line.ran')].map(l => +l.dataset.line),
    decides: +(document.querySelector('#code .line[aria-current]')?.dataset.line || 0),
    locals: document.getElementById('code-locals').textContent}; })()"""


def expected_stops(text):
    """Every stop of a session's lesson, as the stage must show it."""
    numbers = [int(t) for t in text.split()]
    model, stops = Model(numbers[0]), []
    listing = ListingRun(numbers[0])
    pairs = list(zip(numbers[1::2], numbers[2::2]))
    for turn, (a, b) in enumerate(pairs, 1):
        title = f"Turn {turn}: unify {a} with {b}"
        stops.append({"turn": turn, "step": 0, "parents": list(model.parent), "title": title,
                      "pair": sorted({a, b}), "walked": [], "compressed": [], "was": [],
                      "merged": []})
        for s, (step, code) in enumerate(zip(model.turn(a, b), listing.turn(a, b)), 1):
            want = {"turn": turn, "step": s, "parents": step["parents"], "title": title,
                    "pair": sorted({a, b}), "walked": [], "compressed": [], "was": [],
                    "merged": [], "walkedLinks": [], "code": code}
            if step["kind"] == "find":
                path = step["path"]
                want["walked"] = sorted(set(path))
                want["compressed"] = sorted([x, path[-1]] for x in step["repointed"])
                want["was"] = sorted([x, path[path.index(x) + 1]] for x in step["repointed"])
                # The links it walked and left as they were.
                want["walkedLinks"] = sorted(x for x in path[:-1] if x not in step["repointed"])
            elif step["kind"] == "union":
                want["merged"] = [[step["loser"], step["root"]]]
            stops.append(want)
    stops.append({"turn": len(pairs) + 1, "step": 0, "parents": list(model.parent),
                  "title": "Final forest"})
    return stops


def compare(shown, want, where):
    for key, value in want.items():
        if key == "code":
            continue  # the code panel's, checked by check_code
        if key in ("pair", "walked", "compressed", "was", "merged", "walkedLinks") and want["step"] == 0:
            continue  # the listed forest marks the changes since the last listing
        check(shown[key] == value, f"{where}: {key} is {shown[key]}, not {value}")
    if want["step"] == 0:
        said = "The final forest: " if want["title"] == "Final forest" else "The forest as listed: "
        check(shown["caption"].startswith(said), f"{where}: captioned {shown['caption'][:40]!r}")
    changed = {c[0] for c in want.get("compressed", []) + want.get("merged", [])}
    if want["step"]:
        cells = [[n, p, n in changed, n in set(want["walked"])] for n, p in enumerate(want["parents"])]
        check(shown["cells"] == cells, f"{where}: the array is {shown['cells']}")


def check_code(shown, want, where):
    """The code panel at a stop against the listing's own run: exactly the
    lines its step ran lit, the line that decided it marked, and its values;
    nothing at a listed forest."""
    code = want.get("code", {"lines": [], "decides": 0, "locals": ""})
    got = {"lines": shown["lit"], "decides": shown["decides"], "locals": shown["locals"]}
    check(got == code, f"{where}: the code shows {got}, the listing ran {code}")


# The code panel at every stop from the first, stepped through with the keys.
CODE_AT_STOPS = """(() => { const seen = [], stops = +document.getElementById('timeline').dataset.stops;
  const key = k => document.dispatchEvent(new KeyboardEvent('keydown', {key: k, bubbles: true}));
  key('Home');
  for (let i = 0; i < stops; ++i) {
    const current = document.querySelector('#code .line[aria-current]');
    seen.push({stop: document.getElementById('stage').dataset.stop,
      lit: [...document.querySelectorAll('#code .line.ran')].map(l => +l.dataset.line),
      decides: +(current?.dataset.line || 0), locals: document.getElementById('code-locals').textContent});
    key('ArrowRight');
  }
  return seen; })()"""


def check_code_at_every_stop(browser, text, where):
    want = expected_stops(text)
    # The web edition draws a turn's steps once the next prompt is out.
    browser.wait_until(f"+document.getElementById('timeline').dataset.stops === {len(want)}")
    seen = browser.evaluate(CODE_AT_STOPS)
    check(len(seen) == len(want), f"{where}: {len(seen)} stops, not {len(want)}")
    for shown, stop in zip(seen, want):
        check_code(shown, stop, f"{where}, {shown['stop']}")


# The contrast of a button's text with its background, and whether the
# pointer is on it.
CONTRAST = """(id => { const rgb = c => c.match(/[\\d.]+/g).slice(0, 3).map(Number);
  const lum = c => { const v = rgb(c).map(x => { x /= 255;
    return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; };
  const b = document.getElementById(id), s = getComputedStyle(b);
  const f = lum(s.color), g = lum(s.backgroundColor);
  return {hovered: b.matches(':hover'), pressed: b.getAttribute('aria-pressed'),
          ratio: (Math.max(f, g) + 0.05) / (Math.min(f, g) + 0.05)}; })"""


def check_toggle_contrast(browser, ids, where):
    """Each pressed toggle, with the pointer away and on it, in both
    schemes, keeps its text at 4.5:1 or more."""
    for scheme in ("light", "dark"):
        browser.call("Emulation.setEmulatedMedia", session=True,
                     features=[{"name": "prefers-color-scheme", "value": scheme}])
        for id in ids:
            for on in (False, True):
                # The page may still be settling its layout: the pointer is
                # moved again until the button is under it, or away from it.
                for _ in range(5):
                    x, y = browser.evaluate(f"(() => {{ const b = document.getElementById('{id}');"
                                            " b.scrollIntoView({block: 'nearest'}); const r = b.getBoundingClientRect();"
                                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                    browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=x if on else 1,
                                 y=y if on else 1, session=True)
                    browser.frames()
                    if browser.evaluate(f"document.getElementById('{id}').matches(':hover')") == on:
                        break
                got = browser.evaluate(f"({CONTRAST})('{id}')")
                check(got["hovered"] == on and got["pressed"] == "true" and got["ratio"] >= 4.5,
                      f"{where}, {scheme}: {id} {'hovered' if on else 'not hovered'}: {got}")
    browser.call("Emulation.setEmulatedMedia", session=True, features=[])


# The stage's rows: each tree's place in reading order by its root (a row
# is a root level, by its drawn y), the gaps between one row's lowest
# circle and the next row's size label, and the gap the style sheet gives.
ROW_ORDER = """(() => { const style = getComputedStyle(document.documentElement);
  const size = name => parseFloat(style.getPropertyValue('--' + name));
  const nodes = [...document.querySelectorAll('#stage g[data-node]')].map(g => {
    const m = g.getAttribute('transform').match(/[-0-9.]+/g).map(Number);
    return {n: +g.dataset.node, p: +g.dataset.parent, x: m[0], y: m[1]}; });
  const rootOf = o => { while (o.p !== o.n) o = nodes[o.p]; return o; };
  const roots = nodes.filter(o => o.p === o.n).sort((a, b) => a.y - b.y || a.x - b.x);
  const count = {};
  nodes.forEach(o => { const r = rootOf(o).n; count[r] = (count[r] || 0) + 1; });
  const rows = [...new Set(roots.map(r => r.y))];
  const r = size('node-radius'), gaps = [];
  for (let k = 0; k + 1 < rows.length; ++k) {
    const lowest = Math.max(...nodes.filter(o => rootOf(o).y === rows[k]).map(o => o.y));
    gaps.push(rows[k + 1] - r - size('layout-top') - (lowest + r));
  }
  return {trees: roots.map((o, i) => count[o.n] > 1 ? i : -1).filter(i => i >= 0),
          alone: roots.map((o, i) => count[o.n] === 1 ? i : -1).filter(i => i >= 0),
          gaps: gaps, rowGap: size('layout-row-gap')}; })()"""

# Steps to the next stop with the page's frames and clock held, then runs
# a frame at a quarter and at half of the move's time: how far, from 0 to
# 1, the node that moves most has come at each.
EASING = """(() => { const queue = [], real = performance.now.bind(performance);
  let now = real();
  performance.now = () => now;
  window.requestAnimationFrame = f => { queue.push(f); return queue.length; };
  window.cancelAnimationFrame = () => {};
  document.documentElement.style.setProperty('--stage-move', '1s');
  const at = () => [...document.querySelectorAll('#stage g[data-node]')].map(g =>
    g.getAttribute('transform').match(/[-0-9.]+/g).map(Number));
  const from = at();
  document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
  const frame = ms => queue.splice(0).forEach(f => f(now + ms));
  const start = now, seen = [];
  for (const ms of [250, 500, 2000]) { frame(ms - (now - start)); seen.push(at()); }
  const to = seen[2];
  let most = 0, moved = 0;
  from.forEach((p, n) => { const d = Math.abs(to[n][0] - p[0]) + Math.abs(to[n][1] - p[1]);
    if (d > moved) { moved = d; most = n; } });
  const k = Math.abs(to[most][0] - from[most][0]) > Math.abs(to[most][1] - from[most][1]) ? 0 : 1;
  return seen.slice(0, 2).map(p => (p[most][k] - from[most][k]) / (to[most][k] - from[most][k])); })()"""

# Plays from the stop shown, the stop ahead a union, at 3 s a step with
# moves of 30 s asked for, the page's frames and clock held: whether a frame
# 2.5 s into the move, past 0.8 of the step, has the union's loser in the
# place it has at the union.
PACE = """new Promise(done => {
  const stage = document.getElementById('stage'), timeline = document.getElementById('timeline');
  const index = +timeline.dataset.index;
  const union = document.querySelectorAll('section.turn, figure.step, section.final')[index + 1];
  const loser = union.querySelector('svg line.merged').dataset.from;
  const g = () => stage.querySelector(`g[data-node="${loser}"]`);
  const key = k => document.dispatchEvent(new KeyboardEvent('keydown', {key: k, bubbles: true}));
  document.documentElement.style.setProperty('--stage-move', '0s');
  key('ArrowRight');
  const target = g().getAttribute('transform');
  key('ArrowLeft');
  document.documentElement.style.setProperty('--stage-move', '30s');
  document.getElementById('speed').value = '3';
  const queue = [], now = performance.now();
  performance.now = () => now;
  window.requestAnimationFrame = f => { queue.push(f); return queue.length; };
  window.cancelAnimationFrame = () => {};
  key(' ');
  (function moved() {
    if (!queue.length) return setTimeout(moved, 5);
    queue.splice(0).forEach(f => f(now + 2500));
    const reached = stage.dataset.stop === union.id && g().getAttribute('transform') === target;
    key(' ');
    done(reached);
  })();
})"""


def reopen(browser, url):
    """Loads url afresh, even where only its hash differs from the page's."""
    browser.open("about:blank")
    browser.open(url)


# A link to a stop scrolls the stage into view once the page has loaded
# and drawn a frame; this waits for it.
STAGE_IN_VIEW = """(() => { const r = document.getElementById('stage').getBoundingClientRect();
  return r.top >= 0 && r.bottom <= innerHeight; })()"""


def press(browser, key, code):
    browser.press(key, key_code=code)
    return browser.evaluate(READ)


def lesson_page(scratch, text, name="lesson.html"):
    transcript = subprocess.run([program], input=text.encode(), capture_output=True,
                                check=True).stdout
    page = os.path.join(scratch, name)
    subprocess.run([draw, "--html", "-o", page], input=transcript, check=True,
                   stdout=subprocess.DEVNULL)
    return "file://" + page


def sizes(browser):
    """The drawing's extent against the stage's box, the smallest circle,
    the caption's type and the array's."""
    return browser.evaluate("""(() => {
      const box = document.getElementById('stage').getBoundingClientRect();
      const rects = [...document.querySelectorAll('#stage g[data-node]')].map(g => g.getBoundingClientRect());
      const left = Math.min(...rects.map(r => r.left)), right = Math.max(...rects.map(r => r.right));
      const top = Math.min(...rects.map(r => r.top)), bottom = Math.max(...rects.map(r => r.bottom));
      return {width: (right - left) / box.width, height: (bottom - top) / box.height,
        circle: Math.min(...[...document.querySelectorAll('#stage circle')].map(c => c.getBoundingClientRect().width)),
        caption: parseFloat(getComputedStyle(document.getElementById('stage-caption')).fontSize),
        digits: parseFloat(getComputedStyle(document.querySelector('#stage-array td')).fontSize)};
    })()""")


# Steps through every stop from the one shown, reading the stage on
# screen; returns what it draws wrongly.
GEOMETRY_FAULTS = """(() => {
  const faults = [], stops = +document.getElementById('timeline').dataset.stops;
  const far = (px, py, [ax, ay, bx, by]) => {
    const dx = bx - ax, dy = by - ay;
    const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy || 1)));
    return Math.hypot(px - ax - t * dx, py - ay - t * dy);
  };
  let rowsBefore = null;
  for (let i = +document.getElementById('timeline').dataset.index; i < stops; ++i) {
    const stop = document.getElementById('stage').dataset.stop;
    // Between stops with the same trees, each tree keeps its row.
    const placed = [...document.querySelectorAll('#stage g[data-node]')].filter(g => g.dataset.parent === g.dataset.node)
      .map(g => [+g.dataset.node, +g.getAttribute('transform').match(/[-0-9.]+/g)[1]]);
    const rowYs = [...new Set(placed.map(r => r[1]))].sort((a, b) => a - b);
    const rows = {roots: placed.map(r => r[0]).sort((a, b) => a - b).join(' '),
                  rows: placed.sort((a, b) => a[0] - b[0]).map(r => rowYs.indexOf(r[1])).join(' ')};
    if (rowsBefore && rowsBefore.roots === rows.roots && rowsBefore.rows !== rows.rows)
      faults.push(`${stop}: the trees change rows`);
    rowsBefore = rows;
    const nodes = [...document.querySelectorAll('#stage g[data-node]')].map(g => {
      const r = g.firstChild.getBoundingClientRect();
      return {n: +g.dataset.node, p: +g.dataset.parent, x: r.x + r.width / 2, y: r.y + r.height / 2,
              r: r.width / 2, size: g.lastChild.textContent ? g.lastChild.getBoundingClientRect() : null};
    }).sort((a, b) => a.n - b.n);
    const levels = {};
    for (const o of nodes) {
      let x = o, d = 0;
      while (x.p !== x.n) { x = nodes[x.p]; ++d; }
      const key = x.n + '/' + d;
      if (levels[key] !== undefined && Math.abs(levels[key] - o.y) > 0.5)
        faults.push(`${stop}: depth ${d} of ${x.n} at ${levels[key]} and ${o.y}`);
      levels[key] = o.y;
      if (o.p !== o.n && o.y <= nodes[o.p].y + o.r)
        faults.push(`${stop}: ${o.n} is not below its parent ${o.p}`);
    }
    for (const line of document.querySelectorAll('#stage line:not(.was)')) {
      const m = line.getScreenCTM(), from = +line.dataset.from, to = nodes[from].p;
      const at = (x, y) => [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f];
      const seg = [...at(+line.getAttribute('x1'), +line.getAttribute('y1')),
                   ...at(+line.getAttribute('x2'), +line.getAttribute('y2'))];
      for (const o of nodes) {
        if (o.n !== from && o.n !== to && far(o.x, o.y, seg) < o.r)
          faults.push(`${stop}: the link ${from} -> ${to} crosses ${o.n}`);
      }
    }
    // A root's size lies inside the stage, or inside the drawing where it
    // scrolls.
    const stage = document.getElementById('stage');
    const frame = (stage.classList.contains('scrolls') ? stage.querySelector('svg') : stage).getBoundingClientRect();
    for (const o of nodes) {
      if (o.size && (o.size.left < frame.left - 0.5 || o.size.right > frame.right + 0.5 ||
                     o.size.top < frame.top - 0.5 || o.size.bottom > frame.bottom + 0.5))
        faults.push(`${stop}: the size of ${o.n} lies outside the stage`);
    }
    for (const o of nodes) {
      for (const q of nodes) {
        if (q.n <= o.n) continue;
        if (Math.hypot(o.x - q.x, o.y - q.y) < o.r + q.r) faults.push(`${stop}: ${o.n} and ${q.n} overlap`);
      }
      if (!o.size) continue;
      for (const q of nodes) {
        if (q.n !== o.n && q.x + q.r > o.size.left && q.x - q.r < o.size.right &&
            q.y + q.r > o.size.top && q.y - q.r < o.size.bottom)
          faults.push(`${stop}: ${q.n} covers the size of ${o.n}`);
      }
    }
    document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
  }
  return faults; })()"""


# Text smaller than a page may show at 360 px: every element with text of
# its own, an SVG text by its size on screen.
SMALL_TEXT = """(() => { const small = [];
  for (const e of document.querySelectorAll('body *')) {
    if (!e.getClientRects().length || e.closest('[aria-hidden=true] defs, .visually-hidden')) continue;
    if (![...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim())) continue;
    let size = parseFloat(getComputedStyle(e).fontSize);
    if (e instanceof SVGElement) size *= e.getScreenCTM().a;
    if (size < 10.95) small.push(e.tagName + '.' + e.getAttribute('class') + ' ' + size.toFixed(1));
  }
  return small; })()"""



def after_play_timer(browser):
    """Waits until any step that Play set at speed 0.3 would have run: a
    timer the page sets with a later deadline fires after it, so the wait
    is on the page's own timer queue, not on the wall clock."""
    browser.evaluate("new Promise(done => setTimeout(done, 400))", await_promise=True)

with tempfile.TemporaryDirectory(prefix="unionfind-stage.") as scratch:
    browser = Browser(chromium, 1200, 900)
    try:
        # Every stop of a 16-node lesson, stepped through with the keys,
        # against the model; the timeline counts them all.
        text = session(16, 24, 7)
        want = expected_stops(text)
        url = lesson_page(scratch, text)
        browser.open(url)
        shown = browser.evaluate(READ)
        check(shown["stops"] == len(want), f"the timeline holds {shown['stops']} of {len(want)} stops")
        compare(shown, want[0], "the first stop")
        for i, stop in enumerate(want[1:], 1):
            shown = press(browser, "ArrowRight", 39)
            compare(shown, stop, f"stop {i} ({shown['stop']})")
            check(shown["index"] == i, f"stop {i}: the timeline says {shown['index']}")
            # The narration names the line of the listing that decided the step.
            said = f"line {stop['code']['decides']}: " if "code" in stop else ""
            check(shown["narration"] == shown["title"] + ". " + said + shown["caption"],
                  f"stop {i}: narrated {shown['narration']!r}")
            check_code(shown, stop, f"stop {i}")
        # The code panel against the listing's run at every stop of a random
        # 8-node session too.
        small_session = session(8, 12, 21)
        reopen(browser, lesson_page(scratch, small_session, "code-8.html"))
        check_code_at_every_stop(browser, small_session, "8 nodes")
        reopen(browser, url)
        # Each caption is its figure's in the report.
        captions = browser.evaluate(
            "[...document.querySelectorAll('figure.step figcaption')].map(c => c.textContent)")
        seen = []
        browser.press("Home", key_code=36)
        for _ in range(len(want)):
            shown = press(browser, "ArrowRight", 39)
            if shown["step"]:
                seen.append(shown["caption"])
        check(seen == captions, "the stage's captions are not the report's")
        got = press(browser, "End", 35)["stop"]
        check(got == "final", f"End goes to {got}, not the final forest")
        got = press(browser, "Home", 36)["stop"]
        check(got == "turn-1", f"Home goes to {got}, not turn 1")

        # The hash is the stop: it names the stop shown, a link opens there,
        # and so does presenting.
        check(browser.wait_until("location.hash === '#turn-1'"), "the hash does not name the stop shown")
        for stop in ("turn-5", "turn-9-step-3", "final"):
            reopen(browser, url + "#" + stop)
            shown = browser.evaluate(READ)
            check(shown["hash"] == "#" + stop, f"#{stop} opened at {shown['hash']}")
            check(browser.wait_until(STAGE_IN_VIEW), f"#{stop} opened with the stage out of view")
        reopen(browser, url + "#turn-12")
        browser.press("p", code="KeyP", key_code=80)
        shown = browser.evaluate(READ)
        check((shown["turn"], shown["step"]) == (12, 0), f"presenting #turn-12 shows {shown['turn']}.{shown['step']}")
        covered = browser.evaluate("(() => { const r = document.getElementById('stage-region').getBoundingClientRect();"
                                   " return document.body.classList.contains('presenting') && r.top <= 0 && r.left <= 0"
                                   " && r.right >= innerWidth && r.bottom >= innerHeight; })()")
        check(covered, "presenting does not fill the screen")
        check(browser.evaluate("['stage-title', 'stage-caption', 'stage-array', 'timeline'].every(id =>"
                               " document.getElementById(id).getBoundingClientRect().bottom <= innerHeight)"),
              "presenting leaves its title, caption, array or timeline off the screen")
        if shots:
            browser.screenshot(os.path.join(shots, "lesson-present.png"))
        # Presenting, the ends hold: End, then back one stop; Play near the
        # end stops at the final forest and stays there.
        check(press(browser, "End", 35)["stop"] == "final", "End while presenting is not the end")
        before = press(browser, "ArrowLeft", 37)["index"]
        check(before == len(want) - 2, f"back from the end while presenting went to {before}")
        browser.evaluate("document.getElementById('speed').value = '0.3'")
        browser.press(" ", code="Space", key_code=32)
        check(browser.wait_until("document.getElementById('play').getAttribute('aria-pressed')"
                                 " === 'false'"), "Play runs on past the last stop")
        after_play_timer(browser)
        shown = browser.evaluate(READ)
        check((shown["stop"], shown["index"]) == ("final", len(want) - 1),
              f"Play ended at {shown['stop']} ({shown['index']}), not at the final forest")
        browser.press("Escape", key_code=27)
        check(browser.evaluate("!document.body.classList.contains('presenting')"), "Escape does not leave")

        # The slider: a click and a drag move the stage.
        box = browser.evaluate("(() => { const s = document.getElementById('timeline-slider');"
                               " s.scrollIntoView({block: 'center'}); const r = s"
                               ".getBoundingClientRect(); return [r.left, r.right, r.top + r.height / 2]; })()")
        left, right, y = box
        def mouse(kind, at):
            browser.call("Input.dispatchMouseEvent", type=kind, x=left + at * (right - left), y=y,
                         button="left", buttons=1, clickCount=1, session=True)
        mouse("mousePressed", 0.25)
        pressed = browser.evaluate(READ)["index"]
        check(abs(pressed - 0.25 * len(want)) <= 0.05 * len(want), f"a click at a quarter went to {pressed}")
        for at in (0.3, 0.4, 0.5, 0.6):
            mouse("mouseMoved", at)
        mouse("mouseReleased", 0.6)
        dragged = browser.evaluate(READ)["index"]
        check(dragged > pressed + 0.2 * len(want), f"a drag from {pressed} went to {dragged}")

        # An address that is no stop, and not even valid percent-encoding,
        # is ignored: the keys still move the stage.
        reopen(browser, url + "#%zz")
        browser.evaluate("window.__stageErrors = []; addEventListener('error', e =>"
                         " window.__stageErrors.push(e.message))")
        first = browser.evaluate(READ)["index"]
        moved = press(browser, "ArrowRight", 39)["index"]
        check(moved == first + 1, f"after #%zz the stage went from {first} to {moved}")
        errors = browser.evaluate("window.__stageErrors")
        check(not errors, f"after #%zz the keys threw {errors}")

        # Play and pause: the stage moves on by itself, and stops.
        browser.evaluate("document.getElementById('speed').value = '0.3'")
        start = browser.evaluate(READ)["index"]
        browser.press(" ", code="Space", key_code=32)
        check(browser.wait_until(f"+document.getElementById('timeline').dataset.index >= {start + 3}"),
              "Play does not move the stage")
        browser.press(" ", code="Space", key_code=32)
        paused = browser.evaluate(READ)["index"]
        after_play_timer(browser)
        check(browser.evaluate(READ)["index"] == paused, "Pause does not stop the stage")

        # Moving: a node keeps its element; a union moves the loser, unless
        # motion is reduced.
        union = next(i for i, s in enumerate(want) if s.get("merged"))
        loser = want[union]["merged"][0][0]
        place = f"document.querySelector('#stage g[data-node][data-node=\"{loser}\"]').getAttribute('transform')"
        for reduced in (False, True):
            browser.call("Emulation.setEmulatedMedia", session=True, features=[
                {"name": "prefers-reduced-motion", "value": "reduce" if reduced else "no-preference"}])
            reopen(browser, url + "#" + browser.evaluate(
                f"document.querySelectorAll('section.turn, figure.step, section.final')[{union - 1}].id"))
            browser.evaluate(f"document.querySelector('#stage g[data-node][data-node=\"{loser}\"]').kept = 1")
            # Where the loser stands as the step is taken, before a frame.
            first = browser.evaluate("(() => { document.dispatchEvent(new KeyboardEvent('keydown',"
                                     " {key: 'ArrowRight', bubbles: true})); return %s; })()" % place)
            check(browser.evaluate(f"document.querySelector('#stage g[data-node][data-node=\"{loser}\"]').kept === 1"),
                  "a node's element is drawn anew")
            if reduced:
                browser.frames()
                last = browser.evaluate(place)
                check(first == last, f"with reduced motion the loser moved from {first} to {last}")
            else:
                check(browser.wait_until(f"{place} !== {first!r}"),
                      "the loser of a union does not move to its new place")
        browser.call("Emulation.setEmulatedMedia", session=True, features=[])

        # Size: the stage fills its pane, with circles, caption and array
        # large enough for a room.
        for width, height, circle in [(1200, 900, 28), (1920, 1080, 40)]:
            browser.resize(width, height)
            for stop in ("turn-1", "turn-12-step-2", "final"):
                reopen(browser, url + "#" + stop)
                check(browser.wait_until(STAGE_IN_VIEW), f"{width} px, {stop}: the stage is not in view")
                got = sizes(browser)
                check(got["width"] >= 0.9 or got["height"] >= 0.7,
                      f"{width} px, {stop}: the drawing fills {got['width']:.2f} of the width, {got['height']:.2f} of the height")
                check(got["circle"] >= circle, f"{width} px, {stop}: circles are {got['circle']:.1f} px")
                check(got["caption"] >= 20, f"{width} px: the caption is {got['caption']} px")
                check(got["digits"] >= 14, f"{width} px: the array's digits are {got['digits']} px")
        # The code panel: beside the stage from 1200 px, the Code button
        # hides and shows it, &code=0 opens with it hidden, and presenting
        # at 1920 px sets its code at 24 px or more, beside the stage.
        for width, height in [(1200, 900), (1920, 1080)]:
            browser.resize(width, height)
            reopen(browser, url + "#turn-3-step-3")
            beside = browser.evaluate(
                "(() => { const c = document.getElementById('code').getBoundingClientRect(),"
                " s = document.getElementById('stage').getBoundingClientRect();"
                " return c.left >= s.right - 1 && c.top < s.bottom; })()")
            check(beside, f"{width} px: the code is not beside the stage")
        browser.evaluate("document.getElementById('code-toggle').click()")
        check(browser.evaluate("document.getElementById('code').hidden && document.getElementById"
                               "('code-toggle').getAttribute('aria-pressed') === 'false'"),
              "Code does not hide the panel")
        browser.evaluate("document.getElementById('code-toggle').click()")
        check(not browser.evaluate("document.getElementById('code').hidden"),
              "Code does not show the panel again")
        reopen(browser, url + "#turn-3-step-3&compare=1")
        check_toggle_contrast(browser, ["code-toggle", "compare-toggle"], "the lesson page")
        reopen(browser, url + "#turn-3-step-3&code=0")
        check(browser.evaluate("document.getElementById('code').hidden"), "&code=0 shows the code")
        reopen(browser, url + "#turn-3-step-3")
        browser.press("p", code="KeyP", key_code=80)
        size = browser.evaluate("parseFloat(getComputedStyle(document.querySelector('#code pre')).fontSize)")
        check(size >= 24, f"presenting at 1920 px, the code is {size} px")
        browser.press("Escape", key_code=27)
        # On a short screen the panel scrolls to the line that decides a
        # union, near the listing's end.
        browser.resize(1200, 600)
        union = next(s for s in want if s.get("merged"))
        for how in ("opened", "stepped"):
            if how == "opened":
                reopen(browser, url + f"#turn-{union['turn']}-step-3")
            else:
                reopen(browser, url + f"#turn-{union['turn']}-step-2")
                press(browser, "ArrowRight", 39)
            seen = browser.evaluate("""(() => { const c = document.getElementById('code'),
              box = c.getBoundingClientRect(), line = c.querySelector('.line[aria-current]').getBoundingClientRect();
              return {scrolls: c.scrollHeight > c.clientHeight + 1,
                      inside: line.top >= box.top && line.bottom <= box.bottom}; })()""")
            check(seen == {"scrolls": True, "inside": True}, f"at 1200x600, {how}: the union's line {seen}")
        browser.resize(1200, 900)

        # Presenting with the comparison at 1280x800, a card that scrolls, for
        # its forest or its code, takes the focus, so that the keyboard can
        # scroll it; at another width the comparison is drawn again.
        browser.resize(1280, 800)
        reopen(browser, lesson_page(scratch, "3\n0 1\n2 1\n", "small.html") + "#final&compare=1")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'final'")
        browser.press("p", code="KeyP", key_code=80)
        browser.frames()
        cards = browser.evaluate("[...document.querySelectorAll('#compare figure.variant')].map(f =>"
                                 " [f.dataset.union + ' ' + f.dataset.find, f.scrollWidth > f.clientWidth + 1,"
                                 " f.tabIndex])")
        check(any(scrolls for _, scrolls, _ in cards), f"no card scrolls presenting at 1280x800: {cards}")
        unreachable = [name for name, scrolls, tab in cards if scrolls and tab < 0]
        check(not unreachable, f"cards that scroll but take no focus: {unreachable}")
        drawn = browser.evaluate("document.getElementById('compare').dataset.shown")
        browser.resize(1600, 900)
        check(browser.wait_until(f"document.getElementById('compare').dataset.shown !== {drawn!r}"),
              "at another width the comparison is not drawn again")
        browser.press("Escape", key_code=27)
        browser.resize(1200, 900)

        # A picture for slides: the stage at its stop as an SVG that stands
        # alone (no class left to style it, its title and caption as text),
        # and as a PNG at twice the stage's size, named after the stop.
        downloads = os.path.join(scratch, "pictures")
        os.mkdir(downloads)
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        reopen(browser, url + "#turn-3-step-3")
        stage_width = browser.evaluate("Math.round(document.getElementById('stage').getBoundingClientRect().width)")
        title, caption = browser.evaluate("[document.getElementById('stage-title').textContent,"
                                          " document.getElementById('stage-caption').textContent]")
        for kind in ("svg", "png"):
            browser.evaluate(f"document.getElementById('picture-kind').value = '{kind}';"
                             "document.getElementById('save-picture').click()")
            path = os.path.join(downloads, f"unionfind-turn-3-step-3.{kind}")
            deadline = time.monotonic() + 20
            while not os.path.exists(path) and time.monotonic() < deadline:
                time.sleep(0.05)
            check(os.path.exists(path), f"no {kind} picture saved: {os.listdir(downloads)}")
        with open(os.path.join(downloads, "unionfind-turn-3-step-3.svg")) as f:
            picture = f.read()
        # Its caption's last line lies inside it, with room for the letters below the line.
        tall = float(re.search(r'<svg[^>]* height="([\d.]+)"', picture).group(1))
        last = float(re.findall(r'<text[^>]* y="([\d.]+)"', picture)[-1])
        check(last + 6 <= tall, f"the picture's caption ends at {last}, the picture at {tall}")
        check(picture.startswith('<svg xmlns="http://www.w3.org/2000/svg"') and "class=" not in picture
              and title in picture and caption[:25] in picture
              and picture.count("<circle") == 16 and picture.count(' r="') >= 16,
              f"the SVG picture does not stand alone: {picture[:200]!r}")
        with open(os.path.join(downloads, "unionfind-turn-3-step-3.png"), "rb") as f:
            header = f.read(24)
        width = int.from_bytes(header[16:20], "big")
        check(header.startswith(b"\x89PNG") and width == 2 * stage_width,
              f"the PNG is {width} px wide for a stage of {stage_width}")

        # Depth, by geometry: at every stop of random 16- and 64-node
        # sessions, at three widths, each node on its depth's level below
        # the shallower ones, no link through a circle other than its ends,
        # no circle over another or over a root's size, and between stops
        # with the same trees, every tree in the row it had.
        browser.call("Emulation.setEmulatedMedia", session=True, features=[
            {"name": "prefers-reduced-motion", "value": "reduce"}])
        for nodes, seed in [(16, 3), (64, 4)]:
            random_url = lesson_page(scratch, session(nodes, 2 * nodes, seed), f"random-{nodes}.html")
            for width, height in [(360, 740), (1200, 900), (1920, 1080)]:
                browser.resize(width, height)
                reopen(browser, random_url + "#turn-1")
                faults = browser.evaluate(GEOMETRY_FAULTS)
                check(not faults, f"{nodes} nodes at {width} px: {len(faults)} faults: {faults[:4]}")
        browser.call("Emulation.setEmulatedMedia", session=True, features=[])

        browser.resize(360, 740)
        for stop in ("turn-1", "turn-12-step-2", "final"):
            reopen(browser, url + "#" + stop)
            small = browser.evaluate(SMALL_TEXT)
            check(not small, f"360 px, {stop}: text under 11 px: {small[:5]}")
        browser.resize(1200, 900)

        # The details of the stage, each a rule a change could break: keys
        # held with Alt, Ctrl or Meta are the browser's; the first of two
        # stops an address names wins; Play at the end starts again from
        # the start; a root is labelled with its size only above 1; a parent
        # stands centred over its children; the ghosts of re-pointed links
        # lie under the nodes; the array holds sixteen cells a row.
        wide = lesson_page(scratch, "33\n" + "".join(f"0 {i}\n" for i in range(1, 33)), "wide.html")
        reopen(browser, wide + "#turn-3&turn-20")
        check(browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-3'"),
              f"of two stops named, the stage shows {browser.evaluate(READ)['stop']}")
        here = browser.evaluate(READ)["index"]
        for modifiers in (1, 2, 4, 8):  # Alt, Ctrl, Meta, Shift
            browser.press("ArrowRight", key_code=39, modifiers=modifiers)
        check(browser.evaluate(READ)["index"] == here + 1,
              f"ArrowRight with Alt, Ctrl and Meta moved the stage: {browser.evaluate(READ)['index']}")
        labels = browser.evaluate("""[...document.querySelectorAll('#stage g[data-node]')].map(g =>
          [+g.dataset.node, +g.dataset.parent, g.lastChild.textContent])""")
        sizes_of = {}
        for node, parent, _ in labels:
            root = node
            while labels[root][1] != root:
                root = labels[root][1]
            sizes_of[root] = sizes_of.get(root, 0) + 1
        for node, parent, label in labels:
            want_label = f"size {sizes_of[node]}" if node == parent and sizes_of[node] > 1 else ""
            check(label == want_label, f"node {node} is labelled {label!r}, not {want_label!r}")
        cells = browser.evaluate("[...document.querySelectorAll('#stage-array tr')].map(r => r.cells.length)")
        check(cells == [16, 16, 1], f"the stage's array has rows of {cells}")
        # A stop where 0 stands over 1 … 4, and one where a find re-points
        # a link.
        reopen(browser, lesson_page(scratch, "5\n0 1\n0 2\n0 3\n0 4\n", "star.html") + "#final")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'final'")
        centred = browser.evaluate("""(() => { const x = n => +document.querySelector(
            '#stage g[data-node][data-node="' + n + '"]').getAttribute('transform').match(/[-0-9.]+/)[0];
          const kids = [...document.querySelectorAll('#stage g[data-node]')].filter(g =>
            g.dataset.parent === '0' && g.dataset.node !== '0').map(g => x(+g.dataset.node));
          return [x(0), (Math.min(...kids) + Math.max(...kids)) / 2]; })()""")
        check(abs(centred[0] - centred[1]) <= 1, f"the root stands at {centred[0]}, its children's middle at {centred[1]}")
        chain = lesson_page(scratch, "5\n0 1\n2 3\n0 2\n3 4\n", "chain.html")
        reopen(browser, chain + "#turn-4-step-1")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-4-step-1'")
        under = browser.evaluate("""(() => { const ghosts = [...document.querySelectorAll('#stage line.was')];
          const node = document.querySelector('#stage g[data-node]');
          const kinds = [...document.querySelectorAll('#stage line')].map(l => l.classList.contains('was'));
          return [ghosts.length, ghosts.every(g => g.compareDocumentPosition(node) & Node.DOCUMENT_POSITION_FOLLOWING),
                  kinds.lastIndexOf(true) < kinds.indexOf(false)]; })()""")
        check(under[0] > 0 and under[1] and under[2],
              f"the ghosts lie over the nodes or the links, or there are none: {under}")
        # Trees first and nodes alone after them, whatever their numbers; rows
        # at least the row gap apart.
        reopen(browser, lesson_page(scratch, "9\n7 8\n6 7\n0 1\n2 3\n4 5\n0 2\n0 4\n0 6\n", "rows.html")
               + "#turn-2")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'turn-2'")
        order = browser.evaluate(ROW_ORDER)
        check(order["alone"] and all(t < a for t in order["trees"] for a in order["alone"]),
              f"the nodes alone are not after every tree: {order}")
        browser.resize(360, 740)
        for stop in ("turn-5", "turn-6"):
            reopen(browser, wide + "#" + stop)
            browser.wait_until(f"document.getElementById('stage').dataset.stop === '{stop}'")
            order = browser.evaluate(ROW_ORDER)
            check(len(order["gaps"]) > 0 and min(order["gaps"]) >= order["rowGap"] - 1.5,  # places are whole pixels
                  f"360 px, {stop}: rows {order['gaps']} apart, not {order['rowGap']}")
        browser.resize(1200, 900)
        # The address keeps what else it holds as the stage names its stop.
        reopen(browser, chain + "#turn-3&compare=1&code=0")
        browser.press("ArrowRight", key_code=39)
        check(browser.wait_until("location.hash.includes('at=turn-3-step-1')"), "the stop is not named")
        check(browser.evaluate("location.hash") == "#compare=1&code=0&at=turn-3-step-1",
              f"naming the stop made the address {browser.evaluate('location.hash')}")
        # The arrowhead stays about 11 px on screen however the stage scales.
        for width, height in ((1920, 1080), (700, 500)):
            browser.resize(width, height)
            reopen(browser, chain + "#final")
            browser.wait_until("document.getElementById('stage').dataset.stop === 'final'")
            arrow = browser.evaluate("(() => { const m = document.querySelector('#stage marker');"
                                     " return [m.markerWidth.baseVal.value * m.ownerSVGElement.getScreenCTM().a,"
                                     " m.ownerSVGElement.getScreenCTM().a]; })()")
            check(abs(arrow[0] - 11) < 0.5, f"at {width} px the arrowhead is {arrow[0]:.1f} px at scale {arrow[1]:.2f}")
        browser.resize(1200, 900)
        # Moves are eased: at a quarter of a move a node has come about 15%
        # of the way, at half of it halfway. The page's frames and clock are
        # driven here, a frame at a time.
        reopen(browser, chain + "#turn-3-step-2")
        browser.wait_until("document.readyState === 'complete'")
        browser.frames()
        progress = browser.evaluate(EASING)
        check(abs(progress[0] - 0.146) < 0.05 and abs(progress[1] - 0.5) < 0.05,
              f"a move comes {progress} of the way at a quarter and a half of its time")
        # Playing, a move takes no longer than 0.8 of a step: the loser of a
        # union reaches its place while the stage still shows the union.
        reopen(browser, chain + "#turn-3-step-2")
        browser.wait_until("document.readyState === 'complete'")
        browser.frames()
        check(browser.evaluate(PACE, await_promise=True), "playing, a move takes longer than the step")
        browser.press(" ", code="Space", key_code=32)
        browser.press("End", key_code=35)
        browser.press(" ", code="Space", key_code=32)
        check(browser.wait_until("+document.getElementById('timeline').dataset.index === 0"),
              "Play at the end does not start again from the start")
        browser.press(" ", code="Space", key_code=32)
        # From a session of five nodes to one of three, the stage holds three.
        five = subprocess.run([program], input=b"5\n0 1\n2 3\n0 2\n0 4\n", capture_output=True).stdout
        three = subprocess.run([program], input=b"3\n0 1\n2 1\n", capture_output=True).stdout
        both = os.path.join(scratch, "both.html")
        subprocess.run([draw, "--html", "-o", both], input=five + three, check=True, stdout=subprocess.DEVNULL)
        reopen(browser, "file://" + both + "#final")
        browser.wait_until("document.getElementById('stage').dataset.stop === 'final'")
        browser.press("ArrowRight", key_code=39)
        shown = browser.evaluate(READ)
        check(len(shown["parents"]) == 3, f"the second session's stage holds {len(shown['parents'])} nodes")

        # The web page: the same stage, following the session as it is typed.
        if os.path.exists(web):
            # The code panel at every stop of a random 8-node session typed.
            def web_session(text):
                reopen(browser, "file://" + web)
                browser.wait_until("window.unionfind && window.unionfind.stdout")
                check(wait_for_output(browser, "How many nodes would you like? "), "the web page did not start")
            small_session = session(8, 10, 5)
            web_session(small_session)
            for line in small_session.splitlines():
                enter(browser, line)
            check(browser.wait_until("document.getElementById('status').textContent") == "exit 0",
                  "the web session of 8 nodes did not end")
            browser.evaluate("document.body.focus()")
            check_code_at_every_stop(browser, small_session, "web, 8 nodes")
            text = session(16, 14, 3)
            web_session(text)
            want = expected_stops(text)
            lines = text.splitlines()
            for i, line in enumerate(lines):
                enter(browser, line)
                if i == 0:
                    continue
                # Listed, then its five steps once the next prompt is out.
                check(browser.wait_until(f"+document.getElementById('timeline').dataset.stops >= {6 * i + (i == len(lines) - 1)}"),
                      f"the web stage has no stops for turn {i}")
                shown = browser.evaluate(READ)
                check(shown["index"] == shown["stops"] - 1, f"turn {i}: the stage does not follow the newest stop")
            check(browser.wait_until("document.getElementById('status').textContent") == "exit 0",
                  "the web session did not end")
            # Keys typed into a text field are the field's.
            browser.evaluate("document.getElementById('share-link').hidden = false;"
                             " document.getElementById('share-link').focus()")
            before = browser.evaluate(READ)["index"]
            browser.press("Home", key_code=36)
            check(browser.evaluate(READ)["index"] == before, "Home typed in a text field moved the stage")
            browser.evaluate("document.getElementById('share-link').hidden = true; document.body.focus()")
            for index in (0, 7, 20, 33, len(want) - 1):
                browser.evaluate(f"location.hash = '#' + document.querySelectorAll("
                                 f"'section.turn, figure.step, section.final')[{index}].id")
                browser.wait_until(f"+document.getElementById('timeline').dataset.index === {index}")
                compare(browser.evaluate(READ), want[index], f"web stop {index}")
            check_code_at_every_stop(browser, text, "web, 16 nodes")
            browser.evaluate("document.getElementById('compare-toggle').click()")
            check_toggle_contrast(browser, ["code-toggle", "compare-toggle"], "the web page")
            for width, height in [(1200, 900), (1920, 1080)]:
                browser.resize(width, height)
                browser.evaluate("document.getElementById('stage').scrollIntoView()")
                got = sizes(browser)
                check(got["width"] >= 0.9 or got["height"] >= 0.7, f"web {width} px: the drawing fills {got}")
                check(got["caption"] >= 20 and got["digits"] >= 14, f"web {width} px: {got}")
            browser.resize(360, 740)
            small = browser.evaluate(SMALL_TEXT)
            check(not small, f"web at 360 px: text under 11 px: {small[:5]}")

    finally:
        browser.close()

print(f"{len(failures)} failures")
if not failures and not os.path.exists(web):
    # Half the test did not run: a skip, not a pass.
    print(f"no web page at {web} (make web builds it): its stage is not checked")
    sys.exit(77)
sys.exit(1 if failures else 0)
