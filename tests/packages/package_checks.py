"""What the package tests share: the files a package must hold, and a session through an installed
palumo-run, checked against the console script of the installed plug-in's session over RDP
(tests/e2e/installed_session.txt: "COMMAND => REPLY" lines)."""

import os
import subprocess

# How long one palumo-run of a few commands may take, under Wine too.
RUN_SECONDS = 60


ZIP_ONLY = " (ZIP only)"


def expected_files(listing, msi=False):
    """The files a listing names, one a line; # begins a comment. A name marked (ZIP only) is left
    out of the MSI's files."""
    with open(listing) as lines:
        names = [line.strip() for line in lines if line.strip() and not line.startswith("#")]
    return sorted(name[:-len(ZIP_ONLY)] if name.endswith(ZIP_ONLY) else name for name in names
                  if not (msi and name.endswith(ZIP_ONLY)))


def files_below(folder):
    """Every file below folder, relative to it, with "/" between the names."""
    return sorted(os.path.relpath(os.path.join(parent, name), folder).replace(os.sep, "/")
                  for parent, _, names in os.walk(folder) for name in names)


def listing_problems(what, found, expected):
    return (["%s lacks %s" % (what, name) for name in sorted(set(expected) - set(found))] +
            ["%s holds %s, which is not expected" % (what, name)
             for name in sorted(set(found) - set(expected))])


def session_problems(command, script):
    """Runs the script's commands through palumo-run (command: how to start it, with any emulator)
    and compares what it prints with the script's replies."""
    requests = []
    with open(script) as lines:
        for line in lines:
            line = line.strip()
            if line and not line.startswith("#"):
                request, reply = line.split(" => ")
                requests.append((request, reply))
    done = subprocess.run(command + [request for request, _ in requests], capture_output=True,
                          text=True, timeout=RUN_SECONDS)
    printed = done.stdout.replace("\r\n", "\n")  # msvcrt writes CR LF to a pipe
    wanted = "".join("%s -> %s\n" % pair for pair in requests)
    if done.returncode == 0 and printed == wanted:
        return []
    return ["%s exited with %d and printed %r, not %r; it said %r" %
            (" ".join(command), done.returncode, printed, wanted, done.stderr)]


def report(problems):
    for problem in problems:
        print("FAILED: " + problem)
    return 1 if problems else 0
