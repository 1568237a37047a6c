#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves the web page's folder on localhost, with the types browsers insist
# on (application/wasm for WebAssembly's streaming compile, the manifest's).
#
#   serve_page.py FOLDER [PORT]     (default 8080; 0 picks a free one)
#
# Prints "http://localhost:PORT/" once it listens.
import functools
import http.server
import sys

folder = sys.argv[1]
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
        ".txt": "text/plain; charset=utf-8",
    }

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(PageHandler, directory=folder))
print("http://localhost:%d/" % server.server_address[1], flush=True)
server.serve_forever()
