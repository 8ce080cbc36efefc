"""BRISK Mode and the fan tuning page, on a new board."""

import struct
import time

from harness import FIRMWARE, OVERLAY, SETUP, Journey, differs

OVERCLOCK = ("VARSTORE_OCMR_SETTINGS_NAME", "C05FBA7D-7A92-49E0-BCEE-233B14DCA803")
TUNING_MODE, MEMORY_PROFILE, PERFORMANCE_BOOST = 437, 0, 8
CPU_FAN_MODE, CPU_MIDDLE_TEMPERATURE, CPU_MIDDLE_DUTY, CHASSIS_FAN_CONTROL = 1, 7, 9, 18
ACTIVE, HIDDEN = 0x1, 0x8

# Left, top, right and bottom
HISTORY_END = (450, 160, 458, 196)
FAN_ICON = (18, 479, 49, 510)
TRACES = (0, 711, 356, 765)
FIRST_SATA_LINE, SECOND_SATA_LINE = (440, 242, 700, 262), (440, 264, 700, 284)
CHASSIS_FAN_SPEED_END = (287, 496, 350, 514)  # Only a speed of four digits reaches here.
PREVIEW = (400, 473, 670, 642)
MONITOR_CLOCK = (885, 218, 930, 238)  # Beyond the end of "N/A".
LIVE_COLUMNS = (370, 180, 495, 400)
LONG_LIST = (737, 150, 1008, 623)
MODULE_LINES = (110, 242, 350, 284)
CLOCKS = (84, 150, 244, 200)
FAN_LIST, CONTROL_TYPE = (127, 289, 263, 350), (690, 197, 831, 234)
LANGUAGE_BUTTON, GERMAN = (260, 57), 5
BOARD_LINE = (84, 110, 440, 130)

# The background loops through its pictures on the driver's clock, which it measures against the firmware's stall.
TRACE_PICTURES, TRACE_PICTURE_MS = 28, 62
WATCHED_SECONDS = 9
CLOCK_TOLERANCE = 0.15

FIRST_BOOT_ENTRY, BELOW_SECOND_BOOT_ENTRY = (850, 407), (850, 480)
SWITCH_ALL, LAST_BUT_ONE_ENTRY, ABOVE_LAST_BUT_TWO_ENTRY = (963, 343), (850, 530), (850, 458)
NEXT_TUNING_MODE, MEMORY_SELECTOR, TUNING_TAB = (989, 274), (60, 405), (265, 96)
CHASSIS_FAN, FULL_SPEED, MANUAL, APPLY = (180, 341), (582, 573), (667, 573), (692, 662)


def plot_point(degrees, percent):
    return 335 + round(degrees * 4.95), 500 - round(percent * 2.46)


def load_option(attributes, name):
    """An option whose file is on no disk."""
    file = "\\missing.efi\0".encode("utf-16-le")
    path = struct.pack("<BBH", 4, 4, 4 + len(file)) + file + b"\x7f\xff\x04\x00"
    return struct.pack("<IH", attributes, len(path)) + f"{name}\0".encode("utf-16-le") + path


def ink(picture, box):
    return sum(min(pixel) > 160 for pixel in picture.crop(box).getdata())


