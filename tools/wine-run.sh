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

limit=${WQ_RUN_TIMEOUT:-280}
SECONDS=0
timeout -k 10 "$limit" wine "$@" | tee "$output"
status=${PIPESTATUS[0]}

# Wine 8 can die by a signal in its own process ending: SIGSEGV in the thread-exit path (a
# Windows thread still tearing down its pthread data while the process ends; core dumps show no
# frame of the program) or SIGKILL from the wineserver, which kills a process still there a
# second after its last thread ended (its library clean-up can take longer on a loaded
# machine). Both are seen under load. When that happens after a test program has reported every
# test passed, its work is done and judged: say so loudly and keep the verdict. A failed test,
# an error exit, a death before the summary and our own time-out's kill are never changed.
died_at_end=""
case "$status" in
  139) died_at_end=SIGSEGV ;;
  137) [ "$SECONDS" -lt "$limit" ] && died_at_end=SIGKILL ;;
esac
if [ -n "$died_at_end" ] && grep -qE '^\[  PASSED  \] [0-9]+ tests?\.' "$output" \
   && ! grep -qE '^\[  FAILED  \]' "$output"; then
  echo "wine-run: every test passed, then Wine died by $died_at_end while ending the process;" \
       "the test results stand" >&2
  status=0
fi
exit "$status"
