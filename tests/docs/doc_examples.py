#!/usr/bin/env python3
"""Runs the examples of a document and checks that they print what the document shows.

An example is a fenced block of the kind `console`: each line that starts with "$ " is a command,
and the lines after it, up to the next command or the end of the block, are its output. A command
names one of the build's programs (the first word); it runs from the build folder with its
temporary files in a scratch folder, and must print exactly the lines shown."""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

# A block may be indented, as inside a list item; its lines carry the same indentation.
BLOCK = re.compile(r"^( *)```console\n(.*?)^\1```", re.DOTALL | re.MULTILINE)
PROMPT = "$ "


def examples_of(document):
    """(command words, expected output lines) of each command in the document's console blocks."""
    with open(document, encoding="utf-8") as text:
        blocks = BLOCK.findall(text.read())
    examples = []
    for indent, block in blocks:
        for line in block.splitlines():
            line = line[len(indent):]
            if line.startswith(PROMPT):
                examples.append((shlex.split(line[len(PROMPT):]), []))
            elif examples:
                examples[-1][1].append(line)
    return examples


def problems_of(document, build):
    examples = examples_of(document)
    if not examples:
        return ["%s has no console example" % document]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        environment = dict(os.environ, TMPDIR=scratch)
        for words, expected in examples:
            program = os.path.join(os.path.abspath(build), words[0])
            run = subprocess.run([program] + words[1:], cwd=build, env=environment,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 timeout=60, check=False)
            printed = run.stdout.splitlines()
            if printed != expected:
                problems.append("$ %s\nshown:\n  %s\nprinted:\n  %s" % (
                    shlex.join(words), "\n  ".join(expected), "\n  ".join(printed)))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the build folder with the programs")
    parser.add_argument("document", help="the Markdown document")
    arguments = parser.parse_args()
    problems = problems_of(arguments.document, arguments.build)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
