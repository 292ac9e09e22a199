#!/usr/bin/env bash
# Benchmark: time spent rendering and encoding the eleven catalogue tracks (what the build pays
# whenever the generator changes). Prints figures; asserts nothing about time.
#   bench/audiogen.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
generator=$build/tools/audiogen/calmeria_audiogen
if [ ! -x "$generator" ]; then
  echo "audiogen bench: $generator is missing; build first (make build)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "cores: $(nproc), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
TIMEFORMAT='process: wall %R s, user %U s, system %S s'
time "$generator" --out "$out"
audio_seconds=$(for f in "$out"/*.mp3; do soxi -D "$f"; done | awk '{s += $1} END {printf "%.0f", s}')
bytes=$(cat "$out"/*.mp3 | wc -c)
echo "audio rendered: ${audio_seconds} s in $(ls "$out"/*.mp3 | wc -l) files, $((bytes / 1000)) kB"
