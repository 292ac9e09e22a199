#!/usr/bin/env bash
# Runs every test suite against an existing build; `make test` sets up and builds first.
# Each suite's output is shown as it runs and kept under <build>/test-logs/; a failed suite's failing tests are
# listed again at the very end, where a reader of only the last lines of the run finds them.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
logs="$build/test-logs"
mkdir -p "$logs"
failed=()
passed=()
failed_logs=()

suite() {
  local name=$1
  shift
  local log
  log="$logs/$(echo "$name" | tr -c 'a-zA-Z0-9\n' '-').log"
  echo
  echo "=== $name ==="
  "$@" 2>&1 | tee "$log"
  if [ "${PIPESTATUS[0]}" -eq 0 ]; then
    passed+=("$name")
  else
    failed+=("$name")
    failed_logs+=("$name=$log")
  fi
}

# The lines of a suite's log that name what failed: CTest's list of failed tests, the failed checks of the
# host's node:test files (TAP), Vitest's failed files and tests, Playwright's failed tests, lint and type
# errors. Colour codes are stripped.
failure_lines() {
  sed -e 's/\x1b\[[0-9;]*m//g' "$1" |
    awk '
      /The following tests FAILED:/ { in_ctest = 1; print; next }
      in_ctest && /^[[:space:]]+[0-9]+ - / { print; next }
      in_ctest { in_ctest = 0 }
      /^[[:space:]]+[0-9]+ (failed|flaky)$/ { in_pw = 1; print; next }
      in_pw && /›/ { print; next }
      in_pw { in_pw = 0 }
      /^[[:space:]#]*not ok / || /^[[:space:]]+error: / || / FAIL / || /^[[:space:]]*[×✗✖✘]/ || /AssertionError|Error:.*expected|error TS[0-9]+|[0-9]+:[0-9]+ +error / { print }
    ' | head -n 40
}

suite "host (ctest)" ctest --test-dir "$build" --output-on-failure --timeout 600
suite "web lint" bash -c 'cd web && npm run --silent lint'
suite "web typecheck" bash -c 'cd web && npm run --silent typecheck'
suite "web unit (vitest)" bash -c 'cd web && npm test --silent'
if [ -f web/playwright.config.mjs ]; then
  suite "web pages (chromium)" bash -c 'cd web && npm run --silent test:e2e'
fi

echo
for entry in "${failed_logs[@]}"; do
  echo "--- what failed in ${entry%%=*} (whole output: ${entry#*=}) ---"
  failure_lines "${entry#*=}"
done
echo "suites passed: ${passed[*]:-none}"
echo "suites failed: ${failed[*]:-none}"
echo "${#passed[@]} passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
