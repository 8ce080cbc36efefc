"""How the time to parse a form set grows when it has ten times the questions. Linear growth gives 10."""

import re

from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

LIMIT = 12


def measure():
    with VirtualMachine("parse_scaling") as vm:
        vm.board = FIRMWARE / "parse_timer.efi"
        vm.start().wait_for_log("timer: done")
        runs = [tuple(map(int, run)) for run in re.findall(r"questions (\d+) controls (\d+) ticks (\d+)", vm.log())]
    assert all(controls >= questions for questions, controls, _ in runs), runs
    (_, _, small), (_, _, large) = runs
    yield "parse_scaling", large / small
    assert large / small <= LIMIT, "parsing no longer grows linearly"
