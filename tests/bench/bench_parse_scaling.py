"""How the time to parse a form set grows from 5,000 to 50,000 questions. Linear growth gives 10. A benchmark prints its
figures and judges none of them."""

import re

from clocks import counted_and_timed
from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

PROBE_TIMEOUT = 600


def scaling(qemu_arguments):
    with VirtualMachine("parse_scaling") as vm:
        vm.board = FIRMWARE / "parse_timer.efi"
        vm.start(*qemu_arguments).wait_for_log("timer: done", PROBE_TIMEOUT)
        runs = [tuple(map(int, run)) for run in re.findall(r"questions (\d+) controls (\d+) ticks (\d+)", vm.log())]
    assert all(controls >= questions for questions, controls, _ in runs), runs
    (_, _, small), (_, _, large) = runs
    yield "parse_scaling", large / small


def measure():
    yield from counted_and_timed(scaling)
