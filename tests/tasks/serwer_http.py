#!/usr/bin/env python3
"""Test HTTP server on 127.0.0.1, port chosen by the system and printed on the first line.

/status/N answers with status N, /zawies never answers, anything else 200 "ok".
Every request's raw path is appended, one a line, to the file given as the first argument.
"""
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOG = sys.argv[1]


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(self.path + "\n")
        if self.path.startswith("/zawies"):
            time.sleep(120)
            return
        status = 200
        if self.path.startswith("/status/"):
            status = int(self.path.split("/")[2].split("?")[0])
        body = b"ok"
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
