#!/usr/bin/env bash
# Installs what is missing, then configures and builds into $WQ_BUILD_DIR (default build/):
# everything (both builds, every test), or only the targets named (run.sh: `game`, which
# is the engine DLLs, the programs and the data pack). Used by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build=${WQ_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja
if (($#)); then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
