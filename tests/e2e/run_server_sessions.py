#!/usr/bin/env python3
"""Many sessions in one server process: the example server_sessions listens on loopback and
several stock xfreerdp clients with the plug-in connect to it at once, after connections that
never log on (an untrusted client that connects and says nothing must hold up no one). Passes when
the server ends with 0 after printing one right line per session, every client was logged off, and
each client's plug-in saw the label of one session only (its own): a request or reply of another
session on its channels would show there."""

import argparse
import os
import re
import socket
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "tools", "rdp_loopback"))
import rdp_loopback  # noqa: E402

LOGOFF = 12
PLUGIN_LOG = "PalumoClientDriver.log"
SESSION_LINE = ("session %d: SIM-0001, 45as15: 87.5964 at 400 nm, label read back 20 of 20")
LABEL = re.compile(rb"session (\d+)")


def problems_of(sessions, clients):
    output = sessions[0].output
    problems = []
    if sessions[0].console_exits != [0]:
        problems.append("the server exited with %s" % sessions[0].console_exits)
    printed = sorted(line for line in output.splitlines() if line.startswith("session "))
    expected = sorted(SESSION_LINE % number for number in range(1, clients + 1))
    if printed != expected:
        problems.append("the sessions printed %r, not %r" % (printed, expected))
    seen = []
    for session in sessions:
        if session.client_exit != LOGOFF:
            problems.append("a client exited with %d, not a logoff" % session.client_exit)
        with open(os.path.join(session.client_tmpdir, PLUGIN_LOG), "rb") as log:
            labels = set(LABEL.findall(log.read()))
        if len(labels) != 1:
            problems.append("%s: the plug-in saw the labels %s" % (session.folder, sorted(labels)))
        seen += labels
    if sorted(seen) != sorted(str(number).encode() for number in range(1, clients + 1)):
        problems.append("the clients saw the labels %s between them" % sorted(seen))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--server", required=True, help="palumo-server-sessions-example")
    parser.add_argument("--certificate", required=True)
    parser.add_argument("--private-key", required=True)
    parser.add_argument("--redirect", required=True, help="libpalumo_addin_redirect.so")
    parser.add_argument("--plugin-dir", required=True, help="the folder of the built plug-in")
    parser.add_argument("--clients", type=int, default=4)
    parser.add_argument("--silent", type=int, default=4, help="connections that never log on")
    arguments = parser.parse_args()
    server = [arguments.server, "0", arguments.certificate, arguments.private_key,
              str(arguments.clients)]
    silent = []

    def connect_silently(port):
        for _ in range(arguments.silent):
            silent.append(socket.create_connection(("127.0.0.1", port)))

    with rdp_loopback.Loopback(None, arguments.redirect) as loopback:
        try:
            sessions = loopback.serve_many(server, "PalumoClientDriver", arguments.plugin_dir,
                                           arguments.clients, before_clients=connect_silently)
        except rdp_loopback.SessionError as error:
            print("FAILED: %s" % error)
            return 1
        finally:
            for connection in silent:
                connection.close()
        problems = problems_of(sessions, arguments.clients)
    for problem in problems:
        print("FAILED: %s" % problem)
    if not problems:
        print("%d sessions at once in one server beside %d silent connections, each with its own "
              "replies (%.1f s)" % (arguments.clients, arguments.silent, sessions[0].seconds))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
