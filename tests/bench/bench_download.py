"""How the time of a download grows with its size: 16 MiB against 4 MiB."""

import os
import time

from harness import VirtualMachine, updater

from dev.network_lab import NetworkLab

MIB = 1 << 20


def seconds_for(vm, lab, size):
    lab.publish(os.urandom(size), updater.next_release()[1])
    vm.click(*updater.INTERNET_ENTRY)
    vm.press("enter", wait=False)
    vm.wait_for_log("Download_File")
    started = time.monotonic()
    vm.wait_for_log("Check CRC32 ok", timeout=600)
    seconds = time.monotonic() - started
    vm.settle()
    vm.press("enter")
    return seconds


def measure():
    with VirtualMachine("bench_download") as vm, NetworkLab(vm.folder) as lab:
        lab.attach(vm)
        lab.publish(*updater.next_release())
        lab.serve_names()
        lab.serve_files()
        updater.start_on_file_page(vm)
        updater.connect(vm, "dhcp")
        # The connection's wait takes keys, and an Esc there would give the connection up.
        vm.wait_for_log("AnalyzeIdx")
        vm.press("esc")
        small = seconds_for(vm, lab, 4 * MIB)
        yield "download_scaling", seconds_for(vm, lab, 16 * MIB) / small
