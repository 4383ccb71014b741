#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs every benchmark and prints one table per kind of result.

usage: run.py BUILD_DIR [--quick] [--web PAGE]

Progress goes to standard error as it goes, the tables to standard output.
Pairs are interleaved (A B B A ...) and each ratio is taken within one pair,
since the machines this runs on are shared and noisy; every ratio is given as
the median over the repetitions with its spread (lowest to highest).
The largest core workload, one pair of runs per repetition, gets twice as
many. --quick runs three repetitions instead of eleven: enough to see that
everything works, not to quote. The pages, the lesson page and the web
edition PAGE, are measured in Chromium last (pages.py).
"""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

build = Path(sys.argv[1])
quick = "--quick" in sys.argv
reps = 3 if quick else 11
# The in-process benchmarks keep to one processor, so runs are not moved
# mid-way; the pipelines below need two.
cpu = max(os.sched_getaffinity(0))
program = build / "unionfind"
draw = build / "unionfind-draw"
started = time.monotonic()


def progress(message):
    print(f"[{time.monotonic() - started:6.1f} s] {message}", file=sys.stderr, flush=True)


def google_benchmark(binary, name, label, min_time=0.2, repetitions=None):
    """Runs one benchmark of binary; returns its repetitions and median."""
    progress(f"{label} ...")
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [str(build / "bench" / binary), f"--benchmark_filter=^{name}$",
             f"--benchmark_repetitions={repetitions or reps}", f"--benchmark_min_time={min_time}",
             f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
        results = json.load(open(out.name))["benchmarks"]
    runs = [b for b in results if b.get("run_type") == "iteration"]
    median = next(b for b in results if b.get("aggregate_name") == "median")
    return runs, median


def spread(values, digits=2):
    return f"{min(values):.{digits}f}-{max(values):.{digits}f}"


def table(title, header, rows):
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    print(f"\n{title}")
    for r in [header, ["-" * w for w in widths]] + rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())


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


def against(ours, theirs, source, rounds):
    """Times two shell commands in alternating order; returns both medians
    and the per-pair ratios."""
    a, b = [], []
    for i in range(rounds):
        if i % 2 == 0:
            a.append(timed(ours, source))
            b.append(timed(theirs, source))
        else:
            b.append(timed(theirs, source))
            a.append(timed(ours, source))
    return statistics.median(a), statistics.median(b), [x / y for x, y in zip(a, b)]


cores = len(os.sched_getaffinity(0))
model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
              if line.startswith("model name")), "unknown processor")
print(f"Machine: {cores} cores, {model}; {reps} repetitions per figure"
      f"{' (quick mode)' if quick else ''}")

# Core operations: each binary times UnionFind and Boost in one loop.
workloads = [("random", 1_000), ("random", 100_000), ("random", 1_000_000),
             ("random", 10_000_000), ("balanced", 1 << 20)]
rows = []
steps = 2 * len(workloads)
step = 0
for pattern, n in workloads:
    row = [f"{pattern}, n = {n:,}"]
    for binary, how in (("core_bench", "built as the programs are"),
                        ("core_bench_o2", "compiled apart at -O2")):
        step += 1
        runs, median = google_benchmark(
            binary, f"{pattern}/{n}",
            f"[{step}/{steps}] core operations, {how}: {pattern}, n = {n:,}",
            min_time=0.5, repetitions=2 * reps if n >= 10_000_000 else reps)
        ratios = [r["ratio"] for r in runs]
        if binary == "core_bench":
            row += [f"{median['unionfind_ns']:.1f}", f"{median['boost_ns']:.1f}"]
        row += [f"{statistics.median(ratios):.2f}", spread(ratios)]
    rows.append(row)
table("Core operations, n unions then n queries, construction included, against Boost disjoint_sets_with_storage",
      ["workload", "UnionFind ns/op", "Boost ns/op", "ratio", "spread",
       "compiled apart: ratio", "spread"], rows)

# The core operations as a caller that links the installed library calls
# them, each loop timed apart, at two optimisation levels.
CALLERS = (("caller_bench_o2", "-O2"), ("caller_bench_native", "-O3 -march=native"))


def caller_bench(binary, mode, n, repetitions, label):
    progress(f"{label} ...")
    out = subprocess.run([str(build / "bench" / binary), mode, str(n), str(repetitions)],
                         check=True, capture_output=True, text=True,
                         preexec_fn=lambda: os.sched_setaffinity(0, {cpu})).stdout
    result = {}
    for line in out.splitlines():  # the bulk mode adds a line: the floor
        result.update(json.loads(line))
    return result


def ratio(result, key):
    return f"{result[key]:.2f} ({result[key + '_low']:.2f}-{result[key + '_high']:.2f})"


def caller_results(mode, sizes, what):
    """For each size, each caller's result."""
    return [[caller_bench(binary, mode, n, reps if n < 10_000_000 else min(reps, 5),
                          f"[{i + 1}/{len(sizes)}] {what}, {flags}: n = {n:,}")
             for binary, flags in CALLERS]
            for i, n in enumerate(sizes)]


