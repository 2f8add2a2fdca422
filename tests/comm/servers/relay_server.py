#!/usr/bin/env python3
"""The tests' relay server: the command channel over TLS on 127.0.0.1.

State model (what the client leaves to the server, decided here):
- The configuration file (JSON) names the known IDs, each with the FTP
  password handed out in the information reply; an unknown ID gets "920".
  It also names the FTP host ("127.0.0.1:<port>") and the FTP root, where
  each ID's home holds the folders 01 to 10.
- Per ID, ten areas (relay folders, cash-book folders and cloud areas share
  them). An area holds: data name (the Base64 of fSg as sent), fiscal year,
  period start and end, send time, password, version, receive time, status
  ("1" free, "2" in use), user and computer (Base64, as sent), and the stamp.
  An empty area reports a blank data name and "0000-00-00 00:00:00" times.
- 1720/1725 report the ten areas (twelve lines each for 1725, whose send
  time is the area stamp). 1730 frees the area. 1750/1753 empty the area and
  delete its transfer files on the FTP side.
- 1810/1820 store the values sent, set the send time to now and clear the
  receive time; 1823 does the same, sets the stamp to now, frees the area and
  returns the stamp; 1830 sets the receive time. 1833 takes the area for
  fOpName/fPcName when it is free or theirs already: it marks the area in
  use by them and sets the stamp to now. An area another holds stays as it
  is, holder and stamp. Either way the answer is "000" with the area's stamp,
  and after the code line the holder: "AreaUserName: " and "AreaPcName:   "
  with the Base64 texts, as in the information records. Taking and checking
  happen under one lock, so of two takes at once exactly one wins.
- Times are whole seconds; a stamp never repeats (it moves on by a second
  when now equals the last one), so each send is told apart.
- The ID "SILENT000000" is read and never answered (the client's time-out).
- Hostile IDs, unknown to the state (their reply is the "920" one), for the
  client's defences: "RESET0000000" resets the connection once the request
  is read; "DRIP00000000" sends its reply one byte every 0.1 s; "FLOOD0000000"
  sends 32 MiB without a line end before it; "BLANKS000000" sends 100000
  empty lines before it.
- Each request line is appended to the log file, when one is named.
- Held starts: while the file the configuration names as "hold_starts"
  exists, a 1833 takes the area and sends its value and code lines, then
  writes a file of that name followed by ".held" and waits, the holder
  lines unsent, until the file is gone. The client has had its reply and
  waits there for the rest, for a test to kill it.

Reply lines (the client reads by position, so the prefixes have fixed
widths): status line, two header lines, an empty line, then "ResultCode"
and the code, or "Value: " and the value followed by the code line. The
information reply goes on with "Host = ", "Pass = ", "Info = " and the
record lines.

Usage: relay_server.py CERT KEY CONFIG [LOG]; prints "PORT <n>" when ready.
"""

import datetime
import json
import os
import socket
import socketserver
import ssl
import struct
import sys
import threading
import time
import urllib.parse

EMPTY_TIME = "0000-00-00 00:00:00"
VALUE_COMMANDS = ("1810", "1820", "1823", "1830", "1833")
lock = threading.Lock()


def empty_area():
    return {"name": "", "nendo": "", "kishu": EMPTY_TIME, "kimatu": EMPTY_TIME, "sent": EMPTY_TIME,
            "password": "", "version": "", "received": EMPTY_TIME, "status": "1", "user": "", "pc": "",
            "stamp": EMPTY_TIME}


class State:
    def __init__(self, config):
        self.config = config
        self.areas = {i: [empty_area() for _ in range(10)] for i in config["ids"]}
        self.last_stamp = None

    def now(self):
        t = datetime.datetime.now().replace(microsecond=0)
        if self.last_stamp is not None and t <= self.last_stamp:
            t = self.last_stamp + datetime.timedelta(seconds=1)
        self.last_stamp = t
        return t


def server_time(yyyymmdd0000):
    s = yyyymmdd0000
    return "%s-%s-%s 00:00:00" % (s[0:4], s[4:6], s[6:8]) if len(s) >= 8 else EMPTY_TIME


def info_lines(state, ident, cloud):
    cfg = state.config
    lines = ["Host = " + cfg["ftp_host"], "Pass = " + cfg["ids"][ident]["ftp_password"], "Info = ten areas follow"]
    for n, a in enumerate(state.areas[ident], start=1):
        lines += ["Record-Key = " + "%s-%02d" % (ident, n),
                  "DataName: " + a["name"],
                  "FiscalYr: " + a["nendo"],
                  "KishuDate: " + a["kishu"],
                  "KimatDate: " + a["kimatu"],
                  "SendTime: " + (a["stamp"] if cloud else a["sent"]),
                  "Password: " + a["password"],
                  "DataVersion:" + a["version"],
                  "RecvTime: " + a["received"]]
        if cloud:
            lines += ["AreaStatus:  " + a["status"], "AreaUserName: " + a["user"], "AreaPcName:   " + a["pc"]]
    return lines


