"""HII string packages and package lists (UEFI specification, chapter 33), and the checks on translations."""

import re
import struct
import uuid

ENGLISH = "en-US"
# Each language's code and its name for itself, in the order of the packages.
LANGUAGES = {
    ENGLISH: "English",
    "fr-FR": "Français",
    "zh-cht": "繁體中文",
    "chs": "简体中文",
    "ja-JP": "日本語",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "ru-RU": "Русский",
    "ko-KR": "한국어",
}
LANGUAGE_NAME_ID = 1

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_SIMPLE_FONTS = 0x07
PACKAGE_END = 0xDF

_BLOCK_END = b"\x00"
_BLOCK_STRING = b"\x14"
_BLOCK_SKIP = b"\x21"
_PACKAGE_HEADER_SIZE = 4

QUOTED = r'"((?:[^"\\]|\\.)*)"'
_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b", '"': '"', "\\": "\\"}
_MARKUP = re.compile(r"%[-+0]*\d*(?:\.\d+)?l?[sSagrcdiuxXp]|\x1b\[[\d;]*m")


def unescape(text):
    r"""The text that a quoted string stands for; it knows \n \r \t \e \" \\ and \uXXXX."""
    def replace(match):
        escape = match.group(1)
        if escape in _ESCAPES:
            return _ESCAPES[escape]
        if len(escape) == 1:
            raise ValueError(f"unknown escape \\{escape}")
        return chr(int(escape[1:], 16))

    return re.sub(r"\\(u[0-9A-Fa-f]{4}|.)", replace, text)


def same_format(english, translation):
    """Whether both have the same conversions and colour escapes, in the same order."""
    return _MARKUP.findall(english) == _MARKUP.findall(translation)


def package(kind, body):
    return struct.pack("<I", kind << 24 | _PACKAGE_HEADER_SIZE + len(body)) + body


def string_package(language, texts, skip_gaps=False):
    """The package of one language. `texts` maps ids to texts; an id below the highest that it lacks is empty, or
    with `skip_gaps` does not exist."""
    header = struct.pack("<32xH", LANGUAGE_NAME_ID) + language.encode("ascii") + b"\0"
    header_size = _PACKAGE_HEADER_SIZE + struct.calcsize("<II") + len(header)
    blocks, previous = b"", 0
    for number in sorted(texts) if skip_gaps else range(1, max(texts) + 1):
        if number > previous + 1:
            blocks += _BLOCK_SKIP + struct.pack("<H", number - previous - 1)
        blocks += _BLOCK_STRING + (texts.get(number, "") + "\0").encode("utf-16-le")
        previous = number
    return package(PACKAGE_STRINGS, struct.pack("<II", header_size, header_size) + header + blocks + _BLOCK_END)


def package_list(guid, packages):
    body = b"".join(packages) + package(PACKAGE_END, b"")
    header = struct.Struct("<16sI")
    return header.pack(uuid.UUID(guid).bytes_le, header.size + len(body)) + body


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so that nothing that includes it is rebuilt."""
    data = data.encode() if isinstance(data, str) else data
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)
