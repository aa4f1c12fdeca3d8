"""Serves the built page on loopback with the two headers that make it cross-origin isolated,
which the browser requires before it shares memory with the game's worker threads.
Usage: python3 serve.py PORT FOLDER"""
import functools
import http.server
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, *args):
        pass


port, folder = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(IsolatedHandler, directory=folder)
http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
