"""The words that forms are written in. Each gives a node whose encode(texts) returns its IFR.

Every statement opens a scope, even an empty one: the setup driver tells the rows of a form apart (for the
favourites) by the number of scoped opcodes before them.
"""

import struct

from . import ifr
from .storage import ALWAYS
from .texts import NO_TEXT, Pinned, RunTime, Verbatim

__all__ = [
    "ALWAYS", "DISABLED_ENABLED", "Form", "NO_TEXT", "Option", "Pinned", "RunTime", "Verbatim", "action", "checkbox",
    "date", "disable_if", "gray_out_if", "hidden", "inconsistent_if", "link", "list_one_of", "no_submit_if",
    "numbers", "numeric", "one_of", "ordered_list", "password", "reading", "repeated", "reset_button",
    "separator", "string", "subtitle", "suppress_if", "text", "time",
]  # fmt: skip

DISABLED_ENABLED = {0: "Disabled", 1: "Enabled"}
LIST_MARK = 0xFFFF
NO_DEFAULT = ifr.opcode(ifr.DEFAULT, struct.pack("<HB", ifr.STANDARD_DEFAULTS, ifr.TYPE_OTHER))


class Node:
    """An opcode with a scope: `texts` are string operands, `tail` the bytes after them."""

    def __init__(self, opcode, texts=(), tail=b"", children=()):
        self.opcode, self.texts, self.tail, self.children = opcode, texts, tail, _flatten(children)

    def operands(self, table):
        return b"".join(struct.pack("<H", table.id_of(text)) for text in self.texts) + self.tail

    def encode(self, table):
        operands = self.operands(table)
        contents = b"".join(child if isinstance(child, bytes) else child.encode(table) for child in self.children)
        return ifr.scoped(self.opcode, operands, contents)

    def walk(self):
        yield self
        for child in self.children:
            if isinstance(child, Node):
                yield from child.walk()


def _flatten(nodes):
    return [leaf for node in nodes for leaf in (_flatten(node) if isinstance(node, (list, tuple)) else [node])]


class Form(Node):
    def __init__(self, form_id, title, *rows):
        super().__init__(ifr.FORM, [title], children=rows)
        self.id, self.title = form_id, title
        for row in self.walk():
            if isinstance(row, Link) and row.target is None:
                row.target = self

    def operands(self, table):
        return struct.pack("<H", self.id) + super().operands(table)


class Condition(Node):
    def __init__(self, opcode, expression, children=(), texts=()):
        super().__init__(opcode, texts, children=children)
        self.expression = expression

    def encode(self, table):
        contents = b"".join(child.encode(table) for child in self.children)
        return ifr.scoped(self.opcode, self.operands(table), self.expression.encode() + contents)


class Question(Node):
    """`callback` names the question for the board's code and makes it interactive; `reset` asks for a reset
    after a change; `checks` are inconsistent_if and no_submit_if nodes."""

    def __init__(self, opcode, field, prompt, help_text, tail, children=(), *, callback=None, reset=False,
                 read_only=False, checks=()):
        super().__init__(opcode, [prompt, help_text], tail, [children, checks])
        self.id = None  # Given by the form set.
        self.field, self.callback = field, callback
        self.flags = ifr.FLAG_CALLBACK * bool(callback) | ifr.FLAG_RESET_REQUIRED * reset | ifr.FLAG_READ_ONLY * read_only
        if field and field.question is None:
            field.question = self

    def operands(self, table):
        store, offset = (self.field.variable.store_id, self.field.offset) if self.field else (0, ifr.NO_OFFSET)
        prompt, help_text = map(table.id_of, self.texts)
        return struct.pack("<5HB", prompt, help_text, self.id, store, offset, self.flags) + self.tail


class Link(Question):
    def __init__(self, prompt, help_text, target):
        super().__init__(ifr.REF, None, prompt, help_text, b"")
        self.target = target

    def operands(self, table):
        return super().operands(table) + struct.pack("<H", self.target.id)


class Option:
    """An option of a one-of that is listed only while `unless` is false."""

    def __init__(self, label, unless=None):
        self.label, self.unless = label, unless


class _OptionOpcode:
    def __init__(self, label, value, width, is_default):
        flags = ifr.OPTION_DEFAULTS * is_default
        self.label, self.tail = label, bytes([flags, ifr.size_code(width)]) + value.to_bytes(width, "little")

    def encode(self, table):
        return ifr.opcode(ifr.ONE_OF_OPTION, struct.pack("<H", table.id_of(self.label)) + self.tail)


def _options(options, width, default=None):
    nodes = []
    for value, option in options.items():
        option = option if isinstance(option, Option) else Option(option)
        node = _OptionOpcode(option.label, value, width, value == default)
        nodes.append(suppress_if(option.unless, node) if option.unless else node)
    return nodes


def _pack(field, *values):
    return b"".join(value.to_bytes(field.width, "little", signed=value < 0) for value in values)


def _set_default(field, value):
    field.variable.defaults[field.offset : field.offset + field.width] = value


