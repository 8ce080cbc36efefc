"""How entering setup and opening the Boot tab grow with the boot options, as tests/vm/engine_images/boot_page_timer.cpp
sees it: entry with 300 options against 3, where no option is shown yet, and the Boot tab, which lists each option in
every one of its priority rows, with ten times the options: 300 against 30 and 3000 against 300. Linear growth of the
tab gives 10, entry that does not grow with the options 1. A benchmark prints its figures and judges none of them."""

import re
import struct

from clocks import counted_and_timed
from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

FEW, SOME, MANY, MOST = 3, 30, 300, 3000
# The probe serves this many boot options (served_boot_options.h).
SERVED_OPTIONS = ("ServedBootOptions", "6D2B9A41-58C3-4E07-A1F6-3C8E0B5D7294")
PROBE_TIMEOUT = 600
LARGE_TIMEOUT = 1800


def times_with(option_count, qemu_arguments, timeout=PROBE_TIMEOUT):
    """Entering setup and opening the Boot tab, in microseconds."""
    with VirtualMachine(f"boot_options_{option_count}") as vm:
        vm.board = FIRMWARE / "boot_page_timer.efi"
        vm.variables.set(SERVED_OPTIONS[0], struct.pack("<H", option_count), SERVED_OPTIONS[1])
        vm.start(*qemu_arguments).wait_for_log("boot pages: done", timeout)
        times = [int(time) for time in re.findall(r"boot pages: \w+ (\d+)", vm.log())]
    return {"enter": times[0], "boot_tab": times[-1]}


def scaling(qemu_arguments):
    runs = {count: times_with(count, qemu_arguments) for count in (FEW, SOME, MANY)}
    for count, times in runs.items():
        yield f"boot_{count}_enter_ms", times["enter"] / 1000
        yield f"boot_{count}_boot_tab_ms", times["boot_tab"] / 1000
    yield "enter_option_scaling", runs[MANY]["enter"] / runs[FEW]["enter"]
    yield "boot_tab_scaling", runs[MANY]["boot_tab"] / runs[SOME]["boot_tab"]


def large_scaling(qemu_arguments):
    many = times_with(MANY, qemu_arguments)
    most = times_with(MOST, qemu_arguments, LARGE_TIMEOUT)
    yield f"boot_{MOST}_enter_ms", most["enter"] / 1000
    yield f"boot_{MOST}_boot_tab_ms", most["boot_tab"] / 1000
    yield "boot_tab_large_scaling", most["boot_tab"] / many["boot_tab"]


def measure():
    yield from counted_and_timed(scaling)
    # Last: with the most options the machine may run out of memory, which ends this benchmark.
    yield from counted_and_timed(large_scaling)
