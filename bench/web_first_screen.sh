#!/usr/bin/env bash
# Bytes and chunks of the player application's first screen (built web/dist, headless Chromium); prints figures only.
set -euo pipefail
cd "$(dirname "$0")/../web"
[ -f dist/index.html ] || npm run --silent build
node bench/firstScreen.bench.mjs
