"""How the time to enter setup and open the Boot tab grows with ten times the boot options, as
tests/vm/engine_images/boot_page_timer.cpp sees it. Linear growth gives at most 10. A benchmark prints its figures and
judges none of them."""

import re
import struct

from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

OPTION_COUNTS = (30, 300)
FIRST_NUMBER = 0x1000
ACTIVE = 1


def file_path(name):
    """A device path of one file path node, on no device in particular."""
    text = (name + "\0").encode("utf-16-le")
    end = bytes((0x7F, 0xFF, 4, 0))
    return struct.pack("<BBH", 4, 4, 4 + len(text)) + text + end


def load_option(description, path):
    return struct.pack("<IH", ACTIVE, len(path)) + (description + "\0").encode("utf-16-le") + path


def times_with(option_count):
    """The steps' times in microseconds, in the order taken: entering setup, then each tab up to Boot."""
    with VirtualMachine(f"boot_option_scaling_{option_count}") as vm:
        vm.board = FIRMWARE / "boot_page_timer.efi"
        numbers = range(FIRST_NUMBER, FIRST_NUMBER + option_count)
        for number in numbers:
            vm.variables.set(f"Boot{number:04X}", load_option(f"Network {number:04X}", file_path(f"boot{number}.efi")))
        vm.variables.set("BootOrder", struct.pack(f"<{option_count}H", *numbers))
        vm.start().wait_for_log("boot pages: done")
        return [int(time) for time in re.findall(r"boot pages: \w+ (\d+)", vm.log())]


def measure():
    few, many = (times_with(count) for count in OPTION_COUNTS)
    for count, times in zip(OPTION_COUNTS, (few, many)):
        yield f"boot_{count}_enter_ms", times[0] / 1000
        yield f"boot_{count}_boot_tab_ms", times[-1] / 1000
    # Entering setup and opening the Boot tab are what build the pages that list the options.
    yield "boot_option_scaling", (many[0] + many[-1]) / (few[0] + few[-1])
