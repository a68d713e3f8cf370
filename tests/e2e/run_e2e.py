#!/usr/bin/env python3
"""One RDP session end to end: palumo-server-console runs a script against xfreerdp under Xvfb,
with a static channel add-in taken from the build tree (tools/rdp_loopback). With several scripts
the console drops the connection after each but the last, and the client reconnects to the next.
Passes when the consoles and the client end with the expected exit codes, the consoles printed
what was asked for, and the plug-in's log holds the lines asked for."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "tools", "rdp_loopback"))
import plugin_log  # noqa: E402
import rdp_loopback  # noqa: E402


def problems_of(session, arguments):
    problems = ["the console exited with %d, not %d" % (status, arguments.console_exit)
                for status in session.console_exits if status != arguments.console_exit]
    if arguments.client_exit is not None and session.client_exit != arguments.client_exit:
        problems.append("xfreerdp exited with %d, not %d" % (session.client_exit,
                                                              arguments.client_exit))
    problems += ["the console did not print '%s'" % wanted for wanted in arguments.expect_output
                 if wanted not in session.output]
    client_lines = _client_lines(session.client_log)
    problems += ["xfreerdp printed no line matching '%s'" % wanted
                 for wanted in arguments.client_output_has
                 if not any(re.search(wanted, line) for line in client_lines)]
    problems += ["xfreerdp printed '%s'" % line for unwanted in arguments.client_output_lacks
                 for line in client_lines if re.search(unwanted, line)]
    if arguments.log_lines:
        log = os.path.join(session.client_tmpdir, plugin_log.LOG_FILE_NAME)
        problems += plugin_log.problems_of(log, arguments.log_lines)
    return problems


def _channels(arguments, index):
    if not arguments.channels:
        return []
    return ["--channels", arguments.channels[min(index, len(arguments.channels) - 1)]]


def _client_lines(client_log):
    with open(client_log, errors="replace") as log:
        return log.read().splitlines()


def fail(problems, client_log):
    if client_log and os.path.exists(client_log):
        with open(client_log) as log:
            print("--- xfreerdp's output ---\n" + log.read())
    print("FAILED: " + "\n".join(problems))
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--console", required=True, help="the palumo-server-console program")
    parser.add_argument("--script", required=True, action="append",
                        help="the console script to run; again for each reconnection")
    parser.add_argument("--addin", help="the add-in's name for /vc: (none: no add-in at all)")
    parser.add_argument("--addin-dir", help="the folder that holds libNAME-client.so")
    parser.add_argument("--redirect", help="libpalumo_addin_redirect.so, which loads it there")
    parser.add_argument("--addin-kind", action="append", choices=["/vc:", "/dvc:"],
                        help="how the client loads the add-in; again for both (default /vc:)")
    parser.add_argument("--channels", action="append", default=[],
                        help="the console's --channels for each script in turn; the last one "
                             "holds for the scripts after it")
    parser.add_argument("--console-exit", type=int, default=0)
    parser.add_argument("--client-exit", type=int, default=12,
                        help="12 is a logoff, the normal end; -1: do not check")
    parser.add_argument("--expect-output", action="append", default=[])
    parser.add_argument("--client-output-has", action="append", default=[],
                        help="a regular expression some line of xfreerdp's output must match")
    parser.add_argument("--client-output-lacks", action="append", default=[],
                        help="a regular expression no line of xfreerdp's output may match")
    parser.add_argument("--log-lines", help="the lines the plug-in's log must hold (plugin_log.py)")
    parser.add_argument("console_args", nargs="*", help="more console options, after --")
    arguments = parser.parse_args()
    if arguments.client_exit < 0:
        arguments.client_exit = None

    with rdp_loopback.Loopback(arguments.console, arguments.redirect) as loopback:
        try:
            session = loopback.run([["--script", script] + _channels(arguments, index) +
                                    arguments.console_args
                                    for index, script in enumerate(arguments.script)],
                                   arguments.addin, arguments.addin_dir,
                                   kinds=arguments.addin_kind or rdp_loopback.STATIC_ADDIN)
        except rdp_loopback.SessionError as error:
            return fail([str(error)], error.client_log)
        print("session took %.1f s" % session.seconds)
        problems = problems_of(session, arguments)
        return fail(problems, session.client_log) if problems else 0


if __name__ == "__main__":
    sys.exit(main())
