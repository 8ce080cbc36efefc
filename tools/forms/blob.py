"""Writes the setup-data blob, which travels in the setup driver's firmware file, and the defaults store.

The blob fixes the variable list and the special variables. Its pages carry no controls, and its recorded package
length never matches, so the driver always builds the real pages from the IFR. They are there because the boot flow
looks for the start page before any form is parsed.
"""

import struct

from . import ifr
from .storage import STORED, VOLATILE

SIGNATURE = b"Brisk Setup data"
ROOT_FORM_SET_GUID = "B1E5C0A7-3D48-4E92-A6F1-7C20D95B8E34"
HEADER_SIZE = 68
SCREEN_RECORD_SIZE = 16
CONTROL_RECORD_SIZE = 64

# The driver treats some indices up to 54 as plain UEFI variables, so other drivers' stores must come after them.
VARIABLE_COUNT = 55
FLAG_PLAIN, FLAGS_UNUSED = 0x1000, 0x6
SPECIAL_ACTS, SPECIAL_BOOTS_FILE, SPECIAL_BOOTS_PATH = 1, 2, 4


def _offset_table(records, base=0):
    """A count, an offset for each record (from the table's start, plus `base`), and the records."""
    offsets, position = [], 4 + 4 * len(records)
    for record in records:
        offsets.append(base + position)
        position += len(record)
    return struct.pack(f"<I{len(records)}I", len(records), *offsets) + b"".join(records)


def _name_field(name):
    if len(name) > 39:
        raise ValueError(f"{name} is longer than 39 characters")
    return name.encode("utf-16-le").ljust(80, b"\0")


def _variable_record(name, guid, attributes, flags, size):
    return guid + _name_field(name) + struct.pack("<III4xQH6x", attributes, 0, flags, 0, size)


def _variable_records(variables):
    records = [_variable_record("", bytes(16), VOLATILE, FLAGS_UNUSED, 0)] * VARIABLE_COUNT
    if len({variable.index for variable in variables}) != len(variables):
        raise ValueError("two variables have the same index")
    for v in variables:
        records[v.index] = _variable_record(v.name, ifr.guid(v.guid), v.attributes, FLAG_PLAIN, v.size)
    return records


def _special_record(variable):
    special = variable.special
    flags = SPECIAL_ACTS * special.acts | SPECIAL_BOOTS_FILE * special.boots_file | SPECIAL_BOOTS_PATH * bool(special.paths)
    return ifr.guid(variable.guid) + _name_field("|".join(special.paths)) + struct.pack("<II", flags, special.kind)


def _page_records(form_set):
    def page(form_set_index, form_id, title, number, parent):
        return struct.pack("<Q6H3I8x", 0, form_set_index, form_id, 0, title, number, parent, 0, 0, 0)

    # Up to the start page, so that its number here is the one it gets when the forms are parsed.
    forms = form_set.forms[: form_set.forms.index(form_set.start) + 1]
    return [page(0, 0, 0, 0, 0)] + [
        page(1, form.id, form_set.texts.id_of(form.title), number, 0 if number == 1 else 1)
        for number, form in enumerate(forms, 1)
    ]


def setup_data_blob(form_set):
    form_sets = [
        ifr.guid(ROOT_FORM_SET_GUID) + struct.pack("<HH", 0, 0),
        ifr.guid(form_set.guid) + struct.pack("<HH", form_set.form_class, form_set.subclass),
    ]
    tables = [
        bytes(SCREEN_RECORD_SIZE),
        _offset_table(_page_records(form_set), base=HEADER_SIZE + SCREEN_RECORD_SIZE),
        bytes(CONTROL_RECORD_SIZE),
        _offset_table(_variable_records(form_set.variables)),
        struct.pack("<II", 0, 0),
        _offset_table([_special_record(variable) for variable in form_set.variables if variable.special]),
        _offset_table(form_sets),
    ]
    offsets = [HEADER_SIZE + sum(map(len, tables[:i])) for i in range(len(tables))]
    return struct.pack("<20s16s4x7I", SIGNATURE, ifr.guid(ROOT_FORM_SET_GUID), *offsets) + b"".join(tables)


def defaults_store(variables):
    """The default values of the stored settings as NVAR records, each with its own GUID and an ASCII name."""
    valid_with_guid_and_ascii_name, no_update = 0x86, b"\xff\xff\xff"
    store = b""
    for variable in variables:
        if variable.created and variable.attributes & STORED:
            body = ifr.guid(variable.guid) + variable.name.encode("ascii") + b"\0" + variable.defaults
            store += struct.pack("<4sH3sB", b"NVAR", 10 + len(body), no_update, valid_with_guid_and_ascii_name) + body
    return store
