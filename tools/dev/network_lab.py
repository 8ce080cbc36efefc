"""A small internet for the updater, in a network namespace of its own: DHCP and DNS by dnsmasq, HTTP by nginx.

The machine reaches it through a tap device, and nothing else does. Its addresses are those set aside for examples.
"""

import fcntl
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time
import zipfile
from pathlib import Path

from dev.steps import ENDS_WITH_US

TAP = "tap0"
GATEWAY = "192.0.2.1"  # Also the resolver, as driver/settings.cmake has it.
LEASES = "192.0.2.100,192.0.2.150"
WEB_SERVER = "198.51.100.80"  # Beyond the gateway, so that it takes a route.
DOMAIN = "brisk.example"
INDEX = "pub/VEXA/mb/idx/AM4/private/TERRA-X410M-C.idx"
PACKAGE = "pub/VEXA/mb/release.zip"
IMAGE_NAME = "TERRA X410M-C-VEXA-{version}.CAP"

IFF_TUN, IFF_TAP = 0x0001, 0x0002
_IFF_NO_PI, _TUNSETIFF = 0x1000, 0x400454CA
_PATH = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin"}
_NGINX = """\
daemon off; master_process off; user root root; pid {folder}/nginx.pid; error_log {folder}/nginx.log;
events {{}}
http {{
    client_body_temp_path {folder}; proxy_temp_path {folder}; fastcgi_temp_path {folder};
    uwsgi_temp_path {folder}; scgi_temp_path {folder};
    access_log {folder}/access.log; gzip on; gzip_types *; keepalive_timeout 1;
    server {{ listen {address}:80; root {folder}/www; limit_rate {rate}; }}
}}
"""


class NotPermitted(Exception):
    pass


def open_interface(name, kind):
    """Makes a tun or tap device in the caller's namespace, which lasts as long as the descriptor."""
    descriptor = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(descriptor, _TUNSETIFF, struct.pack("16sH22x", name.encode(), kind | _IFF_NO_PI))
    return descriptor


class NetworkLab:
    def __init__(self, folder):
        self.folder = Path(folder).resolve() / "lab"
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder.mkdir(parents=True)
        self._servers = {}
        # Without root, a user namespace gives the rights that the servers need, inside the lab only.
        is_root = os.geteuid() == 0
        self._link, theirs = socket.socketpair()
        with theirs:
            self._holder = subprocess.Popen(["unshare", "--net", *([] if is_root else ["--map-root-user"]),
                                             sys.executable, "-B", "-m", __name__],
                                            cwd=Path(__file__).parents[1], stdin=theirs, stderr=subprocess.DEVNULL)
        descriptors = socket.recv_fds(self._link, 1, 1)[1]
        if not descriptors:
            self._link.close()
            self._holder.wait()
            raise NotPermitted("Network namespaces or tap devices are not permitted here.")
        self.tap = descriptors[0]
        self._enter = ["nsenter", f"--target={self._holder.pid}", "--net",
                       *([] if is_root else ["--user", "--preserve-credentials"])]
        for command in ("link set lo up", f"address add {WEB_SERVER}/32 dev lo", f"address add {GATEWAY}/24 dev {TAP}",
                        f"link set {TAP} up"):
            subprocess.run([*self._enter, "ip", *command.split()], env=_PATH, check=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        for name in list(self._servers):
            self.stop(name)
        os.close(self.tap)
        self._link.close()
        self._holder.wait()

    def attach(self, machine):
        machine.network = f"tap,fd={self.tap}"
        machine.descriptors = [self.tap]

    def start(self, name, command, listens):
        """Replaces the server of that name, and waits until `ss` shows it with the given options and filter."""
        self.stop(name)
        with open(self.folder / f"{name}.out", "w", encoding="utf-8") as log:
            server = self._servers[name] = subprocess.Popen([*self._enter, *ENDS_WITH_US, *map(str, command)], env=_PATH, stdout=log,
                                                            stderr=log, stdin=subprocess.DEVNULL, start_new_session=True)
        while not subprocess.run([*self._enter, "ss", "-Hn", *listens.split()], env=_PATH, capture_output=True,
                                 check=True).stdout:
            if server.poll() is not None:
                raise RuntimeError(f"{name} ended: {(self.folder / f'{name}.out').read_text()}")
            time.sleep(0.05)

    def stop(self, name):
        server = self._servers.pop(name, None)
        if server and server.poll() is None:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()

    def serve_names(self, known=True):
        """DHCP and DNS. The update server's name resolves only when it is known."""
        self.start("dnsmasq", ["dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts", "--no-ping",
                               "--leasefile-ro", f"--dhcp-range={LEASES}", "--dhcp-authoritative",
                               f"--address=/{DOMAIN}/{WEB_SERVER if known else ''}"], "-lu sport :53")

    def serve_files(self, rate="0"):
        """The rate is in nginx's terms, such as 1m for a mebibyte a second."""
        configuration = self.folder / "nginx.conf"
        configuration.write_text(_NGINX.format(folder=self.folder, address=WEB_SERVER, rate=rate))
        self.start("web", ["nginx", "-e", "stderr", "-c", configuration], "-lt sport :80")

    def publish(self, image, version, member=None):
        """Makes the image the newest release, and returns the file of its package. The image's name in the package is
        the member's, which may be any text, or else that of a release."""
        index, package = self.folder / "www" / INDEX, self.folder / "www" / PACKAGE
        index.parent.mkdir(parents=True, exist_ok=True)
        package.unlink(missing_ok=True)
        if member is None:
            named = self.folder / IMAGE_NAME.format(version=version)
            named.write_bytes(image)
            subprocess.run(["zip", "-qjm", package, named], check=True)
        else:
            with zipfile.ZipFile(package, "w", zipfile.ZIP_DEFLATED) as archive:
                archive.writestr(zipfile.ZipInfo(member), image, zipfile.ZIP_DEFLATED)
        path = ("/" + PACKAGE).replace("/", "\\")
        index.write_bytes(f"<version> {version}\r\n<release-date> 22/01/2018\r\n<path> {path}\r\n".encode())
        return package


def _hold_namespace():
    """Runs inside the new namespace: hands its tap device out, and keeps it alive until the other end goes."""
    with socket.socket(fileno=sys.stdin.fileno()) as link:
        socket.send_fds(link, [b"."], [open_interface(TAP, IFF_TAP)])
        link.recv(1)


if __name__ == "__main__":
    _hold_namespace()
