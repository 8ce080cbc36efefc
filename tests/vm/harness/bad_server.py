"""A web server that misbehaves: bad_server.py ADDRESS silent|cut."""

import socket
import sys

if __name__ == "__main__":
    with socket.create_server((sys.argv[1], 80)) as server:
        while True:
            client = server.accept()[0]
            client.recv(4096)
            if sys.argv[2] == "cut":
                client.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<version>")
                client.close()
