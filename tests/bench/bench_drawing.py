"""How quickly graphical setup answers in the virtual machine, as tests/vm/engine_images/speed_probe.cpp sees it.

Times are in frames: a frame is what a plain loop takes, in the same run, to blend one 1024 x 768 layer and copy it to
the screen. Counted in instructions, a frame is always the same work; in real time it also means the same on any host.
"""

import re
from collections import defaultdict
from statistics import median

from clocks import counted_and_timed
from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

MICROSECONDS_PER_MILLISECOND = 1000
PROBE_TIMEOUT = 600


def frames(qemu_arguments):
    with VirtualMachine("bench_drawing") as vm:
        vm.board = FIRMWARE / "speed_probe.efi"
        vm.start(*qemu_arguments).wait_for_log("probe: done", PROBE_TIMEOUT)
        samples = defaultdict(list)
        for name, number in re.findall(r"probe: (\w+) (\d+)", vm.log()):
            samples[name].append(int(number))

    frame = median(samples["frame"])
    # Counted, the guest's microsecond is a thousand instructions, so the same number is millions of instructions.
    yield "frame_million_instructions" if qemu_arguments else "frame_ms", frame / MICROSECONDS_PER_MILLISECOND
    # The median, because the clock on the page ticks during some of the samples.
    yield "idle_blits", median(samples["idle_blits"])
    yield "idle_allocations", median(samples["idle_allocations"])
    yield "focus_frames", median(samples["focus"]) / frame
    # The slowest, since any tab may be the one that the user opens.
    yield "tab_first_frames", max(samples["tab_first"]) / frame
    yield "tab_return_frames", max(samples["tab_return"]) / frame
    yield "animation_step_frames", median(samples["animation_step"]) / frame
    yield "enter_frames", samples["enter"][0] / frame
    yield "enter_frames_with_other_drivers", samples["enter_all"][0] / frame


def measure():
    yield from counted_and_timed(frames)
