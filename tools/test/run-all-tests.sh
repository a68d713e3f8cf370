#!/usr/bin/env bash
# Every test of both targets: the Linux build, the Windows build under Wine, the Linux build
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets for a bounded time
# (clang). Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/install-packages.sh
for preset in linux windows asan fuzz; do
    echo "=== $preset"
    cmake --workflow --preset "$preset"
done
