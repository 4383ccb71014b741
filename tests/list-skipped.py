#!/usr/bin/env python3
"""usage: list-skipped.py RESULTS

Lists the tests that a ctest run skipped, each with its reason, from the
run's results in JUnit form (ctest --output-junit RESULTS). ctest itself
names a skipped test but shows why only with -V: the reason is what the
test said, the words after a GoogleTest skip, or else the last line it
printed before exiting 77, which names what it is missing."""

import os
import sys
import xml.etree.ElementTree as ElementTree


def reason(output):
    lines = [line.strip() for line in output.splitlines()]
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            words = []
            for said in lines[i + 1:]:
                if said.startswith("[  SKIPPED ]"):
                    break
                if said:
                    words.append(said)
            return " ".join(words) or "no reason given"
    said = [line for line in lines if line]
    return said[-1] if said else "no reason given"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[0])
    if not os.path.exists(sys.argv[1]):
        return  # ctest did not get as far as running the tests
    skipped = []
    for case in ElementTree.parse(sys.argv[1]).getroot().iter("testcase"):
        # A test whose fixture failed is "not run" too, but ctest lists it
        # with the failures.
        skip = case.find("skipped")
        if skip is not None and skip.get("message", "").startswith("SKIP_"):
            skipped.append((case.get("name"), reason(case.findtext("system-out", ""))))
    if skipped:
        print("Skipped, and why:")
        for name, why in skipped:
            print(f"  {name}: {why}")


if __name__ == "__main__":
    main()
