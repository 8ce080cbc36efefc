"""The way through the firmware updater's pages, for its journeys and its benchmark."""

from dev.machine import NEXT_RELEASE, next_version
from harness.virtual_machine import SETUP_ENTERED

ENTER_UPDATER = "EnterBriskUpdate", b"\1", "96569704-FCF8-4D11-9972-95C0E1FF65B7", 0x03
INTERNET_ENTRY = 150, 254
CONNECTION_TYPES = {"dhcp": [], "pppoe": ["down"], "fixed": ["down", "down"]}


def next_release():
    return NEXT_RELEASE.read_bytes(), next_version()


def start_on_file_page(vm):
    vm.variables.set(*ENTER_UPDATER)
    vm.start().wait_for_log(SETUP_ENTERED)
    vm.settle()
    vm.press("esc")


def connect(vm, kind, fields=()):
    """From the file page to the card that offers the download, or says what went wrong."""
    vm.click(*INTERNET_ENTRY)
    vm.press(*CONNECTION_TYPES[kind], "enter", "enter")
    for text in fields:
        vm.type(text)
        vm.press("tab")
    if fields:
        vm.screenshot(kind)
        vm.press("tab", "enter")
