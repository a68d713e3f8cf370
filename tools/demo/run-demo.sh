#!/usr/bin/env bash
# The demo: installs what it needs, builds the Linux plug-in with the simulated instrument and the
# test RDP server, and runs a measuring session over a real RDP connection on loopback (xfreerdp
# with the plug-in under Xvfb). Prints the spectra as a table and writes a plot of them to a PNG.
# Arguments go to tools/demo/rdp_demo.py (for example --sample Silver, --png FILE).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Help needs nothing installed or built.
for argument in "$@"; do
    if [[ $argument == -h || $argument == --help ]]; then
        python3 tools/demo/rdp_demo.py --help | sed 's/rdp_demo\.py/run-demo.sh/'
        exit 0
    fi
done
tools/setup/install-packages.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target PalumoClientDriver sim_driver palumo-server-console \
    palumo_addin_redirect
exec python3 tools/demo/rdp_demo.py --build build/linux "$@"
