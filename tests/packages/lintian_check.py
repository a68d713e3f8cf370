#!/usr/bin/env python3
"""lintian on the Debian packages, with their informational tags too: every tag it gives a package
must be one of that package's expected ones (each explained in docs/install.md, "Lintian"), and each
expected one must still come, so that the list stays true. lintian's whole output is printed
(ctest -V shows it)."""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import expected_files, listing_problems, report  # noqa: E402

# "W: package: tag detail" (and "E:", "I:", "P:"; an "N:" line is an explanation).
TAG_LINE = re.compile(r"^[EWIP]: (\S+): (\S+)")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--deb", required=True, action="append", help="a package (once each)")
    parser.add_argument("--expected", required=True,
                        help="the expected tags, one a line: package, a space, tag")
    arguments = parser.parse_args()

    done = subprocess.run(["lintian", "--display-info", "--pedantic", "--fail-on", "none",
                           "--tag-display-limit", "0"] + arguments.deb,
                          capture_output=True, text=True)
    print(done.stdout + done.stderr)
    if done.returncode != 0:
        return report(["lintian exited with %d" % done.returncode])
    tags = sorted({"%s %s" % match.groups()
                   for match in map(TAG_LINE.match, done.stdout.splitlines()) if match})
    return report(listing_problems("lintian's output", tags, expected_files(arguments.expected)))


if __name__ == "__main__":
    sys.exit(main())
