#!/usr/bin/env python3
"""The SDK as an outside developer uses it: the examples it installs, each a project of its own,
configured and built with nothing but the SDK's prefix (find_package(Palumo)), then run: a C++
session and a C session with the plug-in loaded in-process, and the driver template checked by
palumo-driver-check. On Linux also built with pkg-config alone, the server over real RDP run
against the stock xfreerdp with the installed add-in, and the server of many sessions built. The prefix is unpacked packages, what
`cmake --install` put down, or the Windows SDK's ZIP unpacked here (--zip: its files are checked
too, and its MSVC import library against the DLL's exports); Windows programs run under the
emulator given after --."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_checks import (RUN_SECONDS, expected_files, files_below,  # noqa: E402
                            listing_problems, report)

# What the examples print with the simulated instrument.
PRINTED = {
    "server_session": "45as15, 400 nm: 87.5964",
    "server_c": "SIM-0001: 31 values, 87.5964 at 400 nm",
    "server_rdp": "SIM-0001, 45as15: 87.5964 at 400 nm",
}
PROGRAMS = {
    "server_session": "palumo-server-example",
    "server_c": "palumo-server-c-example",
    "server_rdp": "palumo-server-rdp-example",
}
CONFORMANT = "CONFORMANT:"
WARNINGS_AS_ERRORS = "-Wall -Wextra -Werror"


class Consumer:
    def __init__(self, arguments):
        self.arguments = arguments
        self.windows = bool(arguments.toolchain)
        self.suffix = ".exe" if self.windows else ""

    def build(self, example):
        """Configures and builds the example against the SDK alone; returns its build folder."""
        source = os.path.join(self.arguments.examples, example)
        build = os.path.join(self.arguments.work, example)
        # Both languages' flags for every example, whichever it uses.
        command = [self.arguments.cmake, "-S", source, "-B", build, "-G", "Ninja",
                   "--no-warn-unused-cli",
                   "-DCMAKE_PREFIX_PATH=" + self.arguments.prefix,
                   "-DCMAKE_C_FLAGS=" + WARNINGS_AS_ERRORS,
                   "-DCMAKE_CXX_FLAGS=" + WARNINGS_AS_ERRORS]
        if self.windows:
            # The C++ runtime linked in, as the SDK's own programs have it: nothing to ship beside.
            command += ["-DCMAKE_TOOLCHAIN_FILE=" + self.arguments.toolchain,
                        "-DCMAKE_EXE_LINKER_FLAGS=-static"]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        subprocess.run([self.arguments.cmake, "--build", build], check=True,
                       stdout=subprocess.DEVNULL)
        return build

    def path(self, path):
        """A file's path as the program that opens it names it: under Wine, on drive Z:."""
        return "Z:" + path.replace("/", "\\") if self.windows else path

    def run(self, program, *arguments):
        command = self.arguments.emulator + [program] + [self.path(path) for path in arguments]
        environment = dict(os.environ, LD_LIBRARY_PATH=self.arguments.library_dir or "")
        return subprocess.run(command, capture_output=True, text=True, timeout=RUN_SECONDS,
                              env=environment)

    def printed_problems(self, what, done, expected):
        printed = done.stdout.replace("\r\n", "\n").strip()
        if done.returncode == 0 and printed == expected:
            return []
        return ["%s exited with %d and printed %r, not %r; it said %r" %
                (what, done.returncode, printed, expected, done.stderr)]

    def session_problems(self, example, program, how):
        return self.printed_problems("%s built with %s" % (example, how),
                                     self.run(program, self.arguments.plugin), PRINTED[example])

    def driver_problems(self, what, driver):
        done = self.run(self.arguments.driver_check, driver)
        if done.returncode == 0 and CONFORMANT in done.stdout:
            return []
        return ["palumo-driver-check on %s: exit %d\n%s%s" %
                (what, done.returncode, done.stdout, done.stderr)]

    def with_cmake(self):
        problems = []
        for example in ["server_session", "server_c"]:
            build = self.build(example)
            program = os.path.join(build, PROGRAMS[example] + self.suffix)
            if self.windows:
                # Beside the program, where Windows looks for the DLLs it links.
                shutil.copy(self.arguments.server_c_library, build)
            problems += self.session_problems(example, program, "CMake")
        driver = os.path.join(self.build("driver-template"),
                              "template" + (".dll" if self.windows else ".so"))
        return problems + self.driver_problems("the template built with CMake", driver)

    def with_pkg_config(self):
        """The C and C++ sessions and the driver template with pkg-config's flags, as a Makefile
        would build them."""
        environment = dict(os.environ, PKG_CONFIG_PATH=self.arguments.pkg_config_dir)

        def flags(*what):
            return subprocess.run(["pkg-config"] + list(what), check=True, capture_output=True,
                                  text=True, env=environment).stdout.split()

        work = os.path.join(self.arguments.work, "pkg-config")
        os.makedirs(work, exist_ok=True)
        source = self.arguments.examples
        builds = [
            ("server_c", ["cc", os.path.join(source, "server_c", "main.c")] +
             flags("--cflags", "--libs", "palumo-server-c")),
            ("server_session", ["c++", "-std=c++17", os.path.join(source, "server_session",
                                                                  "main.cpp")] +
             flags("--cflags", "--libs", "palumo-server")),
        ]
        problems = []
        for example, command in builds:
            program = os.path.join(work, PROGRAMS[example])
            subprocess.run(command + WARNINGS_AS_ERRORS.split() + ["-o", program], check=True)
            problems += self.session_problems(example, program, "pkg-config")
        driver = os.path.join(work, "template.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-fvisibility=hidden", "-std=c11"] +
                       WARNINGS_AS_ERRORS.split() + flags("--cflags", "palumo-driver") +
                       [os.path.join(source, "driver-template", "template_driver.c"),
                        "-o", driver], check=True)
        return problems + self.driver_problems("the template built with pkg-config", driver)

    def over_rdp(self):
        """The RDP example as its guide runs it: listening on loopback, the stock xfreerdp with the
        add-in connecting to it."""
        sys.path.insert(0, self.arguments.loopback_dir)
        import rdp_loopback  # noqa: E402

        program = os.path.join(self.build("server_rdp"), PROGRAMS["server_rdp"])
        server = [program, "0", self.arguments.certificate, self.arguments.private_key]
        with rdp_loopback.Loopback(None, self.arguments.redirect) as loopback:
            session = loopback.serve(server, "PalumoClientDriver",
                                     os.path.dirname(self.arguments.plugin))
        # The server of many sessions builds against the SDK alone too (e2e_server_sessions runs
        # it from the build tree).
        self.build("server_sessions")
        printed = session.output.splitlines()[-1:]
        if session.console_exits == [0] and printed == [PRINTED["server_rdp"]]:
            return []
        return ["the server over RDP exited with %s and printed %r" %
                (session.console_exits, session.output)]


