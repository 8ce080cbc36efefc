"""The engine on the forms of the stock firmware's own drivers."""

import re

from harness import FIRMWARE, Journey, differs
from harness.variables import SETUP

HIDE_STORAGE_LIST = 245
BELOW_LAST_ROW = (12, 378, 420, 410)
# The stock network stack keeps each card's IPv4 configuration under the card's MAC address.
IP4_CONFIG = "5B446ED1-E30B-4FAA-871A-3654ECA36080"
NIC_MAC = "525400123456"
STATIC_ADDRESS = "10.0.2.77"
TAB_BAR = (44, 81, 793, 110)
PAGE_AREA = (12, 112, 830, 575)
# With a second card, the last rows of Advanced Mode's list are each card's four network form sets.
SECOND_CARD = ("-netdev", "user,restrict=on,id=second", "-device", "virtio-net-pci,netdev=second,romfile=")
FIRST_IPV4_ROW, SECOND_IPV4_ROW = (20, 310, 812, 340), (20, 462, 812, 492)
MESSAGE_TEXT = (200, 240, 830, 340)
PAGE_TITLE = (20, 118, 812, 150)  # Above a message box: a page's title, or the first row of a list
RESOLUTION_CHOICE = (504, 197, 804, 225)


class StockForms(Journey):
    def test_parse_evaluate_read_and_save(self):
        self.vm.board = FIRMWARE / "forms_probe.efi"
        self.vm.start().wait_for_log("probe: done")
        log = self.vm.log()
        form_sets = re.findall(r'probe: "(.*)" pages (\d+) controls (\d+) conditions (\d+)', log)
        titles = " ".join(title for title, *_ in form_sets)
        for name in ("Secure Boot", "iSCSI", "IPv4", "VLAN", "RAM Disk"):
            self.assertIn(name, titles)
        self.assertGreater(sum(int(conditions) for *_, conditions in form_sets), 100)
        # The display driver answers no request for its store, not even a direct one.
        self.assertEqual(re.findall("probe: fault(?!.*value.*Preferred Resolution).*", log), [])
        self.assertIn("probe: saved 1", log)
        self.assertIn("probe: user defaults Success", log)
        self.assertEqual(self.vm.variables.get("Setup", SETUP)[HIDE_STORAGE_LIST], 1)
        # The HTTP driver adds a boot option whenever its store is routed, so an untouched store must not be.
        options = [name for name in self.vm.variables.names() if re.fullmatch("Boot[0-9A-F]{4}", name)]
        self.assertEqual(len(options), len(self.vm.variables.get("BootOrder")) // 2)

    def test_adding_a_vlan_replaces_the_network_drivers_form_sets(self):
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.vm.press("right", "right", "end", "up", "up", "up", "enter", "down", "enter")
        self.vm.press("down", "5", "enter", "down", "down")
        before = self.vm.wait_until_still(BELOW_LAST_ROW)
        self.vm.press("enter")
        self.assertTrue(differs(before, self.vm.wait_until_still(BELOW_LAST_ROW), BELOW_LAST_ROW))

        self.vm.press("f10")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_post()
        self.assertTrue(any(name.endswith("\\0005") for name in self.vm.variables.names()))

    def test_a_static_ipv4_address_holds_after_a_reset(self):
        """The stock IPv4 driver answers every edit's CHANGING with "unsupported", which must not refuse it."""
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.vm.press("right", "right", "end", "up", "up", "enter")
        self.vm.press("down", "enter")  # Configured
        for row, text in ((2, STATIC_ADDRESS), (1, "255.255.255.0"), (1, "10.0.2.2")):
            self.vm.press(*["down"] * row, "enter")
            self.vm.type(text)
            self.vm.press("enter")
        self.vm.screenshot("edited")
        self.vm.press("down", "down", "enter")  # Save Changes and Exit, which asks to save and leave setup
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console("Started from")

        stored = self.vm.variables.get(NIC_MAC, IP4_CONFIG)
        self.assertIn(bytes(int(part) for part in STATIC_ADDRESS.split(".")), stored)
        self.vm.reset()
        self.vm.enter_setup()
        self.vm.press("right", "right", "end", "up", "up", "enter")
        self.vm.screenshot("after_reset")
        self.assertEqual(self.vm.variables.get(NIC_MAC, IP4_CONFIG), stored)

    def test_the_secure_boot_file_explorer_leaves_no_damage(self):
        """The stock Secure Boot driver draws a file explorer of its own while setup waits for its callback."""
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.vm.press("right", "right", "end", *["up"] * 9, "enter")
        self.vm.press("down", "enter", "down", "enter")  # Custom Mode
        before = self.vm.wait_until_still(TAB_BAR)
        # Custom Secure Boot Options, PK Options, Enroll PK, Enroll PK Using File
        self.vm.press("down", "enter", "down", "enter", "down", "enter", "down")
        self.assert_drawn_over_and_restored("enter", "esc", before, TAB_BAR, "file_explorer")

    def test_two_cards_have_rows_of_their_own_and_a_ram_disk_moves_no_row(self):
        self.vm.variables.set_up()
        self.vm.start(*SECOND_CARD).enter_setup()
        self.vm.press("right", "right", "end")
        listed = self.vm.wait_until_still(PAGE_AREA)
        first, second = (listed.crop(row) for row in (FIRST_IPV4_ROW, SECOND_IPV4_ROW))
        self.assertTrue(differs(first, second), "both cards' IPv4 rows read alike")

        # The RAM disk driver updates its form set when a disk is created and when it is removed.
        self.vm.press(*["up"] * 11, "enter")
        self.vm.press("down", "down", "enter", "down", "down", "enter")  # Create raw, Create & Exit
        self.vm.press("down", "down", "enter", "down", "enter")  # the disk, Remove selected RAM disk(s)
        self.vm.press("esc", "end")
        self.assertFalse(differs(listed, self.vm.wait_until_still(PAGE_AREA), PAGE_AREA))

    def test_a_refused_commit_is_told_and_the_choice_stays(self):
        """The stock platform driver refuses its page's settings when 800x600 is chosen and committed."""
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.vm.press("right", "right", "end", *["up"] * 5)  # Platform Configuration
        listed = self.vm.wait_until_still(PAGE_AREA)
        self.vm.press("enter")
        opened = self.vm.wait_until_still(PAGE_AREA)
        self.vm.press("down", "enter", "down", "enter", "down")  # 800x600, then Commit Changes and Exit
        chosen = self.vm.wait_until_still(PAGE_AREA)
        self.vm.press("enter")
        told = self.vm.wait_until_still(MESSAGE_TEXT)
        self.vm.screenshot("refused")
        self.assertTrue(differs(chosen, told, MESSAGE_TEXT), "no message")
        self.assertTrue(differs(listed, told, PAGE_TITLE), "the page was left")
        self.vm.press("enter")
        self.assertFalse(differs(chosen, self.vm.wait_until_still(PAGE_AREA), PAGE_AREA), "the page or its choice went")

        # The driver answers no request for its store: discarding brings back what the page showed first.
        self.vm.press("down", "enter", "enter")  # Discard Changes and Exit, then the page again
        self.vm.screenshot("discarded")
        self.assertFalse(differs(opened, self.vm.wait_until_still(PAGE_AREA), RESOLUTION_CHOICE), "the choice stayed")
