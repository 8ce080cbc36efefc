"""Running the steps of a verb, so that a failure names the step and its remedy."""

import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build"
FIRMWARE = BUILD / "firmware"
# Before a command: it does not outlive this program, however that ends.
ENDS_WITH_US = ["setpriv", "--pdeathsig", "KILL"]


class StepFailed(Exception):
    def __init__(self, step, remedy):
        super().__init__(f"{step} failed. {remedy}")


def say(text):
    print(f"dev: {text}", flush=True)


def run(step, command, remedy="See the messages above.", cwd=ROOT, quiet=False, **options):
    """Runs one command. A quiet one shows its output only when it fails."""
    if quiet:
        options.update(stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        result = subprocess.run([str(word) for word in command], cwd=cwd, check=False, **options)
    except FileNotFoundError as error:
        raise StepFailed(step, f"{command[0]} is not installed.") from error
    if result.returncode != 0:
        if quiet:
            print(result.stdout, flush=True)
        raise StepFailed(step, remedy)
