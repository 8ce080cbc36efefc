"""A setup visit from end to end: editing, saving, discarding, passwords, and the forms of other drivers."""

import re

from harness import FIRMWARE, NO_TAB_ANIMATION, SETUP, Journey, differs

LOG_VENDOR = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
PASSWORDS = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
FIRST_DISK = "Started from SATA disk 1"

POWER_LOSS_ACTION, WAKE_ON_ALARM, ALARM_HOUR, ASSET_TAG = 77, 78, 79, 96
SATA_MODE, SATA_HOT_PLUG = 68, 69
ADMINISTRATOR_PASSWORD = slice(40, 80)
# Written by a save besides the settings.
SAVED_ALONGSIDE = (("MyFav", LOG_VENDOR), ("FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"))
UNDER_OTHER_ATTRIBUTES = 0x03
# tests/vm/engine_images/store_filler.cpp fills the store at this key, under this vendor.
FILL_STORE, FILLER = "f11", "434E8B2F-46FA-47A1-B599-2E95C2D179C0"
# The record of FPLayoutOrder, the smallest variable that a save adds: header, name and value.
SMALLEST_ADDED = 60 + 28 + 10

PAGE = (12, 111, 832, 577)
REVIEW_LIST = (256, 300, 768, 580)
REVIEW_OK, QUESTION_OK, LAST_MODIFIED = (563, 611), (585, 551), (715, 722)
MESSAGE_TEXT = (220, 285, 820, 520)  # Below the message's title
LIT = 160


def text_lines(picture, box):
    """Counts the runs of rows in the box that hold light text."""
    crop = picture.crop(box)
    lit = [any(min(crop.getpixel((x, y))) > LIT for x in range(crop.width)) for y in range(crop.height)]
    return sum(row and not above for above, row in zip([False, *lit], lit))


