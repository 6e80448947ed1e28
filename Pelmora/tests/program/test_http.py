"""The plain HTTP server of the program tests' service scripts, on 127.0.0.1.

serve(answer) prints "port N" once it listens, then the path of each request
on its own line; answer(path) gives (body, content type), or None for 404.
"""

from http.server import BaseHTTPRequestHandler, HTTPServer


def serve(answer):
    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            print(self.path, flush=True)
            found = answer(self.path)
            if found is None:
                self.send_error(404)
                return
            body, kind = found
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = HTTPServer(("127.0.0.1", 0), Handler)
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()