def caller_rows(results, sizes, name, cells):
    """A row per size: the cells of each caller's result, side by side."""
    return [[name.format(n=n)] + [cell for result in per_caller for cell in cells(result)]
            for n, per_caller in zip(sizes, results)]


big = [1_000, 100_000, 1_000_000] if quick else [1_000, 100_000, 1_000_000, 10_000_000, 30_000_000]
operations = caller_results("operations", big, "unify and isConnected loops")
PEERS = (("boost_int", "Boost over int arrays"), ("one_array", "one array"),
         ("boost", "Boost with_storage"))
for k, (binary, flags) in enumerate(CALLERS):
    rows = [[f"n = {n:,}"] + [ratio(per_caller[k], f"{part}_to_{peer}")
                              for peer, _ in PEERS for part in ("unify", "isConnected")]
            for n, per_caller in zip(big, operations)]
    table(f"Core operations at {flags}, each loop timed apart: n random unify calls, then n random "
          "isConnected calls, construction not timed; ratio to each peer in the same caller "
          "(Boost's disjoint_sets<int*, int*> over std::vector<int>; the one-array union by size "
          "of competitive programmers; Boost's disjoint_sets_with_storage<>, std::size_t parents "
          "and ranks), median (lowest-highest); the class linked as the installed library is, no LTO",
          ["nodes"] + [f"{part} to {name}" for _, name in PEERS for part in ("unify", "isConnected")],
          rows)

bulk_sizes = [1_000, 1_000_000] if quick else [1_000, 100_000, 1_000_000, 10_000_000, 30_000_000]
bulk = caller_results("bulk", bulk_sizes, "bulk members on m = n pairs")
rows = caller_rows(bulk, bulk_sizes, "n = m = {n:,}",
                   lambda r: [ratio(r, "unify_to_boost_int"), ratio(r, "isConnected_to_boost_int"),
                              f"{r['unify_to_boost']:.2f} / {r['isConnected_to_boost']:.2f}",
                              f"{r['unify_to_loop']:.2f} / {r['isConnected_to_loop']:.2f}",
                              f"{100 * r['checks.unify_ns'] / r['bulk.unify_ns']:.1f}% / "
                              f"{100 * r['checks.isConnected_ns'] / r['bulk.isConnected_ns']:.1f}%"])
table("Bulk members on m = n random pairs: unifyAll and isConnectedAll, ratio to Boost's loop over "
      "int arrays in the same caller, median (lowest-highest); to Boost with_storage's loop, and to "
      "the class's own loop (unify / query)",
      ["pairs", "-O2 unifyAll", "-O2 isConnectedAll", "-O2 to with_storage", "-O2 to loop",
       "-O2 the pairs' check", "-O3 -march=native unifyAll", "-O3 -march=native isConnectedAll",
       "-O3 -march=native to with_storage", "-O3 -march=native to loop",
       "-O3 -march=native the pairs' check"], rows)