def unzip_problems(arguments):
    """Unpacks the ZIP where the prefix is to be, and compares its files with the listing."""
    shutil.rmtree(arguments.prefix, ignore_errors=True)
    with zipfile.ZipFile(arguments.zip) as archive:
        archive.extractall(os.path.dirname(arguments.prefix))
    return listing_problems(arguments.zip, files_below(arguments.prefix),
                            expected_files(arguments.zip_files))


def msvc_import_library_problems(arguments):
    """Every function the C interface's DLL exports must be in the import library for MSVC."""
    dump = subprocess.run([arguments.objdump, "-p", arguments.server_c_library], check=True,
                          capture_output=True, text=True).stdout
    # "[Ordinal/Name Pointer] Table" lines: "[   0] palumo_call".
    exported = set(re.findall(r"^\s*\[\s*\d+\]\s+(palumo_\w+)$", dump, re.MULTILINE))
    listed = subprocess.run([arguments.nm, arguments.msvc_import_library], check=True,
                            capture_output=True, text=True).stdout
    imported = set(re.findall(r"\b__imp_(palumo_\w+)$", listed, re.MULTILINE))
    if not exported:
        return ["%s exports no palumo_ function that objdump shows" % arguments.server_c_library]
    return ["%s lacks %s" % (arguments.msvc_import_library, name)
            for name in sorted(exported - imported)]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--prefix", required=True, help="the SDK's prefix")
    parser.add_argument("--examples", required=True, help="the SDK's examples folder")
    parser.add_argument("--plugin", required=True, help="the plug-in's file in the prefix")
    parser.add_argument("--driver-check", required=True, help="palumo-driver-check in the prefix")
    parser.add_argument("--work", required=True, help="a scratch folder for the builds")
    parser.add_argument("--library-dir", help="where the C interface's library is (Linux)")
    parser.add_argument("--pkg-config-dir", help="the SDK's pkg-config folder: also build with it")
    parser.add_argument("--toolchain", help="the SDK's MinGW toolchain file (Windows)")
    parser.add_argument("--server-c-library", help="the C interface's DLL (Windows)")
    parser.add_argument("--zip", help="the Windows SDK's ZIP, unpacked into the prefix's folder")
    parser.add_argument("--zip-files", help="the listing of its files")
    parser.add_argument("--msvc-import-library", help="the SDK's import library for MSVC")
    parser.add_argument("--objdump", help="objdump for the DLL's exports")
    parser.add_argument("--nm", help="an nm that reads MSVC import libraries (llvm-nm)")
    parser.add_argument("--redirect", help="libpalumo_addin_redirect.so: also run over RDP")
    parser.add_argument("--loopback-dir", help="the folder of rdp_loopback.py")
    parser.add_argument("--certificate", help="a TLS certificate for the RDP example")
    parser.add_argument("--private-key", help="its private key")
    parser.add_argument("emulator", nargs="*", help="after --: how to run a Windows program")
    arguments = parser.parse_args()

    shutil.rmtree(arguments.work, ignore_errors=True)
    problems = []
    if arguments.zip:
        problems += unzip_problems(arguments) + msvc_import_library_problems(arguments)
    consumer = Consumer(arguments)
    problems += consumer.with_cmake()
    if arguments.pkg_config_dir:
        problems += consumer.with_pkg_config()
    if arguments.redirect:
        problems += consumer.over_rdp()
    return report(problems)


if __name__ == "__main__":
    sys.exit(main())
