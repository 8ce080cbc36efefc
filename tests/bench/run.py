"""Prints `name value` lines. Each bench_*.py here has a function measure() that yields (name, value) pairs."""

import importlib
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "vm"))


def main(matching=""):
    for source in sorted(HERE.glob("bench_*.py")):
        if matching in source.stem:
            for name, value in importlib.import_module(source.stem).measure():
                print(name, round(value, 2), flush=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
