"""RDP sessions on loopback: palumo-server-console on a free port of 127.0.0.1, and xfreerdp under
Xvfb with a static channel add-in taken from a folder of the build tree through
libpalumo_addin_redirect.so. Nothing is installed: each session gets a scratch folder, which is
also xfreerdp's TMPDIR (where the plug-in writes its log) and XDG_CONFIG_HOME. Every process
started here is ended by its id when the Loopback is left, also after a failure, a CTest timeout
or a polite kill."""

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
from dataclasses import dataclass

SESSION_SECONDS = 30
CLIENT_GONE_GRACE = 5
# How the console begins a line that shows a reply it received.
REPLY_MARK = "< "
# The client options that load an add-in as a static channel add-in, and as a dynamic one.
STATIC_ADDIN = ("/vc:",)
DYNAMIC_ADDIN = ("/dvc:",)


def _show(line):
    print(line, flush=True)


def _client_log(folder):
    return os.path.join(folder, "xfreerdp.log")


def _client_tmpdir(folder):
    return os.path.join(folder, "tmp")


class SessionError(RuntimeError):
    """A session that could not run to its end; client_log names xfreerdp's output."""

    def __init__(self, message, client_log=None):
        super().__init__(message)
        self.client_log = client_log


@dataclass
class Session:
    console_exits: list  # one exit status per console
    client_exit: int
    output: str  # what the consoles printed
    folder: str  # the session's scratch folder
    seconds: float
    # From starting the client to the first reply a console showed; None when none showed one.
    first_reply_seconds: float = None

    @property
    def client_tmpdir(self):
        return _client_tmpdir(self.folder)

    @property
    def client_log(self):
        return _client_log(self.folder)