# How near the floor: each bulk member's ns a pair beside the loops' own
# loads replayed with none waiting for another, measured in the same run.
floor_sizes = [n for n in bulk_sizes if n >= 1_000_000]
rows = caller_rows(bulk[-len(floor_sizes):], floor_sizes, "n = m = {n:,}",
                   lambda r: [f"{r['chase_1_ns']:.0f} / {r['chase_32_ns']:.1f}",
                              f"{r['unify_loads']:.2f} / {r['isConnected_loads']:.2f}"]
                   + [f"{r['bulk.' + part + '_ns']:.1f} / {r['floor.' + part + '_ns']:.1f} / "
                      f"{r['boost_int.' + part + '_ns']:.1f}" for part in ("unify", "isConnected")])
table("The bulk members beside the pointer-chase floor (same runs as above): ns a load with one "
      "chain / with 32 chains at once; loads a pair (unify / query); ns a pair for the bulk member "
      "/ the floor (the loop's own loads replayed, none waiting for another) / Boost's loop over "
      "int arrays",
      ["pairs", "-O2 chase", "-O2 loads a pair", "-O2 unifyAll / floor / Boost",
       "-O2 isConnectedAll / floor / Boost", "-O3 -march=native chase",
       "-O3 -march=native loads a pair", "-O3 -march=native unifyAll / floor / Boost",
       "-O3 -march=native isConnectedAll / floor / Boost"], rows)

# The hardened mode: the same loops, built with UNIONFIND_HARDENED, beside
# the plain -O2 build, each against Boost in its own process.
rows = []
for i, n in enumerate(big):
    repetitions = reps if n < 10_000_000 else min(reps, 5)
    plain, hardened = (caller_bench(binary, "operations", n, repetitions,
                                    f"[{i + 1}/{len(big)}] unify and isConnected loops, {what}: n = {n:,}")
                       for binary, what in (("caller_bench_o2", "-O2"),
                                            ("caller_bench_hardened", "-O2 hardened")))
    rows.append([f"n = {n:,}", ratio(plain, "unify_to_boost_int"),
                 ratio(hardened, "unify_to_boost_int"),
                 f"{hardened['unify_to_boost_int'] / plain['unify_to_boost_int']:.2f}",
                 ratio(plain, "isConnected_to_boost_int"), ratio(hardened, "isConnected_to_boost_int"),
                 f"{hardened['isConnected_to_boost_int'] / plain['isConnected_to_boost_int']:.2f}"])
table("UNIONFIND_HARDENED: the unify and isConnected loops above, at -O2 with the contract checks on, "
      "ratio to Boost over int arrays in the same caller, and hardened / plain",
      ["nodes", "unify", "hardened unify", "cost", "isConnected", "hardened isConnected",
       "cost"], rows)

# No cliffs: the bulk members against Boost over int arrays from 10^5 to
# 3*10^7 nodes in steps of 1.5, with 2^21 - 1 and 2^21 (where the loads
# ahead change form) among them. A ratio more than 15% above the mean of its
# two neighbours is a cliff.
sweep = sorted({int(100_000 * 1.5 ** k) for k in range(15) if 100_000 * 1.5 ** k <= 30_000_000}
               | {(1 << 21) - 1, 1 << 21})
if quick:
    sweep = [n for n in sweep if n <= 3_000_000]
sweep_results = [[caller_bench(binary, "sweep", n, 5 if quick else 11,
                               f"[{i + 1}/{len(sweep)}] bulk sweep, {flags}: n = {n:,}")
                  for binary, flags in CALLERS] for i, n in enumerate(sweep)]
