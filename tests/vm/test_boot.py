"""From power-on to a boot loader: the POST screen, its keys, the boot manager's variables and the passwords."""

import struct
import zlib

from harness import LOADER, NO_TAB_ANIMATION, OVERLAY, Journey

BOARD = "6D0B3F1C-52A9-4C77-9E48-1F8A27C5D3B6"
PASSWORDS = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
DRIVE_LOCK = "9C41E7A3-2D58-4B6F-8A10-5F3B7C92D4E8"
FIRMWARE_ONLY = 0x03
FIRST_DISK, SECOND_DISK, USB_DRIVE = (f"Started from {name}" for name in ("SATA disk 1", "SATA disk 2", "the USB drive"))
SETUP_ENTERED, LOAD_ERROR, PROMPT_STARTED = "progress 03050007", "error 03051002", "progress 03051006"
LOGO_AREA, HINT_AREA, TEXT_LOGO_AREA = (200, 240, 600, 380), (200, 520, 600, 540), (0, 5, 400, 62)
GUEST_MEMORY = 512 << 20
PASSWORD_FIELD = 40
# The stock firmware keeps each variable as a record in which the value follows the name.
PASSWORDS_RECORD_NAME = "ZIRIZEZozed\0".encode("utf-16-le")


def is_lit(screen, box):
    return screen.crop(box).getbbox() is not None


def frame_is_whole(screen):
    """The white frame's two sides start on the same row: a title that runs too long takes a corner with it."""
    white = screen.convert("L").point(lambda level: 255 if level == 255 else 0)
    left, top, right, bottom = white.getbbox()
    return white.crop((left, top, left + 1, bottom)).getbbox() == white.crop((right - 1, top, right, bottom)).getbbox()


class BootJourney(Journey):
    def set_post_delay(self, seconds):
        self.vm.variables.set("PostTimeout", struct.pack("<H", seconds), BOARD)

    def learn_boot_options(self):
        """Lets the board make its options, switches off, and returns their numbers in boot order."""
        self.vm.start().wait_for_post()
        self.vm.stop()
        return [number for (number,) in struct.iter_unpack("<H", self.vm.variables.get("BootOrder"))]


class Post(BootJourney):
    def test_left_alone_it_shows_the_logo_and_boots_the_first_option(self):
        self.vm.start().wait_for_post()
        logo = self.vm.screenshot("logo")
        self.assertTrue(is_lit(logo, LOGO_AREA) and is_lit(logo, HINT_AREA))
        self.vm.wait_for_console(FIRST_DISK)
        self.vm.screenshot("loader")

        # The loader still has the keyboard, and its third entry comes back to the boot flow.
        self.vm.press("down", "down", "enter", wait=False)
        self.vm.wait_for_console(SECOND_DISK)

    def test_tab_shows_the_text_screen_and_f8_the_boot_menu(self):
        self.set_post_delay(60)
        self.vm.start().wait_for_post()
        self.vm.press("tab")
        text = self.vm.screenshot("text_screen")
        self.assertTrue(is_lit(text, TEXT_LOGO_AREA))
        self.assertFalse(is_lit(text, LOGO_AREA) or is_lit(text, HINT_AREA))

        self.vm.press("f8", wait=False)
        self.vm.wait_for_console("Entering Boot Menu...")
        self.vm.wait_for_log(SETUP_ENTERED)
        self.vm.settle()
        self.vm.screenshot("boot_menu")
        self.vm.press("down")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console(SECOND_DISK)

    def test_del_and_f2_enter_setup(self):
        self.vm.start()
        for key in ("del", "f2"):
            self.vm.enter_setup(key)
            self.vm.reset()


class BootManager(BootJourney):
    def test_boot_next_counts_once(self):
        *_, usb = self.learn_boot_options()
        self.vm.variables.set("BootNext", struct.pack("<H", usb))
        self.vm.start().wait_for_console(USB_DRIVE)
        self.vm.reset()
        self.vm.wait_for_console(FIRST_DISK)

    def test_a_hot_key_boots_its_option(self):
        second = self.learn_boot_options()[1]
        one_key_with_control = 1 << 30 | 1 << 9
        crc = zlib.crc32(self.vm.variables.get(f"Boot{second:04X}"))
        self.vm.variables.set("Key0007", struct.pack("<IIHxxHH", one_key_with_control, crc, second, 0, ord("b")))
        self.set_post_delay(60)
        self.vm.start().wait_for_post()
        self.vm.press("ctrl+b", wait=False)
        self.vm.wait_for_console(SECOND_DISK)

    def test_a_missing_loader_falls_through_to_the_next_option(self):
        self.learn_boot_options()
        self.vm.sata[0].remove(LOADER)
        self.vm.start().wait_for_log(LOAD_ERROR)
        self.vm.wait_for_console(SECOND_DISK)

    def test_the_loader_can_ask_for_setup(self):
        self.vm.start().wait_for_console(FIRST_DISK)
        self.vm.press("down", "enter", wait=False)
        self.vm.wait_for_log(SETUP_ENTERED)
        self.vm.settle()
        self.assertEqual(self.vm.variables.get("OsIndications"), bytes(8))


