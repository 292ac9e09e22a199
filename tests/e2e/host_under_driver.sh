#!/usr/bin/env bash
# WebKitWebDriver's "browser": runs the host with the arguments the driver gives and records what a
# test cannot see from outside the driver, in $CALMERIA_E2E_RUN_DIR: the host's process id (host.pid)
# and, once it has ended, its exit code (host.exit).
set -u
"$CALMERIA_E2E_EXECUTABLE" "$@" &
host=$!
echo "$host" >"$CALMERIA_E2E_RUN_DIR/host.pid"
# The driver ends its browser with a signal: pass it on, then keep waiting for the host's own end.
trap 'kill -TERM "$host" 2>/dev/null' TERM INT HUP
while true; do
  wait "$host"
  code=$?
  kill -0 "$host" 2>/dev/null || break
done
echo "$code" >"$CALMERIA_E2E_RUN_DIR/host.exit"
exit "$code"
