"""Runs the journeys side by side. An argument keeps only those whose name holds it."""

import multiprocessing
import os
import sys
import time
import unittest
from collections import Counter
from pathlib import Path

# An emulated machine keeps one processor busy, and its devices and its test need some of another.
MACHINES = max(1, (os.cpu_count() or 1) * 3 // 4)


def flattened(suite):
    for item in suite:
        yield from flattened(item) if isinstance(item, unittest.TestSuite) else [item]


JOURNEYS = {journey.id(): journey for journey in flattened(unittest.defaultTestLoader.discover(Path(__file__).parent))}


def run_one(name):
    started, result = time.monotonic(), unittest.TestResult()
    JOURNEYS[name].run(result)
    outcome = "failed" if not result.wasSuccessful() else "skipped" if result.skipped else "passed"
    details = "".join(f"\n{text}" for _, text in result.errors + result.failures + result.skipped)
    return outcome, f"{outcome:8}{name} ({time.monotonic() - started:.0f} s){details}"


def main(matching=""):
    counts = Counter()
    with multiprocessing.Pool(MACHINES) as pool:
        for outcome, report in pool.imap_unordered(run_one, [name for name in JOURNEYS if matching in name]):
            counts[outcome] += 1
            print(report, flush=True)
    print(f"journeys: {counts['passed']} passed, {counts['failed']} failed, {counts['skipped']} skipped")
    return 1 if counts["failed"] else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
