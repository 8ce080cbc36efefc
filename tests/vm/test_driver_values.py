"""The stock drivers' form sets show what their drivers hold, and store what the user set and nothing else."""

import struct
import time

from harness import Journey, differs

TO_DRIVER_FORMS = ("right", "right", "end")
SECURE_BOOT, ISCSI, IPV4, IPV6 = 9, 4, 2, 1  # Rows above the last one of Advanced Mode's list
INITIATOR = "iqn.2026-12.test:init"
TARGET = "iqn.2026-12.test:target"
# Bytes of a stored attempt that the driver fills anew at each start: they differ from one start to the next, and stay
# over any number of saves within one.
ATTEMPT_BYTES_OF_THE_START = range(22, 25)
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


class DriverValues(Journey):
    def open_driver_forms(self, row):
        self.vm.press(*TO_DRIVER_FORMS, *["up"] * row, "enter")
        self.vm.wait_until_still()

    def type_into(self, rows_above_last, text):
        self.vm.press("end", *["up"] * rows_above_last, "enter")
        self.vm.type(text)
        self.vm.press("enter")
        self.vm.wait_until_still()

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
        self.vm.variables.set_up()
        self.vm.start().enter_setup()
        self.open_driver_forms(ISCSI)
        self.vm.press("down", "enter")
        self.vm.type(INITIATOR)
        self.vm.press("enter", "down", "enter")  # Add an Attempt
        self.vm.wait_until_still()
        self.vm.press("down", "enter")  # the card's MAC address
        self.vm.screenshot("new_attempt")
        for rows_above_last, text in ((TARGET_NAME, TARGET), (TARGET_ADDRESS, "10.0.2.2"), (CHAP_NAME, "user"),
                                      (CHAP_SECRET, "secret1234567")):
            self.type_into(rows_above_last, text)
        self.vm.press("end", *["up"] * SAVE_ATTEMPT, "enter")
        self.vm.wait_until_still()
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
        self.vm.press("enter", wait=False)
        self.vm.wait_until(lambda: differs(kept, self.vm.screenshot(), FIRST_ROW), "the typed name")
        self.vm.screenshot("refused")
        self.vm.press("enter", wait=False)
        self.vm.settle()
        self.assertFalse(differs(kept, self.vm.wait_until_still(FIRST_ROW), FIRST_ROW))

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

        self.vm.stop()
        self.vm.board = None
        self.vm.start()
        # The stock firmware gives no sign that it waits for a key: Esc is pressed until its setup has surely come.
        for _ in range(STOCK_ESC_PRESSES):
            self.vm.press("esc", wait=False)
            time.sleep(STOCK_ESC_PAUSE)
        for key in STOCK_TO_IPV4:
            time.sleep(STOCK_KEY_PAUSE)
            self.vm.press(key, wait=False)
        time.sleep(STOCK_KEY_PAUSE)
        stock = self.vm.screenshot("stock")
        low, high = stock.convert("L").crop(STOCK_SECOND_ROW).getextrema()
        self.assertNotEqual(low, high, "the stock setup shows no Enable DHCP")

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
