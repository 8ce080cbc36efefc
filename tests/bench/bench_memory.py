"""What the driver holds in the pool and how deep it runs on the stack, as tests/vm/engine_images/memory_probe.cpp sees
it over tours of every page: the most pool memory at any time, what is still held at the end of the last tour beyond
what was held at the end of the second, and the deepest stack below the board's entry."""

import re

from harness import FIRMWARE
from harness.virtual_machine import VirtualMachine

KIB = 1 << 10
MIB = 1 << 20
GROWTH_FROM = 2  # The tour after which the caches are full.
TOURS_TIMEOUT = 1800


def measure():
    with VirtualMachine("bench_memory") as vm:
        vm.board = FIRMWARE / "memory_probe.efi"
        vm.start().wait_for_log("probe: done", timeout=TOURS_TIMEOUT)
        figures = {name: int(number) for name, number in re.findall(r"probe: (\w+) (\d+)", vm.log())}
        held = [int(number) for number in re.findall(r"probe: tour_live (\d+)", vm.log())]
    assert not figures["ledger_full"], "the probe's ledger ran out of room"
    yield "peak_mib", figures["peak"] / MIB
    # At the peak: pictures and screen-sized surfaces are the blocks of a megabyte and more; the heap's chunks of
    # small blocks and most surfaces of a view are the middle ones.
    for size in ("large", "medium", "small"):
        yield f"peak_{size}_blocks_mib", figures[f"peak_in_{size}_blocks"] / MIB
    yield "growth_kib", (held[-1] - held[GROWTH_FROM - 1]) / KIB
    yield "stack_kib", figures["stack"] / KIB
