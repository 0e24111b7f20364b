#!/usr/bin/env python3
"""Anonymous read-only FTP server on 127.0.0.1 and a free port for the update tests.

Prints the port on the first line of stdout; each login's password is appended to the
log file. Usage: serwer_ftp.py <root folder> <log file>
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

ROOT = sys.argv[1]
LOG = sys.argv[2]


class Handler(FTPHandler):
    def ftp_PASS(self, line):
        with open(LOG, "a", encoding="utf-8") as f:
            f.write("%s %s\n" % (self.username, line))
        return super().ftp_PASS(line)


config_logging(level=logging.WARNING)
authorizer = DummyAuthorizer()
authorizer.add_anonymous(ROOT)
Handler.authorizer = authorizer
Handler.banner = "test"
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever(handle_exit=True)
