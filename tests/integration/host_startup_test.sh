#!/usr/bin/env bash
# Starts the real host executable with a temporary home and checks what it leaves on disk and in its log.
#   host_startup_test.sh <executable> <bundle id> <scenario>
# Scenarios: crash-loop (three launches killed within the minute, then a fourth), at-login (a normal launch with
# --autostart, ended by SIGINT).
set -euo pipefail
exe=$1
bundle_id=$2
scenario=$3

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_DATA_HOME=$HOME/data XDG_CONFIG_HOME=$HOME/config XDG_STATE_HOME=$HOME/state
record=$XDG_DATA_HOME/calmeria/.boot_crashes.json
settings=$XDG_DATA_HOME/$bundle_id/settings.json
entry=$XDG_CONFIG_HOME/autostart/$bundle_id.desktop
log_file=$XDG_STATE_HOME/$bundle_id/Calmeria.log

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/out.*; do echo "--- $f"; cat "$f"; done >&2
  [ -f "$log_file" ] && { echo "--- $log_file"; cat "$log_file"; } >&2
  exit 1
}

# Waits up to 20 s for a command to succeed.
wait_for() {
  for _ in $(seq 400); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# Starts the host in the background; its standard output goes to $work/out.<n>. Sets $pid.
launch() {
  local n=$1
  shift
  "$exe" "$@" >"$work/out.$n" 2>&1 &
  pid=$!
  pids+=("$pid")
}

has_line() { grep -qF -- "$2" "$1" 2>/dev/null; }
line_count_above() { [ "$(wc -l <"$1")" -gt "$2" ]; }

# Ends the host with a signal and checks its exit code.
stop() {
  local signal=$1 expected=$2 status=0
  kill "-$signal" "$pid"
  wait "$pid" || status=$?
  [ "$status" -eq "$expected" ] || fail "exit code $status after SIG$signal, expected $expected"
}

crash_loop() {
  # Launch 1: the first-run default registers start at login; then the process dies young.
  launch 1
  wait_for has_line "$work/out.1" "[app_lib][INFO] Autostart enabled by default on first run" ||
    fail "first launch did not enable start at login"
  wait_for test -f "$settings" || fail "no settings store after the first launch"
  [ -f "$entry" ] || fail "no autostart entry after the first launch"
  grep -qxF "Exec=$exe --autostart" "$entry" || grep -qF -- "--autostart" "$entry" || fail "entry without --autostart"
  stop KILL 137

  # Launches 2 and 3 die young too.
  for n in 2 3; do
    launch $n
    wait_for has_line "$work/out.$n" "App launch — is_autostart: false — crash_loop: false" ||
      fail "launch $n did not start normally"
    stop KILL 137
  done
  grep -qE '^\[[0-9]+,[0-9]+,[0-9]+\]$' "$record" || fail "record does not hold three launches: $(cat "$record")"

  # Launch 4, within the minute: a crash loop.
  launch 4 --autostart
  wait_for has_line "$work/out.4" "[app_lib][ERROR] Crash loop detected (>=3 crashes in 60s) — disabling autostart" ||
    fail "fourth launch did not detect the crash loop"
  has_line "$work/out.4" "App launch — is_autostart: true — crash_loop: true" || fail "launch line of the fourth launch"
  wait_for has_line "$log_file" "[app_lib][ERROR] Crash loop detected (>=3 crashes in 60s) — disabling autostart" ||
    fail "crash-loop error missing from the log file"
  [ ! -e "$entry" ] || fail "autostart entry still present after the crash loop"
  grep -qE '"autostart_enabled": *false' "$settings" || fail "settings.json: $(cat "$settings")"
  grep -qE '"first_run_done": *true' "$settings" || fail "settings.json lost first_run_done: $(cat "$settings")"
  stop TERM 0

  # The user's preference is now off: a later, calm launch leaves start at login off.
  rm -f "$record"
  launch 5
  wait_for has_line "$work/out.5" "App launch — is_autostart: false — crash_loop: false" || fail "fifth launch"
  sleep 0.5
  [ ! -e "$entry" ] || fail "autostart entry came back although the preference is off"
  ! has_line "$work/out.5" "re-enabling" || fail "fifth launch repaired a registration the user turned off"
  stop INT 0
}

at_login() {
  mkdir -p "$(dirname "$settings")"
  echo '{"first_run_done":true,"autostart_enabled":"yes"}' >"$settings"
  launch 1 --other --autostart
  wait_for has_line "$work/out.1" "[app_lib][WARN] Autostart pref ON but OS state OFF — re-enabling (issue #771)" ||
    fail "a lost registration was not repaired"
  has_line "$work/out.1" "App launch — is_autostart: true — crash_loop: false" || fail "launch line"
  wait_for test -f "$entry" || fail "no autostart entry after the repair"
  grep -qF -- "--autostart" "$entry" || fail "entry without --autostart"
  stop INT 0
  grep -qE '^\[[0-9]+\]$' "$record" || fail "record: $(cat "$record")"
  # Output failures never stop the host: standard output a pipe nobody reads, then closed altogether.
  "$exe" --autostarted > >(exec true) 2>/dev/null &
  pid=$!
  pids+=("$pid")
  wait_for has_line "$log_file" "App launch — is_autostart: false — crash_loop: false" || fail "launch with a broken pipe"
  sleep 0.2
  stop TERM 0
  local lines
  lines=$(wc -l <"$log_file")
  "$exe" >&- 2>&- &
  pid=$!
  pids+=("$pid")
  wait_for line_count_above "$log_file" "$lines" || fail "launch with standard output closed"
  sleep 0.2
  stop TERM 0
  # Each record appears once: standard output did not end up in the log file.
  [ "$(grep -c "App launch" "$log_file")" -eq 3 ] || fail "log lines duplicated"
}

case $scenario in
  crash-loop) crash_loop ;;
  at-login) at_login ;;
  *) fail "unknown scenario $scenario" ;;
esac
echo "PASS: $scenario"