def subtitle(title):
    return Node(ifr.SUBTITLE, [title, None], b"\0")


def text(prompt, value=None, help_text=None):
    return Node(ifr.TEXT, [prompt, help_text, value])


def separator():
    return text(Verbatim(":--:"))


def one_of(field, prompt, help_text, options, default, **more):
    """`options` maps values to texts. With a default of None, loading defaults leaves the value alone."""
    if default is not None:
        if default not in options:
            raise ValueError(f"the default of {field.name} is none of its options")
        _set_default(field, _pack(field, default))
    tail = bytes([ifr.size_code(field.width) | ifr.DISPLAY_DECIMAL]) + _pack(field, min(options), max(options), 0)
    children = [_options(options, field.width, default), NO_DEFAULT if default is None else b""]
    return Question(ifr.ONE_OF, field, prompt, help_text, tail, children, **more)


def numbers(values, label=str):
    """Options for "Auto" (0) and each of the values."""
    return {0: "Auto"} | {value: Verbatim(label(value)) for value in values}


def reading(field, prompt, help_text, name):
    """A value that the board measures: it rewrites the text `name` whenever the question `name` calls back."""
    return one_of(field, prompt, help_text, {0: RunTime(name)}, None, callback=name, read_only=True)


def list_one_of(field, prompt, help_text):
    """A one-of whose options the setup driver supplies. It copies the single option as their pattern."""
    tail = bytes([ifr.size_code(field.width) | ifr.DISPLAY_DECIMAL]) + _pack(field, 0, LIST_MARK, 0)
    return Question(ifr.ONE_OF, field, prompt, help_text, tail, _options({0: Verbatim(" ")}, field.width))


def checkbox(field, prompt, help_text, default, **more):
    _set_default(field, _pack(field, int(default)))
    return Question(ifr.CHECKBOX, field, prompt, help_text, bytes([ifr.CHECKBOX_DEFAULTS * default]), **more)


def numeric(field, prompt, help_text, minimum, maximum, default, *, step=1, hexadecimal=False, **more):
    display = ifr.DISPLAY_HEX if hexadecimal else ifr.DISPLAY_SIGNED if minimum < 0 else ifr.DISPLAY_DECIMAL
    size = ifr.size_code(field.width)
    default_opcode = NO_DEFAULT
    if default is not None:
        _set_default(field, _pack(field, default))
        default_opcode = ifr.opcode(ifr.DEFAULT, struct.pack("<HB", ifr.STANDARD_DEFAULTS, size) + _pack(field, default))
    tail = bytes([size | display]) + _pack(field, minimum, maximum, step)
    return Question(ifr.NUMERIC, field, prompt, help_text, tail, [default_opcode], **more)


def hidden(field, default=None, **more):
    """A question without a prompt, which gives a field a default or lets conditions test it."""
    return numeric(field, None, None, 0, (1 << 8 * field.width) - 1, default, **more)


def string(field, prompt, help_text, **more):
    return Question(ifr.STRING, field, prompt, help_text, bytes([0, field.width // 2, 0]), **more)


def password(field, prompt, help_text, minimum):
    return Question(ifr.PASSWORD, field, prompt, help_text, struct.pack("<HH", minimum, field.width // 2), [NO_DEFAULT])


def ordered_list(field, prompt, help_text, options):
    _set_default(field, bytes(options))
    return Question(ifr.ORDERED_LIST, field, prompt, help_text, bytes([field.width, 0]), [_options(options, 1), NO_DEFAULT])


def date(prompt, help_text):
    return Question(ifr.DATE, None, prompt, help_text, bytes([ifr.STORAGE_CLOCK]))


def time(prompt, help_text):
    return Question(ifr.TIME, None, prompt, help_text, bytes([ifr.STORAGE_CLOCK]))


def action(prompt, help_text, callback):
    return Question(ifr.ACTION, None, prompt, help_text, struct.pack("<H", 0), callback=callback)


def reset_button(prompt, help_text):
    return Node(ifr.RESET_BUTTON, [prompt, help_text], struct.pack("<H", ifr.STANDARD_DEFAULTS))


def link(target, help_text, prompt=None):
    """A link to a form, which becomes the child of the form that holds the link. A row that only acts has no
    target and points at its own form."""
    return Link(prompt if prompt is not None else target.title, help_text, target)


def repeated(count, row):
    """The setup driver shows `row` once for each element that the field `count` counts."""
    return suppress_if(count.equals(LIST_MARK), row)


def suppress_if(expression, *rows):
    return Condition(ifr.SUPPRESS_IF, expression, rows)


def gray_out_if(expression, *rows):
    return Condition(ifr.GRAY_OUT_IF, expression, rows)


def disable_if(expression, *rows):
    return Condition(ifr.DISABLE_IF, expression, rows)


def inconsistent_if(expression, message):
    return Condition(ifr.INCONSISTENT_IF, expression, texts=[message])


def no_submit_if(expression, message):
    return Condition(ifr.NO_SUBMIT_IF, expression, texts=[message])
