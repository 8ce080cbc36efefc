"""The texts of a form set: their string ids and their translations."""

import re

import hii

FIRST_FREE_ID = hii.LANGUAGE_NAME_ID + 1
NO_TEXT = ""  # Gets string id 0.


class Pinned(str):
    """A text with a fixed string id. The setup driver knows some rows by the id of their prompt."""

    def __new__(cls, string_id, text):
        self = super().__new__(cls, text)
        self.id = string_id
        return self


class Verbatim(str):
    """A text that reads the same in every language, such as a number or a product name."""


class RunTime(str):
    """A text that the board fills in while it runs. The generated header gives its id under this name."""


class TextTable:
    """Gives each distinct text one id, in order of first use."""

    def __init__(self, reserved_ids=()):
        self.by_id = {}
        self._ids = {}
        self._reserved = set(reserved_ids)
        self._next = FIRST_FREE_ID

    def id_of(self, text):
        if not text:
            return 0
        if isinstance(text, Pinned):
            if self.by_id.setdefault(text.id, text) != text:
                raise ValueError(f"two texts are pinned to id {text.id:#x}")
            return text.id
        key = (type(text), text)
        if key not in self._ids:
            while self._next in self._reserved:
                self._next += 1
            self._ids[key], self.by_id[self._next] = self._next, text
            self._next += 1
        return self._ids[key]

    def pinned_ids(self):
        return [string_id for string_id, text in self.by_id.items() if isinstance(text, Pinned)]

    def run_time_texts(self):
        return {text: string_id for string_id, text in self.by_id.items() if isinstance(text, RunTime)}

    def translatable(self):
        texts = (str(text) for text in self.by_id.values() if not isinstance(text, (Verbatim, RunTime)))
        return list(dict.fromkeys(texts))

    def translated(self, translations):
        """All texts by id; without translations, in English."""

        def translate(text):
            if isinstance(text, RunTime):
                return " "
            return str(text) if isinstance(text, Verbatim) else translations.get(text, str(text))

        return {string_id: translate(text) for string_id, text in sorted(self.by_id.items())}


_ENTRY = re.compile(rf"{hii.QUOTED}\s*=\s*{hii.QUOTED}")


def read_translations(path, known_texts):
    """Reads lines of the form "English" = "translation". Empty lines and lines starting with # are skipped."""
    translations = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        entry = _ENTRY.fullmatch(line)
        if not entry:
            raise ValueError(f'{path}:{number}: expected "English" = "translation"')
        english, translation = map(hii.unescape, entry.groups())
        if english not in known_texts or english in translations:
            raise ValueError(f"{path}:{number}: no form has this English text, or it is repeated")
        if not hii.same_format(english, translation):
            raise ValueError(f"{path}:{number}: the translation has another format than the English text")
        translations[english] = translation
    return translations
