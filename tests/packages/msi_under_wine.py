#!/usr/bin/env python3
"""The MSI under Wine, as a fleet's administrator deploys it. An older version is installed into a
folder of the administrator's choice, then this version over it without naming the folder again: one
product, this version's files, in that folder. The installed palumo-run runs a session through the
installed plug-in. A user who logs on for the first time is registered, with that folder, by the
logon mechanism. A rebuild of this version, installed over it, leaves one product. The removal
command of the installation guide takes the files, the folder, the machine's keys and the product
away, and a user's next logon takes that user's key away. Installed again into the default folder,
a user who logs on is registered again, and the MSI file removes it. After each step the files,
the add-in's key (as register.reg writes it), Add/Remove Programs and the products are checked.

Wine runs no Active Setup at logon: logon() does what Windows does then, for this product's
components. A user's registry is the prefix's HKCU; a new user is that HKCU without the add-in's
key and without any record of Active Setup runs."""

import argparse
import ntpath
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import (expected_files, files_below, listing_problems, report,  # noqa: E402
                            session_problems)
from wine_registry import Wine, registration, windows_path  # noqa: E402

PRODUCT = "PalumoClientDriver"
PRODUCTS_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
MACHINE_KEY = r"HKLM\Software\PalumoClientDriver"
ACTIVE_SETUP = r"Software\Microsoft\Active Setup\Installed Components"
DEFAULT_FOLDER = "C:\\Program Files\\PalumoClientDriver\\"
# A folder an administrator chooses; the space tests the quoting of every command that names it.
CHOSEN_FOLDER = "C:\\Fleet\\Palumo Client\\"
# Written into an installed file of the older version: an upgrade must replace it.
OLDER_TEXT = "\nA file of the older version.\n"
# The installation guide's removal command, the one line of its bat block that reads ProductCode.
REMOVAL_COMMAND = re.compile(r"^for /f .*ProductCode.*$", re.MULTILINE)


def active_setup_version(text):
    return tuple(int(part) for part in text.split(","))


class Machine:
    def __init__(self, wine, prefix, reg_file, files):
        self.wine = wine
        self.prefix = prefix
        self.key, self.value_name, default_dll = registration(reg_file)
        self.dll_name = ntpath.basename(default_dll)
        self.files = files

    def unix_path(self, windows):
        drive, folder = ntpath.splitdrive(windows)
        return os.path.join(self.prefix, "drive_%s" % drive[0].lower(),
                            *folder.strip("\\").split("\\"))

    def run_batch(self, text):
        """Runs text as a batch file, as a user or a logon would; its problems: a failure."""
        batch = os.path.join(self.prefix, "drive_c", "users", "root", "Temp", "palumo-test.bat")
        with open(batch, "w", newline="\r\n") as lines:
            lines.write("@echo off\n" + text + "\n")
        status, output = self.wine.run("cmd", "/c", "C:\\users\\root\\Temp\\palumo-test.bat")
        os.remove(batch)
        return [] if status == 0 else ["%s: exit %d\n%s" % (text, status, output)]

    def msiexec(self, *arguments):
        status, output = self.wine.run("msiexec", *arguments, "/qn")
        return [] if status == 0 else ["msiexec %s: exit %d\n%s" % (" ".join(arguments), status,
                                                                     output)]

    def products(self):
        """The Add/Remove Programs values of each of this product's entries."""
        return [values for values in self.wine.subkey_values(PRODUCTS_KEY).values()
                if values.get("DisplayName") == PRODUCT]

    def addin_path(self):
        values = self.wine.values(self.key)
        return None if values is None else values.get(self.value_name)

    def new_user(self):
        """The prefix's user as one who has never logged on to this machine."""
        self.wine.run("reg", "delete", self.key, "/f")
        self.wine.run("reg", "delete", "HKCU\\" + ACTIVE_SETUP, "/f")

    def logon(self):
        """What Windows does at a user's logon: runs the StubPath of each of the machine's Active
        Setup components (here: this product's) that is newer than the user's record of it."""
        machine = self.wine.subkey_values("HKLM\\" + ACTIVE_SETUP)
        for key, values in sorted(machine.items()):
            if PRODUCT not in values.get("StubPath", ""):
                continue
            record = "HKCU\\" + ACTIVE_SETUP + "\\" + key.rsplit("\\", 1)[1]
            ran = (self.wine.values(record) or {}).get("Version")
            if ran and active_setup_version(ran) >= active_setup_version(values["Version"]):
                continue
            self.run_batch(values["StubPath"])  # what it did counts, as for Windows, not its status
            self.wine.run("reg", "add", record, "/v", "Version", "/d", values["Version"], "/f")

    def problems(self, step, version, folder):
        """What is wrong after step, with version installed in folder (None: nothing installed;
        folder is then where it was)."""
        found = files_below(self.unix_path(folder)) if os.path.exists(
            self.unix_path(folder)) else []
        products = self.products()
        versions = sorted(entry.get("DisplayVersion") for entry in products)
        problems = listing_problems("the installed folder", found,
                                    self.files if version else [])
        wanted_dll = folder + self.dll_name if version else None
        if self.addin_path() != wanted_dll:
            problems.append("%s\\%s is %r, not %r" % (self.key, self.value_name,
                                                       self.addin_path(), wanted_dll))
        if versions != ([version] if version else []):
            problems.append("the products installed are %s, not %s" % (versions, version))
        elif version:
            entry = products[0]
            if entry.get("InstallLocation") != folder or entry.get("NoModify") != "0x1":
                problems.append("Add/Remove Programs has InstallLocation %r and NoModify %r" %
                                (entry.get("InstallLocation"), entry.get("NoModify")))
        machine = self.wine.values(MACHINE_KEY)
        if version and (machine or {}).get("InstallDir") != folder:
            problems.append("%s is %s, not naming %s" % (MACHINE_KEY, machine, folder))
        if not version and machine is not None:
            problems.append("%s is still there: %s" % (MACHINE_KEY, machine))
        return ["after %s: %s" % (step, problem) for problem in problems]

    def logon_problems(self, step, wanted_dll):
        self.logon()
        problems = []
        if self.addin_path() != wanted_dll:
            problems.append("a user's logon left %s\\%s as %r, not %r" %
                            (self.key, self.value_name, self.addin_path(), wanted_dll))
        return ["after %s: %s" % (step, problem) for problem in problems]


