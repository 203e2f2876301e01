"""A plain static file server (Python's own, HTTP/1.1 keep-alive, one thread
per connection) to compare the stand-in service with: serves DIR on a free
loopback port, which it prints as "ready PORT"."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
    print("ready", server.server_address[1], flush=True)
    server.serve_forever()