cliffs = 0
rows = []
for i, n in enumerate(sweep):
    row = [f"{n:,}"]
    for k in range(len(CALLERS)):
        for part in ("unify", "isConnected"):
            here = sweep_results[i][k][f"{part}_to_boost_int"]
            mark = ""
            if 0 < i < len(sweep) - 1:
                around = (sweep_results[i - 1][k][f"{part}_to_boost_int"]
                          + sweep_results[i + 1][k][f"{part}_to_boost_int"]) / 2
                if here > 1.15 * around:
                    mark, cliffs = " cliff", cliffs + 1
                mark = f" ({here / around:.2f}){mark}"
            row.append(f"{here:.2f}{mark}")
        row.append(f"{sweep_results[i][k]['bulk.unify_ns']:.1f} / "
                   f"{sweep_results[i][k]['bulk.isConnected_ns']:.1f}")
    rows.append(row)
table("No cliffs: unifyAll and isConnectedAll on m = n random pairs, ratio to Boost's loop over int "
      "arrays, median of 11; in brackets, the ratio over the mean of its two neighbours (a cliff "
      f"above 1.15): {cliffs} cliffs; and the bulk members' own ns a pair (unify / query)",
      ["nodes", "-O2 unifyAll", "-O2 isConnectedAll", "-O2 ns a pair",
       "-O3 -march=native unifyAll", "-O3 -march=native isConnectedAll",
       "-O3 -march=native ns a pair"], rows)

# The percolation clients: Newman-Ziff on an L x L lattice against Boost over
# int arrays on the same samples. The plain client builds a structure a
# sample and calls plain union and query on both sides; the tracking one
# resets one structure and tracks the largest cluster.
studies = [(256, 60, 5), (1024, 8, 5)] if quick else [(256, 60, 7), (1024, 40, 7)]
for client, title in (("plain", "Percolation, the plain client (a structure built each sample, plain "
                                "unify and isConnected on both sides)"),
                      ("tracking", "Percolation, the tracking client (reset() between samples, the "
                                   "largest cluster tracked; Boost keeps a third array of sizes)")):
    rows = []
    for i, (side, samples, repetitions) in enumerate(studies):
        row = [f"L = {side}, {samples * repetitions} samples"]
        for binary, flags in (("percolation_bench", "-O2"),
                              ("percolation_bench_native", "-O3 -march=native")):
            progress(f"[{i + 1}/{len(studies)}] percolation, {client}, {flags}: L = {side} ...")
            command = [str(build / "bench" / binary), str(side), str(samples), str(repetitions)]
            result = json.loads(subprocess.run(
                command + (["plain"] if client == "plain" else []),
                check=True, capture_output=True, text=True,
                preexec_fn=lambda: os.sched_setaffinity(0, {cpu})).stdout)
            row += [f"{result['ratio']:.2f} ({result['ratio_low']:.2f}-{result['ratio_high']:.2f})",
                    f"{result['unionfind_ns_per_site']:.1f} / {result['boost_int_ns_per_site']:.1f}"]
            if flags == "-O2":
                threshold = f"{result['threshold']:.5f} ± {result['threshold_error']:.5f}"
        rows.append(row + [threshold])
    table(f"{title}: the class's time over Boost's over int arrays on the same samples, median of "
          "the repetitions (lowest-highest), ns a site, and the threshold found (published: 0.592746)",
          ["study", "-O2 ratio", "-O2 ns a site (ours / Boost)", "-O3 -march=native ratio",
           "-O3 -march=native ns a site", "threshold"], rows)

