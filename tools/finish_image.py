"""Strips a linked PE file into a UEFI image, and refuses one that imports anything: firmware resolves no imports."""

import re
import subprocess
import sys

BINUTILS = "x86_64-w64-mingw32-"


def main(linked, image):
    headers = subprocess.run([BINUTILS + "objdump", "-p", linked], check=True, capture_output=True, text=True).stdout
    imports = re.findall(r"DLL Name: (.*)", headers)
    if imports:
        sys.exit(f"{linked} imports from {', '.join(imports)}; add what it needs to uefi/runtime")
    subprocess.run([BINUTILS + "objcopy", "--strip-all", linked, image], check=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
