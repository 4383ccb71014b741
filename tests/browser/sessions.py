# SPDX-License-Identifier: MIT
"""Sessions for the browser tests, and a model of the class to check their
drawings against."""
import random


def session(n, turns, seed):
    """The input of an n-node session of turns random pairs, then as many
    merging turns as it takes to end it: pairs that would merge the last two
    groups early are drawn again."""
    r = random.Random(seed)
    parent = list(range(n))
    groups = n
    lines = [str(n)]

    def find(x):
        while parent[x] != x: x = parent[x]
        return x
    for t in range(turns):
        while True:
            a, b = r.randrange(n), r.randrange(n)
            ra, rb = find(a), find(b)
            last = t == turns - 1
            if last and ra == rb: continue
            if not last and ra != rb and groups == 2: continue
            break
        if ra != rb:
            parent[rb] = ra
            groups -= 1
        lines.append(f"{a} {b}")
    while groups > 1:  # turns too few to merge them all: a turn a merge
        roots = sorted({find(x) for x in range(n)})
        parent[roots[1]] = roots[0]
        groups -= 1
        lines.append(f"{roots[0]} {roots[1]}")
    return "\n".join(lines) + "\n"


class Model:
    """The class, step by step: each find's path and the links it re-points,
    each union's winner and loser."""

    def __init__(self, n):
        self.parent = list(range(n))
        self.size = [1] * n

    def find(self, x):
        path = [x]
        while self.parent[path[-1]] != path[-1]:
            path.append(self.parent[path[-1]])
        root = path[-1]
        repointed = [node for node in path[:-1] if self.parent[node] != root]
        for node in repointed:
            self.parent[node] = root
        return {"kind": "find", "path": path, "repointed": repointed, "root": root}

    def unify(self, a, b):
        ra, rb = self.find(a)["root"], self.find(b)["root"]
        if ra == rb:
            return {"kind": "same", "root": ra, "a": a, "b": b}
        winner, loser = (rb, ra) if self.size[ra] < self.size[rb] else (ra, rb)
        self.parent[loser] = winner
        self.size[winner] += self.size[loser]
        self.size[loser] = 0
        return {"kind": "union", "root": winner, "loser": loser, "rootA": ra}

    def turn(self, a, b):
        """The turn's five steps, each with the parents after it."""
        steps = []
        for call in (lambda: self.find(a), lambda: self.find(b), lambda: self.unify(a, b),
                     lambda: self.find(a), lambda: self.find(b)):
            step = call()
            step["parents"] = list(self.parent)
            steps.append(step)
        return steps


class Rules:
    """A session's pairs under a union rule (size, rank, naive) and a find
    rule (compress, halve, split, none): each turn's four finds as the
    class's, their links one a move from a node to a parent."""

    def __init__(self, n, union, find):
        self.parent = list(range(n))
        self.weight = [1 if union == "size" else 0] * n
        self.union, self.rule = union, find
        self.links = 0

    def find(self, x):
        p = self.parent
        if self.rule in ("compress", "none"):
            path = [x]
            while p[path[-1]] != path[-1]:
                path.append(p[path[-1]])
            self.links += len(path) - 1
            if self.rule == "compress":
                for node in path:
                    p[node] = path[-1]
            return path[-1]
        while p[x] != x:
            self.links += 1
            if self.rule == "halve":
                p[x] = p[p[x]]
                x = p[x]
            else:
                p[x], x = p[p[x]], p[x]
        return x

    def turn(self, a, b):
        ra, rb = self.find(a), self.find(b)
        if ra != rb:
            if self.union == "naive":
                self.parent[ra] = rb
            else:
                winner, loser = (rb, ra) if self.weight[ra] < self.weight[rb] else (ra, rb)
                if self.union == "size":
                    self.weight[winner] += self.weight[loser]
                elif self.weight[winner] == self.weight[loser]:
                    self.weight[winner] += 1
                self.parent[loser] = winner
        self.find(a)
        self.find(b)

    def height(self):
        def depth(x):
            d = 0
            while self.parent[x] != x:
                x, d = self.parent[x], d + 1
            return d
        return max((depth(x) for x in range(len(self.parent))), default=0)


def pairings(text, turns=None):
    """Every pairing of rules after the first turns of a session's input:
    {(union, find): (parents, links, height)}."""
    numbers = [int(t) for t in text.split()]
    pairs = list(zip(numbers[1::2], numbers[2::2]))[:turns]
    result = {}
    for union in ("size", "rank", "naive"):
        for find in ("compress", "halve", "split", "none"):
            model = Rules(numbers[0], union, find)
            for a, b in pairs:
                model.turn(a, b)
            result[(union, find)] = (model.parent, model.links, model.height())
    return result


def answers(model, a, b):
    """What the model says of the turn a, b, in the answers' own words: the
    first find's root, every node its finds re-point, the union's outcome,
    the links the union's two finds walk and the parents after it."""
    def root(x):
        while model.parent[x] != x:
            x = model.parent[x]
        return x
    tie = model.size[root(a)] == model.size[root(b)]
    steps = model.turn(a, b)
    repointed = sorted({n for s in steps if s["kind"] == "find" for n in s["repointed"]})
    union = ("same" if steps[2]["kind"] == "same" else
             f"{steps[2]['loser']} under {steps[2]['root']} {'tie' if tie else 'larger'}")
    return {"root": str(steps[0]["root"]), "repointed": " ".join(map(str, repointed)) or "none",
            "union": union, "links": str(len(steps[0]["path"]) + len(steps[1]["path"]) - 2),
            "parents": " ".join(map(str, steps[-1]["parents"]))}
