#!/usr/bin/env bash
# The long listening test: the real host plays a three-track playlist on repeat, left alone for
# CALMERIA_SOAK_MINUTES (default 30) minutes, with its sound recorded and analysed. Prints the figures;
# the recording (sink.wav) and report.json stay in <build>/e2e-artifacts/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export CALMERIA_SOAK_MINUTES=${CALMERIA_SOAK_MINUTES:-30}
export CALMERIA_E2E_EXECUTABLE="$PWD/$build/calmeria_automation"
export CALMERIA_BUNDLE_ID=${CALMERIA_BUNDLE_ID:-fr.calmeria.player}
export CALMERIA_E2E_ARTIFACTS="$PWD/$build/e2e-artifacts"
exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  node --test --test-concurrency=1 tests/e2e/soak.test.mjs
