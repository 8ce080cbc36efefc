"""The Boot tab: what start-up looks like, and what is started in which order."""

from forms.language import *

from .common import administrator_only
from .variables import (BootManager, BootNowCount, BootOrder, DeleteBootOption, DeleteDriverOption, DriverManager,
                        DriverOrder, LegacyDev, LegacyDevOrder, LegacyGroup, Passwords, PostTimeout, SecureBoot, Setup)  # fmt: skip

CSM_AUTO, CSM_ENABLED, CSM_DISABLED = range(3)
ROM_POLICY = {0: "Ignore", 5: "Legacy Only", 6: "UEFI First"}
ROM_HELP = "Which option ROM runs for devices of this kind."
ORDER_HELP = "The entries are tried in this order."
NOTHING = 0xFFFF


def delete_form(form_id, title, variable, name, slots):
    """Offers the options numbered below `slots` that exist. The board fills in their names and the mask."""
    options = {NOTHING: "None"} | {n: Option(RunTime(f"{name}{n}"), unless=variable.present.lacks_bit(n)) for n in range(slots)}
    variable.defaults[:2] = NOTHING.to_bytes(2, "little")
    row = one_of(variable.choice, title, "Remove an entry from the list.", options, None, callback=f"Delete{name}")
    return Form(form_id, title, row)


# fmt: off
CONFIGURATION = Form(
    0x2762, Pinned(0x8E2, "Boot Configuration"),
    administrator_only(
        one_of(Passwords.quietBoot, Pinned(0x25, "Boot Logo Display"), "Show the logo instead of the start-up messages.",
               {0: "Disabled", 1: "Enabled", 2: "Native Resolution"}, 1),
        suppress_if(
            Passwords.quietBoot.equals(0),
            one_of(Setup.logoKeyHints, "Key Hint on Logo", "Show which key enters setup.", DISABLED_ENABLED, 1),
        ),
        numeric(PostTimeout.seconds, "POST Delay", "Seconds to wait for a key before booting, 1 to 60.", 1, 60, 3),
        checkbox(Setup.numLock, "NumLock at Start-up", "Turn on the numeric keypad.", True),
        one_of(Setup.refuseBootMenu, "Boot Menu Key", "Let F8 open the boot menu at start-up.", {0: "Enabled", 1: "Disabled"}, 0),
        subtitle("Setup"),
        one_of(Setup.startInBriskMode, Pinned(0x6CE, "Setup Mode"), "The screen that setup opens with.",
               {0: "Advanced Mode", 1: "BRISK Mode"}, 1),
        one_of(Setup.noTabAnimation, "Setup Animation", "Slide the pages when the tab changes.", {0: "Enabled", 1: "Disabled"}, 0),
        one_of(Setup.omitHeaderImage, "Header Logo", "Show the maker's logo at the top of setup.",
               {0: "Enabled", 1: "Disabled"}, 0, reset=True),
    ),
)

CSM = Form(
    0x2763, Pinned(0x4A4, "Compatibility Support Module"),
    administrator_only(
        one_of(Setup.csmChoice, "Launch CSM", "Needed for systems and cards that do not support UEFI.",
               {CSM_AUTO: "Auto", CSM_ENABLED: "Enabled", CSM_DISABLED: "Disabled"}, CSM_DISABLED, reset=True),
        suppress_if(
            Setup.csmChoice.is_one_of(CSM_AUTO, CSM_DISABLED),
            one_of(Setup.bootDeviceControl, "Boot Device Control", "Which kinds of boot option are offered.",
                   {0: "UEFI and Legacy", 1: "Legacy Only", 2: "UEFI Only"}, 0, reset=True),
            one_of(Setup.networkRom, "Network Devices", ROM_HELP, ROM_POLICY, 6, reset=True),
            one_of(Setup.storageRom, "Storage Devices", ROM_HELP, ROM_POLICY, 6, reset=True),
            one_of(Setup.videoRom, "Graphics Devices", ROM_HELP, {2: "Legacy Only", 1: "UEFI First"}, 1, reset=True),
            one_of(Setup.otherRom, "Other PCIe Devices", ROM_HELP, ROM_POLICY, 6, reset=True),
        ),
        one_of(SecureBoot.enabled, "Secure Boot OS", "Auto turns the CSM off for an operating system that uses Secure Boot.",
               {0: "No", 1: "Yes"}, 0, reset=True,
               checks=[inconsistent_if(SecureBoot.enabled.equals(1) & Setup.csmChoice.equals(CSM_ENABLED),
                                       "Secure Boot does not work while the CSM is enabled.")]),
    ),
)

LEGACY_GROUP = Form(
    0x2728, "BBS Priorities",
    repeated(LegacyGroup.count, administrator_only(list_one_of(LegacyDevOrder.entry, "Boot Option #%d", ORDER_HELP))),
)

DRIVERS = Form(
    0x2764, "Driver Priorities",
    repeated(DriverManager.count, administrator_only(list_one_of(DriverOrder.entry, "Driver Option #%d", ORDER_HELP))),
    administrator_only(
        link(delete_form(0x272C, "Delete Driver Option", DeleteDriverOption, "DriverOption", 8), "Remove an entry from the list."),
    ),
)

TAB = Form(
    0x271F, "Boot",
    administrator_only(
        one_of(Setup.fastBoot, Pinned(0x27, "Fast Boot"), "Start only the devices that the first boot option needs.",
               DISABLED_ENABLED, 0),
        suppress_if(
            Setup.fastBoot.equals(0),
            one_of(Setup.fastBootUsb, "USB Support", "Which USB devices work before the operating system starts.",
                   {0: "All Devices", 1: "Keyboard and Mouse", 2: "Disabled"}, 1),
        ),
    ),
    link(CONFIGURATION, "The logo, the start-up delay and the look of setup."),
    link(CSM, "Support for older systems and cards."),
    subtitle("Boot Option Priorities"),
    repeated(BootManager.count, administrator_only(list_one_of(BootOrder.entry, "Boot Option #%d", ORDER_HELP))),
    repeated(LegacyDev.count, link(LEGACY_GROUP, "The order of the legacy devices of this kind.")),
    administrator_only(
        link(delete_form(0x272B, "Delete Boot Option", DeleteBootOption, "BootOption", 24), "Remove an entry from the list."),
    ),
    link(DRIVERS, "The order in which added UEFI drivers are loaded."),
    subtitle("Boot Override"),
    repeated(BootNowCount.count, link(None, "Start this entry now, without changing the order.", "Boot Override")),
)