def forget_product(machine, msis):
    """Removes what an interrupted run left installed, and the entry that the removal leaves for
    users' next logon."""
    for msi in msis:
        machine.msiexec("/x", msi)
    for key, values in machine.wine.subkey_values("HKLM\\" + ACTIVE_SETUP).items():
        if PRODUCT in values.get("StubPath", ""):
            machine.wine.run("reg", "delete", key, "/f")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--prefix", required=True, help="the Wine prefix")
    parser.add_argument("--msi", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--older-msi", required=True)
    parser.add_argument("--older-version", required=True)
    parser.add_argument("--rebuilt-msi", required=True, help="a rebuild of the same version")
    parser.add_argument("--reg", required=True, help="register.reg of the packages")
    parser.add_argument("--files", required=True, help="the listing of the packages' files")
    parser.add_argument("--guide", required=True, help="docs/install.md")
    parser.add_argument("--session", required=True, help="a console script of a session")
    parser.add_argument("emulator", nargs="+", help="what runs a Windows program (Wine)")
    arguments = parser.parse_args()
    machine = Machine(Wine(arguments.emulator), arguments.prefix, arguments.reg,
                      expected_files(arguments.files, msi=True))
    msi, older, rebuilt = (windows_path(path) for path in
                           (arguments.msi, arguments.older_msi, arguments.rebuilt_msi))
    with open(arguments.guide) as guide:
        removal = REMOVAL_COMMAND.search(guide.read()).group(0).replace("%", "%%")
    version = arguments.version
    forget_product(machine, [rebuilt, msi, older])
    machine.new_user()

    problems = machine.msiexec("/i", older, "INSTALLDIR=" + CHOSEN_FOLDER)
    problems += machine.problems("installing %s into %s" % (arguments.older_version, CHOSEN_FOLDER),
                                 arguments.older_version, CHOSEN_FOLDER)
    with open(os.path.join(machine.unix_path(CHOSEN_FOLDER), "README.md"), "a") as readme:
        readme.write(OLDER_TEXT)

    problems += machine.msiexec("/i", msi)
    problems += machine.problems("the upgrade", version, CHOSEN_FOLDER)
    with open(os.path.join(machine.unix_path(CHOSEN_FOLDER), "README.md")) as readme:
        if readme.read().endswith(OLDER_TEXT):
            problems.append("the upgrade kept the older version's README.md")
    program = [ntpath.join(CHOSEN_FOLDER, "palumo-run.exe")]
    problems += session_problems(arguments.emulator + program, arguments.session)
    machine.new_user()
    problems += machine.logon_problems("a new user's logon", CHOSEN_FOLDER + machine.dll_name)

    problems += machine.msiexec("/i", rebuilt)
    problems += machine.problems("installing a rebuild of %s" % version, version, CHOSEN_FOLDER)

    problems += machine.run_batch(removal)
    problems += machine.problems("the guide's removal command", None, CHOSEN_FOLDER)
    if os.path.exists(machine.unix_path(CHOSEN_FOLDER)):
        problems.append("the removal left %s behind" % CHOSEN_FOLDER)
    # Another user, registered while it was installed, logs on.
    machine.wine.run("reg", "add", machine.key, "/v", machine.value_name,
                     "/d", CHOSEN_FOLDER + machine.dll_name, "/f")
    problems += machine.logon_problems("the removal", None)

    problems += machine.msiexec("/i", msi)
    problems += machine.problems("installing again", version, DEFAULT_FOLDER)
    machine.wine.run("reg", "delete", machine.key, "/f")
    problems += machine.logon_problems("installing again", DEFAULT_FOLDER + machine.dll_name)
    problems += machine.msiexec("/x", msi)
    problems += machine.problems("msiexec /x", None, DEFAULT_FOLDER)
    forget_product(machine, [])
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