def handle(state, query):
    """The reply lines after the headers for one request."""
    code = query.get("Scode", "")
    ident = query.get("sFName", "")
    if ident not in state.areas:
        return ["ResultCode920"]
    folder = query.get("fSname", "")
    area = state.areas[ident][int(folder) - 1] if folder.isdigit() and 1 <= int(folder) <= 10 else None
    if code in ("1720", "1725"):
        return ["ResultCode000"] + info_lines(state, ident, code == "1725")
    if area is None:
        return ["ResultCode901"]
    if code == "1730":
        area.update(status="1", user="", pc="")
        return ["ResultCode000"]
    if code in ("1750", "1753"):
        area.clear()
        area.update(empty_area())
        home = os.path.join(state.config["ftp_root"], ident, folder)
        for name in ("qhacc.wen", "cpacc.wen", "qhacc.wenbak", "cpacc.wenbak", "qhacc.wenpart", "cpacc.wenpart"):
            if os.path.exists(os.path.join(home, name)):
                os.remove(os.path.join(home, name))
        return ["ResultCode000"]
    now = state.now()
    if code in ("1810", "1820", "1823"):
        area.update(name=query.get("fSg", ""), nendo=query.get("fNe", ""), kishu=server_time(query.get("fKis", "")),
                    kimatu=server_time(query.get("fKie", "")), sent=now.strftime("%Y-%m-%d %H:%M:%S"),
                    password=query.get("fPa", ""), version=query.get("fYobi", ""), received=EMPTY_TIME)
        if code == "1823":
            area.update(stamp=now.strftime("%Y-%m-%d %H:%M:%S"), status="1", user="", pc="")
            return ["Value: " + now.strftime("%Y%m%d%H%M%S"), "ResultCode000"]
        if code == "1810":
            return ["Value: " + now.strftime("%Y/%m/%d %H:%M"), "ResultCode000"]
        return ["Value: " + now.strftime("%Y%m%d%H%M"), "ResultCode000"]
    if code == "1830":
        area.update(received=now.strftime("%Y-%m-%d %H:%M:%S"))
        return ["Value: " + now.strftime("%Y%m%d%H%M"), "ResultCode000"]
    if code == "1833":
        user, pc = query.get("fOpName", ""), query.get("fPcName", "")
        if area["status"] != "2" or (area["user"], area["pc"]) == (user, pc):
            area.update(status="2", user=user, pc=pc, stamp=now.strftime("%Y-%m-%d %H:%M:%S"))
        return ["Value: " + area["stamp"], "ResultCode000", "AreaUserName: " + area["user"],
                "AreaPcName:   " + area["pc"]]
    return ["ResultCode999"]


def parse_query(line):
    # "GET /request.php?Scode=...&... HTTP/1.0"; values are kept as sent,
    # %xx undone except for the escaped Base64 texts' "%2b" and "%3d",
    # which stay as they came (the server stores those texts verbatim).
    target = line.split(" ")[1] if line.count(" ") >= 2 else ""
    query = target.partition("?")[2]
    result = {}
    for part in query.split("&"):
        key, _, value = part.partition("=")
        if key in ("fSg", "fOpName", "fPcName"):
            value = value.replace("%2b", "+").replace("%3d", "=")
        else:
            value = urllib.parse.unquote(value)
        result[key] = value
    return result


def reset(handler, reply):
    handler.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    handler.request.close()


def drip(handler, reply):
    for byte in reply:
        handler.wfile.write(bytes([byte]))
        time.sleep(0.1)


def flood(handler, reply):
    chunk = b"A" * 65536
    for _ in range(512):
        handler.wfile.write(chunk)
    handler.wfile.write(b"\r\n" + reply)


def blanks(handler, reply):
    handler.wfile.write(b"\r\n" * 100000 + reply)


HOSTILE = {"RESET0000000": reset, "DRIP00000000": drip, "FLOOD0000000": flood, "BLANKS000000": blanks}


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        request = []
        while True:
            line = self.rfile.readline()
            if not line:
                return
            line = line.rstrip(b"\r\n").decode("latin-1")
            if line == "":
                break
            request.append(line)
        if not request:
            return
        if self.server.log:
            with lock, open(self.server.log, "a", encoding="latin-1") as log:
                log.write(request[0] + "\n")
        query = parse_query(request[0])
        if query.get("sFName") == "SILENT000000":
            while self.rfile.read(1):
                pass
            return
        with lock:
            body = handle(self.server.state, query)
        # Commands with a value always have the value line before the code.
        if query.get("Scode") in VALUE_COMMANDS and not body[0].startswith("Value: "):
            body.insert(0, "Value: ")
        head = ["HTTP/1.0 200 OK", "Content-Type: text/plain; charset=Shift_JIS", "Connection: close", ""]
        reply = ("\r\n".join(head + body) + "\r\n").encode("latin-1")
        hold = self.server.state.config.get("hold_starts")
        if query.get("Scode") == "1833" and hold and os.path.exists(hold):
            self.hold_start(hold, head + body[:2], body[2:])
            return
        hostile = HOSTILE.get(query.get("sFName"))
        if hostile is None:
            self.wfile.write(reply)
            return
        try:
            hostile(self, reply)
        except OSError:
            pass   # the client gave up, as it should

    def hold_start(self, hold, reply, rest):
        self.wfile.write(("\r\n".join(reply) + "\r\n").encode("latin-1"))
        self.wfile.flush()
        with open(hold + ".held", "w", encoding="utf-8") as held:
            held.write("held\n")
        while os.path.exists(hold):
            time.sleep(0.01)
        try:
            self.wfile.write(("\r\n".join(rest) + "\r\n").encode("latin-1"))
        except OSError:
            pass   # the client is gone


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, context, state, log):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context
        self.state = state
        self.log = log

    def get_request(self):
        sock, address = self.socket.accept()
        sock.settimeout(30)
        try:
            return self.context.wrap_socket(sock, server_side=True), address
        except (ssl.SSLError, OSError):
            sock.close()
            raise


def main():
    cert, key, config = sys.argv[1:4]
    log = sys.argv[4] if len(sys.argv) > 4 else None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    with open(config, encoding="utf-8") as f:
        state = State(json.load(f))
    server = Server(context, state, log)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
