#!/usr/bin/env bash
# Runs every test suite against an existing build; `make test` sets up and builds first.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
failed=()
passed=()

suite() {
  local name=$1
  shift
  echo
  echo "=== $name ==="
  if "$@"; then passed+=("$name"); else failed+=("$name"); fi
}

suite "host (ctest)" ctest --test-dir "$build" --output-on-failure --timeout 600
suite "web lint" bash -c 'cd web && npm run --silent lint'
suite "web typecheck" bash -c 'cd web && npm run --silent typecheck'
suite "web unit (vitest)" bash -c 'cd web && npm test --silent'
if [ -f web/e2e/run.mjs ]; then
  suite "web pages (chromium)" bash -c 'cd web && npm run --silent test:e2e'
fi

echo
echo "suites passed: ${passed[*]:-none}"
echo "suites failed: ${failed[*]:-none}"
echo "${#passed[@]} passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
