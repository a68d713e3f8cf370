#!/usr/bin/env python3
"""One RDP session end to end: Xvfb, palumo-server-console on a free loopback port, and xfreerdp
with a static channel add-in taken from the build tree. Passes when the console and the client
end with the expected exit codes (and the console printed what was asked for). Every process it
starts is ended by its id, also when the run fails or is interrupted."""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SESSION_SECONDS = 30
CLIENT_GONE_GRACE = 5


def start(command, **kwargs):
    print("+ " + " ".join(command), flush=True)
    # Children end even when this script is killed outright, as a CTest timeout does. setpriv
    # execs the command, so the process id stays the one to stop.
    return subprocess.Popen(["setpriv", "--pdeathsig", "TERM", "--"] + command, **kwargs)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_xvfb(processes):
    read_end, write_end = os.pipe()
    # -displayfd: Xvfb picks a free display itself and writes its number when ready.
    xvfb = start(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
                  "1024x768x24"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    processes.append(xvfb)
    os.close(write_end)
    # Xvfb writes the number and its line end separately, and dies when the second write finds
    # the pipe closed: read up to the line end.
    written = b""
    deadline = time.monotonic() + 10
    while not written.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            break
        written += chunk
    os.close(read_end)
    if not written.endswith(b"\n"):
        raise RuntimeError("Xvfb did not start")
    return ":" + written.decode().strip()


def start_console(arguments, processes, output):
    console = start([arguments.console, "0", "--script", arguments.script, "--end-session",
                     "--connect-timeout", str(SESSION_SECONDS)] + arguments.console_args,
                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    processes.append(console)
    for line in console.stdout:
        output.append(line)
        print(line, end="", flush=True)
        listening = re.match(r"Listening on 127\.0\.0\.1:(\d+)", line)
        if listening:
            break
    else:
        raise RuntimeError("the console ended before it listened")

    def copy_rest():
        for rest in console.stdout:
            output.append(rest)
            print(rest, end="", flush=True)

    reader = threading.Thread(target=copy_rest, daemon=True)
    reader.start()
    return console, listening.group(1), reader


def start_client(arguments, port, display, scratch, processes):
    environment = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(scratch, "config"))
    command = ["timeout", str(SESSION_SECONDS), "xfreerdp", "/v:127.0.0.1:" + port, "/u:x", "/p:x",
               "/sec:tls", "/cert:ignore"]
    if arguments.addin:
        environment.update(LD_PRELOAD=arguments.redirect, PALUMO_ADDIN_DIR=arguments.addin_dir)
        command.append("/vc:" + arguments.addin)
    log = open(os.path.join(scratch, "xfreerdp.log"), "w")
    client = start(command, env=environment, stdout=log, stderr=subprocess.STDOUT)
    processes.append(client)
    return client, log.name


def wait_for_console(console, client):
    # A client that ends early (no display, refused) must not leave the console waiting for it.
    deadline = time.monotonic() + SESSION_SECONDS + 10
    client_ended = None
    while console.poll() is None:
        now = time.monotonic()
        if client_ended is None and client.poll() is not None:
            client_ended = now
        if now > deadline or (client_ended is not None and now - client_ended > CLIENT_GONE_GRACE):
            raise RuntimeError("the console did not end (xfreerdp's exit code: %s)" % client.poll())
        time.sleep(0.05)
    return console.returncode


def fail(problems, client_log):
    with open(client_log) as log:
        print("--- xfreerdp's output ---\n" + log.read())
    print("FAILED: " + "\n".join(problems))
    return 1


def run(arguments, scratch, processes):
    display = start_xvfb(processes)
    output = []
    console, port, reader = start_console(arguments, processes, output)
    began = time.monotonic()
    client, client_log = start_client(arguments, port, display, scratch, processes)
    try:
        console_status = wait_for_console(console, client)
        client_status = client.wait(timeout=10)
    except (RuntimeError, subprocess.TimeoutExpired) as error:
        return fail([str(error)], client_log)
    reader.join(timeout=5)
    print("session took %.1f s" % (time.monotonic() - began))

    problems = []
    if console_status != arguments.console_exit:
        problems.append("the console exited with %d, not %d" % (console_status,
                                                                arguments.console_exit))
    if arguments.client_exit is not None and client_status != arguments.client_exit:
        problems.append("xfreerdp exited with %d, not %d" % (client_status, arguments.client_exit))
    text = "".join(output)
    problems += ["the console did not print '%s'" % wanted for wanted in arguments.expect_output
                 if wanted not in text]
    return fail(problems, client_log) if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--console", required=True, help="the palumo-server-console program")
    parser.add_argument("--script", required=True, help="the console script to run")
    parser.add_argument("--addin", help="the add-in's name for /vc: (none: no add-in at all)")
    parser.add_argument("--addin-dir", help="the folder that holds libNAME-client.so")
    parser.add_argument("--redirect", help="libpalumo_addin_redirect.so, which loads it there")
    parser.add_argument("--console-exit", type=int, default=0)
    parser.add_argument("--client-exit", type=int, default=12,
                        help="12 is a logoff, the normal end; -1: do not check")
    parser.add_argument("--expect-output", action="append", default=[])
    parser.add_argument("console_args", nargs="*", help="more console options, after --")
    arguments = parser.parse_args()
    if arguments.client_exit < 0:
        arguments.client_exit = None

    # A polite kill still ends the processes started here.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    scratch = tempfile.mkdtemp(prefix="palumo-e2e-")
    processes = []
    try:
        return run(arguments, scratch, processes)
    except (RuntimeError, subprocess.TimeoutExpired) as error:
        print("FAILED: %s" % error)
        return 1
    finally:
        for process in reversed(processes):
            stop(process)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
