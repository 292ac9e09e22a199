#!/usr/bin/env bash
# Benchmark: what composing new music costs. Renders one composition per style through the quality gates,
# on one thread at the lowest priority (as the host's background composer does), and prints the composing
# rate (seconds of music per CPU second), the share the gates keep, the disk per hour of music and how many
# tracks one core composes in an hour. Prints figures; asserts nothing about time.
#   bench/composer.sh [BUILD_DIR]     BENCH_COMPOSE_SEED (default 1) picks the seeds
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
generator=$build/tools/audiogen/calmeria_audiogen
if [ ! -x "$generator" ]; then
  echo "composer bench: $generator is missing; build first (make build)" >&2
  exit 1
fi
seed=${BENCH_COMPOSE_SEED:-1}
styles=(jazz_cafe dinner_lounge bossa_nova ambient_spa chill_downtempo indie_pop elegant_lounge electronic_energy
  deep_house smooth_rnb dream_pop)
list=$(printf "%s:$seed," "${styles[@]}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "cores: $(nproc), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
report=$(nice -n 19 "$generator" --out "$out" --jobs 1 --compose "${list%,}")
echo "$report" | grep -E '^total|^composing rate|^disk'
echo "$report" | awk '
  / accepted$/ { n++ }
  /cpu render/ {
    match($0, /cpu render +[0-9.]+ encode +[0-9.]+ check +[0-9.]+/)
    split(substr($0, RSTART, RLENGTH), f, / +/)
    cpu += f[3] + f[5] + f[7]
    tracks++
  }
  END {
    if (n > 0) printf "CPU per accepted track: %.1f s; one core composes about %.0f accepted tracks an hour (%d of %d kept)\n",
      cpu / n, 3600 * n / cpu, n, tracks
  }'
