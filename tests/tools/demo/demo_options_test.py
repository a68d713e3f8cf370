#!/usr/bin/env python3
"""palumo-demo as a program: a sample's name in any case is the sample, an unknown one is refused
before anything runs; and every colour of the demo's plot reads on its white background."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from program_check import ProgramCheck  # noqa: E402

# WCAG's least contrast for graphics against their background.
LEAST_CONTRAST = 3.0
WHITE_LUMINANCE = 1.0


def luminance(hex_colour):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue)


def plot_problems(script):
    with open(script) as text:
        colours = re.findall(r'set linetype (\d+) linecolor rgb "#([0-9A-Fa-f]{6})"', text.read())
    if not colours:
        return ["the plot sets no line colours: gnuplot's defaults include yellow"]
    problems = []
    for linetype, colour in colours:
        contrast = (WHITE_LUMINANCE + 0.05) / (luminance(colour) + 0.05)
        if contrast < LEAST_CONTRAST:
            problems.append("line %s (#%s) has contrast %.2f on white" % (linetype, colour,
                                                                          contrast))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--version", required=True, help="the version the build was given")
    parser.add_argument("--plot", required=True, help="the demo's gnuplot script")
    parser.add_argument("emulator", nargs="*", help="what runs the program (Wine)")
    arguments = parser.parse_args()
    check = ProgramCheck(arguments.program, arguments.emulator)

    check.expect(["--version"], 0, stdout="palumo-demo %s\n" % arguments.version)
    check.expect(["--sample", "purple"], 1, stdout="",
                 stderr_has="no sample 'purple'; the simulated instrument has White, Black, Red")
    check.expect(["--sample", "sILVER"], 0, stdout_has="Reflectance of sample Silver")
    check.problems += plot_problems(arguments.plot)
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
