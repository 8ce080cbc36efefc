"""Typing into the text and number fields of the board's forms and of the stock firmware's iSCSI driver."""

from harness import NO_TAB_ANIMATION, SETUP, Journey

OVERCLOCK = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"
ASSET_TAG = slice(96, 128)
TEMPERATURE_OFFSET = 11
INITIATOR_NAME = "iqn.2004-05.com.example:x"

PAGE = (12, 111, 832, 577)


class TextEntry(Journey):
    def look(self, name):
        self.vm.wait_until_still(PAGE)
        return self.vm.screenshot(name)

    def test_signs_are_kept_in_texts_and_start_negative_numbers(self):
        self.vm.variables.set_up(NO_TAB_ANIMATION)
        self.vm.start().enter_setup()
        # The keys after Enter come while its commit still runs.
        self.vm.press("down", "down", "down", "x")
        self.vm.press("enter", "D", wait=False)
        self.vm.press(*"esk-7 Lab", "enter")
        self.look("asset_tag")

        self.vm.press("right", *["down"] * 8, "backspace", "-", "5", "enter")
        self.look("temperature_offset")

        self.vm.press("right", "end", "up", "up", "up", "up", "enter", "down", *INITIATOR_NAME, "enter")
        self.look("initiator_name")
        self.assertTrue(any(INITIATOR_NAME.encode() in value for value in self.vm.variables.values_named("I_NAME")))

        self.vm.press("esc", "left", "left")
        for code in ("de-DE", "ja-JP"):
            self.vm.choose_language(code)
            self.look(f"asset_tag_{code}")
            self.vm.press("right")
            self.look(f"temperature_offset_{code}")
            self.vm.press("right", "end", "up", "up", "up", "up", "enter")
            self.look(f"initiator_name_{code}")
            self.vm.press("esc", "left", "left")

        self.vm.press("f10")
        self.vm.press("enter", wait=False)
        self.vm.wait_for_post()
        self.assertEqual(self.vm.variables.get("Setup", SETUP)[ASSET_TAG][:22].decode("utf-16-le"), "Desk-7 Lab\0")
        self.assertEqual(self.vm.variables.get("VARSTORE_OCMR_SETTINGS_NAME", OVERCLOCK)[TEMPERATURE_OFFSET], 0xFB)
