#!/usr/bin/env bash
# The run command's game plays for as long as its player plays: run.sh hands no time limit to
# wine-run.sh unless WQ_RUN_TIMEOUT asks for one, and wine-run.sh without a limit runs the
# program unbounded; with a limit, a program that runs past it is ended and the run says so.
# Wine itself is not needed: a stand-in `wine` on the PATH tells whether a time limit wraps it.
# Usage: run_limit_test.sh WORK_DIR
set -uo pipefail

work=${1:?usage: run_limit_test.sh WORK_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

fail() { echo "FAILED: $*" >&2; exit 1; }

# run.sh in a tree of its own, whose wine-run.sh only writes down the limit it was given.
mkdir -p "$work/tree/tools"
cp "$root/tools/run.sh" "$work/tree/tools/run.sh"
cat > "$work/tree/tools/wine-run.sh" <<'EOF'
#!/usr/bin/env bash
echo "${WQ_RUN_TIMEOUT-unset}" > "$(dirname "$0")/../limit"
EOF
chmod +x "$work/tree/tools/wine-run.sh"
limit_given() {  # $1: DISPLAY or "", $2: WQ_RUN_TIMEOUT or "unset"
  rm -f "$work/tree/limit"
  (
    unset WQ_RUN_TIMEOUT WQ_TRACE DISPLAY
    [ -n "$1" ] && export DISPLAY=$1
    [ "$2" != unset ] && export WQ_RUN_TIMEOUT=$2
    WQ_RUN_BUILD=0 "$work/tree/tools/run.sh" >/dev/null 2>&1
  )
  cat "$work/tree/limit" 2>/dev/null || echo "none"
}
for display in ":5" ""; do
  given=$(limit_given "$display" unset)
  [ "$given" = 0 ] || fail "run.sh (DISPLAY '$display') handed the limit '$given' to wine-run.sh; 0 means none"
done
given=$(limit_given ":5" 30)
[ "$given" = 30 ] || fail "run.sh handed '$given' for WQ_RUN_TIMEOUT=30"
echo "run.sh: no limit unless asked for one"

# wine-run.sh over a rig whose prefix counts as made, with stand-ins for wine and wineserver.
mkdir -p "$work/bin" "$work/rig/prefix"
touch "$work/rig/prefix/.rig-made"
cat > "$work/bin/wine" <<'EOF'
#!/usr/bin/env bash
ps -o comm= -p "$PPID" > "$WQ_FAKE_PARENT"
exec sleep "$WQ_FAKE_SECONDS"
EOF
printf '#!/bin/sh\nexit 0\n' > "$work/bin/wineserver"
chmod +x "$work/bin/wine" "$work/bin/wineserver"
wine_run() {  # $1: WQ_RUN_TIMEOUT, $2: seconds the program runs; prints the status
  (
    unset WQ_RIG_SHARED WQ_TRACE
    export PATH="$work/bin:$PATH" DISPLAY=:5 WQ_RUN_TIMEOUT=$1 WQ_FAKE_SECONDS=$2 WQ_FAKE_PARENT="$work/parent"
    "$root/tools/wine-run.sh" --rig "$work/rig" program.exe >"$work/out" 2>"$work/err"
    echo $?
  )
}
status=$(wine_run 0 3)
[ "$status" = 0 ] || fail "an unbounded run ended with status $status: $(cat "$work/err")"
[ "$(tr -d ' ' < "$work/parent")" != timeout ] || fail "an unbounded run still went through timeout"
echo "wine-run.sh: WQ_RUN_TIMEOUT=0 runs the program without a limit"

status=$(wine_run 1 20)
[ "$status" = 124 ] || fail "a program past its limit ended with status $status"
[ "$(tr -d ' ' < "$work/parent")" = timeout ] || fail "a bounded run did not go through timeout"
grep -q "ran into its time limit of 1 s" "$work/err" || fail "the limit's end was silent: $(cat "$work/err")"
echo "PASSED: the limit applies only when asked for, and says when it ends a run"
