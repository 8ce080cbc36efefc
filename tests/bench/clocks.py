"""The two clocks of a benchmark's virtual machine.

Counted, QEMU moves the guest's clock one nanosecond for each instruction that it runs (`-icount shift=0`): the figures
do not move with the host's load, and the limits hold on them. In emulated real time they do, but they are printed
beside the counted ones, with `_tcg` after the name, so that a reader sees what the emulator makes of the same work.
"""

COUNTED = ("-icount", "shift=0")
REAL_TIME = ()
TIMED_SUFFIX = "_tcg"


def counted_and_timed(measure_once):
    """measure_once(qemu_arguments) gives (name, value) pairs. Yields each counted figure with its timed twin after it."""
    counted = list(measure_once(COUNTED))
    timed = dict(measure_once(REAL_TIME))
    for name, value in counted:
        yield name, value
        if name in timed:
            yield name + TIMED_SUFFIX, timed.pop(name)
    yield from timed.items()  # Those that mean something only in real time, such as the unit in milliseconds.
