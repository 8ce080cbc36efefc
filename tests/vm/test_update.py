"""Firmware updates, from the USB drive and from servers that nobody here wrote."""

import struct
import subprocess
import time
import sys
import time
import unittest
from pathlib import Path

from harness import FIRMWARE, NO_TAB_ANIMATION, SETUP, Journey, differs, updater
from harness.variables import OVERLAY, STORED
from harness.virtual_machine import SETUP_ENTERED
from harness.concentrator import ACCOUNT, PASSWORD

from dev.machine import UPDATE_FILE
from dev.network_lab import GATEWAY, IMAGE_NAME, TAP, WEB_SERVER, NetworkLab, NotPermitted

CAPSULE, VERSION = updater.next_release()
NEW_DRIVER = f"flash driver {VERSION} started"
FLASH_BAR, DOWNLOAD_BAR = (35, 660, 990, 682), (300, 450, 700, 480)
CARD_TITLE, BOX_TEXT = (228, 205, 800, 240), (200, 240, 830, 420)
UPDATE_PAGE = (0, 0, 1024, 768)
FILE_NAME = IMAGE_NAME.format(version=VERSION)
TOOL_TAB = 548, 92
CONNECTION_CARD = (192, 184, 832, 584)


class UpdateJourney(Journey):
    def expect_moving(self, box):
        seen = set()
        self.vm.wait_until(lambda: seen.add(self.vm.screenshot("progress").crop(box).tobytes()) or len(seen) >= 5,
                           "the progress bar to move")

    def confirm_and_expect_new_release(self):
        self.vm.wait_for_log(NEW_DRIVER)
        self.vm.screenshot("confirmation")
        self.vm.press("enter", wait=False)
        self.expect_moving(FLASH_BAR)
        self.vm.wait_for_log("is starting")
        self.vm.wait_for_log(NEW_DRIVER)
        self.assertTrue(self.vm.flash.read_bytes().startswith((FIRMWARE / "next_release.fv").read_bytes()))


class FromUsb(UpdateJourney):
    def test_refuses_bad_files_then_flashes_and_keeps_the_settings(self):
        vm = self.vm
        vm.usb.remove(UPDATE_FILE)
        files = {"GARBAGE.CAP": b"garbage" * 999, "SHORT.CAP": CAPSULE[:-1], "CHANGED.CAP": CAPSULE[:-1] + b"x",
                 "OTHER.CAP": (FIRMWARE / "other_board.cap").read_bytes(), UPDATE_FILE: CAPSULE}
        for name, contents in files.items():
            vm.usb.write(name, contents)
        flash = vm.flash.read_bytes()
        vm.variables.set_up(NO_TAB_ANIMATION)
        vm.start().enter_setup()
        vm.click(*TOOL_TAB)
        vm.press("home", "enter", "enter", "enter", "enter")  # Firmware Update, via storage, the first drive.

        answers = []
        for name in list(files)[:-1]:
            self.assertNotIn(NEW_DRIVER, vm.log(), "code of a refused file has run")
            vm.press("down", "enter", "enter")
            answers.append(vm.screenshot(name))
            vm.press("enter")
        self.assertEqual([differs(answers[1], answer, BOX_TEXT) for answer in answers], [True, False, False, False])
        self.assertEqual(vm.flash.read_bytes(), flash)

        vm.wait_for_log(NEW_DRIVER)
        vm.press("down", "enter", "enter")
        self.confirm_and_expect_new_release()
        vm.wait_for_post()
        self.assertEqual(vm.variables.get("Setup", SETUP)[NO_TAB_ANIMATION], 1)

    def test_refuses_signed_capsules_that_are_not_for_this_flash(self):
        vm = self.vm
        vm.usb.remove(UPDATE_FILE)
        files = {"CHANGED.CAP": CAPSULE[:-1] + b"x", "LYING.CAP": (FIRMWARE / "lying_volume.cap").read_bytes(),
                 "OTHER.CAP": (FIRMWARE / "other_board.cap").read_bytes()}
        for name, contents in files.items():
            vm.usb.write(name, contents)
        # An operating system planted the other board's model where the board publishes its own.
        vm.variables.set("BoardModel", b"OTHER BOARD", OVERLAY, STORED)
        flash = vm.flash.read_bytes()
        updater.start_on_file_page(vm)
        vm.press("enter")
        answers = []
        for name in files:
            vm.press("down", "enter", "enter")
            answers.append(vm.screenshot(name))
            vm.press("enter")
        self.assertEqual([differs(answers[0], answer, BOX_TEXT) for answer in answers], [False, False, False])
        self.assertEqual(vm.flash.read_bytes(), flash)

    def test_a_flash_that_fails_goes_back_to_the_files(self):
        vm = self.vm
        vm.flash_read_only = True
        updater.start_on_file_page(vm)
        vm.press("enter", "down", "enter", "enter")
        question = vm.screenshot()
        vm.press("enter")
        self.assertTrue(differs(question, vm.screenshot("failed"), BOX_TEXT))
        vm.press("enter", "enter", "enter")
        self.assertFalse(differs(question, vm.screenshot(), BOX_TEXT), "the same file is offered again")


