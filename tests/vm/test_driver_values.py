"""The stock drivers' form sets show what their drivers hold, and store what the user set and nothing else."""

import struct
import time

from PIL import ImageStat

from harness import FIRMWARE, Journey, differs

TO_DRIVER_FORMS = ("right", "right", "end")
SECURE_BOOT, ISCSI, IPV4, IPV6 = 9, 4, 2, 1  # Rows above the last one of Advanced Mode's list
INITIATOR = "iqn.2026-12.test:init"
TARGET = "iqn.2026-12.test:target"
# Two 16-bit numbers of a stored attempt that the driver takes from its memory at each save and gives new values at
# each start: they differ from one start to the next, also where the stock firmware's own setup saves the attempt
# unedited, and stay over any number of saves within one.
ATTEMPT_BYTES_OF_THE_START = range(22, 26)
# Rows above the last one of an attempt's form: Back to Previous Page
SAVE_ATTEMPT, CHAP_SECRET, CHAP_NAME, TARGET_ADDRESS, TARGET_NAME = 1, 2, 3, 8, 9
# The stock network stack keeps each card's configuration under the card's MAC address.
NIC_MAC = "525400123456"
IP6_CONFIG = "937FE521-95AE-4D1A-8929-48BCD90AD31A"
# Offsets of the IPv6 driver's record: the number of duplicate address probes, then the policy (0 is manual).
IP6_DAD_COUNT, IP6_POLICY = 0x2C, 0x30
IP6_MANUAL = 0
ADVANCED_TAB = (331, 95)
# The switches of the IPv4 page's first two rows: Configured, then Enable DHCP once it is on.
CONFIGURED_SWITCH, DHCP_SWITCH = (505, 160, 625, 186), (505, 198, 625, 224)
# The stock firmware's own setup: the keys from its front page to the card's IPv4 page, and that page's second row.
# Device Manager, Network Device List, the card, IPv4 Network Configuration; one key at a time, as it reads them.
STOCK_TO_IPV4 = ("down", "enter", *["down"] * 6, "enter", "enter", "down", "enter")
STOCK_SECOND_ROW = (20, 98, 300, 114)
STOCK_KEY_PAUSE = 1
STOCK_ESC_PRESSES, STOCK_ESC_PAUSE = 30, 0.3
IPV4_LEASE_TIMEOUT = 60
FIRST_ROW = (20, 157, 812, 189)
# The iSCSI driver keeps the order of its attempts by their numbers.
ISCSI_ORDER_VENDOR = "4B47D616-A8D6-4552-9D44-CCAD2E0F4CF9"
# From the iSCSI page to Change Attempt Order; there the keys that open the list, which the page's first row is, and the
# box of the attempt that comes first.
TO_ATTEMPT_ORDER = ("end", "enter")
OPEN_ATTEMPT_ORDER = ("home", "down", "enter")
FIRST_ATTEMPT_TEXT = (510, 164, 770, 182)
# The stock firmware's own setup: from its front page to the iSCSI driver's Change Attempt Order with two attempts
# stored, and the two rows of that list.
STOCK_TO_ATTEMPT_ORDER = ("down", "enter", *["down"] * 5, "enter", *["down"] * 5, "enter")
STOCK_ORDER_ROWS = ((236, 78, 332, 96), (236, 97, 332, 115))
STOCK_INVERTED_MEAN = 100  # The list's rows are light on black, darker on average than the page's rows


