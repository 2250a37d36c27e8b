#!/usr/bin/env bash
# Sets Orvasel up (see setup.sh) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVASEL_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
Orvasel is built, but there is no display to show its window on.
Start it from a desktop session, or under a virtual display:
  xvfb-run -a -s "-screen 0 1024x768x24" bash scripts/run.sh
MSG
  exit 1
fi

# Qt WebEngine refuses to start its sandbox as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec "$build/bin/orvasel"
