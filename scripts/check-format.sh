#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format (with the repository's .clang-format)
# makes of it, and names each such file; `make format` rewrites them.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is missing: run scripts/setup.sh" >&2
  exit 1
fi
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not formatted (run `make format`):\n' >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
