#!/usr/bin/env python3
"""A small HTTP(S) server on 127.0.0.1 for the fetcher's tests.

Serves files from --root; /redirect/<path> answers 302 to the URL given in
the file <root>/redirect/<path>. Two endpoints stop answering for at most
--hold seconds and then close: /silent sends nothing at all, /partial sends
its headers and 100 of the 1000 bytes announced. Writes its port to
--port-file once it listens, then serves until killed.
"""
import argparse
import http.server
import os
import ssl
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    hold_seconds = 30.0

    def do_GET(self):
        if self.path == "/silent":
            time.sleep(self.hold_seconds)
            return
        if self.path == "/partial":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"network false\n".ljust(100, b"#"))
            self.wfile.flush()
            time.sleep(self.hold_seconds)
            return
        if self.path.startswith("/redirect/"):
            target_file = os.path.join(self.directory, self.path.lstrip("/"))
            try:
                with open(target_file, encoding="utf-8") as f:
                    location = f.read().strip()
            except OSError:
                self.send_error(404)
                return
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--hold", type=float, default=Handler.hold_seconds)
    options = parser.parse_args()
    Handler.hold_seconds = options.hold

    def handler(*args, **kwargs):
        return Handler(*args, directory=options.root, **kwargs)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(options.port_file + ".tmp", "w", encoding="ascii") as f:
        f.write(str(server.server_address[1]))
    os.rename(options.port_file + ".tmp", options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
