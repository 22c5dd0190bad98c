#!/usr/bin/env bash
# Builds everything and runs every test: the native tests under the sanitizers and the
# Windows tests under Wine, in one CTest run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build=${WQ_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
