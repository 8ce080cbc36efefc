"""The steps that the speed probe times, on the real processor: tests/bench/host_timing.cpp runs the whole product over
the in-process firmware, built optimised and without sanitizers (the speed build), and prints milliseconds of the
processor time that the firmware's thread spends. Each figure is the median of a few runs, as a busy host slows some."""

import re
import subprocess
from collections import defaultdict
from statistics import median

from harness import BUILD

PROGRAM = BUILD / "speed" / "host_timing"
RUNS = 5
TIMEOUT = 600


def measure():
    runs = defaultdict(list)
    for _ in range(RUNS):
        printed = subprocess.run([PROGRAM], capture_output=True, text=True, timeout=TIMEOUT, check=True).stdout
        for name, value in re.findall(r"^(host_\w+_ms) ([\d.]+)$", printed, re.MULTILINE):
            runs[name].append(float(value))
    for name, values in runs.items():
        yield name, median(values)
