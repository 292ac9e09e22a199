#!/usr/bin/env bash
# CPU while music plays: the host (window visible, then hidden), Chromium --app on the same files, and a
# native decoder as the floor. Prints figures only. BENCH_PLAY_SECONDS (default 60) sets each measurement.
# The host is its automation build (the shipped program plus the test hooks, which stay idle here): a
# person's click on play is what WebDriver gives it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
if [ ! -x "$build/calmeria_automation" ]; then
  echo "playback_cpu: $build/calmeria_automation is missing (configure with -DCALMERIA_AUTOMATION=ON)"
  exit 0
fi
export CALMERIA_E2E_EXECUTABLE="$build/calmeria_automation"
export CALMERIA_BENCH_BARE_WEB_VIEW="$build/bench/calmeria_bench_bare_web_view"
export CALMERIA_BUNDLE_ID=${CALMERIA_BUNDLE_ID:-fr.calmeria.player}
xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- node bench/playback_cpu.mjs 2>/dev/null | grep -v '^SpiRegistry'
