"""A scripted PPPoE access concentrator for the network lab, which has no kernel PPP: concentrator.py pap|chap CAPTURE.

It routes the session's IPv4 packets through a tun device, and writes every PPPoE frame to the capture file.
"""

import hashlib
import os
import select
import socket
import struct
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))

from dev.network_lab import GATEWAY, IFF_TUN, TAP, open_interface  # noqa: E402

ACCOUNT, PASSWORD = b"alice", b"sesame42"
CLIENT, PEER = "203.0.113.2", "203.0.113.1"

EVERY_ETHER_TYPE, DISCOVERY, SESSION = 0x0003, 0x8863, 0x8864
PADI, PADO, PADR, PADS = 0x09, 0x07, 0x19, 0x65
AC_NAME = 0x0102
IPV4, IPCP, LCP, PAP, CHAP = 0x0021, 0x8021, 0xC021, 0xC023, 0xC223
REQUEST, ACK, NAK, REJECT = 1, 2, 3, 4
CHALLENGE, SUCCESS, FAILURE = 1, 3, 4
AUTHENTICATION, IP_ADDRESS, PRIMARY_DNS, SECONDARY_DNS = 3, 3, 129, 131
SESSION_ID, MTU = 0x1234, 1492
FRAME = struct.Struct("!6s6sHBBHH")
PACKET = struct.Struct("!HBBH")


def option(kind, value):
    return bytes([kind, 2 + len(value)]) + value


class Concentrator:
    def __init__(self, authentication, capture):
        self.uses_chap = authentication == "chap"
        self.challenge = os.urandom(16)
        self.client = None
        self.capture = capture
        capture.write(struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 65535, 1))  # A pcap file of Ethernet frames.
        self.tun = open_interface("ppp0", IFF_TUN)
        for command in (f"address add {PEER} peer {CLIENT} dev ppp0", f"link set ppp0 mtu {MTU} up"):
            subprocess.run(["ip", *command.split()], check=True)
        self.wire = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(EVERY_ETHER_TYPE))
        self.wire.bind((TAP, 0))

    def record(self, frame):
        self.capture.write(struct.pack("<IIII", int(time.time()), 0, len(frame), len(frame)) + frame)

    def send(self, ether_type, code, session, payload):
        frame = FRAME.pack(self.client, self.wire.getsockname()[4], ether_type, 0x11, code, session, len(payload)) + payload
        self.record(frame)
        self.wire.send(frame)

    def send_packet(self, protocol, code, identifier, data):
        self.send(SESSION, 0, SESSION_ID, PACKET.pack(protocol, code, identifier, 4 + len(data)) + data)

    def conclude_login(self, accepted, protocol, code, identifier, data):
        self.send_packet(protocol, code, identifier, data)
        if accepted:
            self.send_packet(IPCP, REQUEST, 1, option(IP_ADDRESS, socket.inet_aton(PEER)))

    def on_packet(self, protocol, code, identifier, data):
        wanted = option(IP_ADDRESS, socket.inet_aton(CLIENT)) + option(PRIMARY_DNS, socket.inet_aton(GATEWAY))
        unwanted = option(SECONDARY_DNS, bytes(4))
        if (protocol, code) == (LCP, REQUEST):
            method = struct.pack("!HB", CHAP, 5) if self.uses_chap else struct.pack("!H", PAP)
            self.send_packet(LCP, ACK, identifier, data)
            self.send_packet(LCP, REQUEST, 1, option(AUTHENTICATION, method))
        elif (protocol, code) == (LCP, ACK) and self.uses_chap:
            self.send_packet(CHAP, CHALLENGE, 7, bytes([len(self.challenge)]) + self.challenge + b"lab")
        elif protocol == CHAP:
            accepted = data == b"\x10" + hashlib.md5(bytes([identifier]) + PASSWORD + self.challenge).digest() + ACCOUNT
            self.conclude_login(accepted, CHAP, SUCCESS if accepted else FAILURE, identifier, b"")
        elif protocol == PAP:
            accepted = data == bytes([len(ACCOUNT)]) + ACCOUNT + bytes([len(PASSWORD)]) + PASSWORD
            self.conclude_login(accepted, PAP, ACK if accepted else NAK, identifier, b"\0")
        elif (protocol, code) == (IPCP, REQUEST):
            answer = (REJECT, unwanted) if unwanted in data else (ACK if data == wanted else NAK, wanted)
            self.send_packet(IPCP, answer[0], identifier, answer[1])

    def on_frame(self, frame):
        _, source, ether_type, _, code, _, length = FRAME.unpack_from(frame)
        if ether_type not in (DISCOVERY, SESSION):
            return
        self.record(frame)
        self.client, payload = source, frame[FRAME.size:FRAME.size + length]
        if code == PADI:
            self.send(DISCOVERY, PADO, 0, payload + struct.pack("!HH3s", AC_NAME, 3, b"lab"))
        elif code == PADR:
            self.send(DISCOVERY, PADS, SESSION_ID, payload)
        elif ether_type == SESSION and payload.startswith(struct.pack("!H", IPV4)):
            os.write(self.tun, payload[2:])
        elif ether_type == SESSION:
            self.on_packet(*PACKET.unpack_from(payload)[:3], payload[PACKET.size:])

    def run(self):
        while True:
            ready = select.select([self.wire, self.tun], [], [])[0]
            if self.wire in ready:
                self.on_frame(self.wire.recv(2 * MTU))
            if self.tun in ready:
                packet = os.read(self.tun, MTU)
                if self.client and packet[0] >> 4 == 4:
                    self.send(SESSION, 0, SESSION_ID, struct.pack("!H", IPV4) + packet)


if __name__ == "__main__":
    with open(sys.argv[2], "wb", buffering=0) as file:
        Concentrator(sys.argv[1], file).run()
