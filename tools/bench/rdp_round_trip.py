#!/usr/bin/env python3
"""What the plug-in adds over a real RDP connection (tools/rdp_loopback) to the channel's own cost,
and how that compares with the floor of its log. Four add-ins take turns in the same run, each
session sending "Hello|" the same number of times:
- the plug-in over its static channels;
- the plug-in over its dynamic channel (xfreerdp /dvc:, the console opening PlmDvc1);
- the echo add-in, which only sends each message back: the channel's own cost;
- the echo add-in writing, where the plug-in logs and as its log must at the least, lines of the
  lengths the plug-in logged for one request (PALUMO_ECHO_FLOOR_LINES): the channel and the floor.
Prints the median and 95th percentile round trip of each (the median over the sessions), what the
plug-in and the floor add to the echo's median, and the time from starting xfreerdp to the first
reply. Fails only when a session does, whatever the figures."""

import argparse
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "rdp_loopback"))
import rdp_loopback  # noqa: E402

FIGURES = re.compile(r"(\d+) round trips: median ([0-9.]+) ms, 95th percentile ([0-9.]+) ms")
LOGOFF = 12
MICROSECONDS_PER_MILLISECOND = 1000
PLUGIN_LOG = "PalumoClientDriver.log"
# The plug-in's log lines of one request run from the one after a finished write to the next
# finished write; its reply goes out after the line that shows it.
WRITE_FINISHED = b'-Event "Write complete"'
REPLY_SHOWN = b"<-- "
FLOOR_VARIABLE = "PALUMO_ECHO_FLOOR_LINES"


class Failed(Exception):
    pass


class Addin:
    def __init__(self, label, name, folder, reply, environment=None, dynamic=False):
        self.label, self.name, self.folder, self.reply = label, name, folder, reply
        self.environment = environment or {}
        self.kinds = rdp_loopback.DYNAMIC_ADDIN if dynamic else rdp_loopback.STATIC_ADDIN
        self.channels = ["--channels", "dynamic"] if dynamic else []
        self.sessions = []  # (median, 95th percentile) in milliseconds of each session
        self.last_session = None

    def run(self, loopback, repeat):
        session = loopback.run([["--repeat", str(repeat), "--command", "Hello| => " + self.reply] +
                                self.channels],
                               self.name, self.folder, self.environment, self.kinds)
        if session.console_exits != [0] or session.client_exit != LOGOFF:
            raise Failed("the session with %s (console: %s, xfreerdp: %d)" %
                         (self.label, session.console_exits, session.client_exit))
        return session

    def measure(self, loopback, requests):
        self.last_session = self.run(loopback, requests)
        figures = FIGURES.search(self.last_session.output)
        if not figures:
            raise Failed("the session with %s printed no round trips" % self.label)
        self.sessions.append((float(figures.group(2)), float(figures.group(3))))

    def figure(self, index):
        return statistics.median(session[index] for session in self.sessions)

    def first_reply(self, loopback):
        seconds = self.run(loopback, 1).first_reply_seconds
        if seconds is None:
            raise Failed("the session with %s showed no reply" % self.label)
        return seconds


def lines_of_one_request(log_path):
    """The lengths of the lines, line ends included, that the plug-in logged for one request in
    the middle of the session: those before its reply went out, and those after."""
    with open(log_path, "rb") as log:
        lines = log.read().splitlines(keepends=True)
    ends = [index for index, line in enumerate(lines) if WRITE_FINISHED in line]
    if len(ends) < 2:
        raise Failed("the plug-in's log shows fewer than two replies")
    middle = len(ends) // 2
    request = lines[ends[middle - 1] + 1:ends[middle] + 1]
    replied = next(index for index, line in enumerate(request) if REPLY_SHOWN in line) + 1
    return [len(line) for line in request[:replied]], [len(line) for line in request[replied:]]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--console", required=True, help="the palumo-server-console program")
    parser.add_argument("--redirect", required=True, help="libpalumo_addin_redirect.so")
    parser.add_argument("--plugin-dir", required=True, help="the folder of the plug-in")
    parser.add_argument("--echo-dir", required=True, help="the folder of the echo add-in")
    parser.add_argument("--requests", type=int, default=1000, help="requests per session")
    parser.add_argument("--sessions", type=int, default=3, help="sessions of each add-in")
    arguments = parser.parse_args()

    plugin = Addin("plug-in", "PalumoClientDriver", arguments.plugin_dir, "OK|Hello")
    dynamic = Addin("plug-in DVC", "PalumoClientDriver", arguments.plugin_dir, "OK|Hello",
                    dynamic=True)
    echo = Addin("echo add-in", "PalumoEcho", arguments.echo_dir, "Hello|")
    try:
        with rdp_loopback.Loopback(arguments.console, arguments.redirect) as loopback:
            plugin.measure(loopback, arguments.requests)
            before, after = lines_of_one_request(
                os.path.join(plugin.last_session.client_tmpdir, PLUGIN_LOG))
            setting = "%s/%s" % (",".join(map(str, before)), ",".join(map(str, after)))
            floor = Addin("echo + floor", "PalumoEcho", arguments.echo_dir, "Hello|",
                          {FLOOR_VARIABLE: setting})
            for turn in range(arguments.sessions):
                if turn > 0:
                    plugin.measure(loopback, arguments.requests)
                dynamic.measure(loopback, arguments.requests)
                echo.measure(loopback, arguments.requests)
                floor.measure(loopback, arguments.requests)
            starts = [addin.first_reply(loopback) for addin in (plugin, dynamic, echo)]
    except (rdp_loopback.SessionError, Failed) as error:
        print("FAILED: %s" % error)
        return 1

    print("\nRound trip of 'Hello|' over RDP on loopback, median of %d sessions of %d requests:" %
          (arguments.sessions, arguments.requests))
    print("%-13s %10s %12s" % ("", "median", "95th pct."))
    for addin in (plugin, dynamic, echo, floor):
        print("%-13s %7.3f ms %9.3f ms" % (addin.label, addin.figure(0), addin.figure(1)))
    added = (plugin.figure(0) - echo.figure(0)) * MICROSECONDS_PER_MILLISECOND
    floor_added = (floor.figure(0) - echo.figure(0)) * MICROSECONDS_PER_MILLISECOND
    dynamic_added = (dynamic.figure(0) - echo.figure(0)) * MICROSECONDS_PER_MILLISECOND
    print("The plug-in adds %.1f us to the echo's round trip over its static channels, %.1f us "
          "over its dynamic channel; the floor of its log (%d lines before the reply, %d after: "
          "%d bytes) adds %.1f us." % (added, dynamic_added, len(before), len(after),
                                       sum(before) + sum(after), floor_added))
    print("Time from starting xfreerdp to the first reply: plug-in %.2f s, over its dynamic "
          "channel %.2f s, echo add-in %.2f s." % tuple(starts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
