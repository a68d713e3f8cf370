#!/usr/bin/env python3
"""Checks that a document shows a source file as it is: one of its fenced code blocks must equal
the file, so that the code a reader copies is the code the tests build and run."""

import argparse
import re
import sys

BLOCK = re.compile(r"^```[a-z]*\n(.*?)^```", re.DOTALL | re.MULTILINE)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("document")
    parser.add_argument("source")
    arguments = parser.parse_args()
    with open(arguments.document, encoding="utf-8") as document:
        blocks = BLOCK.findall(document.read())
    with open(arguments.source, encoding="utf-8") as source:
        code = source.read()
    if code in blocks:
        return 0
    print("%s shows no block equal to %s" % (arguments.document, arguments.source))
    return 1


if __name__ == "__main__":
    sys.exit(main())