class DriverValues(Journey):
    def open_driver_forms(self, row):
        self.vm.press(*TO_DRIVER_FORMS, *["up"] * row, "enter")
        self.vm.wait_until_still()

    def type_into(self, rows_above_last, text):
        self.vm.press("end", *["up"] * rows_above_last, "enter")
        self.vm.type(text)
        self.vm.press("enter")
        self.vm.wait_until_still()

    def open_iscsi_page_with_an_initiator_name(self):
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.open_driver_forms(ISCSI)
        self.vm.press("down", "enter")
        self.vm.type(INITIATOR)
        self.vm.press("enter")

    def add_attempt(self, *fields, shot=None):
        """From the iSCSI page: an attempt on the card, with the text typed into each (rows above the last, text) field,
        saved; then back on the iSCSI page."""
        self.vm.press("home", "down", "down", "enter")  # Add an Attempt
        self.vm.wait_until_still()
        self.vm.press("down", "enter")  # the card's MAC address
        if shot:
            self.vm.screenshot(shot)
        for rows_above_last, text in fields:
            self.type_into(rows_above_last, text)
        self.vm.press("end", *["up"] * SAVE_ATTEMPT, "enter")  # which returns to the list of cards
        self.vm.press("esc")
        self.vm.wait_until_still()

    def open_in_stock_setup(self, keys):
        """Boots the machine without setup, and takes the keys through the stock firmware's own setup."""
        self.vm.stop()
        self.vm.board = None
        self.vm.start()
        # The stock firmware gives no sign that it waits for a key: Esc is pressed until its setup has surely come.
        for _ in range(STOCK_ESC_PRESSES):
            self.vm.press("esc", wait=False)
            time.sleep(STOCK_ESC_PAUSE)
        for key in keys:
            time.sleep(STOCK_KEY_PAUSE)
            self.vm.press(key, wait=False)
        time.sleep(STOCK_KEY_PAUSE)

    def stock_attempt_order(self, shot):
        """The rows of the list as the stock firmware's own setup shows them, once it has drawn them."""
        def drawn():
            rows = [self.vm.screenshot().crop(row) for row in STOCK_ORDER_ROWS]
            # Dark on average, and each with its text: a screen that is still black between two pages has no text.
            inverted = all(ImageStat.Stat(row.convert("L")).mean[0] < STOCK_INVERTED_MEAN for row in rows)
            lettered = all(low != high for low, high in (row.convert("L").getextrema() for row in rows))
            return inverted and lettered and rows

        rows = self.vm.wait_until(drawn, "the stock setup's attempt order")
        self.vm.screenshot(shot)
        return rows

    def assert_attempt_kept(self, stored):
        now = self.stored_attempts()
        self.assertEqual(now.keys(), stored.keys())
        for key, value in stored.items():
            changed = [at for at, (old, new) in enumerate(zip(value, now[key]))
                       if old != new and at not in ATTEMPT_BYTES_OF_THE_START]
            self.assertEqual((len(now[key]), changed), (len(value), []), f"{key[0]}: bytes changed")

    def stored_attempts(self):
        """Every stored variable that holds the attempt's target name."""
        return {key: value for key, (_, value) in self.vm.variables._scan()[1].items() if TARGET.encode() in value}

    def test_an_iscsi_attempt_keeps_its_defaults_and_its_bytes_over_a_save(self):
        self.open_iscsi_page_with_an_initiator_name()
        self.add_attempt((TARGET_NAME, TARGET), (TARGET_ADDRESS, "10.0.2.2"), (CHAP_NAME, "user"),
                         (CHAP_SECRET, "secret1234567"), shot="new_attempt")
        stored = self.stored_attempts()
        self.assertEqual(len(stored), 1, "the attempt was not stored")
        (attempt,) = stored.values()
        # The driver's defaults for a new attempt: its name and the standard iSCSI port.
        self.assertIn(b"Attempt 1\0", attempt)
        self.assertIn(struct.pack("<H", 3260), attempt)

        self.vm.reset()
        self.vm.enter_setup()
        self.open_driver_forms(ISCSI)
        self.vm.press("down", "down", "down", "enter")  # Attempt 1
        self.vm.wait_until_still()
        self.vm.screenshot("stored_attempt")
        self.vm.press("end", *["up"] * SAVE_ATTEMPT, "enter")
        self.vm.wait_until_still()
        self.assert_attempt_kept(stored)
        self.vm.press("f10", "enter", wait=False)
        self.vm.wait_for_post()
        self.assert_attempt_kept(stored)

    def test_a_refused_initiator_name_gives_way_to_the_one_the_driver_keeps(self):
        """The stock iSCSI driver refuses the name on CHANGED, with a message of its own that waits for a key."""
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.open_driver_forms(ISCSI)
        self.vm.press("down")
        kept = self.vm.wait_until_still(FIRST_ROW)
        self.vm.press("enter")
        self.vm.type("not a name")
        self.assert_drawn_over_and_restored("enter", "enter", kept, FIRST_ROW, "refused")

    def test_ipv6_settings_reach_the_driver(self):
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.open_driver_forms(IPV6)
        self.vm.press("down", "enter")  # IPv6 Current Setting
        self.vm.wait_until_still()
        self.vm.press("down", "down", "enter")  # DAD Transmit Count
        self.vm.type("3")
        self.vm.press("enter")
        self.vm.wait_until_still()
        self.vm.screenshot("edited")
        self.vm.press("end", "enter")  # Save Changes and Exit, which asks to save and leave setup
        self.vm.press("enter", wait=False)
        self.vm.wait_for_console("Started from")
        stored = self.vm.variables.get(NIC_MAC, IP6_CONFIG)
        self.assertEqual(struct.unpack_from("<I", stored, IP6_DAD_COUNT)[0], 3)
        self.assertEqual(struct.unpack_from("<I", stored, IP6_POLICY)[0], IP6_MANUAL)


    def test_the_ipv4_page_after_a_reset_shows_what_the_driver_holds(self):
        """The stock IPv4 driver reports its address as configured once its lease has come, some seconds after the
        start: the page shows that state when it is opened, as the stock firmware's own setup does."""
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.open_driver_forms(IPV4)
        self.vm.press("down", "enter", "down", "enter")  # Configured, Enable DHCP
        self.vm.press("f10", "enter", wait=False)
        self.vm.enter_setup()
        self.open_driver_forms(IPV4)

        def both_on():
            shown = self.vm.wait_until_still()
            if differs(shown.crop(CONFIGURED_SWITCH), shown.crop(DHCP_SWITCH)):
                self.vm.press("esc", "end", *["up"] * IPV4, "enter")
                return False
            return shown

        self.vm.screenshot("after_reset")
        self.vm.wait_until(both_on, "the page to show Configured and Enable DHCP on", IPV4_LEASE_TIMEOUT)
        self.vm.screenshot("lease")

        self.open_in_stock_setup(STOCK_TO_IPV4)
        stock = self.vm.screenshot("stock")
        low, high = stock.convert("L").crop(STOCK_SECOND_ROW).getextrema()
        self.assertNotEqual(low, high, "the stock setup shows no Enable DHCP")

    def test_the_iscsi_attempt_order_lists_the_attempts_and_stores_a_new_order(self):
        """The driver builds the list when its page opens and leaves its value empty until an order is chosen; the
        stock firmware's own setup then shows the attempts as the driver lists them."""
        self.open_iscsi_page_with_an_initiator_name()
        for target in ("iqn.2026-12.test:one", "iqn.2026-12.test:two"):
            self.add_attempt((TARGET_NAME, target), (TARGET_ADDRESS, "10.0.2.2"))
        self.assertEqual(self.vm.variables.get("AttemptOrder", ISCSI_ORDER_VENDOR), bytes([1, 2]))
        self.open_in_stock_setup(STOCK_TO_ATTEMPT_ORDER)
        first, second = self.stock_attempt_order("stock_order")
        self.assertTrue(differs(first, second), "the stock setup lists no two attempts")

        self.vm.stop()
        self.vm.board = FIRMWARE / "board.efi"
        self.vm.start().enter_setup()
        self.open_driver_forms(ISCSI)
        self.vm.press(*TO_ATTEMPT_ORDER)
        listed = self.vm.wait_until_still()
        low, high = listed.convert("L").crop(FIRST_ATTEMPT_TEXT).getextrema()
        self.assertNotEqual(low, high, "the order is empty")
        self.vm.press(*OPEN_ATTEMPT_ORDER)
        self.vm.wait_until_still()
        self.vm.screenshot("order_open")
        self.vm.press("down", "enter")  # the second attempt, which goes first
        self.assertTrue(differs(listed, self.vm.wait_until_still(), FIRST_ATTEMPT_TEXT), "the order stayed")
        self.vm.press("down", "enter")  # Commit Changes and Exit, which returns to the iSCSI page
        self.vm.wait_until_still()
        self.assertEqual(self.vm.variables.get("AttemptOrder", ISCSI_ORDER_VENDOR), bytes([2, 1]))
        self.vm.press("esc")
        for code in ("en-US", "de-DE", "ja-JP"):
            self.vm.choose_language(code)
            self.vm.click(*ADVANCED_TAB)
            for keys in (("end", *["up"] * ISCSI, "enter"), TO_ATTEMPT_ORDER, OPEN_ATTEMPT_ORDER):
                self.vm.press(*keys)
                self.vm.wait_until_still()
            self.vm.screenshot(f"attempt_order_{code}")
            self.vm.press("esc", "esc", "esc")

        self.open_in_stock_setup(STOCK_TO_ATTEMPT_ORDER)
        self.assertEqual([row.tobytes() for row in self.stock_attempt_order("stock_reordered")],
                         [second.tobytes(), first.tobytes()])

    def test_the_driver_pages_in_three_languages(self):
        """Leaves screenshots of the iSCSI, IPv6 and Secure Boot pages, to be looked at."""
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        for code in ("en-US", "de-DE", "ja-JP"):
            self.vm.choose_language(code)
            self.vm.click(*ADVANCED_TAB)
            for name, row, links in (("iscsi", ISCSI, ()), ("ipv6", IPV6, ("down", "enter")),
                                     ("secure_boot", SECURE_BOOT, ())):
                self.vm.press("end", *["up"] * row, "enter", *links)
                self.vm.wait_until_still()
                self.vm.screenshot(f"{name}_{code}")
                self.vm.press(*["esc"] * (1 + len(links) // 2))
