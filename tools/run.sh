#!/usr/bin/env bash
# Builds the Windows programs and starts the program under Wine. On a machine without a
# display it runs inside a private Xvfb and ends when the program is closed or after
# WQ_RUN_TIMEOUT seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
build=${WQ_BUILD_DIR:-build}
export WQ_RUN_TIMEOUT=${WQ_RUN_TIMEOUT:-3600}
exec tools/wine-run.sh --rig "$build/windows/wine-rig" "$build/windows/bin/engine_demo.exe" "$@"
