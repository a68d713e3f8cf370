#!/usr/bin/env python3
"""What the plug-in adds over a real RDP connection (tools/rdp_loopback) to the channel's own cost,
the echo add-in's, which only sends each message back: sessions of each in turn in the same run,
each sending "Hello|" the same number of times, and one more of each with a single request, timed from
starting xfreerdp to the first reply. Prints the median and 95th percentile round trip of both,
both times to the first reply, and what the plug-in adds next to the floor of its log: the lines
it logged for one request, timed by palumo-bench --floor-lines. Fails only when a session or the
bench does, whatever the figures."""

import argparse
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "rdp_loopback"))
import rdp_loopback  # noqa: E402

FIGURES = re.compile(r"(\d+) round trips: median ([0-9.]+) ms, 95th percentile ([0-9.]+) ms")
FLOOR = re.compile(r"floor us per request: ([0-9.]+)")
LOGOFF = 12
MICROSECONDS_PER_MILLISECOND = 1000
PLUGIN_LOG = "PalumoClientDriver.log"
# The log line of each request the plug-in received.
REQUEST_LINE = b"--> Hello|"


class Failed(Exception):
    pass


def run(loopback, addin, addin_dir, reply, repeat):
    session = loopback.run([["--repeat", str(repeat), "--command", "Hello| => " + reply]],
                           addin, addin_dir)
    if session.console_exits != [0] or session.client_exit != LOGOFF:
        raise Failed("the session with %s (console: %s, xfreerdp: %d)" %
                     (addin, session.console_exits, session.client_exit))
    return session


def round_trips(loopback, addin, addin_dir, reply, requests):
    """(median, 95th percentile) in milliseconds, and the session."""
    session = run(loopback, addin, addin_dir, reply, requests)
    figures = FIGURES.search(session.output)
    if not figures:
        raise Failed("the session with %s printed no round trips" % addin)
    return (float(figures.group(2)), float(figures.group(3))), session


def lines_of_one_request(log_path):
    """The length of each line, line end included, that the plug-in logged from one request's
    arrival to the next one's, in the middle of the session."""
    with open(log_path, "rb") as log:
        lines = log.read().splitlines(keepends=True)
    starts = [index for index, line in enumerate(lines) if REQUEST_LINE in line]
    if len(starts) < 2:
        raise Failed("the plug-in's log shows fewer than two requests")
    middle = len(starts) // 2
    return [len(line) for line in lines[starts[middle - 1]:starts[middle]]]


def floor_microseconds(bench, lines):
    """What the log I/O of those lines costs at the least, per request."""
    output = subprocess.run([bench, "--floor-lines", ",".join(map(str, lines))],
                            capture_output=True, text=True, check=False).stdout
    figure = FLOOR.search(output)
    if not figure:
        raise Failed("palumo-bench gave no floor: %s" % output)
    return float(figure.group(1))


def first_reply(loopback, addin, addin_dir, reply):
    """Seconds from starting the client to the first reply."""
    seconds = run(loopback, addin, addin_dir, reply, 1).first_reply_seconds
    if seconds is None:
        raise Failed("the session with %s showed no reply" % addin)
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--console", required=True, help="the palumo-server-console program")
    parser.add_argument("--redirect", required=True, help="libpalumo_addin_redirect.so")
    parser.add_argument("--plugin-dir", required=True, help="the folder of the plug-in")
    parser.add_argument("--echo-dir", required=True, help="the folder of the echo add-in")
    parser.add_argument("--bench", required=True, help="the palumo-bench program")
    parser.add_argument("--requests", type=int, default=1000, help="requests per session")
    parser.add_argument("--sessions", type=int, default=3,
                        help="sessions of each add-in, taken in turn; the figures are the median "
                        "of their medians and 95th percentiles")
    arguments = parser.parse_args()

    addins = (("plug-in", "PalumoClientDriver", arguments.plugin_dir, "OK|Hello"),
              ("echo add-in", "PalumoEcho", arguments.echo_dir, "Hello|"))
    try:
        with rdp_loopback.Loopback(arguments.console, arguments.redirect) as loopback:
            sessions = [[round_trips(loopback, *addin[1:], arguments.requests) for addin in addins]
                        for _ in range(arguments.sessions)]
            starts = [first_reply(loopback, *addin[1:]) for addin in addins]
            trips = [tuple(statistics.median(run[index][0][figure] for run in sessions)
                           for figure in range(2)) for index in range(len(addins))]
            plugin_session = sessions[-1][0][1]
            lines = lines_of_one_request(os.path.join(plugin_session.client_tmpdir, PLUGIN_LOG))
        floor = floor_microseconds(arguments.bench, lines)
    except (rdp_loopback.SessionError, Failed) as error:
        print("FAILED: %s" % error)
        return 1

    print("\nRound trip of 'Hello|' over RDP on loopback, %d sessions of %d requests each:" %
          (arguments.sessions, arguments.requests))
    print("%-12s %10s %12s %16s" % ("", "median", "95th pct.", "first reply"))
    for (name, *_), (median, p95), start in zip(addins, trips, starts):
        print("%-12s %7.3f ms %9.3f ms %14.2f s" % (name, median, p95, start))
    added = (trips[0][0] - trips[1][0]) * MICROSECONDS_PER_MILLISECOND
    print("The plug-in adds %.0f us per round trip (median); the floor of the %d lines it logs "
          "per request (%d bytes) is %.1f us: %.2f times the floor." %
          (added, len(lines), sum(lines), floor, added / floor))
    return 0


if __name__ == "__main__":
    sys.exit(main())
