# SPDX-License-Identifier: MIT
"""The listing beside the stage, run line by line: its lines numbered as
the code panel shows them (from getGroup on, each line with a "//:"), and
a run of the listing's three functions over a session's pairs that notes
every line it executes, by its text, so that the code panel's lit lines
can be checked against what the listing really runs."""
import os

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lesson",
                      "ListedUnionFind.h")


def listing_lines(path=SOURCE):
    """The panel's lines, as code without its indent or its "//:" word."""
    with open(path) as f:
        text = f.read()
    lines = []
    for line in text[text.index("  int getGroup"):].splitlines():
        if "//:" in line:
            lines.append(line[:line.index("//:")].strip())
    return lines


class ListingRun:
    """The listing run on the pairs of a session, a turn at a time. A line
    runs when control reaches it: a loop's test each time it is tested, its
    closing brace with each pass of its body, `} else {` and the brace
    after it when the else branch is taken, and a function's closing brace
    on every return."""

    def __init__(self, n, path=SOURCE):
        self.lines = listing_lines(path)
        self.parents = list(range(n))
        self.size = [1] * n

    def number(self, text, after=None):
        """The panel's number of the line text, the first one after the
        line after where that is given."""
        start = self.lines.index(after) + 1 if after else 0
        return self.lines.index(text, start) + 1

    def _run(self):
        self.ran, self.decides = set(), 0
        return lambda text, after=None: self.ran.add(self.number(text, after))

    def _get_group(self, a, hit):
        p = self.parents
        hit("int getGroup(int a) {")
        hit("int root = a;")
        root = a
        while True:
            hit("while (parents[root] != root) {")
            if p[root] == root:
                break
            hit("root = parents[root];")
            root = p[root]
            hit("++links;")
            hit("}", after="++links;")
        repointed = False
        while True:
            hit("while (a != root) {")
            if a == root:
                break
            hit("int next = parents[a];")
            following = p[a]
            hit("parents[a] = root;")
            repointed |= p[a] != root
            p[a] = root
            hit("a = next;")
            a = following
            hit("}", after="a = next;")
        hit("return root;")
        hit("}", after="return root;")
        self.decides = self.number("parents[a] = root;" if repointed else "return root;")
        return root

    def _find_step(self, a, checking):
        hit = self._run()
        before = list(self.parents)
        if checking:
            # The check's lines are lit at both of its finds: the call runs
            # through them.
            for text in ("bool isConnected(int a, int b) {", "return getGroup(a) == getGroup(b);"):
                hit(text)
            hit("}", after="return getGroup(a) == getGroup(b);")
        root = self._get_group(a, hit)
        links, x = 0, a
        while before[x] != x:
            x, links = before[x], links + 1
        return {"lines": sorted(self.ran), "decides": self.decides,
                "locals": f"a = {a}   root = {root}   links walked = {links}"}

    def _unify_step(self, a, b):
        """The union's own lines (its two finds are the steps before it)."""
        hit = self._run()
        p, size = self.parents, self.size
        hit("void unify(int a, int b) {")
        hit("int rootA = getGroup(a);")
        root_a = a
        while p[root_a] != root_a:
            root_a = p[root_a]
        hit("int rootB = getGroup(b);")
        root_b = b
        while p[root_b] != root_b:
            root_b = p[root_b]
        locals_ = f"rootA = {root_a} (size {size[root_a]})   rootB = {root_b} (size {size[root_b]})"
        hit("if (rootA == rootB) return;")
        if root_a == root_b:
            self.decides = self.number("if (rootA == rootB) return;")
        else:
            hit("if (groupSize[rootA] < groupSize[rootB]) {")
            if size[root_a] < size[root_b]:
                hit("parents[rootA] = rootB;")
                p[root_a] = root_b
                hit("groupSize[rootB] += groupSize[rootA];")
                size[root_b] += size[root_a]
                self.decides = self.number("parents[rootA] = rootB;")
            else:
                hit("} else {")
                hit("parents[rootB] = rootA;")
                p[root_b] = root_a
                hit("groupSize[rootA] += groupSize[rootB];")
                size[root_a] += size[root_b]
                hit("}", after="groupSize[rootA] += groupSize[rootB];")
                self.decides = self.number("parents[rootB] = rootA;")
            hit("--groupCount;")
        hit("}", after="--groupCount;")
        return {"lines": sorted(self.ran), "decides": self.decides, "locals": locals_}

    def turn(self, a, b):
        """The turn's five steps as the stage stops on them: the union's two
        finds, the union, and the check's two finds."""
        return [self._find_step(a, False), self._find_step(b, False), self._unify_step(a, b),
                self._find_step(a, True), self._find_step(b, True)]
