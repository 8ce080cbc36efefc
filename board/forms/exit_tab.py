"""The Exit tab."""

from forms.language import *

from . import common
from .common import administrator_only, exit_link
from .variables import Shell

# fmt: off
TAB = Form(
    0x2722, "Exit",
    exit_link(common.LOAD_DEFAULTS, "Load Optimized Defaults", "Give every setting its factory value.", restricted=True),
    exit_link(common.SAVE_AND_RESET, "Save Changes & Reset", "Review the changes, save them and restart."),
    exit_link(common.DISCARD_AND_EXIT, "Discard Changes & Exit", "Leave setup without saving."),
    separator(),
    exit_link(common.SAVE_AND_EXIT, "Save Changes & Exit", "Save and go on booting. Restarts only if a change needs it."),
    exit_link(common.DISCARD_AND_RESET, "Discard Changes & Reset", "Restart without saving."),
    exit_link(common.SAVE, "Save Changes", "Save and stay in setup."),
    exit_link(common.DISCARD, "Discard Changes", "Go back to the saved values and stay in setup."),
    separator(),
    exit_link(common.SAVE_USER_DEFAULTS, "Save as User Defaults", "Keep the current values as your own defaults.", restricted=True),
    exit_link(common.LOAD_USER_DEFAULTS, "Restore User Defaults", "Load the values that you kept.", restricted=True),
    separator(),
    suppress_if(
        Shell.code.equals(1),
        administrator_only(link(None, "Start the built-in shell, or Shell.efi from a drive.", "Launch EFI Shell")),
    ),
    action("Go to Front Page", "Leave these pages for the start menu with the boot devices.", "FrontPage"),
)
