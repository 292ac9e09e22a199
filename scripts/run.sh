#!/usr/bin/env bash
# Starts the player. Without a display (a server or CI machine), runs it inside a virtual one.
set -euo pipefail
exe=${1:-build/calmeria}
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting inside Xvfb (screen 1280x800)"
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$exe" "$@"
fi
exec "$exe" "$@"
