#!/usr/bin/env python3
"""A small HTTP(S) server on 127.0.0.1 for the fetcher's tests.

Serves files from --root; /redirect/<path> answers 302 to the URL given in
the file <root>/redirect/<path>. Writes its port to --port-file once it
listens, then serves until killed.
"""
import argparse
import http.server
import os
import ssl


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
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
    options = parser.parse_args()

    def handler(*args, **kwargs):
        return Handler(*args, directory=options.root, **kwargs)

    server = http.server.HTTPServer(("127.0.0.1", 0), handler)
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