class CutOff(UpdateJourney):
    SECTOR = 64 << 10
    VOLUME_HEADER_LENGTH = struct.Struct("<48xH")
    FILE_SIZE = 20  # The offset of a firmware file's 24-bit size.
    UNDER_WAY = "BriskFlashUnderWay", updater.ENTER_UPDATER[2]

    def changed_sectors(self, before):
        now = self.vm.flash.read_bytes()
        return [at // self.SECTOR for at in range(0, len(before), self.SECTOR)
                if now[at:at + self.SECTOR] != before[at:at + self.SECTOR]]

    def see_the_warning(self, name):
        self.vm.start().wait_for_log(SETUP_ENTERED)
        self.vm.settle()
        return self.vm.screenshot(name)

    def cut_off_flash(self, far_enough, what):
        """Flashes the update from the USB drive and cuts the power once the sectors that have changed are far enough.
        Returns the flash as it was before, and those sectors."""
        vm = self.vm
        vm.variables.set_up(NO_TAB_ANIMATION)
        before = vm.flash.read_bytes()
        updater.start_on_file_page(vm)
        vm.press("enter", "down", "enter", "enter")
        vm.wait_for_log(NEW_DRIVER)
        vm.press("enter", wait=False)
        changed = vm.wait_until(lambda: far_enough(now := self.changed_sectors(before)) and now, what, timeout=60)
        vm.cut_power()
        self.assertNotIn(0, changed, "the sector with the volume's header goes last")
        self.assertEqual(vm.variables.get(*self.UNDER_WAY), b"\1")
        return before, changed

    def run_again(self, warning):
        vm = self.vm
        vm.press("enter")
        self.assertTrue(differs(warning, vm.screenshot("updater"), BOX_TEXT))
        vm.press("esc", "enter", "down", "enter", "enter")
        self.confirm_and_expect_new_release()
        vm.wait_for_post()
        self.assertIsNone(vm.variables.get(*self.UNDER_WAY))

    def test_a_flash_cut_off_is_told_at_the_next_start_and_run_again(self):
        vm = self.vm
        self.cut_off_flash(bool, "the first changed block")
        warning = self.see_the_warning("unfinished")
        self.run_again(warning)

        # The same warning in other languages, as an operating system cannot plant it.
        for code in ("de-DE", "ja-JP"):
            vm.stop()
            vm.variables.set("PlatformLang", code.encode() + b"\0", OVERLAY)
            vm.variables.set(self.UNDER_WAY[0], b"\1", self.UNDER_WAY[1], updater.ENTER_UPDATER[3])
            self.assertTrue(differs(warning, self.see_the_warning(f"unfinished_{code}"), BOX_TEXT), code)

    def test_a_flash_cut_off_mid_way_is_told_by_the_board_and_run_again_once_the_flash_is_restored(self):
        vm = self.vm
        # The setup driver's file comes first in the volume, and the flash goes from the volume's end: cut off once it
        # has reached that file, the driver is torn, and the board must not start it.
        volume = (FIRMWARE / "next_release.fv").read_bytes()
        first_file = self.VOLUME_HEADER_LENGTH.unpack_from(volume)[0]
        driver_end = first_file + int.from_bytes(volume[first_file + self.FILE_SIZE:][:3], "little")
        before, _ = self.cut_off_flash(lambda changed: changed and min(changed) < driver_end // self.SECTOR,
                                       "a changed block of the setup driver")
        vm.start().wait_for_console("the last firmware update did not finish")
        vm.wait_for_console("Restore the flash disk")
        vm.screenshot("torn")
        self.assertNotIn(NEW_DRIVER, vm.log())

        vm.stop()
        vm.write_flash(before[:len(before.rstrip(b"\xff"))])
        self.run_again(self.see_the_warning("unfinished"))


class VolumeSearch(Journey):
    def test_with_the_platforms_decoders(self):
        self.vm.board = FIRMWARE / "volume_probe.efi"
        self.vm.start().wait_for_log("done")
        self.assertIn("stock file 1, compressed section 1", self.vm.log())


