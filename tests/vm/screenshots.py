"""Takes the README's pictures of the real product."""

import time

from harness import ROOT, VirtualMachine, updater

FOLDER = ROOT / "docs/screenshots"
RIGHT_EDGE = 1023, 767


def keep(vm, name):
    vm.move(*RIGHT_EDGE)
    vm.screenshot().save(FOLDER / f"{name}.png", optimize=True)


def main():
    FOLDER.mkdir(exist_ok=True)
    with VirtualMachine("screenshots") as vm:
        vm.start().enter_setup()
        time.sleep(20)  # Long enough for a temperature history.
        keep(vm, "dashboard")
        vm.press("f6")
        keep(vm, "fans")
        vm.press("esc", "f7", "right")
        vm.wait_until_still((0, 130, 400, 600))
        vm.press("down", "down")
        keep(vm, "advanced")
        vm.stop()

        updater.start_on_file_page(vm)
        vm.press("enter", "down", "enter", "enter")
        vm.wait_for_log("flash driver")
        vm.press("esc")
        keep(vm, "updater")


if __name__ == "__main__":
    main()
