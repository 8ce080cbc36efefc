"""The Tool tab: the firmware updater, profiles, and what the memory modules say about themselves."""

from forms.language import *

from .common import UPDATE_FIRMWARE, administrator_only, exit_link
from .variables import MemorySlots, Setup

SLOT_NAMES = [RunTime("Slot0"), RunTime("Slot1")]

# fmt: off
MODULE = Form(
    0x275B, "Memory Module",
    subtitle(RunTime("ModuleSlot")),
    text("Manufacturer", RunTime("ModuleMaker")),
    text("Part Number", RunTime("ModulePart")),
    text("Capacity", RunTime("ModuleSize")),
    text("Speed", RunTime("ModuleSpeed")),
    separator(),
    text("Profile#1", RunTime("ModuleProfile1")),
    text("Profile#2", RunTime("ModuleProfile2")),
)

TAB = Form(
    0x2721, "Tool",
    exit_link(UPDATE_FIRMWARE, "Firmware Update", "Update the BIOS from a USB drive or the internet.", restricted=True),
    administrator_only(
        action("Overclocking Profiles", "Save all settings to a USB drive, or load them from one.", "ProfileBrowser"),
        one_of(Setup.hostedTool, "On-Screen Tool", "Show the board's tool window inside setup from the next start.",
               DISABLED_ENABLED, 0, reset=True),
    ),
    subtitle("Memory Modules"),
    repeated(MemorySlots.count, link(MODULE, None, Verbatim(" "))),
)
