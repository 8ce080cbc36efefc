"""What the driver holds in the pool and how deep it runs on the stack, as tests/vm/engine_images/memory_probe.cpp sees
it over tours of every page: the most pool memory at any time, what is still held at the end of the last tour beyond
what was held at the end of the second, and the deepest stack below the board's entry; then the most pool memory over
a tour with 3000 boot options."""

import re
import struct

from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

KIB = 1 << 10
MIB = 1 << 20
GROWTH_FROM = 2  # The tour after which the caches are full.
TOURS_TIMEOUT = 1800
MANY_OPTIONS = 3000
# The probe serves this many boot options (served_boot_options.h).
SERVED_OPTIONS = ("ServedBootOptions", "6D2B9A41-58C3-4E07-A1F6-3C8E0B5D7294")


def figures_of(log):
    return {name: int(number) for name, number in re.findall(r"probe: (\w+) (\d+)", log)}


def peak_with_many_options():
    with VirtualMachine("bench_memory_options") as vm:
        vm.board = FIRMWARE / "memory_probe.efi"
        vm.variables.set(SERVED_OPTIONS[0], struct.pack("<H", MANY_OPTIONS), SERVED_OPTIONS[1])
        vm.start()
        # After a tour every page has been shown.
        vm.wait_for_log("probe: tour_peak_in_small_blocks", TOURS_TIMEOUT)
        return figures_of(vm.log())


def measure():
    with VirtualMachine("bench_memory") as vm:
        vm.board = FIRMWARE / "memory_probe.efi"
        vm.start().wait_for_log("probe: done", timeout=TOURS_TIMEOUT)
        figures = figures_of(vm.log())
        held = [int(number) for number in re.findall(r"probe: tour_live (\d+)", vm.log())]
    assert not figures["ledger_full"], "the probe's ledger ran out of room"
    yield "peak_mib", figures["peak"] / MIB
    # At the peak: pictures and screen-sized surfaces are the blocks of a megabyte and more; the heap's chunks of
    # small blocks and most surfaces of a view are the middle ones.
    for size in ("large", "medium", "small"):
        yield f"peak_{size}_blocks_mib", figures[f"peak_in_{size}_blocks"] / MIB
    yield "growth_kib", (held[-1] - held[GROWTH_FROM - 1]) / KIB
    yield "stack_kib", figures["stack"] / KIB
    many = peak_with_many_options()
    yield "peak_mib_3000_options", many["tour_peak"] / MIB
    for size in ("large", "medium", "small"):
        yield f"peak_3000_options_{size}_blocks_mib", many[f"tour_peak_in_{size}_blocks"] / MIB
