"""Turns a folder with one LANGUAGE.strings file a language into an HII package list and a header of ids.

A line of the English file is      0x0027 Name "text"
and a line of every other file     Name "text"
A text that is empty, or that the English file follows with the word `fixed`, is the same in every language.
Every other text needs a translation into each language, with the same conversions and colour escapes.
"""

import argparse
import re
import sys
from pathlib import Path

import hii

_LINE = re.compile(rf"(?:(0x[0-9A-Fa-f]+)\s+)?(\w+)\s+{hii.QUOTED}(\s+fixed)?\s*(?:#.*)?")


class StringsError(Exception):
    pass


def read_lines(path):
    """Yields (place, id or None, name, text, whether it is the same in every language)."""
    for index, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        place = f"{path}:{index}"
        if not line.strip() or line.startswith("#"):
            continue
        match = _LINE.fullmatch(line)
        if not match:
            raise StringsError(f"{place}: not a string line")
        number, name, text, fixed = match.groups()
        try:
            yield place, number and int(number, 16), name, hii.unescape(text), bool(fixed) or not text.strip()
        except ValueError as error:
            raise StringsError(f"{place}: {error}") from error


def read_english(folder):
    """Returns the ids by name, the texts by id, and the names that need a translation."""
    ids, texts, translatable = {}, {}, set()
    for place, number, name, text, fixed in read_lines(folder / f"{hii.ENGLISH}.strings"):
        if not number or name in ids or number in texts:
            raise StringsError(f"{place}: {name} needs a name and an id of its own")
        ids[name], texts[number] = number, text
        if not fixed and number != hii.LANGUAGE_NAME_ID:
            translatable.add(name)
    return ids, texts, translatable


def read_translation(path, ids, english, translatable):
    texts, missing = dict(english), set(translatable)
    for place, _, name, text, _ in read_lines(path) if path.exists() else ():
        if name not in missing:
            raise StringsError(f"{place}: {name} is unknown, fixed or repeated")
        if not hii.same_format(english[ids[name]], text):
            raise StringsError(f"{place}: {name} has another format than the English text")
        missing.remove(name)
        texts[ids[name]] = text
    if missing:
        raise StringsError(f"{path}: no translation of {', '.join(sorted(missing))}")
    return texts


def header(ids, enum):
    rows = "".join(f"    {name} = 0x{number:04X},\n" for name, number in sorted(ids.items(), key=lambda row: row[1]))
    return ("// The ids of the HII strings. Made by tools/compile_strings.py.\n#pragma once\n\n#include <cstdint>\n\n"
            f"enum class {enum} : uint16_t {{\n    None = 0,\n{rows}}};\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--guid", required=True, help="of the package list")
    parser.add_argument("--enum", default="Str")
    parser.add_argument("--header", type=Path, required=True)
    parser.add_argument("--output", type=Path, required=True)
    arguments = parser.parse_args()

    ids, english, translatable = read_english(arguments.folder)
    packages = []
    for language, own_name in hii.LANGUAGES.items():
        path = arguments.folder / f"{language}.strings"
        texts = english if language == hii.ENGLISH else read_translation(path, ids, english, translatable)
        packages.append(hii.string_package(language, {**texts, hii.LANGUAGE_NAME_ID: own_name}))
    hii.write_if_changed(arguments.header, header(ids, arguments.enum))
    hii.write_if_changed(arguments.output, hii.package_list(arguments.guid, packages))


if __name__ == "__main__":
    try:
        main()
    except StringsError as error:
        sys.exit(str(error))
