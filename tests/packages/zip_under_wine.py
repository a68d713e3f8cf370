#!/usr/bin/env python3
"""The ZIP under Wine, as a user or a group policy deploys it: unpacked, its palumo-run runs a
session through the plug-in and drivers folder beside it; its register.reg, imported with reg.exe,
sets the add-in's key to the path it names, and its unregister.reg takes the key away again."""

import argparse
import os
import shutil
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import report, session_problems  # noqa: E402
from wine_registry import Wine, registration, windows_path  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--scratch", required=True, help="a folder to unpack it into")
    parser.add_argument("--session", required=True, help="a console script of a session")
    parser.add_argument("emulator", nargs="+", help="what runs a Windows program (Wine)")
    arguments = parser.parse_args()
    wine = Wine(arguments.emulator)

    shutil.rmtree(arguments.scratch, ignore_errors=True)
    with zipfile.ZipFile(arguments.zip) as archive:
        archive.extractall(arguments.scratch)
        top = os.path.join(arguments.scratch, os.path.commonpath(archive.namelist()))
    problems = session_problems(arguments.emulator + [os.path.join(top, "palumo-run.exe")],
                                arguments.session)

    register = os.path.join(top, "register.reg")
    key, name, value = registration(register)
    for reg_file, wanted in ((register, {name: value}), (os.path.join(top, "unregister.reg"), None)):
        status, output = wine.run("reg", "import", windows_path(reg_file))
        if status != 0:
            problems.append("reg import %s: exit %d\n%s" % (reg_file, status, output))
        if wine.values(key) != wanted:
            problems.append("after importing %s the key %s holds %s, not %s" %
                            (reg_file, key, wine.values(key), wanted))
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
