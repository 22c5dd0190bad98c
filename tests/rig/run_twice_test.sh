#!/usr/bin/env bash
# The run command started twice: the second start hands over to the running game and ends,
# and the first game keeps running (the second's wrapper must not end the wineserver they
# share). Both start as a player would start them from one desktop, here an Xvfb of the test.
# Usage: run_twice_test.sh RIG_DIR BUILD_DIR   (runs what is built; builds nothing)
set -uo pipefail

rig=${1:?usage: run_twice_test.sh RIG_DIR BUILD_DIR}
build=${2:?usage: run_twice_test.sh RIG_DIR BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$rig"
rig=$(cd "$rig" && pwd)

fail() { echo "FAILED: $*" >&2; exit 1; }

xvfb_pid=""
first=""
cleanup() {
  # The test's own prefix: whatever still runs in it ends here.
  WINEPREFIX="$rig/prefix" timeout 30 wineserver -k 2>/dev/null
  [ -n "$first" ] && wait "$first" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  true
}
trap cleanup EXIT

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display < "$fifo" || fail "Xvfb did not start"
rm -f "$fifo"
export DISPLAY=":$display"
unset WQ_RIG_SHARED WQ_TRACE
window=""
export WQ_RUN_RIG=$rig WQ_RUN_BUILD=0 WQ_BUILD_DIR=$build WQ_RUN_TIMEOUT=300

# The game's window title begins "Gorvalune" (the rest is Shift-JIS).
game_window() { xdotool search --name '^Gorvalune' 2>/dev/null | head -n 1; }

# The first start, traced into the rig so that a start that ends early says how far it came.
# Starting a program through Wine on a loaded machine now and then ends it before its window
# (the game's trace then stops short of its window, and the run command tells its status):
# that start is told and the first game started once more, since what is tested here is the
# second start's hand-over.
start_first() {
  rm -f "$rig/first-trace.txt"
  WQ_TRACE="$rig/first-trace.txt" "$root/tools/run.sh" >"$rig/first.log" 2>&1 &
  first=$!
  window=""
  for _ in $(seq 240); do
    window=$(game_window)
    [ -n "$window" ] && return 0
    if ! kill -0 "$first" 2>/dev/null; then
      wait "$first"
      echo "the first game ended before it showed its window (status $?): $(tail -5 "$rig/first.log")" \
           "the game traced: $(tail -8 "$rig/first-trace.txt" 2>/dev/null)" >&2
      first=""
      return 1
    fi
    sleep 0.5
  done
  fail "the first game showed no window within two minutes"
}
start_first || start_first || fail "the first game ended twice before it showed its window"
game_pid=$(xdotool getwindowpid "$window")
[ -n "$game_pid" ] || fail "the game's window names no process"
echo "first game up: window $window, process $game_pid"

SECONDS=0
timeout 120 "$root/tools/run.sh" >"$rig/second.log" 2>&1
second_status=$?
echo "second start ended with status $second_status after $SECONDS s"
[ "$second_status" -ne 124 ] || fail "the second start did not end within two minutes"

# The first game still runs, its window still there, a while after the second has gone.
sleep 3
kill -0 "$game_pid" 2>/dev/null || fail "the first game's process ended with the second start"
kill -0 "$first" 2>/dev/null || fail "the first run command ended with the second start"
[ "$(game_window)" = "$window" ] || fail "the first game's window is gone"
echo "PASSED: the first game runs on"
