#!/usr/bin/env python3
"""Serves the editor's page folder on 127.0.0.1 and prints its URL.

    serve.py FOLDER [--port N]

Port 0 (the default) takes a free port. Only files under FOLDER are served;
the browser asks again for every file (and gets "not modified" for an unchanged
one), so a rebuilt page shows at the next reload. The browser game beside the
editor (FOLDER/game, "Play it") runs threads, which need the two cross-origin
isolation headers; every file is served with them (the page loads nothing from
another origin).
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream",
                             ".html": "text/html; charset=utf-8"})

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass  # one line per request would drown the URL


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        port = server.server_address[1]
        print("editor: http://127.0.0.1:%d/?level=1" % port, flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