class InternetJourney(UpdateJourney):
    def setUp(self):
        super().setUp()
        try:
            self.lab = self.enterContext(NetworkLab(self.vm.folder))
        except NotPermitted as error:
            raise unittest.SkipTest(str(error)) from error
        self.lab.attach(self.vm)
        self.package = self.lab.publish(CAPSULE, VERSION)
        self.lab.serve_names()
        self.lab.serve_files(rate="700k")
        self.prepare_drive()
        updater.start_on_file_page(self.vm)

    def prepare_drive(self):
        """Writes to the USB drive before the machine starts."""

    def download_and_flash(self):
        self.vm.screenshot("offer")
        self.vm.press("enter", wait=False)
        self.expect_moving(DOWNLOAD_BAR)
        self.vm.wait_for_log("CopyFileToUSB")
        self.vm.settle()
        self.confirm_and_expect_new_release()
        self.assertEqual(self.vm.usb.read(FILE_NAME), CAPSULE)

    def expect_failure(self, trace):
        """Returns the title of the card that reports it."""
        self.vm.wait_for_log(trace)
        self.vm.settle()
        title = self.vm.screenshot("failure").crop(CARD_TITLE).tobytes()
        self.vm.press("enter")
        self.assertNotIn(FILE_NAME, self.vm.usb.names())
        return title


class Cable(InternetJourney):
    def test_by_dhcp_after_every_kind_of_failure(self):
        vm, lab = self.vm, self.lab
        flash = vm.flash.read_bytes()

        def attempt(trace, download=False):
            updater.connect(vm, "dhcp")
            if download:
                vm.press("enter")
            return self.expect_failure(trace)

        vm.qmp("set_link", name="net", up=False)
        no_connection = {attempt("DHCP time out")}
        vm.qmp("set_link", name="net", up=True)
        lab.stop("dnsmasq")
        no_connection.add(attempt("DHCP time out"))
        lab.serve_names(known=False)
        no_connection.add(attempt("no IP answer!"))
        lab.serve_names()

        no_file = set()
        for manner, trace in (("silent", "HTTP Receive Fail: Time Out"), ("cut", "MediaDataSize = 1000")):
            lab.start("web", [sys.executable, Path(__file__).parent / "harness/bad_server.py", WEB_SERVER, manner],
                      "-lt sport :80")
            no_file.add(attempt(trace))
        lab.serve_files()
        good = self.package.read_bytes()
        self.package.unlink()
        no_file.add(attempt("code = 404", download=True))
        self.package.write_bytes(good[:1000] + bytes([good[1000] ^ 1]) + good[1001:])
        no_file.add(attempt("Check CRC32 error", download=True))
        self.assertEqual((len(no_connection), len(no_file), len(no_connection | no_file)), (1, 1, 2))

        lab.publish(CAPSULE[:-1] + b"x", VERSION)
        attempt("Check CRC32 ok", download=True)
        self.assertNotIn(NEW_DRIVER, vm.log())
        self.assertEqual(vm.flash.read_bytes(), flash)

        lab.publish(CAPSULE, VERSION)
        lab.serve_files(rate="700k")
        vm.click(*updater.INTERNET_ENTRY)
        self.download_and_flash()

    def test_a_long_wait_shows_itself_and_esc_gives_it_up(self):
        vm = self.vm
        vm.qmp("set_link", name="net", up=False)
        vm.click(*updater.INTERNET_ENTRY)
        before = vm.screenshot("choice")
        vm.press(*updater.CONNECTION_TYPES["dhcp"], "enter")
        vm.press("enter", wait=False)
        time.sleep(2)
        self.assertTrue(differs(before, vm.screenshot("waiting")), "the progress box")
        vm.press("esc")
        vm.screenshot("given_up")
        self.assertFalse(differs(before, vm.wait_until_still(), CONNECTION_CARD), "back at the connection types")
        self.assertNotIn("DHCP time out", vm.log())

    def test_by_a_fixed_address(self):
        updater.connect(self.vm, "fixed", f"192.0.2.9.255.255.255.0.{GATEWAY}.{GATEWAY}".split("."))
        self.download_and_flash()


