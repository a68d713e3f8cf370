#!/usr/bin/env python3
"""The Debian package as a user gets it: made by the build's packages target, then unpacked into a
scratch root (dpkg-deb -x), as apt would install it under /. It must hold exactly the expected
files (its documents compressed), depend on what its binaries need and on FreeRDP's client
library, name each of its programs in its description, carry manual pages that man renders
without a warning, and the examples of those pages must run from there as they show: palumo-run
finding the add-in where the package put it, palumo-driver-check finding sim conformant."""

import argparse
import glob
import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import expected_files, files_below, listing_problems, report  # noqa: E402

# What the package must depend on: found by dpkg-shlibdeps in its binaries (with a version), and
# the FreeRDP library that loads the add-in.
DEPENDS = [r"libc6 \(>= [^)]+\)", r"libstdc\+\+6 \(>= [^)]+\)", r"libfreerdp-client2-2\b"]
RECOMMENDS = [r"freerdp2-x11\b"]


def field(deb, name):
    return subprocess.run(["dpkg-deb", "--field", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def control_problems(deb):
    problems = ["Depends: %r has no %s" % (field(deb, "Depends"), wanted) for wanted in DEPENDS
                if not re.search(wanted, field(deb, "Depends"))]
    return problems + ["Recommends: %r has no %s" % (field(deb, "Recommends"), wanted)
                       for wanted in RECOMMENDS if not re.search(wanted, field(deb, "Recommends"))]


def man_page_problems(page):
    """What man says about the page while rendering it, as lintian asks it."""
    environment = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
    done = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                          capture_output=True, text=True, env=environment)
    if done.returncode != 0 or done.stderr:
        return ["man %s: exit %d, %s" % (page, done.returncode, done.stderr)]
    return []


def examples(page):
    """The page's examples of its program: (command line, the lines it prints, none when the page
    shows none)."""
    with gzip.open(page, "rt") as source:
        text = source.read().replace("\\-", "-")
    program = os.path.basename(page).split(".")[0]
    for block in re.findall(r"^\.EX\n(.*?)^\.EE\n", text, re.MULTILINE | re.DOTALL):
        command, *printed = block.splitlines()
        if command.startswith("$ %s " % program):
            yield command[2:], printed


def example_problems(root, page):
    """Runs each example of the page with the program and the files under /usr from the root: it
    must succeed and print what the page shows."""
    shown = list(examples(page))
    if not shown:
        return ["%s shows no example to run" % page]
    problems = []
    for command, printed in shown:
        arguments = [os.path.join(root, "usr", "bin", argument) if index == 0 else
                     root + argument if argument.startswith("/usr/") else argument
                     for index, argument in enumerate(shlex.split(command))]
        done = subprocess.run(arguments, capture_output=True, text=True, timeout=60)
        if done.returncode != 0 or (printed and done.stdout.splitlines() != printed):
            problems.append("%s: exit %d, printed %r, not %r as its manual page shows; said %r" %
                            (command, done.returncode, done.stdout, printed, done.stderr))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True, help="the cmake program of the build")
    parser.add_argument("--build", required=True, help="the build tree whose packages to make")
    parser.add_argument("--deb", required=True, help="the package file the build makes")
    parser.add_argument("--root", required=True, help="the scratch root to unpack it into")
    parser.add_argument("--files", required=True, help="the listing of its files under /usr")
    arguments = parser.parse_args()

    subprocess.run([arguments.cmake, "--build", arguments.build, "--target", "packages"],
                   check=True)
    shutil.rmtree(arguments.root, ignore_errors=True)
    os.makedirs(arguments.root)
    subprocess.run(["dpkg-deb", "--extract", arguments.deb, arguments.root], check=True)
    usr = os.path.join(arguments.root, "usr")
    problems = listing_problems(arguments.deb, files_below(usr), expected_files(arguments.files))
    problems += control_problems(arguments.deb)
    description = field(arguments.deb, "Description")
    problems += ["the description does not name %s" % program
                 for program in os.listdir(os.path.join(usr, "bin"))
                 if not re.search(r"\b%s\b" % re.escape(program), description)]
    for page in glob.glob(os.path.join(usr, "share", "man", "man*", "*.gz")):
        problems += man_page_problems(page) + example_problems(arguments.root, page)
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
