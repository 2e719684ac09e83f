#!/usr/bin/env python3
"""HTTP server on 127.0.0.1 for the web-view tests.

Binds a free port, prints "PORT <n>" on stdout and serves the files of --root until stdin
closes, it is terminated, or its lifetime ends. Every request's path is appended to --log.
Paths under "/redirect/" answer 302 to the rest of the path taken as an absolute address
("/redirect/file:///etc/passwd" sends the browser or client to that address).
Paths under "/status/<code>/" answer that code with the file of the rest of the path as body
("/status/302/reply/order.txt": a 302 without a Location, the reply's text as its body).
Paths under "/slow/" send the file of the rest of the path at --rate bytes a second, its full
length announced, so only an overall time limit or a Stop ends the fetch.
"""
import argparse
import functools
import http.server
import os
import sys
import threading
import time
import urllib.parse


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--log", default="")
    ap.add_argument("--lifetime", type=float, default=240.0)
    ap.add_argument("--rate", type=int, default=2)
    # 0: a free port (the tests); a fixed one to stand in for the demo lab by hand.
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()
    lock = threading.Lock()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, fmt, *a):
            pass

        def do_GET(self):
            if args.log:
                with lock, open(args.log, "a", encoding="utf-8") as f:
                    f.write(self.path + "\n")
            if self.path.startswith("/redirect/"):
                target = urllib.parse.unquote(self.path[len("/redirect/"):])
                self.send_response(302)
                self.send_header("Location", target)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if self.path.startswith("/status/"):
                code, _, rest = self.path[len("/status/"):].partition("/")
                return self.send_file(rest, int(code), rate=0)
            if self.path.startswith("/slow/"):
                return self.send_file(self.path[len("/slow/"):], 200, rate=args.rate)
            return super().do_GET()

        def send_file(self, rest, code, rate):
            name = urllib.parse.unquote(rest.split("?")[0])
            path = os.path.join(args.root, name)
            if ".." in name.split("/"):
                self.send_error(404)
                return
            try:
                with open(path, "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(code)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                if not rate:
                    self.wfile.write(body)
                    return
                for i in range(0, len(body), rate):
                    self.wfile.write(body[i:i + rate])
                    self.wfile.flush()
                    time.sleep(1.0)
            except (BrokenPipeError, ConnectionResetError):
                pass

    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    stop = threading.Event()

    def watch_stdin():
        sys.stdin.read()
        stop.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    stop.wait(args.lifetime)
    server.shutdown()


if __name__ == "__main__":
    main()
