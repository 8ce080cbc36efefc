"""The form that is never shown: counts and states that conditions test, and settings made elsewhere."""

from forms.language import *

from . import variables as v

FORM = Form(
    0x2715, Verbatim(" "),
    # Its callback tells the board that setup is opening.
    hidden(v.HealthDrivers.count, callback="Opening"),
    [hidden(field) for field in (
        v.SystemAccess.isUser, v.userPasswordStart, v.administratorPasswordStart, v.PlatformLangCodes.start,
        v.BootManager.count, v.BootNowCount.count, v.DriverManager.count, v.LegacyDev.count, v.LegacyGroup.count,
        v.DeleteBootOption.present, v.DeleteDriverOption.present, v.DynamicPageCount.count,
        v.HealthControllers.count, v.MemorySlots.count, v.ExitAction.code, v.Shell.code, v.Setup.tpmMissing,
        v.DriveSecurity.count, v.DriveSecurity.enabled, v.DriveSecurity.locked, v.DriveSecurity.frozen,
        v.DriveSecurity.masterAllowed,
    )],
    hidden(v.Setup.tuningMode, default=1),
    hidden(v.Setup.csmMode, default=2),
    # The graphical pages have no widget for these two kinds of question.
    ordered_list(v.Setup.displayOrder, None, None, {1: Verbatim("HDMI"), 2: Verbatim("DVI"), 3: Verbatim("VGA")}),
    reset_button(None, None),
)  # fmt: skip
