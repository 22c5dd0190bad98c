#!/usr/bin/env bash
# Builds everything and runs every test: the native tests under the sanitizers and the
# Windows tests under Wine, in one CTest run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
ctest --test-dir "${WQ_BUILD_DIR:-build}" --output-on-failure --timeout 600 -j "$(nproc)"
