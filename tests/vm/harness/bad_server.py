"""A web server that misbehaves: bad_server.py ADDRESS silent|cut, or ADDRESS drip FOLDER SECONDS BYTES.

A dripping server serves the files of the folder, but sends a ZIP package one byte every so many seconds, and falls
silent after so many bytes. It prints the time of each byte that it sends.
"""

import socket
import sys
import threading
import time
from pathlib import Path

HEADER_END = b"\r\n\r\n"


def read_request(client):
    request = b""
    while HEADER_END not in request:
        piece = client.recv(4096)
        if not piece:
            return None
        request += piece
    return request.split(b" ")[1].decode()


def drip(client, folder, seconds, count):
    with client:
        path = read_request(client)
        file = Path(folder) / path.lstrip("/") if path else None
        if not file or not file.is_file():
            client.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
            return
        body = file.read_bytes()
        client.sendall(f"HTTP/1.1 200 OK\r\nContent-Length: {len(body)}\r\nConnection: close\r\n\r\n".encode())
        if not path.endswith(".zip"):
            client.sendall(body)
            return
        for byte in body[:count]:
            time.sleep(seconds)
            client.sendall(bytes([byte]))
            print(f"dripped {time.time()}", flush=True)
        threading.Event().wait()


if __name__ == "__main__":
    with socket.create_server((sys.argv[1], 80)) as server:
        while True:
            client = server.accept()[0]
            if sys.argv[2] == "drip":
                threading.Thread(target=drip, args=(client, sys.argv[3], float(sys.argv[4]), int(sys.argv[5])),
                                 daemon=True).start()
                continue
            client.recv(4096)
            if sys.argv[2] == "cut":
                client.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<version>")
                client.close()
