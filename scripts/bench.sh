#!/usr/bin/env bash
# Runs every benchmark; each prints its own figures and asserts nothing about time.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0
for b in bench/*.sh; do
  [ -e "$b" ] || continue
  echo "=== $b ==="
  bash "$b" "$build" || status=1
done
exit $status
