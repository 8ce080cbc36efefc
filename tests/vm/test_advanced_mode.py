"""Advanced Mode, the favourites, the languages and the front page, by keys and by pointer."""

import struct

from harness import OVERLAY, Journey, differs

FAVOURITES_VENDOR = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
TABS = ["main", "tuning", "advanced", "monitor", "boot", "tool", "exit", "favourites"]
LANGUAGE_COUNT = 9
MAIN_FORM = 10004

# Left, top, right and bottom
TAB_BAR = (44, 81, 793, 110)
PROMPTS = (12, 111, 420, 577)
HELP_LINE = (50, 590, 827, 680)
HELP_ICON = (25, 596, 41, 612)

FIRST_TAB = (70, 96)
LANGUAGE_BUTTON = (240, 58)
ACCENT = (0x1C, 0xEC, 0xFE)

# The focused row is told by its band, and a row that leads somewhere by the arrow on its left.
FOCUS_BAND = (25, 74, 82)
BAND_EDGE = 22
ARROW_COLUMNS = range(28, 44)
FIRST_ROW = range(119, 151)
LIT = 350  # Red, green and blue added up
LINK_ARROW_WIDTH = 2  # A chevron's stroke; the back arrow's shaft is far wider.
# Rows with a link's arrow that act instead of opening a page, negative ones counted from the bottom: the updater, and
# the boot overrides, one for each of the machine's three boot options.
ACTIONS = {"tool": {0}, "boot": {-3, -2, -1}}
# The pages that each tab's links open; under Advanced, those of the stock firmware's drivers follow the board's own.
# Every row of the Exit tab acts.
SUB_PAGES = {"main": 1, "tuning": 1, "advanced": 7 + 10, "monitor": 2, "boot": 4, "tool": 2, "favourites": 4}


def shows_accent(picture, box):
    return ACCENT in {colour for _, colour in picture.crop(box).getcolors(1 << 16)}


def arrow_widths(picture, lines):
    return [sum(sum(picture.getpixel((x, y))) > LIT for x in ARROW_COLUMNS) for y in lines]


def focuses_link(picture):
    band = [y for y in range(PROMPTS[1], PROMPTS[3]) if picture.getpixel((BAND_EDGE, y)) == FOCUS_BAND]
    return 0 < max(arrow_widths(picture, band), default=0) <= LINK_ARROW_WIDTH


def shows_back_arrow(picture):
    return max(arrow_widths(picture, FIRST_ROW)) > LINK_ARROW_WIDTH


class AdvancedMode(Journey):
    def enter(self):
        self.vm.enter_setup()
        if not shows_accent(self.vm.screenshot(), HELP_ICON):
            self.vm.press("f7")

    def page(self, name=None):
        self.vm.wait_until_still(PROMPTS)
        return self.vm.screenshot(name)

    def test_every_tab_opens_and_help_follows_the_focus(self):
        self.vm.start()
        self.enter()
        pages = []
        for name in TABS:
            pages.append(self.page(name))
            self.assertTrue(shows_accent(pages[-1], TAB_BAR), name)
            self.assertTrue(all(differs(pages[-1], other, PROMPTS) for other in pages[:-1]), name)
            self.vm.press("right")
        self.assertFalse(differs(self.page(), pages[0], PROMPTS))

        self.vm.press("down")
        self.assertTrue(differs(self.page(), pages[0], HELP_LINE))

        self.vm.click(*FIRST_TAB)
        self.vm.move(0, 0)
        self.assertFalse(differs(self.page(), pages[-1], PROMPTS))

    def open_sub_pages(self, tab):
        """Opens the page of each link on the tab, from its last row up, and returns how many there were."""
        count, last = 1, self.page()
        self.vm.press("down")
        while differs(below := self.page(), last, PROMPTS):
            count, last = count + 1, below
            self.vm.press("down")
        actions = {row % count for row in ACTIONS.get(tab, ())}
        opened = 0
        for row in reversed(range(count)):
            parent = self.page()
            if row not in actions and focuses_link(parent):
                self.vm.press("enter")
                page = self.page(f"{tab}_{row}")
                self.assertTrue(differs(page, parent, PROMPTS) and shows_back_arrow(page), f"{tab}, row {row}")
                self.vm.press("esc")
                self.assertFalse(differs(self.page(), parent, PROMPTS), f"back from {tab}, row {row}")
                opened += 1
            self.vm.press("up")
        return opened

    def test_every_sub_page_opens_and_escape_comes_back(self):
        self.vm.start()
        self.enter()
        opened = {}
        for tab in TABS:
            if tab in SUB_PAGES:
                opened[tab] = self.open_sub_pages(tab)
            self.vm.press("right")
        self.assertEqual(opened, SUB_PAGES)

    def test_sub_page_opens_and_closes_by_pointer(self):
        self.vm.start()
        self.enter()
        self.vm.press("right", "right")
        links = self.page()
        self.vm.click(120, 135)
        self.assertTrue(differs(self.page("sub_page"), links, PROMPTS))
        self.vm.click(120, 135)
        self.vm.move(0, 0)
        self.assertFalse(differs(self.page(), links, PROMPTS))

    def test_favourite_survives_a_reset(self):
        self.vm.variables.set("CheckFavDelAll", b"\1", FAVOURITES_VENDOR, attributes=3)
        self.vm.start()
        self.enter()
        self.vm.press("left")
        empty = self.page("empty")
        self.vm.press("f3", "down", "down", "enter")
        self.vm.screenshot("tree_map")
        self.vm.press("esc")
        added = self.page("added")
        self.assertTrue(differs(added, empty, PROMPTS))

        self.vm.press("f10")
        self.vm.press("enter", wait=False)
        self.enter()
        [(_, _, form)] = struct.iter_unpack("<3H", self.vm.variables.get("MyFav", FAVOURITES_VENDOR))
        self.assertEqual(form, MAIN_FORM)
        self.vm.press("left")
        self.assertFalse(differs(self.page(), added, PROMPTS))

    def test_main_in_every_language(self):
        self.vm.start()
        self.enter()
        pages = [self.page("en-US")]
        for _ in range(LANGUAGE_COUNT - 1):
            self.vm.click(*LANGUAGE_BUTTON)
            self.vm.press("down", "enter")
            code = self.vm.variables.get("PlatformLang", OVERLAY).rstrip(b"\0").decode()
            pages.append(self.page(code))
            self.assertTrue(all(differs(pages[-1], other, PROMPTS) for other in pages[:-1]), code)

    def test_low_screen(self):
        self.vm.display = "VGA"
        self.vm.start()
        self.enter()
        self.assertEqual(self.page("first_page").size, (1024, 600))
        self.vm.press("f7")
        self.vm.screenshot("other_mode")

    def test_front_page_boots_an_entry(self):
        self.vm.start()
        self.enter()
        self.vm.press("left", "left", "end", "enter", "enter")
        self.vm.screenshot("front_page")
        self.vm.click(880, 380)
        self.vm.screenshot("bbs_menu")
        self.vm.press("down")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console("Started from SATA disk 2")
