"""Builds, runs and tests Brisk Setup. Each verb first installs what it lacks (Debian 12)."""

import argparse
import contextlib
import os
import re
import socket
import subprocess
import sys
from pathlib import Path

from dev import machine, network_lab, packages
from dev.steps import BUILD, ROOT, StepFailed, run, say

PYTHON = [sys.executable, "-B"]
JOBS = os.cpu_count() or 1
FIRST_VNC_PORT = 5900


def compile_preset(preset, *targets):
    packages.install(packages.BUILDING)
    packages.fetch_sources()
    if not (BUILD / preset / "build.ninja").exists():
        run(f"Configuring the {preset} build", ["cmake", "--preset", preset], f"Remove build/{preset} and try again.",
            quiet=True)
    run(f"The {preset} build", ["ninja", "-C", BUILD / preset, *targets], "Mend the first error above.")


def build(_):
    """Leave setup.efi, board.efi and setup.fv in build/firmware."""
    compile_preset("firmware")


def vnc_options():
    for display in range(100):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", FIRST_VNC_PORT + display)) != 0:
                say(f"the screen is on VNC at 127.0.0.1:{FIRST_VNC_PORT + display}; Ctrl+C stops the machine")
                return ["-display", "none", "-vnc", f"127.0.0.1:{display}"]
    raise StepFailed("Finding a free VNC port", "Stop another virtual machine.")


def display_options(headless):
    if headless or not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        return vnc_options()
    packages.install(packages.WINDOW)
    return ["-display", "gtk,show-menubar=off,zoom-to-fit=off"]


@contextlib.contextmanager
def update_server(computer):
    packages.install(packages.NETWORK_LAB)
    try:
        lab = network_lab.NetworkLab(computer.folder)
    except network_lab.NotPermitted as error:
        raise StepFailed("Making the update server's network", f"{error} Try again as root.") from error
    with lab:
        lab.attach(computer)
        lab.publish(machine.NEXT_RELEASE.read_bytes(), machine.next_version())
        lab.serve_names()
        lab.serve_files(rate="500k")
        say("an update waits under Tool > Firmware Update > via Internet > DHCP")
        yield


def run_machine(arguments):
    """Boot the product in QEMU. What follows -- goes to QEMU unchanged."""
    build(arguments)
    packages.install(packages.RUNNING)
    computer = machine.Machine(arguments.state)
    computer.prepare()
    if arguments.stock:
        computer.board = None
    if arguments.online:
        computer.network = machine.OPEN_NETWORK
    with update_server(computer) if arguments.update_server else contextlib.nullcontext():
        entering = "press ESC at the start for the stock firmware's own setup" if arguments.stock else \
            "press DEL at the logo to enter setup"
        say(f"{entering}; the machine's files are in {computer.folder}")
        run("QEMU", [*computer.command(), *display_options(arguments.headless), *arguments.qemu],
            "See its message above. Another machine may be using the same --state folder.", cwd=None,
            pass_fds=computer.descriptors)


def test(arguments):
    """Run the host tests, then the virtual-machine journeys."""
    packages.install(packages.BUILDING + packages.HOST + packages.RUNNING + packages.JOURNEYS)
    if arguments.only != "vm":
        run("The layer check", [*PYTHON, "tools/check_layers.py"], "Move the declaration down, or the code up.")
        compile_preset("host")
        run("The host tests", ["ctest", "--test-dir", BUILD / "host", "--output-on-failure", "--no-tests=error",
                               "-j", JOBS, "-R", arguments.matching or "."], "The failed tests are named above.")
    if arguments.only != "host":
        build(arguments)
        run("The journeys", [*PYTHON, "tests/vm/run.py", arguments.matching],
            "Each one's last screen and logs are in build/journeys.")


def source_files():
    listing = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "*.h", "*.cpp"],
                             cwd=ROOT, capture_output=True, text=True, check=True)
    return [name for name in listing.stdout.splitlines() if (ROOT / name).exists()]


def format_sources(arguments):
    """Format the C++ sources."""
    packages.install(packages.FORMATTING)
    mode = ["--dry-run", "-Werror"] if arguments.check else ["-i"]
    run("Formatting", ["xargs", "-P", JOBS, "-n", 40, "clang-format", *mode], "Run ./dev format.",
        input="\n".join(source_files()).encode())


def fuzz(arguments):
    """Run the fuzz targets, each for some seconds. Their corpora grow in build/corpus."""
    packages.install(packages.BUILDING + packages.HOST + packages.FUZZING)
    compile_preset("fuzz")
    run("Fuzzing", [*PYTHON, "tests/fuzz/run.py", arguments.seconds, arguments.matching],
        "Give the saved input to the target in build/fuzz to see it again.")


def bench(arguments):
    """Measure the product and print `name value` lines, then the limits that they miss."""
    build(arguments)
    packages.install(packages.HOST)
    compile_preset("speed", "host_timing")
    packages.install(packages.RUNNING + packages.JOURNEYS)
    run("The benchmarks", [*PYTHON, "tests/bench/run.py", arguments.matching])


def tidy(arguments):
    """Run clang-tidy over the product and the board."""
    packages.install(packages.BUILDING + packages.HOST + packages.FUZZING + packages.TIDYING)
    compile_preset("fuzz", "resources", "console_font", "forms")
    run("clang-tidy", ["run-clang-tidy-16", "-quiet", "-p", BUILD / "fuzz",
                       f"^{re.escape(str(ROOT))}/(?!tests|build).*{arguments.matching}"])


def screenshots(arguments):
    """Take the README's screenshots again."""
    build(arguments)
    packages.install(packages.RUNNING)
    run("Taking screenshots", [*PYTHON, "tests/vm/screenshots.py"])


def parse_arguments():
    parser = argparse.ArgumentParser(prog="./dev", description=__doc__)
    verbs = parser.add_subparsers(required=True, metavar="VERB")

    def verb(name, action, filters=False):
        made = verbs.add_parser(name, help=action.__doc__, description=action.__doc__)
        made.set_defaults(action=action)
        if filters:
            made.add_argument("matching", nargs="?", default="", help="only those whose name holds this text")
        return made

    verb("build", build)
    running = verb("run", run_machine)
    running.add_argument("--headless", action="store_true", help="show the screen over VNC on loopback")
    running.add_argument("--stock", action="store_true",
                         help="boot the same machine without the board and setup, so that the stock firmware's own "
                              "setup shows the same variables")
    network = running.add_mutually_exclusive_group()
    network.add_argument("--online", action="store_true", help="let the machine reach the host's network")
    network.add_argument("--update-server", action="store_true", help="plug it into a private network with an update")
    running.add_argument("--state", type=Path, default=BUILD / "machine", metavar="DIR",
                         help="keeps the variables, disks and logs between runs")
    running.add_argument("qemu", nargs="*", metavar="-- QEMU ARGS")
    verb("test", test, filters=True).add_argument("--only", choices=["host", "vm"])
    verb("format", format_sources).add_argument("--check", action="store_true", help="change nothing; fail instead")
    verb("tidy", tidy, filters=True)
    verb("screenshots", screenshots)
    verb("bench", bench, filters=True)
    verb("fuzz", fuzz, filters=True).add_argument("--seconds", type=int, default=30)
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    try:
        arguments.action(arguments)
    except StepFailed as failure:
        sys.exit(f"dev: {failure}")
    except KeyboardInterrupt:
        sys.exit("dev: stopped")


main()