class PlantedVariables(BootJourney):
    """Variables that only the firmware writes for boot time, planted by an operating system with runtime access."""

    PLANTED = {
        "BoardModel": ("3F0C6B52-7A1D-4E96-8C43-D95B2E7A61F8", b"OTHER BOARD\0"),
        "SystemAccess": ("E770BB69-BCB4-4D04-9E97-23FF9456FEAC", b"\0"),
        "BootManager": ("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2", b"\xff\xff"),
        "LegacyDev": ("A56074DB-65FE-45F7-BD21-2D2BDD8E9652", b"\xff\xff"),
        "DynamicPageCount": ("B63BF800-F267-4F55-9217-E97FB3B69846", b"\xff" * 8),
    }

    def test_setup_opens_and_no_planted_copy_outlives_the_boot(self):
        for name, (vendor, value) in self.PLANTED.items():
            self.vm.variables.set(name, value, vendor)
        self.vm.start().enter_setup()
        self.vm.screenshot("setup")
        self.vm.stop()
        for name, (vendor, _) in self.PLANTED.items():
            self.assertIsNone(self.vm.variables.get(name, vendor), f"{name} is still stored")
        # The passwords are stored out of the operating system's reach.
        self.assertEqual(self.vm.variables.attributes("ZIRIZEZozed", PASSWORDS), FIRMWARE_ONLY)


class Passwords(BootJourney):
    def set_passwords(self, user, administrator):
        fields = (text.upper().encode("utf-16-le").ljust(40, b"\0") for text in (user, administrator))
        self.vm.variables.set("ZIRIZEZozed", b"".join(fields) + b"\1", PASSWORDS)

    def enter(self, password):
        self.vm.type(password)
        self.vm.press("enter", wait=False)

    def test_only_the_administrator_gets_into_setup(self):
        self.set_passwords("user", "admin")
        self.vm.start().wait_for_console("Enter Password")
        self.enter("user")
        self.vm.wait_for_post()
        self.assertTrue(is_lit(self.vm.screenshot("logo_again"), LOGO_AREA))
        self.vm.press("del", wait=False)
        self.vm.wait_for_console(FIRST_DISK)
        self.assertNotIn(SETUP_ENTERED, self.vm.log())

        self.vm.reset()
        self.vm.wait_for_console("Enter Password")
        self.enter("admin")
        self.vm.enter_setup()

    def test_three_wrong_ones_stop_the_machine(self):
        self.set_passwords("user", "")
        self.vm.start().wait_for_console("Enter Password")
        for _ in range(3):
            self.enter("wrong")
            self.vm.wait_for_console("Invalid Password")
            self.vm.press("enter", wait=False)
        self.vm.wait_for_log("error 03051001")
        self.vm.press(*"user", "enter", wait=False)
        self.vm.wait_until_still(seconds=2)
        self.assertNotIn("waiting for hot keys", self.vm.log())

    def test_the_prompt_keeps_its_frame_in_wide_characters(self):
        self.set_passwords("user", "")
        for language in ("ja-JP", "zh-cht", "chs", "ko-KR"):
            self.vm.variables.set("PlatformLang", language.encode() + b"\0", OVERLAY)
            self.vm.start().wait_for_log(PROMPT_STARTED)
            self.assertTrue(frame_is_whole(self.vm.wait_until_still()), language)
            self.vm.screenshot(f"prompt_{language}")
            self.vm.stop()

    def test_a_locked_drive_boots_only_with_its_password(self):
        checksums = struct.pack("<II", zlib.crc32(b"SESAME".ljust(32, b"\0")), 0)
        self.vm.variables.set("DriveLock0", checksums, DRIVE_LOCK, FIRMWARE_ONLY)
        self.vm.start().wait_for_console("Enter User password:")
        self.vm.press("esc", wait=False)
        self.vm.wait_for_console("HDD is Locked")
        self.vm.screenshot("stays_locked")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console(SECOND_DISK)

        self.vm.reset()
        self.vm.wait_for_console("Enter User password:")
        self.vm.type("sesame")
        self.vm.screenshot("prompt")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console(FIRST_DISK)

    def test_no_copy_of_a_password_is_left_for_the_loader(self):
        """The loader, like an operating system, can read all memory; only the store's own records hold a password."""
        user, administrator = "jxvq58mz", "kqzx73vw"
        self.vm.variables.set_up(NO_TAB_ANIMATION)
        self.vm.start().enter_setup()
        self.vm.press("end", "enter", "down")
        for password in (administrator, user):
            self.vm.press("enter", *password, "enter", *password, "enter", "enter", "down")
        self.vm.screenshot("both_set")
        self.vm.press("f10")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console("Enter Password")
        self.enter(administrator)
        self.vm.wait_for_console(FIRST_DISK)

        stored = self.vm.variables.get("ZIRIZEZozed", PASSWORDS)
        memory = self.vm.read_memory(0, GUEST_MEMORY)
        for offset, password in enumerate((user, administrator)):
            field = stored[offset * PASSWORD_FIELD:][:PASSWORD_FIELD]
            encoded = field[:2 * len(password)]
            self.assertNotIn(password.upper().encode("utf-16-le"), encoded, "the password is stored plain")
            forms = {"encoded": encoded}
            for text in (password, password.upper()):
                forms[f"plain {text}"] = text.encode("utf-16-le")
                forms[f"ASCII {text}"] = text.encode()
            for form, pattern in forms.items():
                found = [at for at in self.occurrences(memory, pattern)
                         if not self.in_record(memory, at - offset * PASSWORD_FIELD)]
                self.assertEqual(found, [], f"{form} copies of the {('user', 'administrator')[offset]} password")

    @staticmethod
    def occurrences(memory, pattern):
        at = memory.find(pattern)
        while at >= 0:
            yield at
            at = memory.find(pattern, at + 1)

    @staticmethod
    def in_record(memory, value_at):
        return memory[value_at - len(PASSWORDS_RECORD_NAME):value_at] == PASSWORDS_RECORD_NAME
