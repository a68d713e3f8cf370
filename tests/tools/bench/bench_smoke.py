#!/usr/bin/env python3
"""Runs palumo-bench (the command line given) and checks the shape of what it prints: the
machine, a table with a row of figures for each of the five kinds of request, its ratio column,
the two memory lines, and that the scratch folder is gone afterwards."""
import os
import re
import subprocess
import sys

KINDS = ["Hello|x|", "NoSuchCommand|", "GetSpectralData|0|5|", "GetSpectralDataAll|0|",
         "SetOption|Label|<60 KiB>|"]
NUMBER = r"\d+\.\d+"
# log lines, plug-in us, floor us, ratio, ratio p25-p75
ROW_FIGURES = re.compile(rf"\s+\d+, \d+ B\s+{NUMBER}\s+{NUMBER}\s+{NUMBER}\s+{NUMBER}-{NUMBER}$")
BENCH_SECONDS = 120


def problems(output):
    lines = output.splitlines()
    found = []
    if not any(re.fullmatch(r"machine: .+, \d+ cores", line) for line in lines):
        found.append("no machine line")
    header = [line for line in lines if line.startswith("request")]
    if len(header) != 1 or not re.search(r"\bratio\b", header[0]):
        found.append("no table header with a ratio column")
    for kind in KINDS:
        rows = [line for line in lines if line.startswith(kind + " ")]
        if len(rows) != 1 or not ROW_FIGURES.fullmatch(rows[0][len(kind):]):
            found.append(f"no row of figures for {kind}: {rows}")
    for when in ("before", "after"):
        if not any(re.match(rf"peak memory {when} \d+ requests: \d+ KiB", l) for l in lines):
            found.append(f"no line of the peak memory {when} the memory run")
    folder = re.search(r"^log folder: (.+) \(removed at the end\)$", output, re.MULTILINE)
    if not folder:
        found.append("no log folder line")
    elif folder.group(1).startswith("/") and os.path.exists(folder.group(1)):
        found.append(f"the log folder {folder.group(1)} is still there")
    return found


def main():
    run = subprocess.run(sys.argv[1:], capture_output=True, text=True, timeout=BENCH_SECONDS,
                         check=False)
    print(run.stdout, end="")
    print(run.stderr, end="", file=sys.stderr)
    found = problems(run.stdout)
    if run.returncode != 0:
        found.append(f"exit status {run.returncode}")
    for problem in found:
        print("palumo_bench_smoke:", problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
