"""A seeded monkey: random keys, clicks and drags through setup visits. Whatever they lead to, nothing may crash."""

import os
import random

from harness import Journey
from harness.virtual_machine import WaitedInVain

# What CI can afford under emulation; BRISK_MONKEY_EVENTS asks for a longer round, BRISK_MONKEY_SEED for another one.
EVENTS = int(os.environ.get("BRISK_MONKEY_EVENTS", "150"))
SEED = int(os.environ.get("BRISK_MONKEY_SEED", "1"))

BOARD_STARTED = "is starting"
# Enough for a boot to reach its hot keys; a visit that saved a password or no wait for keys takes longer than this.
BARRED_AFTER = 60
SCREEN = 1024, 768
NAVIGATION = "up down left right enter esc".split()
KEYS = ("up down left right enter esc tab shift+tab space pageup pagedown home end backspace del + - "
        "f1 f3 f5 f6 f7 f8 f9 f10 f12 a z 0 5 9 .").split()
# How often each kind of event comes: a key of NAVIGATION, one of KEYS, and the pointer's.
WEIGHTS = {"navigation": 30, "key": 30, "move": 12, "click": 16, "wheel": 6, "drag": 6}


class Monkey(Journey):
    def setUp(self):
        super().setUp()
        self.first_variables = self.vm.variable_store.read_bytes()
        self.trail = (self.vm.folder / "monkey.log").open("w")
        self.addCleanup(self.trail.close)
        self.visits = self.fresh_starts = 0

    def note_entry(self):
        self.visits += 1
        self.log_at, self.console_at = len(self.vm.log()), len(self.vm.console())
        print(f"visit {self.visits}", file=self.trail, flush=True)

    def left_setup(self):
        """The machine has started again, or something else writes to the console: a boot loader or the shell."""
        return BOARD_STARTED in self.vm.log()[self.log_at:] or len(self.vm.console()) > self.console_at

    def enter_again(self):
        """As a user would, after a reset. Where what was saved bars the way, the machine starts on its first store."""
        if BOARD_STARTED not in self.vm.log()[self.log_at:]:
            self.vm.reset()
        try:
            self.vm.enter_setup(timeout=BARRED_AFTER)
        except WaitedInVain:
            self.fresh_starts += 1
            self.vm.stop()
            self.vm.variable_store.write_bytes(self.first_variables)
            self.vm.start().enter_setup()
        self.note_entry()

    def act(self, chooser):
        """Does one thing at random, and notes it in monkey.log beside the machine's other files."""
        kind = chooser.choices(list(WEIGHTS), list(WEIGHTS.values()))[0]
        place, other_place = ((chooser.randrange(SCREEN[0]), chooser.randrange(SCREEN[1])) for _ in range(2))
        key = chooser.choice(NAVIGATION if kind == "navigation" else KEYS)
        button = chooser.choice(["wheel-up", "wheel-down"] if kind == "wheel" else ["left", "left", "right"])
        details = {"navigation": key, "key": key, "move": place, "click": (place, button), "wheel": (place, button),
                   "drag": (place, other_place)}
        print(kind, details[kind], file=self.trail, flush=True)
        if kind in ("navigation", "key"):
            self.vm.press(key, wait=self.left_setup)
        elif kind == "move":
            self.vm.move(*place, wait=self.left_setup)
        elif kind in ("click", "wheel"):
            self.vm.click(*place, button, wait=self.left_setup)
        else:
            self.vm.drag(place, other_place, wait=self.left_setup)

    def test_random_input_crashes_nothing_and_setup_still_opens(self):
        chooser = random.Random(SEED)
        self.vm.start().enter_setup()
        self.note_entry()
        for event in range(EVENTS):
            try:
                if self.left_setup():
                    self.enter_again()
                self.act(chooser)
            except AssertionError as error:
                raise AssertionError(f"Event {event} of seed {SEED}, in visit {self.visits}: {error}") from error
        self.enter_again()
        print(f"{EVENTS} events, {self.visits} visits, {self.fresh_starts} fresh starts", file=self.trail, flush=True)
