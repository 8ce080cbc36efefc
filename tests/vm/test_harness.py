"""What every other journey relies on."""

from harness import FIRMWARE, Journey


class Crashes(Journey):
    def test_a_cpu_exception_fails_the_wait_and_names_its_function(self):
        self.vm.board = FIRMWARE / "crash.efi"
        with self.assertRaisesRegex(AssertionError, "Invalid Opcode.* in crash.efi: FailOnPurpose"):
            self.vm.start().wait_for_post()
