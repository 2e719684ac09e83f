#!/usr/bin/env python3
"""FTP server on 127.0.0.1 for the upload tests.

Binds a free port, prints "PORT <n>" on stdout and serves the root folder until stdin closes,
it is terminated, or its lifetime ends. Modes:
  normal    an ordinary server
  norename  refuses every RNFR
  throttle  reads uploads slowly (--rate bytes per second), so a test can stop a transfer
  drop      closes the connection in the middle of a file named --drop-name, --drop-times times
  discard   reads every upload and keeps none of it: STOR answers 226 and leaves an empty file
Like strict servers, it answers 503 to an RNTO that does not directly follow its RNFR.
--close-after NAME closes the control connection (once) right after the 226 of the file NAME.
--no-size answers 502 to SIZE.
Every command is appended to --log (the argument of PASS left out).
"""
import argparse
import os
import socket
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--mode", default="normal", choices=["normal", "norename", "throttle", "drop", "discard"])
    ap.add_argument("--rate", type=int, default=32768)
    ap.add_argument("--drop-name", default="")
    ap.add_argument("--drop-times", type=int, default=1)
    ap.add_argument("--close-after", default="")
    ap.add_argument("--no-size", action="store_true")
    ap.add_argument("--log", default="")
    ap.add_argument("--lifetime", type=float, default=240.0)
    # 0: a free port (the tests); a fixed one to stand in for the demo lab by hand.
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    log_lock = threading.Lock()

    def log(line):
        if not args.log:
            return
        with log_lock, open(args.log, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    drops = {"left": args.drop_times}

    class DroppingDTP(DTPHandler):
        def handle_read(self):
            super().handle_read()
            name = os.path.basename(getattr(self, "file_obj", None) and self.file_obj.name or "")
            if drops["left"] > 0 and name == args.drop_name and self.tot_bytes_received > 0:
                drops["left"] -= 1
                log("DROPPED " + name)
                cmd = self.cmd_channel
                self.close()
                cmd.close()

        handle_read_event = handle_read

    class DiscardingFile:
        """An upload's file that takes the data and writes none of it."""

        def __init__(self, f):
            self._f = f
            self.name = f.name

        def write(self, data):
            return len(data)

        @property
        def closed(self):
            return self._f.closed

        def close(self):
            self._f.close()

    closes = {"left": 1}

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            log("PASS" if cmd == "PASS" else line)
            if cmd != "RNTO":
                self._rnfr = None  # an RNTO must follow its RNFR directly
            return super().pre_process_command(line, cmd, arg)

        def on_file_received(self, file):
            if args.close_after and os.path.basename(file) == args.close_after and closes["left"] > 0:
                closes["left"] -= 1
                log("CLOSED after " + args.close_after)
                # The 226 has gone out; the hang-up follows it at once, before the client's
                # next command, and the channel is closed once the transfer's close is done.
                self.initiate_send()
                try:
                    self.socket.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                self.ioloop.call_later(0, self.close)

        def ftp_SIZE(self, path):
            if args.no_size:
                self.respond("502 Command not implemented.")
                return
            return super().ftp_SIZE(path)

        def ftp_STOR(self, file, mode="w"):
            if args.mode != "discard":
                return super().ftp_STOR(file, mode)
            opened = self.fs.open
            self.fs.open = lambda name, m: DiscardingFile(opened(name, m))
            try:
                return super().ftp_STOR(file, mode)
            finally:
                self.fs.open = opened

        def ftp_RNFR(self, path):
            if args.mode == "norename":
                self.respond("550 Renaming is not allowed here.")
                return
            return super().ftp_RNFR(path)

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    if args.mode == "throttle":
        ThrottledDTPHandler.read_limit = args.rate
        Handler.dtp_handler = ThrottledDTPHandler
    elif args.mode == "drop":
        Handler.dtp_handler = DroppingDTP

    server = FTPServer(("127.0.0.1", args.port), Handler)
    port = server.socket.getsockname()[1]
    print("PORT %d" % port, flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(3)).start()
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    main()
