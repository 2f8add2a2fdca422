#!/usr/bin/env python3
"""The tests' FTP server (pyftpdlib) on 127.0.0.1.

Usage: ftp_server.py CONFIG. The configuration (JSON, the relay server's)
names the FTP root and the IDs with their FTP passwords: each ID is a user
whose home is <root>/<ID>, holding the folders 01 to 10. Passive ports come
from a range of free ports the server finds itself. Prints "PORT <n>" when
ready.

Users whose ID begins with "LIAR" are told one byte more than a file holds
when they ask its size (SIZE), so their downloads end short of what was
announced.

Users whose ID begins with "TRICKLE" get the files they download at a
trickle, a few bytes a second: never stalled, never getting anywhere.

Held uploads: while the file the configuration names as "hold_uploads"
exists, an upload stops reading once its first bytes are written to disk,
and the uploaded path is written into that file's name followed by
".held". The sender then waits there, mid-upload, for a test to kill it.
"""

import json
import logging
import os
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def free_ports(count):
    sockets = []
    for _ in range(count):
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        sockets.append(s)
    ports = [s.getsockname()[1] for s in sockets]
    for s in sockets:
        s.close()
    return ports


class Handler(FTPHandler):
    def ftp_SIZE(self, path):
        if self.username.startswith("LIAR") and self.fs.isfile(self.fs.realpath(path)):
            self.respond("213 %d" % (self.run_as_current_user(self.fs.getsize, path) + 1))
        else:
            super().ftp_SIZE(path)


class HoldingDTPHandler(ThrottledDTPHandler):
    hold_file = None

    def __init__(self, sock, cmd_channel):
        # The throttle sizes its buffers from the limit when it starts.
        if (cmd_channel.username or "").startswith("TRICKLE"):
            self.write_limit = 8
        super().__init__(sock, cmd_channel)

    def send(self, data):
        # Only a file trickles; the listing of a login goes at full speed.
        if self.file_obj is None:
            return super(ThrottledDTPHandler, self).send(data)
        return super().send(data)

    def handle_read(self):
        super().handle_read()
        hold = self.hold_file
        if not (self.receive and hold and os.path.exists(hold) and self.tot_bytes_received > 0):
            return
        self.file_obj.flush()
        os.fsync(self.file_obj.fileno())
        # Out of the loop: the rest of the upload waits in the socket.
        self.hold_file = None
        self.del_channel()
        with open(hold + ".held", "w", encoding="utf-8") as held:
            held.write(self.file_obj.name + "\n")

    # The base class binds its own handle_read here.
    handle_read_event = handle_read


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        config = json.load(f)
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    for ident, entry in config["ids"].items():
        home = os.path.join(config["ftp_root"], ident)
        for n in range(1, 11):
            os.makedirs(os.path.join(home, "%02d" % n), exist_ok=True)
        authorizer.add_user(ident, entry["ftp_password"], home, perm="elradfmwMT")
    handler = Handler
    handler.authorizer = authorizer
    HoldingDTPHandler.hold_file = config.get("hold_uploads")
    handler.dtp_handler = HoldingDTPHandler
    handler.passive_ports = free_ports(8)
    handler.permit_foreign_addresses = False
    handler.auth_failed_timeout = 0   # a refused login answers at once
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
