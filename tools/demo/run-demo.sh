#!/usr/bin/env bash
# The demo: installs what the build needs, builds the Linux plug-in with the simulated instrument,
# and runs a measuring session on it. Arguments go to palumo-demo (for example --sample Silver).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/install-packages.sh
cmake --preset linux >/dev/null
cmake --build --preset linux
build/linux/palumo-demo "$@"
