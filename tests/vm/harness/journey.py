"""The base class of a test that has a virtual machine to itself."""

import unittest

from harness.virtual_machine import VirtualMachine, differs


class Journey(unittest.TestCase):
    """`self.vm` is fresh and not yet started. Its files stay in build/journeys, with its last screen."""

    def setUp(self):
        self.vm = VirtualMachine(self.id().removeprefix("test_").replace(".test_", "."))
        self.addCleanup(self.vm.stop)

    def assert_drawn_over_and_restored(self, key, leave, before, box, shot):
        """For what the firmware draws over setup while it waits for a key of its own, such as a driver's message: the
        key shows it in the box, a screenshot of it is kept under the name `shot`, and once the key `leave` has ended
        it, the box shows again what it showed before."""
        self.vm.press(key, wait=False)
        self.vm.wait_until(lambda: differs(before, self.vm.screenshot(), box), f"{shot} to be drawn")
        self.vm.screenshot(shot)
        self.vm.press(leave, wait=False)
        self.vm.settle()
        self.assertFalse(differs(before, self.vm.wait_until_still(box), box), f"{shot} left its mark")
