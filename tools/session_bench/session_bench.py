#!/usr/bin/env python3
"""Typed calls over real RDP with several sessions in one server process: palumo-session-bench
serves 1, 4 and 8 stock xfreerdp clients with the plug-in at once on loopback (tools/rdp_loopback),
and every session times its calls while all the others call too. Prints, for each count of
sessions, the median and 95th percentile of a call, and the server process's threads and resident
memory while it listens and while it serves them all, with what each session adds. calls/s: the
calls of all sessions together per second. Each figure is the median over the runs, which take
turns: 1, 4, 8, 1, 4, 8, ... The row of one
session is the floor the others compare with, taken in the same run. Fails only when a session
does, whatever the figures."""

import argparse
import os
import re
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "rdp_loopback"))
import rdp_loopback  # noqa: E402

CALLS = re.compile(r"(\d+) sessions, (\d+) calls: median ([0-9.]+) ms, 95th percentile "
                   r"([0-9.]+) ms, (\d+) calls/s, 0 wrong")
PROCESS = re.compile(r"process (listening|serving): (\d+) threads, (\d+) KiB resident")
LOGOFF = 12
# Eight clients logging on together on two busy cores take a while.
CLIENT_SECONDS = 120


class Failed(Exception):
    pass


def measure(loopback, build, sessions, calls):
    server = [os.path.join(build, "palumo-session-bench"), "0",
              os.path.join(build, "palumo-server-console.crt"),
              os.path.join(build, "palumo-server-console.key"), str(sessions), str(calls)]
    served = loopback.serve_many(server, "PalumoClientDriver", build, sessions, CLIENT_SECONDS)
    output = served[0].output
    figures = CALLS.search(output)
    process = {when: (int(threads), int(kib)) for when, threads, kib in PROCESS.findall(output)}
    exits = [session.client_exit for session in served]
    if served[0].console_exits != [0] or not figures or len(process) != 2 or \
            exits != [LOGOFF] * sessions:
        raise Failed("%d sessions: the server exited with %s, its clients with %s" %
                     (sessions, served[0].console_exits, exits))
    (threads_before, kib_before), (threads, kib) = process["listening"], process["serving"]
    return (sessions, int(figures.group(2)), float(figures.group(3)), float(figures.group(4)),
            int(figures.group(5)), threads, kib, (threads - threads_before) / sessions,
            (kib - kib_before) / sessions)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(HERE, os.pardir, os.pardir, "build",
                                                        "linux"),
                        help="the Linux build tree (default: build/linux)")
    parser.add_argument("--sessions", type=int, nargs="+", default=[1, 4, 8],
                        help="the counts of sessions to serve at once, one run each")
    parser.add_argument("--calls", type=int, default=1000, help="calls per session")
    parser.add_argument("--runs", type=int, default=3, help="runs of each count of sessions")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    runs = {sessions: [] for sessions in arguments.sessions}
    try:
        with rdp_loopback.Loopback(None, os.path.join(build, "libpalumo_addin_redirect.so")) \
                as loopback:
            for _ in range(arguments.runs):
                for sessions in arguments.sessions:
                    runs[sessions].append(measure(loopback, build, sessions, arguments.calls))
    except (rdp_loopback.SessionError, Failed) as error:
        print("FAILED: %s" % error)
        return 1
    rows = [tuple(statistics.median(column) for column in zip(*runs[sessions]))
            for sessions in arguments.sessions]

    print("\nGetWavelengthValue over RDP on loopback, sessions served at once by one process "
          "(median of %d runs):" % arguments.runs)
    print("%8s %6s %9s %10s %8s %8s %8s %14s %10s" % (
        "sessions", "calls", "median", "95th pct.", "calls/s", "threads", "RSS KiB",
        "threads/session", "KiB/session"))
    for row in rows:
        print("%8d %6d %6.3f ms %7.3f ms %8d %8d %8d %14.1f %10.0f" % row)
    return 0


if __name__ == "__main__":
    sys.exit(main())
