#!/usr/bin/env python3
"""The Windows packages as the build's packages target makes them, an older MSI of the same files
for the upgrade test, and a rebuild of this version, signed, for the same-version upgrade test. The
ZIP must hold exactly the expected files under its top folder; its plug-in must be without
debugging information but name the file that has it, which stays in the build tree beside the
built DLL. Each program and library of the ZIP and of the SDK's ZIP must carry the version
resource. The signed rebuild's programs, libraries (in both ZIPs) and MSI must verify against the throwaway certificate they were
signed with, and a signing set up by halves must stop the script."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import expected_files, listing_problems, report  # noqa: E402

PE_FILE = re.compile(r"\.(dll|exe)$", re.IGNORECASE)
# What windres prints of a version resource: the numbers, the file type and each string.
FIXED_FIELD = re.compile(r"^\s*(FILEVERSION|PRODUCTVERSION|FILETYPE)\s+(.*)$", re.MULTILINE)
STRING_FIELD = re.compile(r'^\s*VALUE "(\w+)", "(.*)"$', re.MULTILINE)
FILE_TYPES = {".dll": "0x2", ".exe": "0x1"}  # VFT_DLL, VFT_APP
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


# What the one registration under AddIns\PalumoClientDriver serves: the client finds the static
# plug-in's entry, the dynamic one's, or both, in the DLL it names.
ENTRY_POINTS = {"VirtualChannelEntry", "VirtualChannelGetInstance", "SimulationExecute"}


def export_problems(objdump, packaged_dll):
    dump = subprocess.run([objdump, "-p", packaged_dll], capture_output=True, text=True,
                          check=True).stdout
    exported = set(re.findall(r"^\s*\[\s*\d+\]\s+(\w+)$", dump, re.MULTILINE))
    if exported == ENTRY_POINTS:
        return []
    return ["the packaged plug-in exports %s, not %s" % (sorted(exported), sorted(ENTRY_POINTS))]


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


def version_problems(windres, path, version, publisher):
    """What the file's version resource lacks or gets wrong."""
    done = subprocess.run([windres, "--input", path, "--output-format", "rc"],
                          capture_output=True, text=True)
    fixed = dict(FIXED_FIELD.findall(done.stdout))
    strings = dict(STRING_FIELD.findall(done.stdout))
    name = os.path.basename(path)
    numbers = ", ".join(version.split(".") + ["0"])
    wanted = {"FILEVERSION": numbers, "PRODUCTVERSION": numbers,
              "FILETYPE": FILE_TYPES[os.path.splitext(name)[1].lower()],
              "FileVersion": version, "ProductVersion": version, "CompanyName": publisher,
              "OriginalFilename": name, "ProductName": "PalumoClientDriver"}
    found = dict(fixed, **strings)
    problems = ["%s: %s is %r, not %r" % (name, field, found.get(field), value)
                for field, value in wanted.items() if found.get(field) != value]
    if not strings.get("FileDescription"):
        problems.append("%s has no FileDescription" % name)
    return problems


def throwaway_certificate(folder):
    """(certificate, key): a self-signed code-signing certificate made for this run."""
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=PalumoClientDriver test signing", "-keyout", key, "-out", cert,
                    "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
    return cert, key


def signature_problems(osslsigncode, cert, paths):
    problems = []
    for path in paths:
        done = subprocess.run([osslsigncode, "verify", "-CAfile", cert, "-in", path],
                              capture_output=True, text=True)
        if done.returncode != 0:
            problems.append("%s does not verify against the signing certificate:\n%s" %
                            (path, done.stdout + done.stderr))
    return problems


def signed_rebuild_problems(arguments, scratch):
    """Makes the rebuild, signed, and checks it; and that half a signing set-up stops the
    script, leaving no MSI."""
    cert, key = throwaway_certificate(scratch)
    script = [arguments.cmake, "-D", "OUTPUT_DIR=" + arguments.rebuilt_dir, "-P", arguments.script]
    problems = []
    for halves in ({"PALUMO_SIGN_CERT": cert}, {"PALUMO_SIGN_KEY": key},
                   {"PALUMO_SIGN_CERT": cert, "PALUMO_SIGN_KEY": key + ".missing"}):
        environment = dict(os.environ, **halves)
        done = subprocess.run(script, env=environment, capture_output=True, text=True)
        if done.returncode == 0 or os.path.exists(arguments.rebuilt_dir):
            problems.append("signing with only %s did not stop the script" % halves)
    environment = dict(os.environ, PALUMO_SIGN_CERT=cert, PALUMO_SIGN_KEY=key)
    subprocess.run(script, env=environment, check=True)
    msi = [os.path.join(arguments.rebuilt_dir, name) for name in os.listdir(arguments.rebuilt_dir)
           if name.endswith(".msi")]
    binaries = []
    for package in (arguments.zip, arguments.sdk_zip):
        rebuilt = os.path.join(arguments.rebuilt_dir, os.path.basename(package))
        with zipfile.ZipFile(rebuilt) as archive:
            binaries += [archive.extract(name, os.path.join(scratch, os.path.basename(package)))
                         for name in archive.namelist() if PE_FILE.search(name)]
    return problems + signature_problems(arguments.osslsigncode, cert, msi + binaries)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True, help="the cmake program of the build")
    parser.add_argument("--build", required=True, help="the build tree whose packages to make")
    parser.add_argument("--script", required=True, help="make_windows_packages.cmake")
    parser.add_argument("--zip", required=True, help="the ZIP the packages target makes")
    parser.add_argument("--sdk-zip", required=True, help="the SDK's ZIP it makes")
    parser.add_argument("--older-version", required=True)
    parser.add_argument("--older-dir", required=True, help="where to make the older MSI")
    parser.add_argument("--files", required=True, help="the listing of the packages' files")
    parser.add_argument("--debug-file", required=True, help="the plug-in's debugging information")
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--windres", required=True, help="reads the version resources")
    parser.add_argument("--version", required=True)
    parser.add_argument("--publisher", required=True)
    parser.add_argument("--rebuilt-dir", required=True, help="where to make the signed rebuild")
    parser.add_argument("--osslsigncode", required=True)
    arguments = parser.parse_args()
    shutil.rmtree(arguments.rebuilt_dir, ignore_errors=True)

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
            packaged_dll = archive.extract(top + "/" + dll, scratch)
            problems += debug_problems(arguments.objdump, packaged_dll, arguments.debug_file)
            problems += export_problems(arguments.objdump, packaged_dll)
    for package in (arguments.zip, arguments.sdk_zip):
        with zipfile.ZipFile(package) as archive, tempfile.TemporaryDirectory() as scratch:
            for name in filter(PE_FILE.search, archive.namelist()):
                problems += version_problems(arguments.windres, archive.extract(name, scratch),
                                             arguments.version, arguments.publisher)
    with tempfile.TemporaryDirectory() as scratch:
        problems += signed_rebuild_problems(arguments, scratch)
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
