#!/usr/bin/env python3
"""The MSI under Wine, as an administrator installs it: an older version first, then this one over
it, which must leave one product with this version's files; the installed palumo-run must run a
session through the installed plug-in and its drivers folder; the removal must then take the files,
the folder, the registry key and the product away. After each step the files, the add-in's key (as
register.reg writes it, naming the installed plug-in) and the installed products are checked."""

import argparse
import ntpath
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import (expected_files, files_below, listing_problems, report,  # noqa: E402
                            session_problems)
from wine_registry import Wine, registration, windows_path  # noqa: E402

PRODUCT = "PalumoClientDriver"
PRODUCTS_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Written into an installed file of the older version: an upgrade must replace it.
OLDER_TEXT = "\nA file of the older version.\n"


class Installation:
    def __init__(self, wine, prefix, reg_file, files):
        self.wine = wine
        self.key, self.value_name, self.dll = registration(reg_file)
        drive, folder = ntpath.splitdrive(ntpath.dirname(self.dll))
        self.folder = os.path.join(prefix, "drive_%s" % drive[0].lower(),
                                   *folder.strip("\\").split("\\"))
        self.files = files

    def msiexec(self, *arguments):
        status, output = self.wine.run("msiexec", *arguments, "/qn")
        return [] if status == 0 else ["msiexec %s: exit %d\n%s" % (" ".join(arguments), status,
                                                                     output)]

    def products(self):
        return sorted(values.get("DisplayVersion", "?")
                      for values in self.wine.subkey_values(PRODUCTS_KEY).values()
                      if values.get("DisplayName") == PRODUCT)

    def problems(self, step, version):
        """What is wrong after step, with version installed (None: nothing)."""
        if version is None:
            found = files_below(self.folder) if os.path.exists(self.folder) else []
            wanted_files, wanted_value, wanted_products = [], None, []
        else:
            found = files_below(self.folder)
            wanted_files, wanted_value, wanted_products = self.files, self.dll, [version]
        values = self.wine.values(self.key)
        value = None if values is None else values.get(self.value_name)
        problems = listing_problems("the installed folder", found, wanted_files)
        if version is None and values is not None:
            problems.append("the key %s is still there: %s" % (self.key, values))
        elif value != wanted_value:
            problems.append("%s\\%s is %r, not %r" % (self.key, self.value_name, value,
                                                       wanted_value))
        if self.products() != wanted_products:
            problems.append("the products installed are %s, not %s" % (self.products(),
                                                                         wanted_products))
        return ["after %s: %s" % (step, problem) for problem in problems]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--prefix", required=True, help="the Wine prefix")
    parser.add_argument("--msi", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--older-msi", required=True)
    parser.add_argument("--older-version", required=True)
    parser.add_argument("--reg", required=True, help="register.reg of the packages")
    parser.add_argument("--files", required=True, help="the listing of the packages' files")
    parser.add_argument("--session", required=True, help="a console script of a session")
    parser.add_argument("emulator", nargs="+", help="what runs a Windows program (Wine)")
    arguments = parser.parse_args()
    wine = Wine(arguments.emulator)
    installation = Installation(wine, arguments.prefix, arguments.reg,
                                expected_files(arguments.files))
    msi, older = windows_path(arguments.msi), windows_path(arguments.older_msi)

    if os.path.exists(installation.folder):  # left behind by an interrupted run
        installation.msiexec("/x", msi)
        installation.msiexec("/x", older)
    problems = installation.msiexec("/i", older)
    problems += installation.problems("installing " + arguments.older_version,
                                      arguments.older_version)
    with open(os.path.join(installation.folder, "README.md"), "a") as readme:
        readme.write(OLDER_TEXT)

    problems += installation.msiexec("/i", msi)
    problems += installation.problems("the upgrade", arguments.version)
    with open(os.path.join(installation.folder, "README.md")) as readme:
        if readme.read().endswith(OLDER_TEXT):
            problems.append("the upgrade kept the older version's README.md")
    program = ntpath.join(ntpath.dirname(installation.dll), "palumo-run.exe")
    problems += session_problems(arguments.emulator + [program], arguments.session)

    problems += installation.msiexec("/x", msi)
    problems += installation.problems("the removal", None)
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