# unionfind::components on every core against unifyAll, and its floor.
rows, floor_rows = [], []
for binary, flags in (("components_bench", "-O2"), ("components_bench_native", "-O3 -march=native")):
    n = 1_000_000 if quick else 10_000_000
    progress(f"components on 1 to all threads, {flags}: n = m = {n:,} ...")
    result = json.loads(subprocess.run([str(build / "bench" / binary), str(n), str(n),
                                        "3" if quick else "7"],
                                       check=True, capture_output=True, text=True).stdout)
    counts = sorted(int(key[len("threads_"):-len("_ms")]) for key in result
                    if key.startswith("threads_") and key.endswith("_ms"))
    keys = [(f"{threads}", f"threads_{threads}") for threads in counts]
    keys.append((f"{counts[-1]}, into the caller's labels", f"labels_threads_{counts[-1]}"))
    keys += [(f"{threads}, the floor", f"floor_threads_{threads}") for threads in (1, counts[-1])]
    for threads, key in keys:
        rows.append([flags, threads, f"{result[key + '_ms']:.1f}",
                     f"{result['unifyAll_ms']:.0f}",
                     f"{result[key]:.3f} ({result[key + '_low']:.3f}-{result[key + '_high']:.3f})"])
    floor_rows += [[flags, f"{threads}"] + [f"{result[f'floor_threads_{threads}_{part}_ms']:.1f}"
                                            for part in ("start", "pairs", "labels")]
                   for threads in (1, counts[-1])]
table(f"unionfind::components against unifyAll, n = m = {n:,} random pairs, both from nothing "
      f"(the labels' allocation, or construction, timed); this machine has {result['hardware_threads']} "
      "hardware threads; the floor is the loads and stores components cannot do without, in the "
      "same run: into new labels, each node its own root, each pair's two links read, each "
      "label read and stored, with none waiting for another",
      ["build", "threads", "components ms", "unifyAll ms", "ratio (lowest-highest)"], rows)
table("The floor's phases, medians in ms: the labels' first touch (threads started), the pairs' "
      "links, the labels' pass",
      ["build", "threads", "start", "pairs", "labels"], floor_rows)

# Construction as the dialogue meets it: once, in a fresh process.
rows = []
runs = 3 if quick else 9
for i, n in enumerate([1_000_000, 10_000_000, 30_000_000]):
    row = [f"n = {n:,}"]
    for binary, flags in (("construction_bench", "-O2"),
                          ("construction_bench_native", "-O3 -march=native")):
        progress(f"[{i + 1}/3] construction in fresh processes, {flags}, n = {n:,} ...")
        ours, theirs = [], []
        for k in range(runs):
            order = ("unionfind", "boost") if k % 2 == 0 else ("boost", "unionfind")
            for who in order:
                out = subprocess.run([str(build / "bench" / binary), who, str(n)],
                                     check=True, capture_output=True, text=True).stdout
                (ours if who == "unionfind" else theirs).append(json.loads(out))
        ratios = [a["ms"] / b["ms"] for a, b in zip(ours, theirs)]
        row += [f"{statistics.median(a['ms'] for a in ours):.1f}",
                f"{statistics.median(b['ms'] for b in theirs):.1f}",
                f"{statistics.median(ratios):.2f}", f"{max(ratios):.2f}"]
        if flags == "-O2":
            faults = (f"{statistics.median(a['faults'] for a in ours):.0f} / "
                      f"{statistics.median(b['faults'] for b in theirs):.0f}")
    rows.append(row + [faults])
table(f"Construction in a fresh process, {runs} processes each, alternating with Boost's "
      "(Boost's std::size_t parents and ranks)",
      ["nodes", "-O2 UnionFind ms", "-O2 Boost ms", "-O2 median ratio", "-O2 highest",
       "-O3 -march=native UnionFind ms", "-O3 -march=native Boost ms",
       "-O3 -march=native median ratio", "-O3 -march=native highest",
       "page faults, UnionFind / Boost"], rows)

