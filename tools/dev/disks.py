"""The virtual machine's disk images: FAT volumes that boot GRUB, and access to the files on them."""

import re
import subprocess
import tempfile
from pathlib import Path

from dev.steps import run

SECTOR = 512
MIB = 1 << 20
PARTITION_START = MIB
LOADER = "EFI/BOOT/BOOTX64.EFI"
_SYSTEM_TOOLS = Path("/usr/sbin")
_GRUB_MODULES = "part_gpt part_msdos fat normal echo minicmd reboot halt efifwsetup".split()
_GRUB_MENU = """\
menuentry "Started from {name}. Restart" {{ reboot }}
menuentry "Restart into Brisk Setup" {{ fwsetup }}
menuentry "Return to the firmware" {{ exit }}
menuentry "Power off" {{ halt }}
"""


class FatDisk:
    """A disk image with one FAT partition. Write to it only while no machine uses it."""

    def __init__(self, path):
        self.path = Path(path)

    def create(self, label, size=64 * MIB, table="gpt"):
        with open(self.path, "wb") as image:
            image.truncate(size)
        sectors = (size - PARTITION_START - MIB) // SECTOR
        layout = f"label: {table}\nstart={PARTITION_START // SECTOR}, size={sectors}, type=uefi\n"
        run("Partitioning a disk", [_SYSTEM_TOOLS / "sfdisk", "-q", "--no-tell-kernel", self.path], quiet=True, input=layout)
        run("Formatting a disk", [_SYSTEM_TOOLS / "mkfs.fat", "-n", label, "--offset", PARTITION_START // SECTOR,
                                  self.path, sectors * SECTOR // 1024], quiet=True)
        return self

    def install_grub(self, name):
        """Makes the disk boot a menu whose first line says "Started from NAME"."""
        with tempfile.NamedTemporaryFile() as loader:
            run("Making a boot loader", ["grub-mkimage", "-O", "x86_64-efi", "-p", "/EFI/BOOT", "-o", loader.name,
                                         *_GRUB_MODULES], quiet=True)
            self.write(LOADER, Path(loader.name).read_bytes())
        self.write("EFI/BOOT/grub.cfg", _GRUB_MENU.format(name=name).encode())

    def _mtools(self, tool, *arguments, data=None, check=True):
        command = [tool, "-i", f"{self.path}@@{PARTITION_START}", *arguments]
        return subprocess.run(command, input=data, capture_output=True, check=check).stdout

    def write(self, name, data):
        for folder in reversed(Path(name).parents[:-1]):
            self._mtools("mmd", "-D", "s", f"::{folder}", check=False)
        self._mtools("mcopy", "-o", "-", f"::{name}", data=data)

    def read(self, name):
        return self._mtools("mcopy", f"::{name}", "-")

    def remove(self, name):
        self._mtools("mdel", f"::{name}")

    def free_space(self):
        return int(re.search(r"([\d ]+) bytes free", self._mtools("mdir", "::").decode())[1].replace(" ", ""))

    def files(self):
        """The path of every file, in every folder."""
        listing = self._mtools("mdir", "-/", "-b", "::").decode()
        return [line.removeprefix("::/") for line in listing.splitlines() if not line.endswith("/")]

    def names(self, folder=""):
        listing = self._mtools("mdir", "-b", f"::{folder}", check=False).decode()
        return [line.rstrip("/").rpartition("/")[2] for line in listing.splitlines()]
