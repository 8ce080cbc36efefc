"""The reference machine: the files that it keeps between runs, and its QEMU command line."""

import hashlib
import os
import re
import shutil
import subprocess
from pathlib import Path

from dev.disks import MIB, FatDisk
from dev.steps import BUILD, FIRMWARE

STOCK_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
STOCK_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
FLASH_SIZE = 8 * MIB
NEXT_RELEASE = FIRMWARE / "next_release.cap"
UPDATE_FILE = "UPDATE.CAP"
SATA_MODELS = ["Terra SSD 500", "Terra Archive 2000"]
SATA_SIZES = [500 * MIB, 2000 * MIB]  # The images are sparse.
# board/platform has the other ends of these.
FLASH_SLOT, DEBUG_LOG_PORT, INPUT_IDLE_PORT = 0x10, 0xE9, 0xEA
SATA_SLOT = 0x11

CLOSED_NETWORK = "user,restrict=on"
OPEN_NETWORK = "user"
SETUP_DISPLAY = "ramfb"


# Some hosts offer /dev/kvm but cannot run the stock firmware on it: its first instructions stop the machine.
KVM_TRIAL_SECONDS = 3
KVM_FAILURE = "KVM internal error"
ACCELERATOR_NOTE = BUILD / "accelerator"


def _kvm_runs_firmware():
    trial = ["qemu-system-x86_64", "-nodefaults", "-machine", "q35,smm=off", "-m", "64", "-accel", "kvm",
             "-display", "none", "-drive", f"if=pflash,format=raw,readonly=on,file={STOCK_CODE}", "-snapshot",
             "-drive", f"if=pflash,format=raw,file={STOCK_VARIABLES}"]
    try:
        result = subprocess.run(trial, capture_output=True, text=True, timeout=KVM_TRIAL_SECONDS)
    except subprocess.TimeoutExpired as running:
        printed = running.stderr or b""
        return KVM_FAILURE not in (printed.decode(errors="replace") if isinstance(printed, bytes) else printed)
    return result.returncode == 0 and KVM_FAILURE not in result.stderr


def accelerator():
    """kvm where it works, else tcg; tried once for each start of this computer."""
    if not os.access("/dev/kvm", os.R_OK | os.W_OK):
        return "tcg"
    boot = Path("/proc/sys/kernel/random/boot_id").read_text().strip()
    if ACCELERATOR_NOTE.exists():
        noted_boot, _, noted = ACCELERATOR_NOTE.read_text().partition(" ")
        if noted_boot == boot:
            return noted
    chosen = "kvm" if _kvm_runs_firmware() else "tcg"
    ACCELERATOR_NOTE.parent.mkdir(parents=True, exist_ok=True)
    ACCELERATOR_NOTE.write_text(f"{boot} {chosen}")
    return chosen


def next_version():
    """That of the update which the build made."""
    return int(re.search(r"BRISK_VERSION:STRING=(\d+)", (FIRMWARE / "CMakeCache.txt").read_text())[1]) + 1


class Machine:
    def __init__(self, folder):
        self.folder = Path(folder).resolve()
        self.variable_store = self.folder / "vars.fd"
        self.flash = self.folder / "flash.img"
        self.flash_read_only = False
        self.usb = FatDisk(self.folder / "usb.img")
        self.usb_read_only = False
        self.sata = [FatDisk(self.folder / f"sata{port + 1}.img") for port in range(len(SATA_MODELS))]
        self.debug_log = self.folder / "debug.log"
        self.console_log = self.folder / "console.log"
        self.board = FIRMWARE / "board.efi"  # None: the stock firmware alone, with its own boot manager and forms
        self.network = CLOSED_NETWORK
        self.descriptors = []  # Open files that the command line refers to.
        self.display = SETUP_DISPLAY

    def prepare(self):
        """Makes whichever files are missing, and brings the flash disk and the update on the USB drive up to date."""
        self.folder.mkdir(parents=True, exist_ok=True)
        if not self.variable_store.exists():
            shutil.copyfile(STOCK_VARIABLES, self.variable_store)
        for number, disk in enumerate(self.sata, 1):
            if not disk.path.exists():
                disk.create(f"DISK{number}", SATA_SIZES[number - 1]).install_grub(f"SATA disk {number}")
        if not self.usb.path.exists():
            self.usb.create("BRISK USB", table="dos").install_grub("the USB drive")
        self._refresh_flash()

    def _refresh_flash(self):
        # Compared with the last build and not with the disk, so that an update flashed from inside stays.
        volume = (FIRMWARE / "setup.fv").read_bytes()
        digest = hashlib.sha256(volume).hexdigest()
        stamp = self.folder / "flash.stamp"
        if self.flash.exists() and stamp.exists() and stamp.read_text() == digest:
            return
        self.write_flash(volume)
        stamp.write_text(digest)
        if NEXT_RELEASE.exists():
            self.usb.write(UPDATE_FILE, NEXT_RELEASE.read_bytes())

    def write_flash(self, volume):
        self.flash.write_bytes(volume.ljust(FLASH_SIZE, b"\xff"))

    def command(self):
        def path(file):
            return str(file).replace(",", ",,")

        def drive(name, file, read_only=False):
            return ["-drive", f"if=none,id={name},format=raw,readonly={'on' if read_only else 'off'},file={path(file)}"]

        command = [
            "qemu-system-x86_64", "-name", "Brisk Setup", "-nodefaults", "-machine", "q35,smm=off", "-m", "512",
            "-accel", accelerator(),
            "-drive", f"if=pflash,format=raw,readonly=on,file={STOCK_CODE}",
            "-drive", f"if=pflash,format=raw,file={path(self.variable_store)}",
            *(["-kernel", str(self.board)] if self.board else []),
            "-boot", "menu=on,splash-time=0", "-device", self.display,
            "-device", "qemu-xhci,id=usb", "-device", "usb-tablet",
            *drive("stick", self.usb.path, self.usb_read_only),
            "-device", "usb-storage,id=usb-drive,drive=stick,removable=on",
            "-device", f"ahci,id=sata,addr={SATA_SLOT:#x}",
            # The stock network stack waits for a source of random numbers.
            "-netdev", f"{self.network},id=net", "-device", "virtio-net-pci,netdev=net,romfile=",
            "-device", "virtio-rng-pci",
            "-chardev", f"file,id=console,path={path(self.console_log)}", "-serial", "chardev:console",
            "-chardev", f"file,id=debug,path={path(self.debug_log)}",
            "-device", f"isa-debugcon,chardev=debug,iobase={DEBUG_LOG_PORT:#x}",
        ]
        if self.flash.exists():
            command += [*drive("flash", self.flash, self.flash_read_only),
                        "-device", f"virtio-blk-pci,drive=flash,addr={FLASH_SLOT:#x}"]
        for port, (disk, model) in enumerate(zip(self.sata, SATA_MODELS)):
            command += [*drive(f"sata{port}", disk.path),
                        "-device", f"ide-hd,bus=sata.{port},drive=sata{port},model={model}"]
        return command
