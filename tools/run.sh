#!/usr/bin/env bash
# Builds what the game needs (the engine DLLs, the programs and the data pack; no tests),
# then starts the game under Wine (`tools/run.sh demo` starts the engine demo instead). On a
# machine without a display it runs inside a private Xvfb. The game runs until it is closed,
# for as long as its player plays; WQ_RUN_TIMEOUT=SECONDS bounds it (the rig's tests do).
#
# The game runs in a Wine prefix of its own (build/windows/run-rig, or WQ_RUN_RIG), apart from
# the test rig's, so a test run neither ends nor meets a game being played. A second start
# hands over to the running game and leaves it running.
#
# WQ_TRACE=show shows the game's trace (the kernel's wqTrace lines) on stderr;
# WQ_TRACE=FILE writes it to FILE instead. WQ_RUN_BUILD=0 starts what is built, building
# nothing.
set -euo pipefail
# A trace file named relative to where the command was given.
if [ -n "${WQ_TRACE:-}" ] && [ "$WQ_TRACE" != show ] && [ "${WQ_TRACE#/}" = "$WQ_TRACE" ]; then
  export WQ_TRACE="$PWD/$WQ_TRACE"
fi
cd "$(dirname "$0")/.."
if [ "${WQ_RUN_BUILD:-1}" != 0 ]; then
  tools/build.sh game
fi
build=${WQ_BUILD_DIR:-build}
export WQ_RUN_TIMEOUT=${WQ_RUN_TIMEOUT:-0}   # 0: no limit
program=KaVXJDoroz.exe
if [ "${1:-}" = "demo" ]; then
  program=engine_demo.exe
  shift
fi
exec tools/wine-run.sh --rig "${WQ_RUN_RIG:-$build/windows/run-rig}" "$build/windows/bin/$program" "$@"
