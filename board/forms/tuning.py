"""The Tuning tab: clocks, voltages and memory timings. A pinned prompt gets a column with the live value."""

from forms.language import *

from .common import administrator_only
from .variables import Overclock


def timing(field, string_id, prompt, help_text, values):
    return one_of(field, Pinned(string_id, prompt), help_text, numbers(values), 0, reset=True)


def drive_strength(field, string_id, prompt, ohms):
    return one_of(field, Pinned(string_id, prompt), "A lower impedance drives the signal harder.",
                  numbers(ohms, "{} Ohm".format), 0, reset=True)  # fmt: skip


def voltage(field, string_id, prompt, lowest, highest, step=50):
    options = numbers(range(lowest, highest + 1, step), lambda millivolts: f"{millivolts / 1000:.3f} V")
    return one_of(field, Pinned(string_id, prompt), "A higher voltage can steady an overclock, but adds heat and wear.",
                  options, 0, reset=True)  # fmt: skip


# fmt: off
DRAM_TIMING = Form(
    0x2899, "DRAM Timing Control",
    administrator_only(
        subtitle("Primary Timings"),
        timing(Overclock.casLatency, 1971, "CAS Latency", "Clocks from a read command to the first data.", range(10, 25)),
        timing(Overclock.rasToCas, 1973, "RAS to CAS Delay", "Clocks from opening a row to using it.", range(10, 25)),
        timing(Overclock.rasPrecharge, 1975, "RAS Precharge Time", "Clocks needed to close a row.", range(10, 25)),
        timing(Overclock.rasActive, 1977, "RAS Active Time", "Clocks that a row must stay open.", range(28, 45)),
        timing(Overclock.rowCycle, 1979, "Row Cycle Time", "Clocks between opening two rows of a bank.", range(44, 65)),
        one_of(Overclock.commandRate, Pinned(2017, "Command Rate"), "Clocks that each command stays on the bus.",
               numbers([1, 2], "{}T".format), 0, reset=True),
        subtitle("Signal Strength"),
        drive_strength(Overclock.addressDrive, 2019, "Address Drive Strength", [20, 24, 30, 40, 60, 120]),
        drive_strength(Overclock.dataDrive, 2023, "Data Drive Strength", [30, 40, 48, 60, 80, 120]),
    ),
)

TAB = Form(
    0x2719, "Tuning",
    administrator_only(
        one_of(Overclock.memoryProfile, Pinned(0x797, "Memory Profile"),
               "Run the memory with an overclocking profile stored in its modules.",
               {2: "Disabled", 0: "Profile#1", 1: "Profile#2"}, 2, reset=True),
        one_of(Overclock.memoryClock, Pinned(0x7C1, "Memory Frequency"), "Auto takes the speed of the modules or their profile.",
               numbers([2133, 2400, 2666, 2933, 3200], "DDR4-{}MHz".format), 0, reset=True),
        one_of(Overclock.coreRatio, "CPU Core Ratio", "The CPU runs at this multiple of the 100 MHz base clock.",
               numbers(range(30, 43), "{}x".format), 0, reset=True),
        one_of(Overclock.performanceBoost, "Performance Boost", "Raise the CPU clock as far as the cooling allows.",
               DISABLED_ENABLED, 0, reset=True),
        one_of(Overclock.powerSaving, "Power Saving Mode", "Lower the CPU clock and voltage for a cool, quiet system.",
               DISABLED_ENABLED, 0, reset=True),
    ),
    link(DRAM_TIMING, "Adjust the memory timings and see those in use on each channel."),
    administrator_only(
        subtitle("Power Delivery"),
        one_of(Overclock.loadLine, Pinned(0x716, "CPU Load-Line Calibration"),
               "A higher level keeps the core voltage from sagging under load.",
               {0: "Auto", 1: "Regular", 2: "Medium", 3: "High", 4: "Extreme"}, 0),
        one_of(Overclock.currentLimit, Pinned(0x719, "CPU Current Capability"),
               "How far the regulator may exceed its rated current.", numbers([100, 110, 120, 130], "{}%".format), 0),
        numeric(Overclock.temperatureOffset, "Thermal Limit Offset", "Move the throttling point by -20 to 10 degrees.",
                -20, 10, 0),
        subtitle("Voltages"),
        one_of(Overclock.coreVoltageMode, Pinned(0x70F, "VDDCR CPU Voltage"),
               "Offset mode shifts the voltage that the CPU asks for.", {0: "Auto", 1: "Offset Mode"}, 0, reset=True),
        suppress_if(
            Overclock.coreVoltageMode.equals(0),
            one_of(Overclock.offsetSign, Pinned(0x712, "CPU Offset Sign"), "Add the offset or subtract it.",
                   {0: Verbatim("+"), 1: Verbatim("-")}, 0, reset=True),
            numeric(Overclock.coreOffset, Pinned(0x713, "CPU Offset Voltage"), "The offset in millivolts, 0 to 400.",
                    0, 400, 0, step=5, reset=True),
        ),
        voltage(Overclock.socVoltage, 1833, "VDDCR SOC Voltage", 900, 1200),
        voltage(Overclock.dramVoltage, 1906, "DRAM Voltage", 1200, 1500),
        voltage(Overclock.chipsetVoltage, 1909, "Chipset Voltage", 1000, 1200),
        voltage(Overclock.standbyVoltage, 1912, "Standby Voltage", 2500, 2700),
        voltage(Overclock.pllVoltage, 1915, "PLL Voltage", 1800, 2000),
        voltage(Overclock.terminationVoltage, 1919, "DRAM Termination Voltage", 600, 750),
        voltage(Overclock.wordLineVoltage, 1927, "DRAM VPP Voltage", 2500, 2700),
        voltage(Overclock.phyVoltage, 1929, "VDDP Voltage", 900, 1100),
    ),
)
