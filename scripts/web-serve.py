#!/usr/bin/env python3
"""Serves a built web folder of the game (or of the level editor) on 127.0.0.1, as any plain
web server may: the right MIME types (application/wasm for the .wasm, for streaming
compilation) and the two cross-origin isolation headers the page's threads need (shared
memory). The browser asks again for every file, so a rebuilt page shows at the next reload.

    web-serve.py FOLDER [--port N] [--announce TEXT]   (0 or no port: a free one)

Prints the URL on its first line of standard output once it listens: TEXT with {url} in it
replaced (default: the URL alone)."""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    })

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the page's requests are not news
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--announce", default="{url}")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        url = f"http://127.0.0.1:{server.server_address[1]}/"
        print(args.announce.replace("{url}", url), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
