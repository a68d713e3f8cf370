"""Checks the plug-in's log file, PalumoClientDriver.log, against a file of expected lines.

The expected lines must appear in the log in their order; other log lines may come between them.
Each is a log line's text after its time stamp ("08.12.2026 - 15:17:29  "), where "..." stands
for any text and \\xHH for a byte (the log shows each request with its two zero bytes), or
"[bare] TEXT" for a line written without a time stamp. Blank lines and lines starting with #
are skipped. Besides, every log line must end with a line feed alone and carry a time stamp
unless it is one of the bare lines expected."""

import re

LOG_FILE_NAME = "PalumoClientDriver.log"
TIME_STAMP = re.compile(r"\d\d\.\d\d\.\d{4} - \d\d:\d\d:\d\d  ")
BARE = "[bare] "


def _pattern(text):
    text = re.sub(r"\\x([0-9A-Fa-f]{2})", lambda byte: chr(int(byte.group(1), 16)), text)
    return re.compile(".*".join(re.escape(part) for part in text.split("...")), re.DOTALL)


def read_expected(path):
    """(bare, pattern, text as written) for each expected line."""
    expected = []
    with open(path, encoding="ascii") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            bare = line.startswith(BARE)
            text = line[len(BARE):] if bare else line
            expected.append((bare, _pattern(text), text))
    return expected


def _split(line):
    """(bare, text) of a log line."""
    stamp = TIME_STAMP.match(line)
    return (False, line[stamp.end():]) if stamp else (True, line)


def problems_of(log_path, expected_path):
    expected = read_expected(expected_path)
    try:
        with open(log_path, "rb") as log:
            content = log.read().decode("latin-1")
    except OSError as error:
        return ["no log: %s" % error]
    problems = []
    if "\r" in content:
        problems.append("the log has carriage returns: lines must end with a line feed alone")
    if not content.endswith("\n"):
        problems.append("the log's last line has no line end")
    lines = [_split(line) for line in content.split("\n")[:-1]]
    bare_patterns = [pattern for bare, pattern, _ in expected if bare]
    problems += ["log line %d has no time stamp: %r" % (number, text)
                 for number, (bare, text) in enumerate(lines, 1)
                 if bare and not any(pattern.fullmatch(text) for pattern in bare_patterns)]

    position = 0
    for bare, pattern, text in expected:
        while position < len(lines) and not (lines[position][0] == bare and
                                             pattern.fullmatch(lines[position][1])):
            position += 1
        if position == len(lines):
            problems.append("the log lacks '%s' (in this order)" % text)
            break
        position += 1
    return problems
