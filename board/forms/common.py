"""Rows and conditions that several tabs use."""

from forms.language import gray_out_if, link, suppress_if

from .variables import ExitAction, SystemAccess

USER_LOGIN = SystemAccess.isUser.equals(1)

SAVE_AND_EXIT, DISCARD_AND_EXIT, SAVE, DISCARD, LOAD_DEFAULTS, SAVE_USER_DEFAULTS, LOAD_USER_DEFAULTS = range(1, 8)
SAVE_AND_RESET, DISCARD_AND_RESET, UPDATE_FIRMWARE = 9, 10, 0x27


def administrator_only(*rows):
    return gray_out_if(USER_LOGIN, *rows)


def exit_link(code, prompt, help_text, restricted=False):
    """A row that runs one of the setup driver's exit actions. The condition never holds: it only carries the code."""
    row = link(None, help_text, prompt)
    return suppress_if(ExitAction.code.equals(code), administrator_only(row) if restricted else row)
