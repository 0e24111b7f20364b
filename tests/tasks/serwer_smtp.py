#!/usr/bin/env python3
"""Test SMTP server (aiosmtpd) on 127.0.0.1: STARTTLS with the given certificate, AUTH required
(user "kopie", password "tajne hasło"). The port is printed on the first line. Each message is
parsed back and written as JSON to the folder: envelope, headers decoded, every MIME part.
With "odmowa" as the fourth argument every message is refused with 554.
usage: serwer_smtp.py FOLDER CERT KEY [odmowa]
"""
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys
import warnings

warnings.simplefilter("ignore", DeprecationWarning)

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

FOLDER, CERT, KEY = sys.argv[1:4]
ODMOWA = len(sys.argv) > 4 and sys.argv[4] == "odmowa"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"kopie" \
        and auth_data.password == "tajne hasło".encode()
    if ok:
        session.zalogowany = auth_data.login.decode()
    return AuthResult(success=ok, handled=False)


class Handler:
    licznik = 0

    async def handle_DATA(self, server, session, envelope):
        if ODMOWA:
            return "554 5.7.1 Odrzucono przez test"
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        parts = []
        for p in msg.walk():
            if p.is_multipart():
                parts.append({"type": p.get_content_type()})
            else:
                parts.append({"type": p.get_content_type(), "charset": p.get_content_charset(),
                              "encoding": p.get("Content-Transfer-Encoding"), "body": p.get_content()})
        Handler.licznik += 1
        out = {
            "mail_from": envelope.mail_from, "rcpt": envelope.rcpt_tos,
            "subject": str(msg["subject"]), "raw_subject": msg.get("subject").__str__(),
            "from": str(msg["from"]), "to": str(msg["to"]), "date": str(msg["date"]),
            "message_id": str(msg["message-id"]), "tls": session.ssl is not None,
            "login": getattr(session, "zalogowany", None), "parts": parts,
        }
        tmp = os.path.join(FOLDER, "%03d.tmp" % Handler.licznik)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(out, f, ensure_ascii=False)
        os.rename(tmp, os.path.join(FOLDER, "%03d.json" % Handler.licznik))
        return "250 OK"


async def main():
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(CERT, KEY)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(Handler(), hostname="127.0.0.1", tls_context=ctx, require_starttls=True,
                     authenticator=authenticator, auth_require_tls=True, auth_required=True),
        "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()

asyncio.run(main())
