#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Counts a single call's work under callgrind, the class beside Boost.

usage: profile.py BUILD_DIR [N ...]    (by default 1000 1000000 10000000)

Runs profile_calls at each size at -O2 and at -O3 -march=x86-64-v3 (valgrind
runs no AVX-512, so not -march=native) under
callgrind with its cache and branch simulation, and prints one table: for
unify and isConnected, a call's instructions, loads, stores, conditional
branches, mispredicted branches and simulated L1 and last-level read misses,
the class / Boost over int arrays. Counts, not times: they do not depend on
the load of a shared machine. At 10^7 a run takes a few minutes.
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

build = Path(sys.argv[1])
sizes = [int(n) for n in sys.argv[2:]] or [1_000, 1_000_000, 10_000_000]
BUILDS = (("profile_calls_o2", "-O2"), ("profile_calls_native", "-O3 -march=x86-64-v3"))
COLUMNS = (("Ir", "instructions"), ("Dr", "loads"), ("Dw", "stores"),
           ("Bc", "branches"), ("Bcm", "mispredicted"), ("D1mr", "L1 read misses"),
           ("DLmr", "LL read misses"))


def dumps(binary, n):
    """Each counted loop's events, by its name."""
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "callgrind.out"
        subprocess.run(["valgrind", "--tool=callgrind", "--cache-sim=yes",
                        "--branch-sim=yes", f"--callgrind-out-file={out}",
                        str(build / "bench" / binary), str(n)],
                       check=True, capture_output=True)
        loops = {}
        for dump in Path(folder).glob("callgrind.out.*"):
            text = dump.read_text()
            name = re.search(r"^desc: Trigger: Client Request: (\S+)", text, re.M)
            events = re.search(r"^events: (.*)$", text, re.M).group(1).split()
            totals = re.search(r"^(?:totals|summary): (.*)$", text, re.M).group(1).split()
            if name:
                loops[name.group(1)] = dict(zip(events, map(int, totals)))
        return loops


print("| nodes | build | call | " + " | ".join(title for _, title in COLUMNS) + " |")
print("|---|---|---|" + "---|" * len(COLUMNS))
for n in sizes:
    for binary, flags in BUILDS:
        loops = dumps(binary, n)
        for call in ("unify", "isConnected"):
            ours, boost = loops[f"unionfind.{call}"], loops[f"boost_int.{call}"]
            cells = [f"{ours[event] / n:.2f} / {boost[event] / n:.2f}" for event, _ in COLUMNS]
            print(f"| {n:,} | {flags} | {call} | " + " | ".join(cells) + " |", flush=True)
