"""The boot-time dialogs on the text console, shown by a client driver that is started as the first boot option."""

from dev.disks import LOADER
from harness import FIRMWARE, Journey
from harness.virtual_machine import differs


class TextDialogs(Journey):
    def look(self, text, name):
        self.vm.wait_for_console(text)
        self.vm.wait_until_still()
        return self.vm.screenshot(name)

    def test_each_dialog_is_shown_and_answered(self):
        vm = self.vm
        vm.sata[0].write(LOADER, (FIRMWARE / "dialog_client.efi").read_bytes())
        vm.start()

        question = self.look("Rebuild it now?", "message")
        vm.press("right")
        self.assertTrue(differs(question, vm.wait_until_still()))
        vm.press("enter", wait=False)
        vm.wait_for_log("client: message 1")

        self.look("spare disk", "options")
        vm.press("right", "right")
        vm.press("enter", wait=False)
        vm.wait_for_log("client: option 2")

        vm.wait_for_console("Spinning up the disks")
        vm.screenshot("notice")
        self.look("Copying", "progress")
        vm.press("esc")

        self.look("Choose a disk", "menu")
        vm.press("up", "up", "enter")
        vm.wait_for_log("client: menu Success 24")

        vm.type(" 2")
        vm.press("tab")
        vm.type("5x00")
        vm.press("enter")
        vm.type("Secret!")
        self.look("New Volume", "form")
        vm.press("enter", wait=False)
        vm.wait_for_log("client: form Success Data 2 500 Secret!")
