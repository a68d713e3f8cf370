"""Runs a built program, under Wine for the Windows build, and collects what went wrong: shared by
the tests of the command-line tools."""

import subprocess


class ProgramCheck:
    def __init__(self, program, emulator):
        self._command = emulator + [program]
        self.problems = []

    def run(self, arguments, stdin=""):
        done = subprocess.run(self._command + arguments, input=stdin, capture_output=True,
                              text=True, timeout=60)
        # msvcrt writes CR LF to a pipe.
        return (done.returncode, done.stdout.replace("\r\n", "\n"),
                done.stderr.replace("\r\n", "\n"))

    def expect(self, arguments, status, stdout=None, stdout_has=None, stderr_has=None, stdin=""):
        got_status, out, err = self.run(arguments, stdin)
        shown = " ".join(arguments) or "(no arguments)"
        if got_status != status:
            self.problems.append("%s: exit %d, not %d\n%s%s" % (shown, got_status, status, out, err))
        if stdout is not None and out != stdout:
            self.problems.append("%s printed %r, not %r" % (shown, out, stdout))
        if stdout_has is not None and stdout_has not in out:
            self.problems.append("%s printed no %r in %r" % (shown, stdout_has, out))
        if stderr_has is not None and stderr_has not in err:
            self.problems.append("%s said no %r in %r" % (shown, stderr_has, err))

    def report(self):
        for problem in self.problems:
            print("FAILED: " + problem)
        return 1 if self.problems else 0
