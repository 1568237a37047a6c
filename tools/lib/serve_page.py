#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves the web page's folder on localhost as web/.htaccess has Apache serve
# it: the types browsers insist on (application/wasm for WebAssembly's
# streaming compile, the manifest's), gzip for the text and the program, and
# the same caching (file names carry no release, so every file but the
# icons is checked with the server on each visit).
#
#   serve_page.py FOLDER [PORT]     (default 8080; 0 picks a free one)
#
# Prints "http://localhost:PORT/" once it listens.
import functools
import gzip
import http.server
import os
import sys

folder = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080

COMPRESSED = {".wasm", ".js", ".html", ".css", ".txt", ".webmanifest"}
# name -> (modification time, gzip's bytes)
compressed_cache = {}


def cache_control(path):
    # "/icons/geometrie-32.png" -> "max-age=604800"   "/geometrie.wasm" -> "no-cache"
    return "max-age=604800" if path.endswith(".png") else "no-cache"


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
        ".txt": "text/plain; charset=utf-8",
    }

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path):
            return super().do_GET()
        modified = os.path.getmtime(path)
        since = self.headers.get("If-Modified-Since")
        if since and since == self.date_time_string(int(modified)):
            self.send_response(304)
            self.end_headers()
            return
        kept = compressed_cache.get(path)
        if kept is None or kept[0] != modified:
            with open(path, "rb") as source:
                kept = (modified, gzip.compress(source.read(), 9))
            compressed_cache[path] = kept
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(kept[1])))
        self.send_header("Last-Modified", self.date_time_string(int(modified)))
        self.end_headers()
        self.wfile.write(kept[1])

    def end_headers(self):
        self.send_header("Cache-Control", cache_control(self.path.split("?")[0]))
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(PageHandler, directory=folder))
print("http://localhost:%d/" % server.server_address[1], flush=True)
server.serve_forever()
