#!/usr/bin/env python3
"""What the plug-in adds over a real RDP connection (tools/rdp_loopback) to the channel's own cost,
the echo add-in's, which only sends each message back: one session of each in the same run, each
sending "Hello|" the same number of times, and one more of each with a single request, timed from
starting xfreerdp to the first reply. Prints the median and 95th percentile round trip of both,
what the plug-in adds, and both times to the first reply. Fails only when a session does, whatever
the figures."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "rdp_loopback"))
import rdp_loopback  # noqa: E402

FIGURES = re.compile(r"(\d+) round trips: median ([0-9.]+) ms, 95th percentile ([0-9.]+) ms")
LOGOFF = 12
MICROSECONDS_PER_MILLISECOND = 1000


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
    """(median, 95th percentile) in milliseconds."""
    figures = FIGURES.search(run(loopback, addin, addin_dir, reply, requests).output)
    if not figures:
        raise Failed("the session with %s printed no round trips" % addin)
    return float(figures.group(2)), float(figures.group(3))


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
    parser.add_argument("--requests", type=int, default=1000)
    arguments = parser.parse_args()

    addins = (("plug-in", "PalumoClientDriver", arguments.plugin_dir, "OK|Hello"),
              ("echo add-in", "PalumoEcho", arguments.echo_dir, "Hello|"))
    try:
        with rdp_loopback.Loopback(arguments.console, arguments.redirect) as loopback:
            trips = [round_trips(loopback, *addin[1:], arguments.requests) for addin in addins]
            starts = [first_reply(loopback, *addin[1:]) for addin in addins]
    except (rdp_loopback.SessionError, Failed) as error:
        print("FAILED: %s" % error)
        return 1

    print("\nRound trip of 'Hello|' over RDP on loopback, %d requests each:" % arguments.requests)
    print("%-12s %10s %12s %16s" % ("", "median", "95th pct.", "first reply"))
    for (name, *_), (median, p95), start in zip(addins, trips, starts):
        print("%-12s %7.3f ms %9.3f ms %14.2f s" % (name, median, p95, start))
    added = (trips[0][0] - trips[1][0]) * MICROSECONDS_PER_MILLISECOND
    print("The plug-in adds %.0f us per round trip (median)." % added)
    return 0


if __name__ == "__main__":
    sys.exit(main())