class Session(Journey):
    def setUp(self):
        super().setUp()
        self.vm.variables.set_up(NO_TAB_ANIMATION)

    def enter(self):
        self.vm.start().enter_setup()

    def stored(self):
        return self.vm.variables.get("Setup", SETUP)

    def look(self, name):
        self.vm.wait_until_still(REVIEW_LIST)
        return self.vm.screenshot(name)

    def save_and_reset(self):
        self.vm.press("f10")
        self.vm.press("enter", wait=False)

    def open_power_management(self):
        self.vm.press("right", "right", "down", "down", "down", "enter", "down")

    def test_edits_are_reviewed_saved_and_remembered(self):
        self.enter()
        self.vm.press("down", "enter")
        self.look("date_picker")
        self.vm.press("esc", "down", "down", *"Desk", "enter")
        self.open_power_management()
        self.vm.press("enter", "down", "enter", "down", "+", "down", "backspace", "9", "enter", "f10")
        self.look("review")
        self.vm.click(*REVIEW_OK, wait=False)

        self.vm.enter_setup()
        stored = self.stored()
        self.assertEqual([stored[at] for at in (POWER_LOSS_ACTION, WAKE_ON_ALARM, ALARM_HOUR)], [1, 1, 9])
        self.assertEqual(stored[ASSET_TAG:][:10].decode("utf-16-le"), "Desk\0")
        log = self.vm.variables.get("BiosEventLog", LOG_VENDOR).decode("utf-16-le")
        self.assertIn("After Power Loss [Power Off]->[Power On]\0", log)
        before = self.look("main")
        self.vm.click(*LAST_MODIFIED)
        self.assertTrue(differs(before, self.look("last_modified"), REVIEW_LIST))

        self.vm.press("esc", "f5", "enter")
        self.save_and_reset()
        self.vm.wait_for_post()
        self.assertEqual([self.stored()[at] for at in (POWER_LOSS_ACTION, WAKE_ON_ALARM, ALARM_HOUR)], [0, 0, 7])

    def test_the_parts_of_a_save_that_the_store_refuses_are_named(self):
        # The store refuses to write a variable under other attributes than it holds, as a full store refuses a new one.
        for name, vendor in SAVED_ALONGSIDE:
            self.vm.variables.set(name, bytes(2), vendor, UNDER_OTHER_ATTRIBUTES)
        self.enter()
        page = self.look("page")
        self.open_power_management()
        self.vm.press("enter", "down", "enter")
        self.save_and_reset()
        refused = self.vm.wait_until_still()
        self.vm.screenshot("refused")
        self.assertTrue(differs(page, refused, PAGE))
        self.assertEqual(self.stored()[POWER_LOSS_ACTION], 1)
        for name, vendor in SAVED_ALONGSIDE:
            self.assertEqual(self.vm.variables.get(name, vendor), bytes(2), name)

        # Setup stays open; leaving it now resets, since the settings were saved.
        self.vm.press("enter", "esc", "esc")
        self.vm.click(*QUESTION_OK, wait=False)
        self.vm.wait_for_post()
        self.assertEqual(self.stored()[POWER_LOSS_ACTION], 1)

    def test_a_full_store_keeps_the_settings_and_names_what_it_could_not_take(self):
        self.vm.board = FIRMWARE / "store_filler.efi"
        self.enter()
        self.vm.press(FILL_STORE)
        self.vm.wait_for_log("probe: free ")
        self.assertLess(int(re.findall(r"probe: free (\d+)", self.vm.log())[-1]), SMALLEST_ADDED)
        self.open_power_management()
        self.vm.press("enter", "down", "enter")
        edited = self.look("edited")
        # The store compacts itself for each write that does not fit at its end, which takes a while.
        self.vm.press("f10", "enter")
        # The message's heading, then the front page's order, the list of changes and the favourites.
        self.assertEqual(text_lines(self.look("refused"), MESSAGE_TEXT), 4)
        self.vm.press("enter")
        self.assertFalse(differs(edited, self.look("kept"), PAGE))
        self.vm.stop()

        # What the store took stays, and the next start is quick once the filler has gone.
        self.vm.variables.delete_vendor(FILLER)
        self.vm.start().wait_for_post()
        self.assertEqual(self.stored()[POWER_LOSS_ACTION], 1)
        for name, vendor in (*SAVED_ALONGSIDE, ("BiosEventLog", LOG_VENDOR)):
            self.assertIsNone(self.vm.variables.get(name, vendor), name)

    def test_settings_are_edited_by_pointer(self):
        advanced_tab, sata_link, hot_plug_on = (330, 96), (120, 165), (532, 248)
        controller, enabled, mode, raid = (650, 172), (560, 227), (650, 210), (560, 265)
        self.enter()
        for place in (advanced_tab, sata_link, controller, enabled, hot_plug_on, mode, raid):
            self.vm.click(*place)
        self.look("edited")
        self.save_and_reset()
        self.vm.wait_for_post()
        self.assertEqual([self.stored()[at] for at in (SATA_MODE, SATA_HOT_PLUG)], [1, 1])

    def test_a_refused_save_stays_and_escape_discards(self):
        self.enter()
        self.open_power_management()
        self.vm.press("down", "+", "end", "+")
        edited = self.look("edited")
        self.vm.press("f10", "enter")
        self.look("refusal")
        self.vm.press("enter")
        self.assertFalse(differs(edited, self.look("kept"), PAGE))

        self.vm.press("esc", "esc")
        self.vm.click(*QUESTION_OK, wait=False)
        self.vm.wait_for_console(FIRST_DISK)
        self.assertEqual(self.stored()[WAKE_ON_ALARM], 0)

    def test_a_password_is_set_changed_and_cleared(self):
        def fill_in(*fields):
            self.vm.press("end", "enter", "down", "enter")
            for text in fields:
                self.vm.press(*text, "enter")
            self.look(f"panel_{len(fields)}")
            self.vm.press("enter")

        def log_in(password):
            self.vm.wait_for_post()
            self.vm.press("del", wait=False)
            self.vm.wait_for_console("Password")
            self.vm.press(*password, "enter")
            self.vm.settle()

        self.enter()
        fill_in("first", "first")
        self.save_and_reset()
        log_in("first")
        fill_in("first", "second", "second")
        self.save_and_reset()
        log_in("second")
        fill_in("second", "", "")
        self.look("clear_question")
        self.vm.press("enter")
        self.save_and_reset()
        self.vm.enter_setup()
        self.assertFalse(any(self.vm.variables.get("ZIRIZEZozed", PASSWORDS)[ADMINISTRATOR_PASSWORD]))

    def test_the_stock_drivers_pages_open_and_save(self):
        self.enter()
        self.vm.press("right", "right", "end")
        pages = []
        for number in range(10):
            self.vm.press("enter")
            pages.append(self.look(f"driver_{number}"))
            self.assertTrue(all(differs(pages[-1], other, PAGE) for other in pages[:-1]), number)
            self.vm.press("esc", "up")

        # The last page is that of HTTP boot, which makes a boot option of what is saved on it.
        self.vm.press("end", "enter", "down", *" 2", "enter")
        self.save_and_reset()
        self.vm.wait_for_post()
        options = [self.vm.variables.get(f"Boot{number:04X}") or b"" for number in range(16)]
        self.assertEqual(sum("UEFI HTTP 2".encode("utf-16-le") in option for option in options), 1)

    def test_another_driver_sends_its_forms_three_times(self):
        self.vm.board = FIRMWARE / "form_sender.efi"
        self.vm.start()
        for visit in (1, 2, 3):
            self.vm.settle()
            first_row = self.look(f"visit_{visit}")
            self.vm.press("down")
            self.assertTrue(differs(first_row, self.vm.screenshot(), PAGE))
            self.vm.press("esc")
            self.vm.press("enter", wait=False)
            self.vm.wait_for_log(f"sender: visit {visit} Success")
