#!/usr/bin/env bash
# Window shell: executable size, serving an embedded file, start-up time and idle memory against
# Chromium --app. Prints figures only. BENCH_IDLE_SECONDS (default 60) shortens the idle wait.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
exe=$build/calmeria
echo "--- executable size"
stripped=$(mktemp)
strip -o "$stripped" "$exe"
printf 'build/calmeria: %s bytes (%s stripped)\n' "$(stat -c %s "$exe")" "$(stat -c %s "$stripped")"
rm -f "$stripped"
echo "--- serving the largest audio file (or the largest file) from the table"
"$build/bench/calmeria_bench_assets"
echo "--- start-to-load and idle memory (under Xvfb)"
xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  node bench/shell_bench.mjs "$build/calmeria_probe" "$PWD/web/dist" "$build/bench/calmeria_bench_bare_web_view" 2>/dev/null | grep -v '^SpiRegistry'
