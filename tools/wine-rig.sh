#!/usr/bin/env bash
# The Wine test rig: a private prefix, a headless X server, a null ALSA device and a
# Japanese locale. `start DIR` makes the prefix once and starts a shared Xvfb and a
# persistent wineserver for a test run; `stop DIR` ends both; `prefix DIR` only makes
# the prefix; `env DIR` prints the environment a Wine program of the rig runs with
# (read by wine-run.sh).
set -euo pipefail

cmd=${1:?usage: wine-rig.sh start|stop|prefix|env DIR}
rig=${2:?usage: wine-rig.sh start|stop|prefix|env DIR}
mkdir -p "$rig"
rig=$(cd "$rig" && pwd)

rig_env() {
  export WINEPREFIX="$rig/prefix"
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No Mono or Gecko install prompts: nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  export ALSA_CONFIG_PATH="$rig/alsa.conf"
  # Mesa's software renderer draws on the calling thread: its own worker threads can
  # still be running when Wine ends the process, which then dies by a signal.
  export LP_NUM_THREADS=0
}

write_alsa_conf() {
  # The default ALSA device is the null device, so DirectSound opens without hardware.
  cat > "$rig/alsa.conf" <<'ALSA'
</usr/share/alsa/alsa.conf>
pcm.!default { type null }
ALSA
}

make_prefix() {
  [ -f "$WINEPREFIX/.rig-made" ] && return 0
  (
    flock -w 600 9
    [ -f "$WINEPREFIX/.rig-made" ] && exit 0
    write_alsa_conf
    # The wineserver these start must not inherit the lock (fd 9) or the caller's output.
    timeout 300 wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
    # A crashing test prints its backtrace and ends instead of opening a dialog.
    timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      </dev/null >/dev/null 2>&1 9>&- || true
    timeout 60 wineserver -w 9>&- || true
    touch "$WINEPREFIX/.rig-made"
  ) 9>"$rig/prefix.lock"
}

start_xvfb() {  # $1: file that receives the display number
  local fifo="$rig/displayfd.$$"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" </dev/null >/dev/null 2>&1 &
  echo $! > "$1.pid"
  local display
  read -r -t 30 display < "$fifo" || { rm -f "$fifo"; echo "wine-rig: Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
  echo ":$display" > "$1"
}

end_xvfb() {
  # The rig's own Xvfb, if it still runs: the pid is checked to be an Xvfb started for this
  # prefix (a start whose run never stopped leaves one; a pid may have been reused since).
  local pid
  pid=$(cat "$rig/display.pid" 2>/dev/null) || return 0
  if [ -n "$pid" ] && [ "$(tr '\0' '\n' < "/proc/$pid/cmdline" 2>/dev/null | head -n 1)" = Xvfb ] \
     && tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
    kill "$pid" 2>/dev/null || true
    # Gone before we return, so that its display is free again.
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -f "$rig/display.pid" "$rig/display"
}

server_running() {  # a wineserver of the prefix runs now (asking starts none)
  ! timeout 1 wineserver -w 2>/dev/null
}

end_wineserver() {
  # `wineserver -k` ends the server and every program of the prefix. A program that was just
  # starting may bring up a server of its own as the first goes: end that one too.
  for _ in 1 2 3; do
    timeout 30 wineserver -k 2>/dev/null || true
    server_running || return 0
  done
  echo "wine-rig: a wineserver of $WINEPREFIX is still running" >&2
}

start_wineserver() {
  # The rig's server outlives each program. Another server may still hold the prefix: the last
  # stop's, still ending, one that a program still ending as a run stopped brought up again,
  # or one of a run that never stopped. It serves no test of this run, which has not begun:
  # it is ended (with what still runs in it) and the rig's started in its place. A program run
  # by hand through wine-run.sh in this rig is given a while to finish first.
  local status
  for _ in 1 2 3 4 5; do
    status=0
    # Detached from our output: CTest reads this step's output until every holder closes it.
    wineserver -p </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" = 0 ] && return 0
    if [ "$status" != 2 ]; then  # 2: the prefix has a server already
      echo "wine-rig: wineserver -p failed with status $status" >&2
      return 1
    fi
    flock -x -w 20 "$rig/users.lock" true ||
      echo "wine-rig: a program run through wine-run.sh in this rig is still running" >&2
    echo "wine-rig: ending a wineserver left running in $WINEPREFIX" >&2
    timeout 30 wineserver -k 2>/dev/null || true
  done
  echo "wine-rig: the wineserver of $WINEPREFIX does not make way for the rig's" >&2
  return 1
}

case "$cmd" in
  prefix)
    rig_env
    make_prefix
    ;;
  env)
    rig_env
    export -p | grep -E 'WINE|LANG=|LC_ALL|ALSA_CONFIG_PATH|LP_NUM_THREADS'
    ;;
  start)
    rig_env
    write_alsa_conf
    make_prefix
    end_xvfb
    if [ -z "${DISPLAY:-}" ]; then
      start_xvfb "$rig/display"
    else
      echo "$DISPLAY" > "$rig/display"
      rm -f "$rig/display.pid"
    fi
    DISPLAY=$(cat "$rig/display") start_wineserver
    # Wine's own service processes start with the first program and outlive it; starting
    # them here, detached, keeps them from holding a test's output open.
    DISPLAY=$(cat "$rig/display") timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    echo "wine rig ready on display $(cat "$rig/display")"
    ;;
  stop)
    rig_env
    end_wineserver
    end_xvfb
    echo "wine rig stopped"
    ;;
  *)
    echo "usage: wine-rig.sh start|stop|prefix|env DIR" >&2
    exit 2
    ;;
esac
