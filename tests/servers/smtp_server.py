#!/usr/bin/env python3
"""SMTP server on 127.0.0.1 for the notice tests.

Binds a free port, prints "PORT <n>" on stdout and serves until stdin closes, it is terminated,
or its lifetime ends. Modes:
  plain      no STARTTLS; a login is accepted in the clear
  starttls   offers STARTTLS with --cert/--key and takes a login only over TLS
  nostarttls no STARTTLS offered
Each received message is written to --out as message-<n>.eml after a first line
"X-Test-Envelope: from=<...> to=<...> tls=<0|1> login=<name or ->"; each login attempt adds a
line "AUTH <ok|refused> <tls 0|1>" to --out/events.txt.
"""
import argparse
import asyncio
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--mode", default="plain", choices=["plain", "starttls", "nostarttls"])
    ap.add_argument("--user", default="")
    ap.add_argument("--password", default="")
    ap.add_argument("--cert", default="")
    ap.add_argument("--key", default="")
    ap.add_argument("--lifetime", type=float, default=240.0)
    # 0: a free port (the tests); a fixed one to stand in for the demo lab by hand.
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()
    counter = {"n": 0}

    def event(line):
        with open(os.path.join(args.out, "events.txt"), "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == args.user.encode("latin-1")
              and auth_data.password == args.password.encode("latin-1"))
        event("AUTH %s %d" % ("ok" if ok else "refused", 1 if session.ssl else 0))
        return AuthResult(success=ok, auth_data=auth_data.login.decode("latin-1") if ok else None)

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            counter["n"] += 1
            login = session.auth_data if session.authenticated else "-"
            head = "X-Test-Envelope: from=%s to=%s tls=%d login=%s\r\n" % (
                envelope.mail_from, ",".join(envelope.rcpt_tos), 1 if session.ssl else 0, login)
            path = os.path.join(args.out, "message-%d.eml" % counter["n"])
            with open(path + ".part", "wb") as f:
                f.write(head.encode("utf-8") + envelope.original_content)
            os.rename(path + ".part", path)
            return "250 Message accepted"

    tls_context = None
    if args.mode == "starttls":
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.cert, args.key)

    def factory():
        return SMTP(Handler(), hostname="test.local", tls_context=tls_context,
                    require_starttls=args.mode == "starttls", authenticator=authenticator,
                    auth_required=False, auth_require_tls=args.mode == "starttls", decode_data=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=args.port))
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(3)).start()
    loop.run_forever()


if __name__ == "__main__":
    main()
