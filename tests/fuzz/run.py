"""Runs the fuzz targets side by side: run.py SECONDS [PART OF A NAME]. Inputs in seeds/NAME start a target's corpus."""

import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
BUILD = HERE.parents[1] / "build"
SECONDS_PER_INPUT = 25


def fuzz(name, seconds):
    corpus = BUILD / "corpus" / name
    corpus.mkdir(parents=True, exist_ok=True)
    result = subprocess.run([BUILD / "fuzz" / f"{name}_fuzz", f"-max_total_time={seconds}", f"-timeout={SECONDS_PER_INPUT}",
                             f"-artifact_prefix={corpus}-", corpus, *HERE.glob(f"seeds/{name}")],
                            capture_output=True, text=True, errors="replace", check=False)
    if result.returncode != 0:
        print(f"failed  {name}\n{result.stderr[-6000:]}", flush=True)
        return False
    runs, coverage = re.search(r"#(\d+)\s+DONE\s+cov: (\d+)", result.stderr).groups()
    print(f"passed  {name} ({runs} inputs, {coverage} edges)", flush=True)
    return True


def main(seconds, matching=""):
    names = [source.stem.removesuffix("_fuzz") for source in sorted(HERE.glob(f"*{matching}*_fuzz.cpp".replace("**", "*")))]
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(lambda name: fuzz(name, seconds), names))
    print(f"fuzzing: {results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
