#!/usr/bin/env bash
# Where the playing host's memory lies, process by process and mapping by mapping (bench/playback_memory.mjs).
# Prints figures only. BENCH_PLAY_SECONDS (default 60) sets how long the music plays before the count.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
if [ ! -x "$build/calmeria_automation" ]; then
  echo "playback_memory: $build/calmeria_automation is missing (configure with -DCALMERIA_AUTOMATION=ON)"
  exit 0
fi
export CALMERIA_E2E_EXECUTABLE="$build/calmeria_automation"
export CALMERIA_BUNDLE_ID=${CALMERIA_BUNDLE_ID:-fr.calmeria.player}
xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- node bench/playback_memory.mjs 2>/dev/null | grep -v '^SpiRegistry'
