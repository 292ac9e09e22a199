#!/usr/bin/env bash
# Smart play timings (Node) and crossfade start lateness (headless Chromium); prints figures only.
set -euo pipefail
cd "$(dirname "$0")/../web"
echo "--- smart play over synthetic catalogues"
node bench/smartPlay.bench.mjs
echo "--- crossfade start lateness"
node bench/crossfadeLateness.bench.mjs
