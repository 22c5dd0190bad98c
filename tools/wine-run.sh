#!/usr/bin/env bash
# Runs one Windows program under the rig's Wine: `wine-run.sh --rig DIR program [args]`.
# Inside a test run (WQ_RIG_SHARED=1) it uses the Xvfb and wineserver that the rig's
# start step made; on its own it starts a private Xvfb when DISPLAY is unset and, when the
# program ends, ends what it started: the Xvfb, and the prefix's wineserver unless another
# run of this script still uses it (a second start of the game, which hands over to the
# first and ends, must leave the first running). Every run is bounded in time by
# WQ_RUN_TIMEOUT seconds (280 when unset; 0 for none, as the run command's game has), and a
# run its limit ends says so.
#
# WQ_TRACE=show prints the program's OutputDebugString text (the kernel's trace) on stderr,
# WQ_TRACE=FILE writes it to FILE; Shift-JIS text comes out as UTF-8 (tools/wine-trace.pl).
set -uo pipefail

[ "${1:-}" = "--rig" ] || { echo "usage: wine-run.sh --rig DIR program [args]" >&2; exit 2; }
rig=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
eval "$("$here/wine-rig.sh" env "$rig")"

started_xvfb=""
trace_pid=""
output=$(mktemp)
errors=$(mktemp)
# Every run holds a shared lock on the rig for as long as it runs (fd 8, kept from Wine's
# processes, which may outlive the run); only a run that can take it exclusively at its end
# is the last and may end the wineserver.
exec 8>>"$rig/users.lock"
cleanup() {
  rm -f "$output" "$errors"
  if [ -z "${WQ_RIG_SHARED:-}" ] && flock -xn 8; then
    timeout 30 wineserver -w 2>/dev/null 8>&- || timeout 10 wineserver -k 2>/dev/null 8>&- || true
  fi
  [ -n "$started_xvfb" ] && kill "$started_xvfb" 2>/dev/null
  # The trace filter ends when the last Wine process holding the program's stderr has ended
  # (the wineserver started with it among them): give it a moment to write its last lines.
  if [ -n "$trace_pid" ]; then
    for _ in $(seq 50); do
      kill -0 "$trace_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  true
}
trap cleanup EXIT
# Waits while a last run is ending the wineserver.
flock -s -w 60 8 || { echo "wine-run: the rig stays locked" >&2; exit 1; }

"$here/wine-rig.sh" prefix "$rig" 8>&- || exit 1
if [ -n "${WQ_RIG_SHARED:-}" ] && [ -f "$rig/display" ]; then
  export DISPLAY=$(cat "$rig/display")
fi
if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 8>&- &
  started_xvfb=$!
  read -r -t 30 display < "$fifo" || { echo "wine-run: Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$display"
fi

limit=${WQ_RUN_TIMEOUT:-280}
bounded=()
[ "$limit" != 0 ] && bounded=(timeout -k 10 "$limit")
SECONDS=0
if [ -n "${WQ_TRACE:-}" ]; then
  trace_to=$WQ_TRACE
  [ "$trace_to" = show ] && trace_to=-
  export WINEDEBUG=-all,warn+debugstr
  trace_fifo=$(mktemp -u)
  mkfifo "$trace_fifo"
  perl "$here/wine-trace.pl" "$trace_to" <"$trace_fifo" >&2 8>&- &
  trace_pid=$!
  "${bounded[@]}" wine "$@" 8>&- 2>"$trace_fifo" | tee "$output"
  status=${PIPESTATUS[0]}
  rm -f "$trace_fifo"
else
  # Wine's stderr goes through a file: the desktop process, started by the first program in
  # the prefix to make a window, keeps that program's stderr and lives until no Wine program
  # runs, and CTest would call the test done only then (90 s for a 2 s test in a busy run).
  "${bounded[@]}" wine "$@" 8>&- 2>"$errors" | tee "$output"
  status=${PIPESTATUS[0]}
  cat "$errors" >&2
fi

# Wine 8 can die by a signal in its own process ending: SIGSEGV in the thread-exit path (a
# Windows thread still tearing down its pthread data while the process ends; core dumps show no
# frame of the program) or SIGKILL from the wineserver, which kills a process still there a
# second after its last thread ended (its library clean-up can take longer on a loaded
# machine). Both are seen under load. When that happens after a test program has reported every
# test passed, its work is done and judged: say so loudly and keep the verdict. A failed test,
# an error exit, a death before the summary and our own time-out's kill are never changed.
ran_out=""
if [ "$limit" != 0 ] && [ "$SECONDS" -ge "$limit" ] && { [ "$status" = 124 ] || [ "$status" = 137 ]; }; then
  ran_out=1
  echo "wine-run: $(basename "$1") ran into its time limit of $limit s (WQ_RUN_TIMEOUT) and was ended" >&2
fi
died_at_end=""
case "$status" in
  139) died_at_end=SIGSEGV ;;
  137) [ -z "$ran_out" ] && died_at_end=SIGKILL ;;
esac
if [ -n "$died_at_end" ] && grep -qE '^\[  PASSED  \] [0-9]+ tests?\.' "$output" \
   && ! grep -qE '^\[  FAILED  \]' "$output"; then
  echo "wine-run: every test passed, then Wine died by $died_at_end while ending the process;" \
       "the test results stand" >&2
  status=0
fi
exit "$status"
