#!/usr/bin/env python3
"""An SMTP server for the program's tests: it listens on 127.0.0.1, offers
STARTTLS with the certificate given and refuses mail before it, and writes
every message it takes, exactly as received, to a file of its own in the
folder given (1.eml, 2.eml, ...), with what a reader sees of it beside
(1.json: envelope recipients, decoded headers, text parts with their line
breaks as "\n", attachments in base64). Prints "port N" once it answers;
runs until its standard input closes. With "plain" after the folder it
still offers STARTTLS but takes mail without it (for a sender on this
machine that does not speak TLS to it).

usage: smtp_sink.py CERT KEY FOLDER [plain]
"""

import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, "%d.eml" % self.count)
        with open(path + ".part", "wb") as out:
            out.write(envelope.original_content)
        os.replace(path + ".part", path)
        with open(path[:-4] + ".json", "w") as out:
            json.dump(summary(envelope), out)
        return "250 Message accepted"


def summary(envelope):
    message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
    texts, attachments = [], []
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment" or part.get_filename():
            attachments.append({"name": part.get_filename() or "",
                                "data": base64.b64encode(part.get_payload(decode=True) or b"").decode()})
        elif part.get_content_maintype() == "text":
            texts.append({"type": part.get_content_type(),
                          "text": part.get_content().replace("\r\n", "\n")})
    return {"rcpt": envelope.rcpt_tos, "from": str(message.get("From", "")), "to": str(message.get("To", "")),
            "subject": str(message.get("Subject", "")), "texts": texts, "attachments": attachments}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    cert, key, folder = sys.argv[1:4]
    plain = sys.argv[4:5] == ["plain"]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    port = free_port()
    controller = Controller(Sink(folder), hostname="127.0.0.1", port=port, tls_context=context,
                            require_starttls=not plain, decode_data=False)
    controller.start()
    print("port %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
