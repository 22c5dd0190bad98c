#!/usr/bin/env bash
# Installs what is missing, then configures and builds both builds into $WQ_BUILD_DIR
# (default build/). Used by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build=${WQ_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja
cmake --build "$build"
