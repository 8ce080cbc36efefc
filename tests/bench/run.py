"""Prints `name value` lines, then the limits that the figures keep and miss. Each bench_*.py here has a function
measure() that yields (name, value) pairs. A benchmark judges none of its figures and the run does not fail on a miss:
the last lines say which limits were missed, and which figures could not be measured."""

import importlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "vm"))

# At most. Time is counted in instructions, in frames of the probe's plain loop.
LIMITS = {
    "focus_frames": 0.02,
    "tab_first_frames": 0.3,
    "tab_return_frames": 0.2,
    "enter_frames": 2.5,
    "enter_option_scaling": 1.5,
    "boot_tab_scaling": 11,
    "boot_tab_large_scaling": 11,
    "page_scaling": 5.3,
    "parse_scaling": 10.5,
    "peak_mib": 28,
    "peak_mib_3000_options": 48,
    "growth_kib": 64,
    "stack_kib": 64,
    "idle_blits": 0,
    "download_scaling": 5,
    "setup_kib": 2048,
    "volume_kib": 5120,
}


def first_line(error):
    return (str(error).strip().splitlines() or [type(error).__name__])[0]


def main(matching=""):
    figures = {}
    for source in sorted(HERE.glob("bench_*.py")):
        if matching not in source.stem:
            continue
        try:
            for name, value in importlib.import_module(source.stem).measure():
                figures[name] = value
                print(name, round(value, 3), flush=True)
        except Exception as error:  # A figure that cannot be had is reported like a missed limit, not hidden.
            print(f"{source.stem} stopped: {first_line(error)}", flush=True)

    judged = {name: limit for name, limit in LIMITS.items() if name in figures or not matching}
    missing = [name for name in judged if name not in figures]
    missed = [name for name in judged if name in figures and figures[name] > judged[name]]
    print(f"limits: {len(judged) - len(missed) - len(missing)} kept, {len(missed)} missed, {len(missing)} not measured")
    for name in missed:
        print(f"missed: {name} {round(figures[name], 3)}, at most {judged[name]}")
    for name in missing:
        print(f"not measured: {name}, at most {judged[name]}")


if __name__ == "__main__":
    main(*sys.argv[1:])