# Bulk members against the loop and Boost's loop, then construction, at
# both levels.
sizes = [1_000, 100_000, 1_000_000, 10_000_000, 30_000_000]
rows = []
step = 0
for kind, what in (("unions", "unifyAll"), ("queries", "isConnectedAll")):
    for n in sizes:
        row = [f"{what}, n = {n:,}"]
        for binary, flags in (("bulk_bench", "-O2"), ("bulk_bench_native", "-O3 -march=native")):
            step += 1
            runs, median = google_benchmark(
                binary, f"{kind}/{n}",
                f"[{step}/{4 * len(sizes)}] bulk {kind}, {flags}: n = {n:,}",
                min_time=0.5)
            to_loop = [r["bulk_to_loop"] for r in runs]
            to_boost = [r["bulk_to_boost"] for r in runs]
            row += [f"{statistics.median(to_loop):.2f} ({spread(to_loop)})",
                    f"{statistics.median(to_boost):.2f} ({spread(to_boost)})"]
        rows.append(row)
table("Bulk members, at most 2,000,000 random pairs (mostly roots at 10^7 and more: 0.1-0.2 "
      "links a find), against a loop of single calls and Boost's loop (std::size_t elements), "
      "median (lowest-highest)",
      ["call", "-O2 bulk / loop", "-O2 bulk / Boost", "-O3 -march=native bulk / loop",
       "-O3 -march=native bulk / Boost"], rows)

rows = []
for i, n in enumerate(sizes):
    row = [f"n = {n:,}"]
    for binary, flags in (("bulk_bench", "-O2"), ("bulk_bench_native", "-O3 -march=native")):
        runs, median = google_benchmark(
            binary, f"construction/{n}",
            f"[{i + 1}/{len(sizes)}] construction, {flags}, n = {n:,}",
            min_time=0.5)
        ratios = [r["ratio"] for r in runs]
        row += [f"{median['unionfind_ms']:.3f}", f"{median['boost_ms']:.3f}",
                f"{statistics.median(ratios):.2f} ({spread(ratios)})"]
    rows.append(row)
table("Construction in a warm process, repeated: the freed heap is reused, so few pages are "
      "touched for the first time; against Boost disjoint_sets_with_storage<>",
      ["nodes", "-O2 UnionFind ms", "-O2 Boost ms", "-O2 ratio", "-O3 -march=native UnionFind ms",
       "-O3 -march=native Boost ms", "-O3 -march=native ratio"], rows)

rows = []
for i, name in enumerate(("printParents", "printGroups")):
    runs, median = google_benchmark("listing_bench", f"listing/{name}/1000000",
                                    f"[{i + 1}/2] listing throughput: {name}")
    rates = [r["bytes_per_second"] / 1e9 for r in runs]
    rows.append([f"{name}, 10^6 nodes", f"{statistics.median(rates):.2f}",
                 spread(rates), f"{median['real_time']:.1f}"])
table("Listing throughput into a discarding stream",
      ["listing", "GB/s", "spread", "ms per line"], rows)

rows = []
sizes = [1_000, 10_000, 100_000, 1_000_000]
base = None
for i, n in enumerate(sizes):
    runs, median = google_benchmark("listing_bench", f"turn/{n}",
                                    f"[{i + 1}/{len(sizes)}] one turn, N = {n:,}")
    per_node = median["real_time"] * 1e3 / n
    base = base or per_node
    times = [r["real_time"] for r in runs]
    rows.append([f"{n:,}", f"{median['real_time']:.1f}", spread(times, 1),
                 f"{per_node:.2f}", f"{per_node / base:.2f}x"])
table("One whole turn (scan, both listings, unify, check), by N",
      ["N", "us per turn", "spread", "ns per node", "per node vs N = 1,000"], rows)

