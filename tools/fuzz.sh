#!/usr/bin/env bash
# Runs the fuzz targets (tests/fuzz/NAME_fuzz.cpp, built into build/fuzz by tools/build.sh).
#
#   tools/fuzz.sh NAME [SECONDS]    open-ended fuzzing of one target (default one hour), from a
#                                   random seed, over its seeds, its regression inputs and a
#                                   corpus kept in build/fuzz/corpus/NAME that grows run by run;
#                                   a crash is kept in build/fuzz/artifacts. Copy a crash input
#                                   into tests/fuzz/seeds/NAME once it is mended: every later
#                                   test run replays it.
#   tools/fuzz.sh all [SECONDS]     each target in turn.
#
# The test command runs each target through `tools/fuzz.sh ci`: a fixed seed, a corpus emptied
# first and a fixed number of runs, so that a run starts from the seeds and regression inputs
# alone and the same build tries the same inputs (a find of open-ended fuzzing never fails an
# unrelated landing). libFuzzer runs every seed file before it mutates any, whatever the count;
# the count is of the mutated inputs tried after them, and the time is only a bound for a
# loaded machine.
set -euo pipefail

if [[ ${1:-} == ci ]]; then
  # ci FUZZER CORPUS ARTIFACT_PREFIX RUNS SECONDS FOLDER...
  fuzzer=$2 corpus=$3 artifacts=$4 runs=$5 seconds=$6
  shift 6
  rm -rf "$corpus"
  mkdir -p "$corpus"
  # libFuzzer's count takes in the seed files and the empty input it starts with.
  seed_files=$(find "$@" -type f | wc -l)
  exec "$fuzzer" -seed=1 -runs=$((seed_files + 1 + runs)) -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$@"
fi

cd "$(dirname "$0")/.."
build=${WQ_BUILD_DIR:-build}
fuzz=$build/fuzz
name=${1:?usage: tools/fuzz.sh NAME|all [SECONDS]}
seconds=${2:-3600}
[[ -d $fuzz ]] || { echo "no $fuzz: build first (tools/build.sh fuzz)" >&2; exit 1; }

run_one() {
  local target=$1 folders=()
  [[ $target == *_fuzz ]] || target=${target}_fuzz
  [[ -x $fuzz/$target ]] || { echo "no fuzz target $fuzz/$target" >&2; return 1; }
  mkdir -p "$fuzz/corpus/$target" "$fuzz/artifacts"
  folders=("$fuzz/corpus/$target")
  for d in "$fuzz/seeds/$target" "$fuzz/pack-seeds/$target" "tests/fuzz/seeds/$target"; do
    [[ -d $d ]] && folders+=("$d")
  done
  echo "== $target for $seconds s"
  ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$fuzz/artifacts/$target-" "${folders[@]}"
}

if [[ $name == all ]]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    t=$(basename "$source" .cpp)
    run_one "$t" || exit 1
  done
else
  run_one "$name"
fi
