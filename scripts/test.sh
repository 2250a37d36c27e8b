#!/usr/bin/env bash
# Sets Orvasel up (see setup.sh) and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVASEL_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
cd "$build"
ctest --output-on-failure --timeout 900
