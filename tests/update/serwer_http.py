#!/usr/bin/env python3
"""HTTP server for the update tests, on 127.0.0.1 and a free port.

Prints the port on the first line of stdout. Every request is appended as one JSON line
to the log file (method, path, headers, body in hex). Paths:
  /check?...            the answer in <root>/answer.txt (delay in <root>/delay.txt, seconds)
  /files/<name>         <root>/files/<name> with Content-Length
  /nolength/<name>      the same without Content-Length (connection closed at the end)
  /slow/<name>          the same in small pieces with pauses, for cancelling
  /redirect/<name>      302 to /files/<name>
  anything else         404
Usage: serwer_http.py <root> <log file>
"""
import http.server
import json
import os
import sys
import time
import urllib.parse

ROOT = sys.argv[1]
LOG = sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body=b""):
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "headers": {k: v for k, v in self.headers.items()},
                                "body": body.hex()}) + "\n")

    def read_body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def send_bytes(self, data, length=True, ctype="application/octet-stream"):
        self.send_response(200)
        self.send_header("Content-Type", ctype)
        if length:
            self.send_header("Content-Length", str(len(data)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(data)

    def file(self, name):
        path = os.path.join(ROOT, "files", os.path.basename(urllib.parse.unquote(name)))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def do_POST(self):
        body = self.read_body()
        self.record(body)
        self.answer()

    def do_GET(self):
        self.record()
        parts = self.path.split("?")[0].split("/")
        kind = parts[1] if len(parts) > 1 else ""
        name = parts[2] if len(parts) > 2 else ""
        if kind == "check":
            return self.answer()
        if kind == "redirect":
            self.send_response(302)
            self.send_header("Location", "/files/" + name)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        data = self.file(name) if kind in ("files", "nolength", "slow") else None
        if data is None:
            self.send_error(404)
            return
        if kind == "files":
            return self.send_bytes(data)
        if kind == "nolength":
            return self.send_bytes(data, length=False)
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            for i in range(0, len(data), 4096):
                self.wfile.write(data[i:i + 4096])
                self.wfile.flush()
                time.sleep(0.05)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def answer(self):
        delay = os.path.join(ROOT, "delay.txt")
        if os.path.exists(delay):
            with open(delay) as f:
                time.sleep(float(f.read().strip() or 0))
        path = os.path.join(ROOT, "answer.txt")
        if not os.path.exists(path):
            self.send_error(500)
            return
        with open(path, "rb") as f:
            data = f.read()
        self.send_bytes(data, ctype="text/html; charset=utf-8")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
