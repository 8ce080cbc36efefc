"""How the time to open one page of another driver's forms grows when the page has five times the questions, as
tests/vm/engine_images/page_timer.cpp sees it. Linear growth gives 5. A benchmark prints its figures and judges none of
them."""

import re

from clocks import counted_and_timed
from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

PROBE_TIMEOUT = 600


def times(qemu_arguments):
    with VirtualMachine("page_scaling") as vm:
        vm.board = FIRMWARE / "page_timer.efi"
        vm.start(*qemu_arguments).wait_for_log("pages: done", PROBE_TIMEOUT)
        runs = dict(tuple(map(int, run)) for run in re.findall(r"pages: questions (\d+) time (\d+)", vm.log()))
    (few, small), (many, large) = sorted(runs.items())
    yield f"page_{few}_ms", small / 1000
    yield f"page_{many}_ms", large / 1000
    yield "page_scaling", large / small


def measure():
    yield from counted_and_timed(times)
