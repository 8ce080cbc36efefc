"""The Main tab: what the machine is, its language and clock, and the passwords."""

from forms.language import *

from . import unlisted
from .common import USER_LOGIN, administrator_only
from .variables import (DriveSecurity, Passwords, PlatformLang, PlatformLangCodes, Setup, administratorPasswordStart,
                        userPasswordStart)  # fmt: skip


def state(prompt, is_off, off="No", on="Yes"):
    return [suppress_if(is_off, text(prompt, on)), suppress_if(~is_off, text(prompt, off))]


# fmt: off
DRIVE_SECURITY = Form(
    0x2729, "Drive Security",
    state("Password Set", DriveSecurity.enabled.equals(0)),
    state("Locked", DriveSecurity.locked.equals(0)),
    state("Frozen", DriveSecurity.frozen.equals(0)),
    separator(),
    gray_out_if(
        DriveSecurity.locked.equals(1) | DriveSecurity.frozen.equals(1),
        password(DriveSecurity.user, "Drive User Password",
                 "Locks the drive at every power-on. Without this password its data cannot be read.", 0),
        suppress_if(
            DriveSecurity.masterAllowed.equals(0),
            password(DriveSecurity.master, "Drive Master Password", "Unlocks the drive if the user password is lost.", 0),
        ),
    ),
)

SECURITY = Form(
    0x2730, "Security",
    subtitle("Passwords"),
    state("Administrator Password", administratorPasswordStart.equals(0), "Not Installed", "Installed"),
    state("User Password", userPasswordStart.equals(0), "Not Installed", "Installed"),
    separator(),
    administrator_only(
        password(Passwords.administrator, "Set Administrator Password",
                 "Protects setup and gives access to every setting. 3 to 20 characters.", 3),
    ),
    password(Passwords.user, "Set User Password",
             "Protects start-up and gives limited access to setup. 3 to 20 characters.", 3),
    repeated(DriveSecurity.count, link(DRIVE_SECURITY, "Set or clear the passwords of this drive.")),
)

TAB = Form(
    0x2714, "Main",
    subtitle("BIOS Information"),
    text("BIOS Version", RunTime("BiosVersion")),
    text("Build Date", RunTime("BuildDate")),
    subtitle("Processor and Memory"),
    text("Processor", RunTime("CpuName")),
    text("Speed", RunTime("CpuSpeed")),
    text("Total Memory", RunTime("MemorySize")),
    separator(),
    repeated(PlatformLangCodes.start, list_one_of(PlatformLang.choice, "System Language", "Choose the language of setup.")),
    administrator_only(
        date("System Date", "Set the date of the real-time clock."),
        time("System Time", "Set the time of the real-time clock."),
        string(Setup.assetTag, "Asset Tag", "A label of up to 16 characters that identifies this computer."),
    ),
    state("Access Level", USER_LOGIN, "User", "Administrator"),
    link(SECURITY, "Set the administrator, user and drive passwords."),
    # A form that no link reaches would become a tab.
    suppress_if(ALWAYS, link(unlisted.FORM, None, prompt=NO_TEXT)),
)
