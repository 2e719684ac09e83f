#!/usr/bin/env python3
"""HTTP server on 127.0.0.1 for the web-view tests.

Binds a free port, prints "PORT <n>" on stdout and serves the files of --root until stdin
closes, it is terminated, or its lifetime ends. Every request's path is appended to --log.
Paths under "/redirect/" answer 302 to the rest of the path taken as an absolute address
("/redirect/file:///etc/passwd" sends the browser or client to that address).
"""
import argparse
import functools
import http.server
import sys
import threading
import urllib.parse


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--log", default="")
    ap.add_argument("--lifetime", type=float, default=240.0)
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
            return super().do_GET()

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