class MemberNames(InternetJourney):
    MINE = {"IMPORTANT.TXT": b"the user's notes", "BOOTX64.EFI": b"the user's loader", "Download.CAP": b"not a capsule"}
    MEMBERS = ["IMPORTANT.TXT", "../BOOTX64.EFI", "EFI\\BOOT\\BOOTX64.EFI", "L" * 200 + ".CAP"]

    def prepare_drive(self):
        for name, contents in self.MINE.items():
            self.vm.usb.write(name, contents)
        self.before = {name: self.vm.usb.read(name) for name in self.vm.usb.files()}

    def test_name_no_file_of_the_drive(self):
        vm = self.vm
        for number, member in enumerate(self.MEMBERS):
            self.lab.publish(CAPSULE, VERSION, member=member)
            if number == 0:
                updater.connect(vm, "dhcp")
            else:
                vm.click(*updater.INTERNET_ENTRY)
            vm.press("enter")
            vm.wait_for_log(NEW_DRIVER)
            vm.settle()
            vm.screenshot(f"offer_{number}")
            vm.press("esc")
        vm.stop()
        for name, contents in self.before.items():
            self.assertEqual(vm.usb.read(name), contents, name)
        self.assertEqual(set(vm.usb.files()) - set(self.before), {"Download-1.CAP"})
        self.assertEqual(vm.usb.read("Download-1.CAP"), CAPSULE)


class SlowServer(InternetJourney):
    def drip(self, seconds, count):
        """Serves the index at once and the package by the byte. Returns the file in which each byte is noted."""
        self.lab.start("web", [sys.executable, Path(__file__).parent / "harness/bad_server.py", WEB_SERVER, "drip",
                               self.lab.folder / "www", seconds, count], "-lt sport :80")
        return self.lab.folder / "web.out"

    def test_a_transfer_without_a_byte_for_thirty_seconds_fails(self):
        notes = self.drip(1, 3)
        updater.connect(self.vm, "dhcp")
        self.vm.press("enter")
        self.vm.wait_until(lambda: notes.read_text().count("dripped") == 3, "the last byte")
        last = float(notes.read_text().split()[-1])
        self.vm.wait_for_log("HTTP Receive Fail: Time Out", timeout=60)
        self.assertGreaterEqual(time.time() - last, 29.5)
        self.assertLess(time.time() - last, 45)
        self.expect_failure("HTTP_RecieveFile Fail")
        self.assertEqual(set(self.vm.usb.files()), {"UPDATE.CAP", "EFI/BOOT/BOOTX64.EFI", "EFI/BOOT/grub.cfg"})

    def test_esc_during_the_drip_goes_back_to_the_update_page(self):
        page = self.vm.screenshot("update_page")
        notes = self.drip(2, 1000)
        updater.connect(self.vm, "dhcp")
        self.vm.press("enter")
        self.vm.wait_until(lambda: notes.read_text().count("dripped") >= 2, "two bytes")
        self.vm.screenshot("dripping")
        self.vm.press("esc")
        self.vm.wait_for_log("ReceiveFile fin, Status = Aborted", timeout=5)
        self.vm.settle()
        self.assertFalse(differs(page, self.vm.screenshot("back"), UPDATE_PAGE))
        self.assertEqual(set(self.vm.usb.files()), {"UPDATE.CAP", "EFI/BOOT/BOOTX64.EFI", "EFI/BOOT/grub.cfg"})


class Pppoe(InternetJourney):
    def dial(self, password=PASSWORD):
        updater.connect(self.vm, "pppoe", [ACCOUNT.decode(), password.decode()])

    def start_concentrator(self, authentication):
        capture = self.lab.folder / f"{authentication}.pcap"
        self.lab.start("concentrator", [sys.executable, "-B", Path(__file__).parent / "harness/concentrator.py",
                                        authentication, capture], "-0")
        return capture

    def decode(self, capture, display_filter):
        return subprocess.run(["tshark", "-n", "-r", capture, "-Y", display_filter], capture_output=True, text=True,
                              check=True).stdout

    def test_discovery_against_a_real_concentrator(self):
        self.lab.stop("dnsmasq")
        self.lab.start("concentrator", ["pppoe-server", "-F", "-I", TAP, "-S", "BIOS", "-q", "/bin/false"], "-0")
        self.dial()
        self.vm.wait_for_log("PPPOE Receive PADS")
        self.expect_failure("PPPOE Session Phase start")

    def test_wrong_passwords_then_an_update_through_the_link(self):
        captures = []
        for authentication in ("pap", "chap"):
            captures.append(self.start_concentrator(authentication))
            self.dial(b"wrong")
            self.expect_failure(f"{authentication.upper()}_FAIL")
        self.dial()
        self.download_and_flash()

        self.assertIn("Authenticate-Nak", self.decode(captures[0], "pap"))
        self.assertIn("GET /pub", self.decode(captures[1], "pppoes && http"))
        for capture in captures:
            self.assertEqual(self.decode(capture, "_ws.malformed"), "")
