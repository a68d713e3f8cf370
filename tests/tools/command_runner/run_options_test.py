#!/usr/bin/env python3
"""palumo-run as a program: its options are never sent as commands, blank commands are skipped,
and a reply that is not OK changes the exit status only when --strict asks for it."""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from program_check import ProgramCheck  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--version", required=True, help="the version the build was given")
    parser.add_argument("emulator", nargs="*", help="what runs the program (Wine)")
    arguments = parser.parse_args()
    check = ProgramCheck(arguments.program, arguments.emulator)

    check.expect(["--version"], 0, stdout="palumo-run %s\n" % arguments.version)
    check.expect(["--help"], 0, stdout_has="--strict")
    check.expect(["--bogus", "Hello|"], 2, stdout="", stderr_has="unknown option '--bogus'")
    check.expect(["--plugin"], 2, stdout="", stderr_has="--plugin needs a path")
    check.expect(["Hello|", "Nope|"], 0,
                 stdout='Hello| -> OK|Hello\nNope| -> ERROR|Unknown command "Nope"\n')
    check.expect(["--strict", "Hello|", "Nope|"], 1, stdout_has="Nope| -> ERROR")
    check.expect(["--strict", "Hello|"], 0)
    check.expect(["--", "--version"], 0,
                 stdout='--version -> ERROR|Unknown command "--version"\n')
    check.expect([], 0, stdin="Hello|\n\n   \nHello|x|\n",
                 stdout="Hello| -> OK|Hello\nHello|x| -> OK|Hello\n")
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
