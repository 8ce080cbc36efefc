"""How the time to open one page of another driver's forms grows when the page has ten times the questions, as
tests/vm/engine_images/page_timer.cpp sees it. Linear growth gives at most 10. A benchmark prints its figures and
judges none of them."""

import re

from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine


def measure():
    with VirtualMachine("page_scaling") as vm:
        vm.board = FIRMWARE / "page_timer.efi"
        vm.start().wait_for_log("pages: done")
        times = dict(tuple(map(int, run)) for run in re.findall(r"pages: questions (\d+) time (\d+)", vm.log()))
    (few, small), (many, large) = sorted(times.items())
    yield f"page_{few}_ms", small / 1000
    yield f"page_{many}_ms", large / 1000
    yield "page_scaling", large / small
