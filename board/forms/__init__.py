"""The reference board's setup forms, one module a tab. tools/compile_forms.py compiles FORM_SET.

The setup driver knows some forms by their id and some rows by the string id of their prompt (`Pinned`), so those
numbers must stay.
"""

from forms.form_set import FormSet
from forms.language import Form, link

from . import advanced, boot, exit_tab, main, monitor, tool, tuning, variables

FAVOURITES = Form(0x2713, "My Favorites")
TABS = [FAVOURITES, main.TAB, tuning.TAB, advanced.TAB, monitor.TAB, boot.TAB, tool.TAB, exit_tab.TAB]

FORM_SET = FormSet(
    variables.FORM_SET,
    "Setup",
    form_class=1,
    subclass=0,
    root=Form(0x2711, "Setup", [link(tab, None) for tab in TABS]),
    start=main.TAB,
    variables=variables.ALL,
    more_texts=tool.SLOT_NAMES,
)
