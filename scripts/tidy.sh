#!/usr/bin/env bash
# Runs clang-tidy (the repository's .clang-tidy) over the host's sources with the compile commands of a
# configured build; any finding fails.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build/compile_commands.json is missing: configure the build first (make configure)" >&2
  exit 1
fi
mapfile -t sources < <(git ls-files 'src/*.cpp')
# Two files at a time: the machine is shared.
printf '%s\0' "${sources[@]}" | xargs -0 -n 4 -P 2 clang-tidy -p "$build" --quiet