rows = []
rounds = max(reps, 5)
with tempfile.TemporaryDirectory() as scratch:
    scratch = Path(scratch)
    (scratch / "in").write_text(session_input(3000))
    with open(scratch / "in", "rb") as source, open(scratch / "out", "wb") as sink:
        subprocess.run([str(program)], stdin=source, stdout=sink, check=True)
    size = (scratch / "out").stat().st_size
    progress(f"[1/4] whole session, N = 3,000, against cat ...")
    ours, cats, ratios = against(f"'{program}' | cat > /dev/null",
                                 f"cat '{scratch / 'out'}' | cat > /dev/null", scratch / "in", rounds)
    rows.append([f"unionfind, N = 3,000 ({size / 1e6:.0f} MB out)", f"{ours * 1e3:.0f}",
                 f"{cats * 1e3:.0f}", f"{statistics.median(ratios):.2f}", spread(ratios)])
    progress(f"[2/4] unionfind-draw passing the same transcript through ...")
    ours, cats, ratios = against(f"'{draw}' > /dev/null 2>&1", "cat > /dev/null",
                                 scratch / "out", rounds)
    rows.append([f"unionfind-draw, the same {size / 1e6:.0f} MB (undrawn)", f"{ours * 1e3:.0f}",
                 f"{cats * 1e3:.0f}", f"{statistics.median(ratios):.2f}", spread(ratios)])
    (scratch / "in64").write_text(session_input(64))
    with open(scratch / "in64", "rb") as source, open(scratch / "out64", "wb") as sink:
        subprocess.run([str(program)], stdin=source, stdout=sink, check=True)
    progress(f"[3/4] unionfind-draw drawing a 64-node session of 63 turns ...")
    for flags, what in (("", "as text"), ("--html", "as HTML")):
        ours, cats, ratios = against(f"'{draw}' {flags} > /dev/null", "cat > /dev/null",
                                     scratch / "out64", rounds)
        rows.append([f"unionfind-draw, 64 nodes, 63 turns, {what}", f"{ours * 1e3:.1f}",
                     f"{cats * 1e3:.1f}", f"{statistics.median(ratios):.2f}", spread(ratios)])
    # The lesson page of a 300-node session of 600 random turns: how fast
    # it is written, in bytes a second.
    rng = random.Random(300)
    (scratch / "in300").write_text("300\n" + "".join(
        f"{rng.randrange(300)} {rng.randrange(300)}\n" for _ in range(600)) +
        "".join(f"0 {i}\n" for i in range(300)))
    with open(scratch / "in300", "rb") as source, open(scratch / "out300", "wb") as sink:
        subprocess.run([str(program)], stdin=source, stdout=sink, check=True)
    progress("[4/4] unionfind-draw --html, a 300-node session ...")
    with open(scratch / "out300", "rb") as source, open(scratch / "page", "wb") as sink:
        subprocess.run([str(draw), "--html", "--max-nodes=300"], stdin=source, stdout=sink,
                       check=True)
    page = (scratch / "page").stat().st_size
    ours, cats, ratios = against(f"'{draw}' --html --max-nodes=300 > /dev/null", "cat > /dev/null",
                                 scratch / "out300", rounds)
    rows.append([f"unionfind-draw --html, 300 nodes ({page / 1e6:.0f} MB page, "
                 f"{page / ours / 1e6:.0f} MB/s)", f"{ours * 1e3:.0f}", f"{cats * 1e3:.1f}",
                 f"{statistics.median(ratios):.0f}", spread(ratios, 0)])
table("Whole programs through pipes, against cat moving the same bytes",
      ["run", "ms", "cat ms", "ratio", "spread"], rows)

# The count alone: the dialogue builds the structure, prints its first two
# listings and stops at the node prompt when input ends.
progress("peak memory of a 10^7-node dialogue ...")
child = subprocess.Popen([str(program)], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
child.stdin.write(b"10000000\n")
child.stdin.close()
peak = os.wait4(child.pid, 0)[2].ru_maxrss / 1024
table("Memory", ["run", "peak resident", "target"],
      [["10^7-node dialogue through its first listings", f"{peak:.0f} MiB", "<= 100 MiB"]])
sys.stdout.flush()
progress("the pages in Chromium ...")
web = [sys.argv[sys.argv.index("--web") + 1]] if "--web" in sys.argv else []
subprocess.run([sys.executable, str(Path(__file__).resolve().parent / "pages.py"), str(build)]
               + web + (["--quick"] if quick else []), check=True)
progress("done")
