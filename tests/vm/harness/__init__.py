"""Drives the reference machine in QEMU, for journeys and benchmarks."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))

from dev.disks import LOADER  # noqa: E402
from dev.steps import BUILD, FIRMWARE, ROOT  # noqa: E402
from harness.journey import Journey  # noqa: E402
from harness.variables import GLOBAL, NO_TAB_ANIMATION, OVERLAY, SETUP, START_IN_BRISK_MODE  # noqa: E402
from harness.virtual_machine import VirtualMachine, differs  # noqa: E402

__all__ = ["BUILD", "FIRMWARE", "GLOBAL", "LOADER", "NO_TAB_ANIMATION", "OVERLAY", "ROOT", "SETUP",
           "START_IN_BRISK_MODE", "Journey", "VirtualMachine", "differs"]
