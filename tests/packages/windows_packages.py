#!/usr/bin/env python3
"""The Windows packages as the build's packages target makes them, and an older MSI of the same
files for the upgrade test. The ZIP must hold exactly the expected files under its top folder, and
its plug-in must be without debugging information but name the file that has it, which stays in the
build tree beside the built DLL."""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import expected_files, listing_problems, report  # noqa: E402

DEBUG_SECTION = re.compile(r"^\s*\d+\s+\.debug_info\b", re.MULTILINE)
ANY_DEBUG_SECTION = re.compile(r"^\s*\d+\s+\.debug_", re.MULTILINE)


def sections(objdump, path):
    return subprocess.run([objdump, "--section-headers", path], capture_output=True, text=True,
                          check=True).stdout


def debug_link(objdump, path):
    """The file name in the .gnu_debuglink section, or None."""
    dump = subprocess.run([objdump, "--full-contents", "--section=.gnu_debuglink", path],
                          capture_output=True, text=True).stdout
    # Each line: the address, up to four groups of hex bytes, two spaces and their text.
    hex_bytes = "".join(line.group(1).replace(" ", "")
                        for line in re.finditer(r"^ [0-9a-f]+((?: [0-9a-f]{2,8})+)  ", dump,
                                                re.MULTILINE))
    return bytes.fromhex(hex_bytes).split(b"\0")[0].decode() if hex_bytes else None


def debug_problems(objdump, packaged_dll, debug_file):
    problems = []
    if ANY_DEBUG_SECTION.search(sections(objdump, packaged_dll)):
        problems.append("the packaged plug-in still has debugging sections")
    if debug_link(objdump, packaged_dll) != os.path.basename(debug_file):
        problems.append("the packaged plug-in names %r, not %s, as its debugging information" %
                        (debug_link(objdump, packaged_dll), os.path.basename(debug_file)))
    if not DEBUG_SECTION.search(sections(objdump, debug_file)):
        problems.append("%s has no .debug_info" % debug_file)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True, help="the cmake program of the build")
    parser.add_argument("--build", required=True, help="the build tree whose packages to make")
    parser.add_argument("--script", required=True, help="make_windows_packages.cmake")
    parser.add_argument("--zip", required=True, help="the ZIP the packages target makes")
    parser.add_argument("--older-version", required=True)
    parser.add_argument("--older-dir", required=True, help="where to make the older MSI")
    parser.add_argument("--files", required=True, help="the listing of the packages' files")
    parser.add_argument("--debug-file", required=True, help="the plug-in's debugging information")
    parser.add_argument("--objdump", required=True)
    arguments = parser.parse_args()

    subprocess.run([arguments.cmake, "--build", arguments.build, "--target", "packages"],
                   check=True)
    subprocess.run([arguments.cmake, "-D", "VERSION=" + arguments.older_version,
                    "-D", "OUTPUT_DIR=" + arguments.older_dir, "-P", arguments.script], check=True)
    with zipfile.ZipFile(arguments.zip) as archive:
        names = [name for name in archive.namelist() if not name.endswith("/")]
        top = os.path.commonpath(names)
        found = [os.path.relpath(name, top) for name in names]
        problems = listing_problems(arguments.zip, found, expected_files(arguments.files))
        dll = os.path.basename(arguments.debug_file)[:-len(".debug")]
        with tempfile.TemporaryDirectory() as scratch:
            problems += debug_problems(arguments.objdump, archive.extract(top + "/" + dll, scratch),
                                       arguments.debug_file)
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
