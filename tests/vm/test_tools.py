"""Screenshots, the boot menu, profiles, the date and time panel and the hosted tool, on the real FAT and USB drivers."""

import io
import re
import struct

from PIL import Image

from harness import NO_TAB_ANIMATION, START_IN_BRISK_MODE, Journey, differs

BOARD = "6D0B3F1C-52A9-4C77-9E48-1F8A27C5D3B6"
HOSTED_TOOL = 82  # Its switch in Setup.

# Left, top, right and bottom
PAGE = (0, 80, 836, 768)  # Without the clock and the monitor, which change by themselves.
DIALOG_TEXT = (200, 235, 830, 340)
DASHBOARD_FOOTER = (500, 702, 1024, 768)
TOOL_AREA = (342, 600, 682, 736)

CLOCK, BOOT_TAB, TOOL_TAB = (100, 55), (490, 92), (548, 92)
POST_DELAY_FIELD = (600, 248)
KEY_SIZE = 34


class ToolJourney(Journey):
    def enter(self, *switches):
        self.vm.variables.set_up(NO_TAB_ANIMATION, *switches)
        self.vm.start().enter_setup()

    def open_boot_configuration(self):
        self.vm.click(*BOOT_TAB)
        self.vm.press("home", "down", "enter")

    def open_profiles(self):
        self.vm.click(*TOOL_TAB)
        self.vm.press("home", "down", "enter")

    def save_and_read_post_delay(self):
        self.vm.press("f10")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_post()
        self.vm.stop()
        return struct.unpack("<H", self.vm.variables.get("PostTimeout", BOARD))[0]

    def dismiss(self, name):
        """Keeps a picture of a message box, closes it, and returns its text's pixels."""
        box = self.vm.screenshot(name)
        self.vm.press("enter")
        self.assertTrue(differs(box, self.vm.screenshot(), DIALOG_TEXT), name)
        return box.crop(DIALOG_TEXT).tobytes()

    def screenshots(self):
        return sorted(name for name in self.vm.usb.names() if re.fullmatch(r"\d{12}\.BMP", name))


class Screenshots(ToolJourney):
    def test_the_file_equals_the_screen_and_is_named_by_the_clock_that_the_panel_set(self):
        self.enter()
        self.vm.click(*TOOL_TAB)
        self.vm.click(*CLOCK)
        self.vm.press("7", "right", "4", "right", *"2031", "down", *"10", "right", "0", "right", "0")
        self.vm.screenshot("date_panel")
        self.vm.press("down", "enter")

        seen = []
        for name in ("page", "dialog"):
            seen.append(self.vm.wait_until_still(PAGE, seconds=1.1))  # The files are named by the second.
            self.vm.press("f12")
            self.vm.screenshot(f"{name}_panel")
            self.vm.press("enter")
            self.dismiss(f"{name}_saved")
            self.assertFalse(differs(seen[-1], self.vm.screenshot(), PAGE))
            self.vm.press("f10")
        self.vm.stop()

        self.assertEqual([name[:8] for name in self.screenshots()], ["31070410"] * 2)
        for screen, name in zip(seen, self.screenshots()):
            self.assertFalse(differs(screen, Image.open(io.BytesIO(self.vm.usb.read(name))).convert("RGB"), PAGE))


class BootMenu(ToolJourney):
    def test_f8_starts_the_chosen_option_and_the_dashboard_comes_back(self):
        self.enter(START_IN_BRISK_MODE)
        before = self.vm.screenshot()
        self.vm.press("f8", "down")
        self.vm.screenshot("menu")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console("Started from SATA disk 2")
        self.vm.press("down", "down", "enter", wait=False)
        self.vm.wait_until(lambda: not differs(before, self.vm.screenshot(), DASHBOARD_FOOTER), "the dashboard")
        self.vm.settle()
        self.vm.screenshot("back")


class Profiles(ToolJourney):
    def setUp(self):
        super().setUp()
        self.vm.usb.create("PROFILES", table="dos")

    def save_as(self, name, key="f2"):
        self.vm.press(key, *name, "enter")

    def set_post_delay(self, seconds):
        self.vm.click(*POST_DELAY_FIELD)
        self.vm.press(*str(seconds), "enter")

    def test_a_profile_restores_the_settings_and_a_damaged_one_does_not(self):
        self.vm.usb.write("bad.CMO", bytes(range(256)) * 3)
        self.enter()
        self.open_boot_configuration()
        self.set_post_delay(7)
        self.open_profiles()
        self.save_as("mine")
        self.dismiss("saved")
        self.save_as("mine", "ctrl+f2")
        self.dismiss("listed")
        self.vm.screenshot("dialog")
        self.vm.press("esc", "enter")

        self.vm.click(*BOOT_TAB)
        self.set_post_delay(9)
        self.open_profiles()
        self.vm.press("tab", "down", "enter", "enter")
        loaded = self.dismiss("loaded")
        self.vm.press("up", "enter", "enter")
        self.assertNotEqual(self.dismiss("damaged"), loaded)
        self.vm.press("esc", "enter")
        self.assertEqual(self.save_and_read_post_delay(), 7)
        self.assertIn("\r\nPOST Delay [7]\r\n", self.vm.usb.read("mine_setting.txt").decode("utf-16"))

    def test_a_full_drive_a_deep_folder_and_a_pulled_drive_are_each_told(self):
        self.vm.usb.write(f"{'a' * 200}/{'b' * 200}/deep.CMO", b"deep")
        self.vm.usb.write("filler", bytes(self.vm.usb.free_space()))
        self.enter()
        self.open_profiles()
        self.save_as("x")
        told = [self.dismiss("full_profile")]
        self.vm.press("f12", "enter")
        told.append(self.dismiss("full_screenshot"))
        self.vm.press("enter", "down")
        self.vm.screenshot("long_folder")
        self.vm.press("enter")
        unreadable = self.dismiss("too_deep")

        self.vm.qmp("device_del", id="usb-drive")
        self.vm.wait_until_still(seconds=1)
        self.vm.press("home", "enter")
        self.assertEqual(self.dismiss("pulled"), unreadable)
        self.vm.press("esc", "enter", "enter")
        told.append(self.dismiss("no_drive_profile"))
        self.vm.press("f12")
        told.append(self.dismiss("no_drive_screenshot"))
        self.assertEqual(len({unreadable, *told}), 5)
        self.vm.stop()
        self.assertEqual(len(self.vm.usb.names()), 2)

    def test_a_write_protected_drive_is_told(self):
        self.vm.usb_read_only = True
        self.enter()
        self.open_profiles()
        self.save_as("x")
        self.dismiss("profile")
        self.vm.press("f12", "enter")
        self.dismiss("screenshot")


class HostedTool(ToolJourney):
    def test_the_tool_draws_in_its_window_and_types_what_is_clicked(self):
        self.enter(HOSTED_TOOL)
        self.open_boot_configuration()
        closed = self.vm.screenshot()
        self.vm.click(*POST_DELAY_FIELD)
        self.assertTrue(differs(closed, self.vm.screenshot("open"), TOOL_AREA))

        left, top = TOOL_AREA[0] - 200, TOOL_AREA[1] - 150
        self.vm.drag((TOOL_AREA[0] + 50, TOOL_AREA[1] - 10), (left + 50, top - 10))
        for column, row in ((0, 0), (1, 0), (9, 3)):  # 1, 2, OK
            self.vm.screenshot("moved")
            self.vm.click(left + column * KEY_SIZE + 15, top + row * KEY_SIZE + 15)
        self.assertEqual(self.save_and_read_post_delay(), 12)
