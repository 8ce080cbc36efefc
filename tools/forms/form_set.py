"""A whole form set: numbers its questions and encodes its forms package."""

import struct

import hii

from . import ifr
from .language import Link, Question
from .texts import TextTable

# Lower ids stay free: the setup driver reports a chosen list element to the board as a question id.
FIRST_QUESTION_ID = 0x100

# The setup driver reads a form set's class and subclass from two GUID opcodes, by their extension code alone.
CLASS_EXTENSION_GUID = "5C1D7E42-90AB-4F36-8D27-B3E6A41F0C59"
EXTEND_CLASS, EXTEND_SUBCLASS = 3, 4


class FormSet:
    """The forms are those that links reach from `root`, nearest first; the root's own links are the tabs."""

    def __init__(self, guid, title, *, form_class, subclass, root, start, variables, more_texts=()):
        self.guid, self.title, self.form_class, self.subclass = guid, title, form_class, subclass
        self.start, self.variables = start, sorted(variables, key=lambda variable: variable.index)
        self.forms = _reachable_forms(root)
        self.questions = [node for form in self.forms for node in form.walk() if isinstance(node, Question)]
        for question_id, question in enumerate(self.questions, FIRST_QUESTION_ID):
            question.id = question_id

        # The first pass only finds the pinned string ids, which the other texts must then avoid.
        survey = TextTable(range(0x8000))
        self._encode(survey)
        self.texts = TextTable(survey.pinned_ids())
        self.package = hii.package(hii.PACKAGE_FORMS, self._encode(self.texts))
        for text in more_texts:
            self.texts.id_of(text)

    def _encode(self, texts):
        title = texts.id_of(self.title)
        header = ifr.guid(self.guid) + struct.pack("<HHB", title, title, 1) + ifr.guid(ifr.PLATFORM_SETUP_CLASS)
        contents = [
            _class_opcode(EXTEND_CLASS, self.form_class),
            _class_opcode(EXTEND_SUBCLASS, self.subclass),
            ifr.opcode(ifr.DEFAULTSTORE, struct.pack("<HH", 0, ifr.STANDARD_DEFAULTS)),
            *(_store_opcode(variable) for variable in self.variables if variable.fields),
            *(form.encode(texts) for form in self.forms),
        ]
        return ifr.scoped(ifr.FORM_SET, header, b"".join(contents))


def _reachable_forms(root):
    forms = [root]
    for form in forms:
        for node in form.walk():
            if isinstance(node, Link) and node.target not in forms:
                forms.append(node.target)
    if len({form.id for form in forms}) != len(forms):
        raise ValueError("two forms have the same id")
    return forms


def _class_opcode(extension, value):
    return ifr.opcode(ifr.GUID, ifr.guid(CLASS_EXTENSION_GUID) + struct.pack("<BH", extension, value))


def _store_opcode(variable):
    body = struct.pack("<H16sIH", variable.store_id, ifr.guid(variable.guid), variable.attributes, variable.size)
    return ifr.opcode(ifr.VARSTORE_EFI, body + variable.name.encode("ascii") + b"\0")
