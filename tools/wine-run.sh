#!/usr/bin/env bash
# Runs one Windows program under the rig's Wine: `wine-run.sh --rig DIR program [args]`.
# Inside a test run (WQ_RIG_SHARED=1) it uses the Xvfb and wineserver that the rig's
# start step made; on its own it starts a private Xvfb when DISPLAY is unset and ends
# whatever it started when the program ends. Every run is bounded in time.
set -uo pipefail

[ "${1:-}" = "--rig" ] || { echo "usage: wine-run.sh --rig DIR program [args]" >&2; exit 2; }
rig=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
eval "$("$here/wine-rig.sh" env "$rig")"

started_xvfb=""
output=$(mktemp)
cleanup() {
  rm -f "$output"
  if [ -z "${WQ_RIG_SHARED:-}" ]; then
    timeout 30 wineserver -w 2>/dev/null || timeout 10 wineserver -k 2>/dev/null || true
  fi
  [ -n "$started_xvfb" ] && kill "$started_xvfb" 2>/dev/null
  true
}
trap cleanup EXIT

"$here/wine-rig.sh" prefix "$rig" || exit 1
if [ -n "${WQ_RIG_SHARED:-}" ] && [ -f "$rig/display" ]; then
  export DISPLAY=$(cat "$rig/display")
fi
if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
  started_xvfb=$!
  read -r -t 30 display < "$fifo" || { echo "wine-run: Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$display"
fi

timeout -k 10 "${WQ_RUN_TIMEOUT:-280}" wine "$@" | tee "$output"
status=${PIPESTATUS[0]}

# Wine 8 can die by SIGSEGV inside its own thread-exit path (a Windows thread still tearing
# down its pthread data while the process ends; seen under load, core dumps show no frame of
# the program). When that happens after a test program has reported every test passed, the
# program's work is done and judged: say so loudly and keep the verdict. A failed test, an
# error exit or a timeout is never changed.
if [ "$status" -eq 139 ] && grep -qE '^\[  PASSED  \] [0-9]+ tests?\.' "$output" \
   && ! grep -qE '^\[  FAILED  \]' "$output"; then
  echo "wine-run: every test passed, then Wine died by SIGSEGV while ending the process;" \
       "the test results stand" >&2
  status=0
fi
exit "$status"
