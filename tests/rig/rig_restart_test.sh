#!/usr/bin/env bash
# The test rig started again after a stop, whatever the last run left: a wineserver that a
# program still ending brought up again, a server of a run that never stopped (with its Xvfb),
# and a program still running as the rig stops. Each start must come up with the rig's own
# lasting server, and each stop must leave no server and no Xvfb of the rig behind.
# Usage: rig_restart_test.sh RIG_DIR   (a rig of its own: its prefix is made the first time)
set -uo pipefail

rig=${1:?usage: rig_restart_test.sh RIG_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
rig_sh=$root/tools/wine-rig.sh
mkdir -p "$rig"
rig=$(cd "$rig" && pwd)
eval "$("$rig_sh" env "$rig")"

fail() { echo "FAILED: $*" >&2; exit 1; }
trap '"$rig_sh" stop "$rig" >/dev/null 2>&1' EXIT

server_running() { ! timeout 2 wineserver -w 2>/dev/null; }
xvfb_pid() { cat "$rig/display.pid" 2>/dev/null; }
server_pid() {  # the wineserver of the rig's prefix
  local p
  for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
    { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}

start() {  # $1: what the last run left
  local out server
  out=$(unset DISPLAY; "$rig_sh" start "$rig" 2>&1) || fail "start after $1: $out"
  server=$(server_pid)
  [ -n "$server" ] || fail "the rig started after $1 has no wineserver"
  # The rig's server lasts past its programs: a program runs and ends, and it is still there.
  DISPLAY=$(cat "$rig/display") timeout 60 wine cmd /c exit </dev/null >/dev/null 2>&1 ||
    fail "no program runs in the rig started after $1"
  sleep 1
  [ "$(server_pid)" = "$server" ] || fail "the wineserver of the rig started after $1 did not last"
}

stop() {  # $1: what ran as it stopped
  local xvfb
  xvfb=$(xvfb_pid)
  "$rig_sh" stop "$rig" >/dev/null 2>&1 || fail "stop with $1"
  ! server_running || fail "a wineserver is left after the stop with $1"
  [ -n "$xvfb" ] && kill -0 "$xvfb" 2>/dev/null && fail "the rig's Xvfb outlived the stop with $1"
  true
}

start "nothing"
stop "nothing running"

# A program that waits for a key on a pipe that never gives one: $1 is its display.
waiting=""
start_waiting_program() {
  rm -f "$rig/no-key"
  mkfifo "$rig/no-key"
  DISPLAY=$1 wine cmd /c pause <"$rig/no-key" >/dev/null 2>&1 &
  waiting=$!
  exec 7>"$rig/no-key"
  for _ in $(seq 100); do server_running && break; sleep 0.1; done
  kill -0 "$waiting" 2>/dev/null || fail "the waiting program did not start"
}
waiting_program_ended() {  # $1: when
  for _ in $(seq 100); do kill -0 "$waiting" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$waiting" 2>/dev/null && fail "the program still running $1 is still there"
  exec 7>&-
  rm -f "$rig/no-key"
}

# A program of the last run still running after its stop, in a server it brought up itself.
start_waiting_program :99
start "a server of a program left running"
waiting_program_ended "as the rig started"

# A run that never stopped: its lasting server and its Xvfb are still there.
old_xvfb=$(xvfb_pid)
start "a run that never stopped"
[ -n "$old_xvfb" ] && kill -0 "$old_xvfb" 2>/dev/null && fail "the Xvfb of the run that never stopped still runs"

# A program still running as the rig stops: it ends with the rig.
start_waiting_program "$(cat "$rig/display")"
stop "a program running"
waiting_program_ended "as the rig stopped"
start "a stop with a program running"
echo "the rig starts again after each stop"
