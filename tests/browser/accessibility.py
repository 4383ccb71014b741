# SPDX-License-Identifier: MIT
"""axe-core, run in the page: the accessibility rules of WCAG 2.2 AA and
axe's best practices. axe-core comes from the npm registry, pinned in
package.json beside this file; .ci/run installs it with npm ci."""
import json
import os

TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
AXE = os.environ.get("AXE_CORE") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js")


def axe_source():
    """axe-core's script, or None where it is not installed."""
    if not os.path.exists(AXE):
        print(f"no axe-core at {AXE} (npm ci --prefix tests/browser installs it): "
              "accessibility is not checked")
        return None
    with open(AXE) as f:
        return f.read()


def violations(browser, source):
    """What axe finds wrong with the page as it stands: each rule broken,
    with the first elements that break it."""
    if not browser.evaluate("typeof window.axe === 'object'"):
        browser.evaluate(source)
    return browser.evaluate(
        "axe.run(document, {runOnly: {type: 'tag', values: %s}, resultTypes: ['violations']})"
        ".then(r => r.violations.map(v => v.id + ': ' + v.nodes.slice(0, 3)"
        ".map(n => n.target.join(' ') + ' (' + (n.failureSummary || '').split('\\n').slice(1, 2).join('').trim() + ')')"
        ".join('; ')))" % json.dumps(TAGS), await_promise=True)
