#!/usr/bin/python3
"""Compiles the reference board's forms (board/forms/) into two C++ headers and the setup-data blob.

The translations are in board/forms/strings/LANGUAGE.strings, a line each: "English text" = "translation".
Every text that is not Verbatim needs one in each language, with the same conversions and colour escapes.
"""

import argparse
import sys
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parent.parent
sys.path.append(str(ROOT))

import hii
from board.forms import FORM_SET
from forms import blob, headers, texts

STRINGS = ROOT / "board" / "forms" / "strings"


def translations_of(language):
    path = STRINGS / f"{language}.strings"
    return texts.read_translations(path, set(FORM_SET.texts.translatable())) if path.exists() else {}


def untranslated(translations):
    return [text for text in FORM_SET.texts.translatable() if text not in translations]


def string_packages():
    for language, name in hii.LANGUAGES.items():
        translations = translations_of(language)
        if language != hii.ENGLISH and (missing := untranslated(translations)):
            raise ValueError(f"{STRINGS / language}.strings: no translation of {', '.join(map(repr, missing))}")
        strings = {hii.LANGUAGE_NAME_ID: name} | FORM_SET.texts.translated(translations)
        yield hii.string_package(language, strings, skip_gaps=True)


def write_outputs(folder):
    package_list = hii.package_list(FORM_SET.guid, [FORM_SET.package, *string_packages()])
    setup_data = blob.setup_data_blob(FORM_SET)
    data = headers.data_header(FORM_SET, package_list, hii.LANGUAGES, blob.defaults_store(FORM_SET.variables), setup_data)
    (folder / "board").mkdir(parents=True, exist_ok=True)
    hii.write_if_changed(folder / "board" / "form_ids.h", headers.ids_header(FORM_SET))
    hii.write_if_changed(folder / "board" / "form_data.h", data)
    hii.write_if_changed(folder / "setup_data.bin", setup_data)


def print_untranslated(language):
    for text in untranslated(translations_of(language)):
        print(f'"{text}" = "{text}"')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    task = parser.add_mutually_exclusive_group(required=True)
    task.add_argument("--out", type=Path, help="the folder of generated files")
    task.add_argument("--untranslated", choices=list(hii.LANGUAGES), help="print a line for each text that it lacks")
    arguments = parser.parse_args()
    try:
        write_outputs(arguments.out) if arguments.out else print_untranslated(arguments.untranslated)
    except ValueError as error:
        sys.exit(str(error))


if __name__ == "__main__":
    main()
