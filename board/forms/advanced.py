"""The Advanced tab: the board's devices, then the pages of every other driver."""

from forms.language import *

from .common import administrator_only
from .variables import DynamicPageCount, HealthControllers, HealthDrivers, NetworkStack, Setup

# fmt: off
CPU = Form(
    0x2736, Pinned(0x1F3, "CPU Configuration"),
    text("Processor", RunTime("CpuName")),
    text("Speed", RunTime("CpuSpeed")),
    separator(),
    administrator_only(
        one_of(Setup.virtualization, Pinned(0xC3, "Virtualization"), "Let virtual machines use the processor's support for them.",
               DISABLED_ENABLED, 1, reset=True),
        one_of(Setup.activeCores, "Active Cores", "Turn off some of the processor's cores.", numbers([1, 2, 3]), 0, reset=True),
        checkbox(Setup.idleStates, "Idle Power States", "Let idle cores sleep to save power.", True),
    ),
)

SATA = Form(
    0x2738, "SATA Configuration",
    administrator_only(
        one_of(Setup.sataController, "SATA Controller", "Turn the SATA ports on or off.", DISABLED_ENABLED, 1, reset=True),
        suppress_if(
            Setup.sataController.equals(0),
            one_of(Setup.sataMode, "SATA Mode", "An installed system may not start after this is changed.",
                   {0: Verbatim("AHCI"), 1: Verbatim("RAID")}, 0, reset=True),
            checkbox(Setup.sataHotPlug, "Hot Plug", "Allow drives to be connected while the system runs.", False),
        ),
        one_of(Setup.hideStorageList, "Drives in BRISK Mode", "List the drive on each port in BRISK Mode.",
               {0: "Enabled", 1: "Disabled"}, 0, reset=True),
    ),
)

DEVICES = Form(
    0x2739, Pinned(0xB06, "Onboard Devices"),
    administrator_only(
        checkbox(Setup.audio, "Audio Controller", "Turn the onboard sound on or off.", True, reset=True),
        checkbox(Setup.lan, "LAN Controller", "Turn the onboard network port on or off.", True, reset=True),
        one_of(Setup.primaryDisplay, "Primary Display", "The graphics device that shows the start-up screens.",
               {0: "Auto", 1: "Integrated Graphics", 2: Verbatim("PCIe")}, 0, reset=True),
        checkbox(Setup.serialPort, "Serial Port", "Turn the serial header on or off.", True),
        gray_out_if(
            Setup.serialPort.equals(0),
            one_of(Setup.serialAddress, "Serial Port Address", "The I/O address and interrupt of the serial port.",
                   {0x3F8: Verbatim("3F8h, IRQ 4"), 0x2F8: Verbatim("2F8h, IRQ 3")}, 0x3F8),
        ),
        numeric(Setup.subsystemId, "PCI Subsystem ID", "The hexadecimal ID that onboard devices report.",
                0, 0xFFFFFFFF, 0x41001022, hexadecimal=True),
    ),
)

POWER = Form(
    0x273A, "Power Management",
    administrator_only(
        one_of(Setup.powerLossAction, "After Power Loss", "What the system does when mains power returns.",
               {0: "Power Off", 1: "Power On", 2: "Last State"}, 0),
        one_of(Setup.wakeOnAlarm, "Power On by Alarm", "Start the system every day at a set time.", DISABLED_ENABLED, 0),
        suppress_if(
            Setup.wakeOnAlarm.equals(0),
            numeric(Setup.alarmHour, "Alarm Hour", "From 0 to 23.", 0, 23, 7),
            numeric(Setup.alarmMinute, "Alarm Minute", "From 0 to 59.", 0, 59, 30),
        ),
        one_of(Setup.standbySaving, "Deep Standby", "Cut standby power when the system is off. Nothing can wake it then.",
               DISABLED_ENABLED, 0,
               checks=[no_submit_if(Setup.standbySaving.equals(1) & Setup.wakeOnAlarm.equals(1),
                                    "Power On by Alarm does not work with Deep Standby. Disable one of them.")]),
    ),
)

NETWORK = Form(
    0x273B, "Network Stack Configuration",
    administrator_only(
        one_of(NetworkStack.enabled, "Network Stack", "Needed to boot from the network and to update via the internet.",
               DISABLED_ENABLED, 1, reset=True),
        suppress_if(
            NetworkStack.enabled.equals(0),
            one_of(NetworkStack.ipv4Boot, "IPv4 PXE Support", "Offer network boot over this protocol.", DISABLED_ENABLED, 0),
            one_of(NetworkStack.ipv6Boot, "IPv6 PXE Support", "Offer network boot over this protocol.", DISABLED_ENABLED, 0),
        ),
    ),
)

TRUSTED_COMPUTING = Form(
    0x273C, "Trusted Computing",
    administrator_only(
        one_of(Setup.tpmDevice, "TPM Device", "Use the processor's own TPM or a module on the TPM header.",
               {0: "Firmware TPM", 1: "Discrete TPM"}, 0, reset=True),
        disable_if(
            Setup.tpmMissing.equals(1),
            one_of(Setup.tpmSupport, "Security Device Support", "Make the TPM available to the operating system.",
                   DISABLED_ENABLED, 0, reset=True),
        ),
    ),
)

CONTROLLER_HEALTH = Form(
    0x2727, "Controllers",
    repeated(HealthControllers.count, link(None, "Repair, configure or reconnect this device if it needs it.", "Controllers")),
)

DRIVER_HEALTH = Form(
    0x2726, "Driver Health",
    subtitle("Drivers that report their health"),
    repeated(HealthDrivers.count, link(CONTROLLER_HEALTH, "Show the state of each device of this driver.")),
)

TAB = Form(
    0x271A, "Advanced",
    link(CPU, "Processor features and cores."),
    link(SATA, "The SATA controller and its ports."),
    link(DEVICES, "Sound, network, graphics and the serial port."),
    link(POWER, "When the system turns itself on."),
    link(NETWORK, "Network support before an operating system runs."),
    link(TRUSTED_COMPUTING, "The Trusted Platform Module."),
    link(DRIVER_HEALTH, "Devices that need attention."),
    separator(),
    repeated(DynamicPageCount.count, administrator_only(link(None, "Settings of another driver.", Verbatim(" ")))),
)
