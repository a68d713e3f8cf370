#!/usr/bin/env python3
"""The demo over a real RDP connection on loopback: palumo-server-console plays the server
application and runs a measuring session against xfreerdp with the plug-in and the simulated
instrument of the build tree (tools/rdp_loopback). Then prints the measured spectra per angle as
a table and plots them with gnuplot to a PNG file."""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "rdp_loopback"))
import rdp_loopback  # noqa: E402

ANGLES = 5
FIRST_WAVELENGTH = 400
WAVELENGTH_STEP = 10


def session_script(sample):
    """What a server application sends, each request with the reply it relies on."""
    script = [("Hello|", "=> OK|Hello"), ("Init|sim|", "=> OK"), ("Connect|", "=> OK|true"),
              ("GetSerialNumber|", "=^ OK|"), ("Calibrate|", "=> OK|true"),
              ("SetOption|Sample|%s|" % sample, "=> OK|true"), ("Measure|", "=> OK|true"),
              ("GetAngles|", "=> OK|%d" % ANGLES)]
    for angle in range(ANGLES):
        script += [("GetAngleValue|%d|" % angle, "=^ OK|"),
                   ("GetSpectralDataAll|%d|" % angle, "=^ OK|")]
    return script + [("Disconnect|", "=> OK|true")]


def spectra_from(replies):
    """(angle name, [reflectance texts]) per angle; replies: each request's reply."""
    def value(request):
        return replies[request].split("|", 1)[1]

    return [(value("GetAngleValue|%d|" % angle), value("GetSpectralDataAll|%d|" % angle).split(";"))
            for angle in range(ANGLES)]


def rows(spectra):
    """The table: a header, then per wavelength its reflectance at each angle."""
    header = ["nm"] + [name for name, _ in spectra]
    wavelengths = len(spectra[0][1])
    return [header] + [[str(FIRST_WAVELENGTH + WAVELENGTH_STEP * row)] +
                       [values[row] for _, values in spectra] for row in range(wavelengths)]


def print_table(table):
    for row in table:
        print(row[0].rjust(6) + "".join(cell.rjust(10) for cell in row[1:]))


def plot(table, sample, png):
    with tempfile.NamedTemporaryFile("w", suffix=".tsv") as data:
        data.write("".join("\t".join(row) + "\n" for row in table))
        data.flush()
        subprocess.run(["gnuplot", "-c", os.path.join(HERE, "spectra.gp"), data.name, png, sample],
                       check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(HERE, os.pardir, os.pardir, "build",
                                                         "linux"),
                        help="the Linux build tree (default: build/linux)")
    parser.add_argument("--sample", default="Red", choices=["White", "Black", "Red", "Blue",
                                                            "Silver"])
    parser.add_argument("--png", help="where the plot goes (default: BUILD/palumo-demo-SAMPLE.png)")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    png = os.path.abspath(arguments.png or os.path.join(build, "palumo-demo-%s.png" %
                                                        arguments.sample))

    with tempfile.TemporaryDirectory(prefix="palumo-demo-") as scratch, \
            rdp_loopback.Loopback(os.path.join(build, "palumo-server-console"),
                                  os.path.join(build, "libpalumo_addin_redirect.so")) as loopback:
        replies_file = os.path.join(scratch, "replies.txt")
        script = session_script(arguments.sample)
        console = ["--replies", replies_file]
        for request, expectation in script:
            console += ["--command", request + " " + expectation]
        try:
            session = loopback.run([console], "PalumoClientDriver", build)
        except rdp_loopback.SessionError as error:
            sys.exit("palumo-demo: %s" % error)
        if session.console_exits != [0]:
            sys.exit("palumo-demo: the session failed (see FAILED above)")
        with open(replies_file) as replies:
            spectra = spectra_from(dict(zip([request for request, _ in script],
                                            replies.read().splitlines())))

    table = rows(spectra)
    print("\nReflectance of sample %s in percent, measured over RDP:" % arguments.sample)
    print_table(table)
    plot(table, arguments.sample, png)
    print("\nPlot: %s" % png)


if __name__ == "__main__":
    main()