def _stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Loopback:
    """Xvfb for the whole `with` block, and a console and a client for each run()."""

    def __init__(self, console, redirect):
        self._console = console
        self._redirect = redirect
        self._processes = []
        self._sessions = 0
        self._scratch = None
        self._display = None

    def __enter__(self):
        # A polite kill still ends the processes started here.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
        self._scratch = tempfile.mkdtemp(prefix="palumo-loopback-")
        try:
            self._display = self._start_xvfb()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_):
        for process in reversed(self._processes):
            _stop(process)
        shutil.rmtree(self._scratch, ignore_errors=True)

    def run(self, consoles, addin=None, addin_dir=None, environment=None, kinds=STATIC_ADDIN):
        """One client session. consoles: the arguments of each console, run one after the other on
        the first one's port; the client reconnects to each next one, so every console but the
        last drops the connection instead of ending the session. addin: the name for /vc:, taken
        from addin_dir; None: a client without any add-in. environment: more variables for the
        client. kinds: the client options that name the add-in (/vc:, /dvc:, or both)."""
        folder = self._session_folder()
        output = []
        began = time.monotonic()
        port = "0"
        client = None
        client_started = None
        replies = []  # when each console line showing a reply was read
        console_exits = []
        for index, arguments in enumerate(consoles):
            ending = ["--end-session"] if index == len(consoles) - 1 else []
            command = [self._console, port, "--connect-timeout", str(SESSION_SECONDS)]
            console, port, reader = self._start_server(command + arguments + ending, output,
                                                       replies)
            if client is None:
                client_started = time.monotonic()
                client = self._start_client(port, addin, addin_dir, folder, len(consoles) > 1,
                                            environment or {}, kinds=kinds)
            console_exits.append(self._wait_for_console(console, [client], folder))
            reader.join(timeout=5)
        try:
            client_exit = client.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise SessionError("xfreerdp did not end", _client_log(folder))
        first_reply = replies[0] - client_started if replies else None
        return Session(console_exits, client_exit, "".join(output), folder,
                       time.monotonic() - began, first_reply)

    def serve(self, server, addin, addin_dir):
        """One client session against a server program of the caller's (server: its command line),
        which prints "Listening on 127.0.0.1:PORT" once it listens and ends the session itself."""
        return self.serve_many(server, addin, addin_dir, 1)[0]

    def serve_many(self, server, addin, addin_dir, clients, seconds=SESSION_SECONDS,
                   before_clients=None):
        """Several clients at once against one run of a server program as serve() takes it, which
        ends once it has served them all. Each client has a scratch folder of its own; every
        Session returned holds the server's exit status and whole output. seconds: how long each
        client may last; before_clients: called with the server's port before any client starts."""
        folders = [self._session_folder() for _ in range(clients)]
        output = []
        began = time.monotonic()
        process, port, reader = self._start_server(server, output, [])
        if before_clients:
            before_clients(int(port))
        started = [self._start_client(port, addin, addin_dir, folder, False, {}, seconds)
                   for folder in folders]
        server_exit = self._wait_for_console(process, started, folders[0], seconds)
        reader.join(timeout=5)
        exits = []
        for client, folder in zip(started, folders):
            try:
                exits.append(client.wait(timeout=10))
            except subprocess.TimeoutExpired:
                raise SessionError("xfreerdp did not end", _client_log(folder))
        spent = time.monotonic() - began
        return [Session([server_exit], client_exit, "".join(output), folder, spent)
                for client_exit, folder in zip(exits, folders)]

    def _session_folder(self):
        self._sessions += 1
        folder = os.path.join(self._scratch, "session-%d" % self._sessions)
        os.makedirs(_client_tmpdir(folder))
        return folder

    def _start(self, command, **kwargs):
        _show("+ " + " ".join(command))
        # Children end even when this script is killed outright, as a CTest timeout does. setpriv
        # execs the command, so the process id stays the one to stop.
        process = subprocess.Popen(["setpriv", "--pdeathsig", "TERM", "--"] + command, **kwargs)
        self._processes.append(process)
        return process

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        # -displayfd: Xvfb picks a free display itself and writes its number when ready.
        self._start(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
                     "1024x768x24"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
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
            raise SessionError("Xvfb did not start")
        return ":" + written.decode().strip()

    def _start_server(self, command, output, replies):
        console = self._start(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True)
        for line in console.stdout:
            output.append(line)
            _show(line.rstrip("\n"))
            listening = re.match(r"Listening on 127\.0\.0\.1:(\d+)", line)
            if listening:
                break
        else:
            raise SessionError("the server ended before it listened")

        def copy_rest():
            for rest in console.stdout:
                if rest.startswith(REPLY_MARK):
                    replies.append(time.monotonic())
                output.append(rest)
                _show(rest.rstrip("\n"))

        reader = threading.Thread(target=copy_rest, daemon=True)
        reader.start()
        return console, listening.group(1), reader

    def _start_client(self, port, addin, addin_dir, folder, reconnect, variables,
                      seconds=SESSION_SECONDS, kinds=STATIC_ADDIN):
        environment = dict(os.environ, DISPLAY=self._display, TMPDIR=_client_tmpdir(folder),
                           XDG_CONFIG_HOME=os.path.join(folder, "config"), **variables)
        command = ["timeout", str(seconds), "xfreerdp", "/v:127.0.0.1:" + port, "/u:x",
                   "/p:x", "/sec:tls", "/cert:ignore"]
        if reconnect:
            # FreeRDP reconnects on its own after a dropped connection, about twice a second.
            command += ["/auto-reconnect", "/auto-reconnect-max-retries:20"]
        if addin:
            # An absolute folder: the plug-in finds its drivers folder beside its own file.
            environment.update(LD_PRELOAD=self._redirect,
                               PALUMO_ADDIN_DIR=os.path.abspath(addin_dir))
            command += [kind + addin for kind in kinds]
        with open(_client_log(folder), "w") as log:
            return self._start(command, env=environment, stdout=log, stderr=subprocess.STDOUT)

    @staticmethod
    def _wait_for_console(console, clients, folder, seconds=SESSION_SECONDS):
        # Clients that end early (no display, refused) must not leave the console waiting for them.
        deadline = time.monotonic() + seconds + 10
        clients_ended = None
        while console.poll() is None:
            now = time.monotonic()
            if clients_ended is None and all(client.poll() is not None for client in clients):
                clients_ended = now
            if now > deadline or (clients_ended is not None and
                                  now - clients_ended > CLIENT_GONE_GRACE):
                raise SessionError("the console did not end (xfreerdp's exit codes: %s)" %
                                   [client.poll() for client in clients], _client_log(folder))
            time.sleep(0.05)
        return console.returncode
