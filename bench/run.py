#!/usr/bin/env python3
"""Runs every benchmark and prints one table of medians and ratios.

usage: run.py BUILD_DIR [--quick]

Pairs are run interleaved (A B A B ...) and reported by their median, since
the machines this runs on are shared and noisy.
"""
import json
import random
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

build = Path(sys.argv[1])
quick = "--quick" in sys.argv
reps = 3 if quick else 7
# The in-process benchmarks keep to one processor, so runs are not moved
# mid-way; the pipeline below needs two.
cpu = max(os.sched_getaffinity(0))
program = build / "unionfind"


def google_benchmark(binary):
    out = subprocess.run(
        [str(build / "bench" / binary), "--benchmark_format=json",
         f"--benchmark_repetitions={reps}",
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True,
        preexec_fn=lambda: os.sched_setaffinity(0, {cpu})).stdout
    return {b["run_name"]: b for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def session_input(n):
    """A complete session: n nodes and exactly n - 1 merging turns."""
    rng = random.Random(n)
    order = list(range(n))
    rng.shuffle(order)
    turns = [f"{order[i]} {order[rng.randrange(i)]}" for i in range(1, n)]
    return f"{n}\n" + "\n".join(turns) + "\n"


def timed(command, stdin):
    with open(stdin, "rb") as source:
        start = time.perf_counter()
        subprocess.run(command, shell=True, stdin=source, check=True)
        return time.perf_counter() - start


rows = []

# Each binary times UnionFind and Boost side by side; the ratio is taken
# within one binary, one run.
linked = google_benchmark("core_bench")
separate = google_benchmark("core_bench_o2")
rows.append(("core operations", "UnionFind", "Boost", "ratio",
             "UnionFind.cpp at -O2, not inlined"))
for name in sorted({k.split("/")[0] for k in linked}):
    for size in sorted({int(k.split("/")[2]) for k in linked if k.startswith(name + "/")}):
        def per_op(results, kind):
            b = results[f"{name}/{kind}/{size}"]
            return b["real_time"] * 1e3 / (b["items_per_second"] * b["real_time"] / 1e6)
        ours, boost = per_op(linked, "UnionFind"), per_op(linked, "Boost")
        ours2, boost2 = per_op(separate, "UnionFind"), per_op(separate, "Boost")
        rows.append((f"  {name}, n = {size:,}", f"{ours:.1f} ns/op", f"{boost:.1f} ns/op",
                     f"{ours / boost:.2f}x Boost",
                     f"{ours2:.1f} vs {boost2:.1f} ns/op: {ours2 / boost2:.2f}x Boost"))

listing = google_benchmark("listing_bench")
for name in ("printParents", "printGroups"):
    b = listing[f"listing/{name}/1000000"]
    rows.append((f"{name}, 10^6 nodes", f"{b['bytes_per_second'] / 1e9:.2f} GB/s",
                 f"{b['real_time']:.1f} ms/line", ""))
turns = sorted((int(k.split("/")[1]), v) for k, v in listing.items() if k.startswith("turn/"))
base_n, base = turns[0]
for n, b in turns:
    per_node = b["real_time"] * 1e3 / n
    rows.append((f"one turn, N = {n:,}", f"{b['real_time']:.1f} us",
                 f"{per_node:.2f} ns/node",
                 f"{per_node / (base['real_time'] * 1e3 / base_n):.2f}x per node vs N = {base_n:,}"))

with tempfile.TemporaryDirectory() as scratch:
    scratch = Path(scratch)
    (scratch / "in").write_text(session_input(3000))
    with open(scratch / "in", "rb") as source, open(scratch / "out", "wb") as sink:
        subprocess.run([str(program)], stdin=source, stdout=sink, check=True)
    ours, cats = [], []
    for _ in range(3 * reps):
        ours.append(timed(f"'{program}' | cat > /dev/null", scratch / "in"))
        cats.append(timed(f"cat '{scratch / 'out'}' | cat > /dev/null", "/dev/null"))
    size = (scratch / "out").stat().st_size
    rows.append((f"session N = 3,000 ({size / 1e6:.0f} MB) through a pipe",
                 f"{statistics.median(ours) * 1e3:.0f} ms",
                 f"{statistics.median(cats) * 1e3:.0f} ms (cat)",
                 f"{statistics.median(a / b for a, b in zip(ours, cats)):.2f}x cat"))

# The count alone: the dialogue builds the structure, prints its first two
# listings and stops at the node prompt when input ends.
child = subprocess.Popen([str(program)], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
child.stdin.write(b"10000000\n")
child.stdin.close()
peak = os.wait4(child.pid, 0)[2].ru_maxrss / 1024
rows.append(("peak memory, 10^7-node dialogue", f"{peak:.0f} MiB", "", "target <= 100 MiB"))

columns = max(len(r) for r in rows)
rows = [r + ("",) * (columns - len(r)) for r in rows]
widths = [max(len(r[i]) for r in rows) for i in range(columns)]
for r in rows:
    print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
