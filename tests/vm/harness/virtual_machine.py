"""One running QEMU machine: keys, pointer, screen and logs, through QMP."""

import json
import os
import re
import shutil
import signal
import socket
import subprocess
import time

from PIL import Image, ImageChops

from dev.machine import INPUT_IDLE_PORT, Machine
from dev.steps import BUILD, ENDS_WITH_US
from harness.crashes import describe_crash
from harness.variables import OVERLAY, VariableStore

# Generous: it only bounds a failure, on a host that may be running many machines.
TIMEOUT = 120
POLL_INTERVAL = 0.02
TABLET_RANGE = 0x8000
BOOT_WAIT_STARTED = "board: waiting for hot keys"
SETUP_ENTERED = "progress 03050007"
LANGUAGE_BUTTON = (240, 58)  # In setup's header
LANGUAGE_COUNT = 9

_ALIASES = {"enter": "ret", "del": "delete", "space": "spc", "pageup": "pgup", "pagedown": "pgdn"}
_PLAIN = dict(zip(" -=[];'`\\,./", "spc minus equal bracket_left bracket_right semicolon apostrophe grave_accent "
                                   "backslash comma dot slash".split()))
_SHIFTED = dict(zip('!@#$%^&*()_+{}:"~|<>?', "1234567890-=[];'`\\,./"))
_CONSOLE_ESCAPE = re.compile(r"\x1b\[[\d;=?]*[A-Za-z]")


def _key_codes(key):
    """QEMU's codes for one character, or for a name such as "f10", "enter" or "ctrl+f2"."""
    if len(key) > 1:
        return [_ALIASES.get(part, part) for part in key.split("+")]
    if key.isupper() or key in _SHIFTED:
        return ["shift", *_key_codes(_SHIFTED.get(key, key.lower()))]
    return [_PLAIN.get(key, key)]


class WaitedInVain(AssertionError):
    """The condition did not come true in time, though the firmware neither crashed nor stopped."""


