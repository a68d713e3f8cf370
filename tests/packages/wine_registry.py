"""Windows programs, paths and the registry under Wine, for the tests of the Windows packages: a program is
started through the build's emulator (tools/wine/run-under-wine.sh PREFIX), and reg.exe reads the
registry; the .reg file that registers the plug-in tells which key and value the packages write."""

import re
import subprocess

# How long one Windows program may take under Wine; an installation takes a few seconds.
PROGRAM_SECONDS = 120
REG_STRING = re.compile(r'^"(?P<name>[^"]+)"="(?P<value>(?:[^"\\]|\\.)*)"$')


class Wine:
    def __init__(self, emulator):
        self._emulator = emulator

    def run(self, *arguments):
        """(exit status, output) of a Windows program; output has its CR LF as LF."""
        done = subprocess.run(self._emulator + list(arguments), capture_output=True, text=True,
                              timeout=PROGRAM_SECONDS)
        return done.returncode, (done.stdout + done.stderr).replace("\r\n", "\n")

    def values(self, key):
        """{name: data} of the key's string values; None when there is no such key."""
        status, output = self.run("reg", "query", key)
        if status != 0:
            return None
        return dict(match.groups() for match in
                    re.finditer(r"^\s+(\S+)\s+REG_(?:EXPAND_)?SZ\s+(.*)$", output, re.MULTILINE))

    def subkey_values(self, key):
        """{subkey: {name: data}} of every key below key."""
        status, output = self.run("reg", "query", key, "/s")
        found = {}
        current = None
        for line in output.splitlines():
            if line.startswith("HKEY_"):
                current = found.setdefault(line.strip(), {})
            else:
                value = re.match(r"^\s+(\S+)\s+REG_\w+\s+(.*)$", line)
                if value and current is not None:
                    current[value.group(1)] = value.group(2)
        return found if status == 0 else {}


def windows_path(path):
    """A path of the build machine as Windows programs under Wine name it (drive Z: is /)."""
    return "Z:" + path.replace("/", "\\")


def registration(reg_file):
    """(key, name, value) that a .reg file sets: the plug-in's registration for one user."""
    with open(reg_file, encoding="ascii") as lines:
        text = lines.read()
    key = re.search(r"^\[(HKEY_[^\]]+)\]$", text, re.MULTILINE).group(1)
    value = next(REG_STRING.match(line) for line in text.splitlines() if REG_STRING.match(line))
    return key, value.group("name"), value.group("value").replace("\\\\", "\\")
