#!/usr/bin/env python3
"""The server library over real RDP: server_library_session listens on loopback, xfreerdp with the
plug-in connects to it, and the program runs a measuring session through the library and drops the
connection; the client reconnects to a second run of the program, a new session. Passes when both
runs end with 0; prints their output, round-trip figures included."""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "tools", "rdp_loopback"))
import rdp_loopback  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--server", required=True, help="the server_library_session program")
    parser.add_argument("--redirect", required=True, help="libpalumo_addin_redirect.so")
    parser.add_argument("--plugin-dir", required=True, help="the folder of the built plug-in")
    parser.add_argument("--dynamic", action="store_true",
                        help="over the plug-in's dynamic channel, loaded with /dvc:")
    arguments = parser.parse_args()
    kind = ["dynamic"] if arguments.dynamic else []
    with rdp_loopback.Loopback(arguments.server, arguments.redirect) as loopback:
        session = loopback.run([["session"] + kind, ["again"] + kind], addin="PalumoClientDriver",
                               addin_dir=arguments.plugin_dir,
                               kinds=rdp_loopback.DYNAMIC_ADDIN if arguments.dynamic
                               else rdp_loopback.STATIC_ADDIN)
    if session.console_exits != [0, 0]:
        print("FAILED: the server program exited with %s" % session.console_exits)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