class VirtualMachine(Machine):
    def __init__(self, name):
        super().__init__(BUILD / "journeys" / name)
        shutil.rmtree(self.folder, ignore_errors=True)
        self.prepare()
        self.variables = VariableStore(self.variable_store)
        self._idle_log = self.folder / "idle.log"
        self._process = self._qmp = None
        self._log_position = self._console_position = 0

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def start(self, *qemu_arguments):
        self._log_position = self._console_position = 0
        ours, theirs = socket.socketpair()
        self._process = subprocess.Popen(
            [*ENDS_WITH_US, *self.command(), "-display", "none",
             "-chardev", f"socket,id=qmp,fd={theirs.fileno()}", "-mon", "chardev=qmp,mode=control",
             "-chardev", f"file,id=idle,path={self._idle_log}",
             "-device", f"isa-debugcon,chardev=idle,iobase={INPUT_IDLE_PORT:#x}", *qemu_arguments],
            pass_fds=[theirs.fileno(), *self.descriptors], stdin=subprocess.DEVNULL)
        theirs.close()
        ours.settimeout(TIMEOUT)
        self._qmp = ours.makefile("rw")
        ours.close()
        self.qmp("qmp_capabilities")
        return self

    def stop(self):
        if not self._process:
            return
        try:
            if self._process.poll() is None:
                self.screenshot("last")
        finally:
            self._process.kill()
            self._process.wait()
            self._qmp.close()
            self._process = None

    def cut_power(self):
        """Kills QEMU by its own pid, so that the machine stops as at a power cut, wherever it is."""
        os.kill(self._process.pid, signal.SIGKILL)
        self._process.wait()
        self._qmp.close()
        self._process = None

    def qmp(self, command, **arguments):
        print(json.dumps({"execute": command, "arguments": arguments}), file=self._qmp, flush=True)
        for line in self._qmp:
            reply = json.loads(line)
            if "error" in reply:
                raise RuntimeError(f"{command}: {reply['error']['desc']}")
            if "return" in reply:
                return reply["return"]
        raise RuntimeError("QEMU has ended")

    def reset(self):
        self.qmp("system_reset")

    def read_memory(self, address, size):
        dump = self.folder / "memory.bin"
        self.qmp("pmemsave", val=address, size=size, filename=str(dump))
        return dump.read_bytes()

    # Waiting

    def wait_until(self, condition, what, timeout=TIMEOUT):
        """Returns the condition's first true value. A crash of the firmware fails at once."""
        deadline = time.monotonic() + timeout
        while not (result := condition()):
            if crash := describe_crash(self.console(), self.read_memory):
                raise AssertionError(crash)
            if stop := re.search("The firmware has stopped: .*\n", self.log()):
                raise AssertionError(stop[0])
            if time.monotonic() > deadline:
                raise WaitedInVain(f"Waited in vain for {what}. The log ends:\n{self.log()[-600:]}")
            time.sleep(POLL_INTERVAL)
        return result

    def log(self):
        return self.debug_log.read_text(errors="replace")

    def console(self):
        """All that was written to the text console, in order and without its escapes."""
        return _CONSOLE_ESCAPE.sub("", self.console_log.read_text(errors="replace"))

    def wait_for_log(self, text, timeout=TIMEOUT):
        """Waits for the text to appear after the one that was last waited for."""
        found = self.wait_until(lambda: self.log().find(text, self._log_position) + 1, f"{text!r} in the log", timeout)
        self._log_position = found - 1 + len(text)

    def wait_for_console(self, text, timeout=TIMEOUT):
        """Waits for the text to appear after the one that was last waited for."""
        found = self.wait_until(lambda: self.console().find(text, self._console_position) + 1,
                                f"{text!r} on the console", timeout)
        self._console_position = found - 1 + len(text)

    def wait_for_post(self, timeout=TIMEOUT):
        """Waits for the next boot to reach the point at which it takes hot keys."""
        self.wait_for_log(BOOT_WAIT_STARTED, timeout)

    def enter_setup(self, key="del", timeout=TIMEOUT):
        """Waits for the next boot, presses the key, and returns once setup has drawn its first page."""
        self.wait_for_post(timeout)
        self.press(key, wait=False)
        self.wait_for_log(SETUP_ENTERED, timeout)
        self.settle()

    def choose_language(self, code):
        """Picks a language of setup through the button in its header."""
        for place in range(LANGUAGE_COUNT):
            self.click(*LANGUAGE_BUTTON)
            self.press("home", *["down"] * place, "enter")
            if self.variables.get("PlatformLang", OVERLAY).rstrip(b"\0").decode() == code:
                return
        raise AssertionError(f"setup offers no language {code}")

    def settle(self):
        """Returns once graphical setup is taking input. It nudges the pointer in the top left corner to find out."""
        def answers():
            before = self._idle_count()
            for x in (1, 0):
                self._send_position(x * TABLET_RANGE // 512, 0)
                time.sleep(10 * POLL_INTERVAL)
            return self._idle_count() > before

        self.wait_until(answers, "setup to take input")

    # Input

    def _idle_count(self):
        return self._idle_log.stat().st_size

    def _send(self, events, wait):
        """wait is True, False or a condition that ends the wait as well, such as the machine having reset."""
        before = self._idle_count()
        self.qmp("input-send-event", events=events)
        if wait:
            also = wait if callable(wait) else lambda: False
            self.wait_until(lambda: self._idle_count() > before or also(), "the firmware to deal with its input")

    def press(self, *keys, wait=True):
        """Waits after each key until the firmware asks for more. Say wait=False for one that boots or resets."""
        for key in keys:
            codes = _key_codes(key)
            strokes = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
            self._send([{"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": code}}}
                        for code, down in strokes], wait)

    def type(self, text):
        self.press(*text)

    def _send_position(self, x, y, wait=False):
        self._send([{"type": "abs", "data": {"axis": axis, "value": value}} for axis, value in (("x", x), ("y", y))], wait)

    def move(self, x, y, wait=True):
        width, height = self.screenshot().size
        self._send_position((2 * x + 1) * TABLET_RANGE // (2 * width), (2 * y + 1) * TABLET_RANGE // (2 * height), wait)

    def button(self, down, button="left", wait=True):
        self._send([{"type": "btn", "data": {"down": down, "button": button}}], wait)

    def click(self, x, y, button="left", wait=True):
        """The buttons are "left", "right", "middle", "wheel-up" and "wheel-down". wait=False spares only the release."""
        self.move(x, y, wait or True)
        self.button(True, button, wait or True)
        self.button(False, button, wait)

    def drag(self, start, end, steps=6, wait=True):
        self.move(*start, wait)
        self.button(True, wait=wait)
        for step in range(1, steps + 1):
            self.move(*(a + (b - a) * step // steps for a, b in zip(start, end)), wait)
        self.button(False, wait=wait)

    # The screen

    def screenshot(self, name=None):
        """With a name, the picture is also kept in the machine's folder as NAME.png."""
        dump = self.folder / "screen.ppm"
        self.qmp("screendump", filename=str(dump))
        with Image.open(dump) as image:
            picture = image.convert("RGB")
        if name:
            picture.save(self.folder / f"{name}.png")
        return picture

    def wait_until_still(self, box=None, seconds=0.4):
        """Waits for the animations in a box (left, top, right, bottom) to end, and returns the screen."""
        def still():
            before = self.screenshot()
            time.sleep(seconds)
            after = self.screenshot()
            return not differs(before, after, box) and [after]

        return self.wait_until(still, "the screen to stand still")[0]


def differs(first, second, box=None):
    return first.size != second.size or ImageChops.difference(first.crop(box), second.crop(box)).getbbox() is not None
