#!/usr/bin/env python3
"""The time a request and its reply take over a real RDP connection (tools/rdp_loopback), for the
plug-in and for the echo add-in, which only sends each message back (the channel's own cost):
one session each in the same run, each sending "Hello|" the same number of times. Prints the
median and 95th percentile round trip of both and their ratio. Fails only when a session does,
whatever the figures."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "tools", "rdp_loopback"))
import rdp_loopback  # noqa: E402

FIGURES = re.compile(r"(\d+) round trips: median ([0-9.]+) ms, 95th percentile ([0-9.]+) ms")
LOGOFF = 12


def measure(loopback, requests, addin, addin_dir, reply):
    """(median, 95th percentile) in milliseconds, or None when the session failed."""
    session = loopback.run([["--repeat", str(requests), "--command", "Hello| => " + reply]],
                           addin, addin_dir)
    figures = FIGURES.search(session.output)
    if session.console_exits != [0] or session.client_exit != LOGOFF or not figures:
        print("FAILED: the session with %s (console: %s, xfreerdp: %d)" %
              (addin, session.console_exits, session.client_exit))
        return None
    return float(figures.group(2)), float(figures.group(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--console", required=True, help="the palumo-server-console program")
    parser.add_argument("--redirect", required=True, help="libpalumo_addin_redirect.so")
    parser.add_argument("--plugin-dir", required=True, help="the folder of the plug-in")
    parser.add_argument("--echo-dir", required=True, help="the folder of the echo add-in")
    parser.add_argument("--requests", type=int, default=1000)
    arguments = parser.parse_args()

    with rdp_loopback.Loopback(arguments.console, arguments.redirect) as loopback:
        try:
            plugin = measure(loopback, arguments.requests, "PalumoClientDriver",
                             arguments.plugin_dir, "OK|Hello")
            echo = measure(loopback, arguments.requests, "PalumoEcho", arguments.echo_dir,
                           "Hello|")
        except rdp_loopback.SessionError as error:
            print("FAILED: %s" % error)
            return 1
    if not plugin or not echo:
        return 1
    print("\nRound trip of 'Hello|' over RDP on loopback, %d requests each:" % arguments.requests)
    print("%-12s %10s %12s" % ("", "median", "95th pct."))
    for name, (median, p95) in (("plug-in", plugin), ("echo add-in", echo)):
        print("%-12s %7.3f ms %9.3f ms" % (name, median, p95))
    print("%-12s %10.2f %12.2f" % ("ratio", plugin[0] / echo[0], plugin[1] / echo[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
