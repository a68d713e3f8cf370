#!/usr/bin/env python3
"""The Debian packages as a user gets them: made by the build's packages target, then unpacked
into one scratch root (dpkg-deb -x), as apt would install them under /. Each must hold exactly the
expected files (documents compressed), name each of its programs in its description and depend
on what its binaries need (the add-in's also on FreeRDP's client library; the SDK's on the library
package of its own version and on WinPR's and FreeRDP's development packages). The manual pages
must render without a warning, and their examples must run from there as they show: palumo-run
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
from package_checks import expected_files, listing_problems, report  # noqa: E402

# What each package must declare beyond its files: dpkg-shlibdeps' findings carry a version.
FOUND_BY_SHLIBDEPS = [r"libc6 \(>= [^)]+\)", r"libstdc\+\+6 \(>= [^)]+\)"]
CONTROL = {
    "palumo-client-driver": {
        "Depends": FOUND_BY_SHLIBDEPS + [r"libfreerdp-client2-2\b"],
        "Recommends": [r"freerdp2-x11\b"],
    },
    "libpalumo-server-c1": {
        "Depends": FOUND_BY_SHLIBDEPS + [r"libwinpr2-2 \(>= [^)]+\)"],
        "Section": [r"^libs$"],
    },
    "palumo-client-driver-dev": {
        "Depends": [r"libpalumo-server-c1 \(= \S+\)", r"libwinpr2-dev\b", r"freerdp2-dev\b",
                    r"pkg-config\b"],
        "Recommends": [r"palumo-client-driver \(= \S+\)"],
        "Section": [r"^libdevel$"],
    },
}


def field(deb, name):
    return subprocess.run(["dpkg-deb", "--field", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def control_problems(deb):
    package = field(deb, "Package")
    if package not in CONTROL:
        return ["%s is the package %r, which is not expected" % (deb, package)]
    return ["%s: %s: %r has no %s" % (package, name, field(deb, name), wanted)
            for name, patterns in CONTROL[package].items() for wanted in patterns
            if not re.search(wanted, field(deb, name))]


def package_files(deb):
    """The package's files and links below /usr, relative to it, as dpkg-deb lists them."""
    listed = subprocess.run(["dpkg-deb", "--contents", deb], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    # "-rw-r--r-- root/root 1234 2026-12-09 05:00 ./usr/bin/palumo-run" ("... -> target" for a link)
    return sorted(line.split()[5][len("./usr/"):] for line in listed if not line.startswith("d"))


def description_problems(deb, files):
    """The programs in /usr/bin among the files that the package's description does not name."""
    description = field(deb, "Description")
    return ["%s: the description does not name %s" % (deb, program)
            for program in (name[len("bin/"):] for name in files if name.startswith("bin/"))
            if not re.search(r"\b%s\b" % re.escape(program), description)]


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
    parser.add_argument("--deb", required=True, action="append",
                        help="a package file the build makes (once per package)")
    parser.add_argument("--files", required=True, action="append",
                        help="the listing of that package's files under /usr, in the same order")
    parser.add_argument("--root", required=True, help="the scratch root to unpack them into")
    arguments = parser.parse_args()

    subprocess.run([arguments.cmake, "--build", arguments.build, "--target", "packages"],
                   check=True)
    shutil.rmtree(arguments.root, ignore_errors=True)
    os.makedirs(arguments.root)
    problems = []
    for deb, listing in zip(arguments.deb, arguments.files):
        found = package_files(deb)
        problems += listing_problems(deb, found, expected_files(listing)) + control_problems(deb)
        problems += description_problems(deb, found)
        subprocess.run(["dpkg-deb", "--extract", deb, arguments.root], check=True)
    usr = os.path.join(arguments.root, "usr")
    for page in glob.glob(os.path.join(usr, "share", "man", "man*", "*.gz")):
        problems += man_page_problems(page) + example_problems(arguments.root, page)
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
