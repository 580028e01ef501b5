#!/usr/bin/python3
"""Serves a folder over HTTP on the loopback, sending at a set rate, so that a voice-pack
download lasts long enough to watch the progress bar (on the loopback a pack comes in one frame).

    /usr/bin/python3 tools/slow_http_server.py --directory /tmp/packs --port 8000 --rate 96

Ends with Ctrl-C or when killed.
"""
import argparse
import functools
import http.server
import sys
import time


class SlowHandler(http.server.SimpleHTTPRequestHandler):
    rate = 96 * 1024  # bytes a second

    def copyfile(self, source, outputfile):
        chunk = max(1, self.rate // 20)
        while True:
            data = source.read(chunk)
            if not data:
                return
            outputfile.write(data)
            outputfile.flush()
            time.sleep(len(data) / self.rate)

    def log_message(self, format, *args):
        sys.stderr.write("slow_http_server: %s\n" % (format % args))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--directory", required=True, help="the folder to serve")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default: loopback only)")
    parser.add_argument("--rate", type=int, default=96, help="kilobytes a second (default 96: a generated voice pack of about 1.2 MB takes a dozen seconds)")
    args = parser.parse_args()
    if args.rate <= 0:
        parser.error("--rate must be positive")
    SlowHandler.rate = args.rate * 1024
    handler = functools.partial(SlowHandler, directory=args.directory)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
