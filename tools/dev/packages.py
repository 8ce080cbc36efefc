"""Installing what a verb needs from Debian 12: packages, and the sources of the libraries in the image."""

import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from dev.steps import BUILD, StepFailed, run, say

BUILDING = """cmake ninja-build ccache dpkg-dev xz-utils g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 lzma-dev
    uthash-dev python3-fonttools python3-pil librsvg2-bin bootstrap-icons fonts-open-sans fonts-wqy-microhei
    unifont openssl""".split()
RUNNING = "qemu-system-x86 ovmf mtools dosfstools fdisk grub-efi-amd64-bin".split()
WINDOW = ["qemu-system-gui"]
HOST = "g++ lld libgtest-dev libgmock-dev libjpeg-dev".split()
NETWORK_LAB = "dnsmasq-base nginx-light zip iproute2".split()
JOURNEYS = NETWORK_LAB + "uefitool-cli pppoe tshark".split()
FUZZING = "clang-16 libclang-rt-16-dev".split()
TIDYING = ["clang-tidy-16"]
FORMATTING = ["clang-format", "git"]

LIBRARIES = ["freetype", "libpng1.6", "zlib", "bearssl"]
SOURCES = BUILD / "sources"
RELEASE = "bookworm"
_APT_REMEDY = "This needs Debian 12 and a reachable package mirror."


def _is_installed(package):
    query = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package], capture_output=True, check=False)
    return query.stdout == b"installed"


def install(packages):
    if not shutil.which("dpkg-query"):
        raise StepFailed("Looking for packages", _APT_REMEDY)
    missing = [package for package in packages if not _is_installed(package)]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    say(f"installing {' '.join(missing)}" + (" through sudo" if sudo else ""))
    apt = [*sudo, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-qq"]
    # A list that fails to update matters only when a package is then missing, which the next command reports.
    subprocess.run([*apt, "update"], check=False)
    run("Installing packages", [*apt, "install", "-y", "--no-install-recommends", *missing], _APT_REMEDY)


def _private_apt(folder):
    """An apt-get command that knows the source packages of the machine's own mirrors, and changes nothing outside."""
    lists = folder / "sources.list.d"
    for made in (lists, folder / "lists/partial", folder / "cache"):
        made.mkdir(parents=True)
    for original in [*Path("/etc/apt").glob("sources.list"), *Path("/etc/apt/sources.list.d").glob("*")]:
        text = original.read_text()
        if RELEASE in text:
            text = re.sub(r"^Types:.*$", "Types: deb-src", text, flags=re.MULTILINE)
            (lists / original.name).write_text(re.sub(r"^deb ", "deb-src ", text, flags=re.MULTILINE))
    options = {"Dir::Etc::SourceList": os.devnull, "Dir::Etc::SourceParts": lists,
               "Dir::State::Lists": folder / "lists", "Dir::Cache": folder / "cache", "APT::Sandbox::User": "root"}
    return ["apt-get", *(f"-o{name}={value}" for name, value in options.items())]


def _fetch_source(apt, library, folder):
    # The newest version first. A mirror may list a security update whose source files it does not serve.
    for request in (library, f"{library}/{RELEASE}"):
        work = Path(tempfile.mkdtemp(dir=folder))
        if subprocess.run([*apt, "source", request], cwd=work, capture_output=True, check=False).returncode == 0:
            next(entry for entry in work.iterdir() if entry.is_dir()).rename(SOURCES / library)
            return
    raise StepFailed(f"Fetching the source of {library}", _APT_REMEDY)


def fetch_sources():
    missing = [library for library in LIBRARIES if not (SOURCES / library).exists()]
    if not missing:
        return
    say(f"fetching the sources of {' '.join(missing)}")
    SOURCES.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=SOURCES) as folder:
        apt = _private_apt(Path(folder))
        subprocess.run([*apt, "update"], capture_output=True, check=False)
        for library in missing:
            _fetch_source(apt, library, folder)
