"""The base class of a test that has a virtual machine to itself."""

import unittest

from harness.virtual_machine import VirtualMachine


class Journey(unittest.TestCase):
    """`self.vm` is fresh and not yet started. Its files stay in build/journeys, with its last screen."""

    def setUp(self):
        self.vm = VirtualMachine(self.id().removeprefix("test_").replace(".test_", "."))
        self.addCleanup(self.vm.stop)
