#!/usr/bin/env bash
# Builds the Windows programs and the game's data pack, then starts the game under Wine
# (`tools/run.sh demo` starts the engine demo instead). On a machine without a display it
# runs inside a private Xvfb and ends when the program is closed or after WQ_RUN_TIMEOUT
# seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
build=${WQ_BUILD_DIR:-build}
export WQ_RUN_TIMEOUT=${WQ_RUN_TIMEOUT:-3600}
program=KaVXJDoroz.exe
if [ "${1:-}" = "demo" ]; then
  program=engine_demo.exe
  shift
fi
exec tools/wine-run.sh --rig "$build/windows/wine-rig" "$build/windows/bin/$program" "$@"
