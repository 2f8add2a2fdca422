#!/usr/bin/env python3
"""The tests' web analysis server: "/request.php" over HTTPS on 127.0.0.1.

Usage: web_analysis_server.py CERT KEY BEHAVIOUR LOG; prints "PORT <n>"
when ready.

Every request is appended to LOG as one line: the user agent, a tab and the
request target (path and query as sent). The answers come from BEHAVIOUR,
a JSON file read again for every request, so a test changes it between
calls:
  {"1000": {"http": 200, "headers": {"X-Add": "...", "X-Pas": "...",
                                     "X-Status": "000"}},
   "1100": {"http": 200, "headers": {"X-Status": "000"}}}
A mode missing there answers "X-Status: 901". The body is always a short
text the client ignores.
"""

import http.server
import json
import ssl
import sys
import threading
import urllib.parse

lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        with lock:
            with open(self.server.log_file, "a", encoding="utf-8") as log:
                log.write("%s\t%s\n" % (self.headers.get("User-Agent", ""), self.path))
            with open(self.server.behaviour_file, encoding="utf-8") as f:
                behaviour = json.load(f)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        mode = query.get("pmd", [""])[0]
        answer = behaviour.get(mode, {"http": 200, "headers": {"X-Status": "901"}})
        body = b"ok\n"
        self.send_response(answer.get("http", 200))
        for name, value in answer.get("headers", {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def main():
    cert, key, behaviour, log = sys.argv[1:5]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.behaviour_file = behaviour
    server.log_file = log
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