class Dashboard(Journey):
    def wait_for_change(self, box, what):
        before = self.vm.screenshot()
        self.vm.wait_until(lambda: differs(before, self.vm.screenshot(), box), what)

    def boot_order(self):
        return [number for number, in struct.iter_unpack("<H", self.vm.variables.get("BootOrder"))]

    def save(self):
        self.vm.press("f10")
        self.vm.screenshot("review")
        self.vm.press("enter", wait=False)

    def test_it_is_alive_and_f7_switches_both_ways(self):
        self.vm.start().enter_setup()
        self.wait_for_change(TRACES, "the background to move")
        self.wait_for_change(HISTORY_END, "a temperature sample")
        self.wait_for_change(FAN_ICON, "the fan to turn")
        dashboard = self.vm.screenshot("dashboard")
        self.assertGreater(ink(dashboard, FIRST_SATA_LINE), 3 * ink(dashboard, SECOND_SATA_LINE))

        self.vm.press("f7")
        self.assertTrue(differs(dashboard, self.vm.screenshot(), FIRST_SATA_LINE))
        self.vm.click(*TUNING_TAB)
        self.vm.press(*["down"] * 5, "enter")
        self.vm.wait_until(lambda: ink(self.vm.screenshot(), MONITOR_CLOCK), "the monitor panel's values")
        self.assertTrue(ink(self.vm.wait_until_still(LIVE_COLUMNS), LIVE_COLUMNS))
        self.vm.screenshot("live_timings")
        self.vm.press("f7")
        self.assertFalse(differs(dashboard, self.vm.screenshot("back"), FIRST_SATA_LINE))

    def test_the_background_keeps_the_time_of_the_wall_clock(self):
        self.vm.start().enter_setup()
        shown = []  # (host time, picture), one for each change of picture
        deadline = time.monotonic() + WATCHED_SECONDS
        while time.monotonic() < deadline:
            taken = time.monotonic()
            picture = self.vm.screenshot().crop(TRACES).tobytes()
            if not shown or picture != shown[-1][1]:
                shown.append((taken, picture))
        # The first picture may have been up for a while; the second one's coming is a moment that can be timed.
        times = [taken for taken, picture in shown[1:] if picture == shown[1][1]]
        self.assertGreater(len(times), 1, "the background did not come round")
        gaps = [later - earlier for earlier, later in zip(times, times[1:])]
        loops = sum(round(gap / min(gaps)) for gap in gaps)  # A turn whose first picture was never seen counts too.
        ratio = (times[-1] - times[0]) / (loops * TRACE_PICTURES * TRACE_PICTURE_MS / 1000)
        self.assertAlmostEqual(ratio, 1, delta=CLOCK_TOLERANCE, msg=f"{loops} loops took {ratio:.3f} times their time")

    def test_a_dragged_entry_boots_first_and_the_tuning_is_kept(self):
        self.vm.start().enter_setup()
        before = self.vm.screenshot()
        first, second, *rest = self.boot_order()
        self.vm.drag(FIRST_BOOT_ENTRY, BELOW_SECOND_BOOT_ENTRY)
        self.vm.click(*NEXT_TUNING_MODE)
        self.vm.click(*MEMORY_SELECTOR)
        self.vm.press("home", "enter")
        self.vm.screenshot("edited")
        self.save()

        self.vm.wait_for_console("Started from SATA disk 2")
        self.assertEqual(self.boot_order(), [second, first, *rest])
        self.assertEqual(self.vm.variables.get("Setup", SETUP)[TUNING_MODE], 2)
        overclock = self.vm.variables.get(*OVERCLOCK)
        self.assertEqual((overclock[MEMORY_PROFILE], overclock[PERFORMANCE_BOOST]), (0, 1))

        self.vm.wait_for_post()  # That of the boot just seen.
        self.vm.reset()
        self.vm.enter_setup()
        self.assertTrue(differs(before, self.vm.screenshot("tuned"), CLOCKS))

    def test_a_long_order_with_a_hidden_option_loses_nothing(self):
        added = list(range(0x20, 0x2B))
        for number in added:
            attributes = ACTIVE | HIDDEN if number == added[1] else ACTIVE
            name = f"Recovery system {number:X} on a drive with a remarkably long name"
            self.vm.variables.set(f"Boot{number:04X}", load_option(attributes, name))
        self.vm.variables.set("BootOrder", struct.pack(f"<{len(added)}H", *added))
        self.vm.start().enter_setup()
        before = self.boot_order()
        listed = [number for number in before if number != added[1]]

        self.vm.click(*SWITCH_ALL)
        self.vm.press(*["down"] * len(listed))
        self.vm.wait_until_still(LONG_LIST)
        self.vm.screenshot("scrolled")
        # The list ends with the two disks and the USB drive.
        self.vm.drag(LAST_BUT_ONE_ENTRY, ABOVE_LAST_BUT_TWO_ENTRY)
        self.save()

        self.vm.wait_for_console("Started from SATA disk 2")
        first, second = before.index(listed[-3]), before.index(listed[-2])
        before[first], before[second] = before[second], before[first]
        self.assertEqual(self.boot_order(), before)

    def test_fan_curves_are_applied_and_saved(self):
        self.vm.start().enter_setup()
        before = self.vm.screenshot()
        self.vm.press("f6")
        self.vm.click(*MANUAL)
        self.vm.drag(plot_point(50, 45), plot_point(40, 90))
        self.vm.screenshot("dragged")
        self.vm.click(*APPLY)
        self.vm.click(*CHASSIS_FAN)
        self.vm.click(*FULL_SPEED)
        self.vm.press("esc")
        self.assertTrue(differs(before, self.vm.screenshot(), PREVIEW))
        self.assertFalse(ink(before, CHASSIS_FAN_SPEED_END))
        self.vm.wait_until(lambda: ink(self.vm.screenshot(), CHASSIS_FAN_SPEED_END), "the chassis fan to speed up")
        self.vm.screenshot("faster")
        self.save()

        self.vm.wait_for_post()
        vento = self.vm.variables.get("Vento", SETUP)
        self.assertEqual([vento[i] for i in (CPU_FAN_MODE, CPU_MIDDLE_TEMPERATURE, CPU_MIDDLE_DUTY, CHASSIS_FAN_CONTROL)],
                         [3, 40, 90, 0])

    def test_the_keys_reach_every_fan(self):
        self.vm.start().enter_setup()
        self.vm.press("f6", "up")
        cha1 = self.vm.wait_until_still(FAN_LIST)
        self.vm.screenshot("focus_on_cha1_fan")
        self.vm.press("up")
        self.assertTrue(differs(cha1, self.vm.wait_until_still(FAN_LIST), FAN_LIST), "the focus moves")
        self.vm.screenshot("focus_on_cpu_fan")
        self.vm.press("down", "enter")
        self.assertTrue(ink(self.vm.wait_until_still(CONTROL_TYPE), CONTROL_TYPE), "the chassis fan's chart")
        self.vm.screenshot("chassis_fan_chosen")

    def test_a_new_language_reaches_every_line_at_once(self):
        self.vm.start().enter_setup()
        english = self.vm.wait_until_still(SECOND_SATA_LINE)
        self.vm.click(*LANGUAGE_BUTTON)
        self.vm.press("home", *["down"] * GERMAN, "enter")
        self.assertEqual(self.vm.variables.get("PlatformLang", OVERLAY).rstrip(b"\0"), b"de-DE")
        german = self.vm.wait_until_still(SECOND_SATA_LINE)
        self.vm.screenshot("german")
        for line in (BOARD_LINE, SECOND_SATA_LINE):
            self.assertTrue(differs(english, german, line), line)

    def test_both_pages_open_on_an_incomplete_board(self):
        self.vm.board = FIRMWARE / "incomplete_board.efi"
        self.vm.start().enter_setup()
        self.wait_for_change(TRACES, "the background to move")
        dashboard = self.vm.wait_until_still(FAN_ICON, seconds=3)
        self.assertFalse(ink(dashboard, MODULE_LINES))  # Nothing follows "N/A".
        self.vm.screenshot("dashboard")
        self.vm.press("f6", "right")
        self.assertTrue(differs(dashboard, self.vm.screenshot("fans"), PREVIEW))
