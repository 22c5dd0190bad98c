#!/usr/bin/env bash
# Writes the cabinets of the installer's Wine tests into OUTDIR: one tree of files (nested
# sub-folders, an empty file, text that compresses and noise that does not, each larger
# than a cabinet data block, every file with its own time) packed with MSZIP and stored,
# and the same tree with the setup probe program at its root.
# Usage: installer_fixtures.sh OUTDIR PROBE_EXE   (GCAB may name the gcab program)
set -euo pipefail

out=${1:?usage: installer_fixtures.sh OUTDIR PROBE_EXE}
probe=${2:?usage: installer_fixtures.sh OUTDIR PROBE_EXE}
gcab=${GCAB:-gcab}
mkdir -p "$out"
out=$(cd "$out" && pwd)

tree="$out/tree"
rm -rf "$tree" "$out/run-tree"
mkdir -p "$tree/docs/deep/er" "$tree/data"
seq 1 30000 > "$tree/docs/numbers.txt"
head -c 150000 /dev/urandom > "$tree/data/noise.bin"
printf 'read me\r\n' > "$tree/docs/deep/er/readme.txt"
: > "$tree/empty.txt"
printf 'top level\r\n' > "$tree/top.txt"

# Even seconds: a DOS time counts two-second steps.
touch -d '2004-03-15 10:20:30' "$tree/docs/numbers.txt"
touch -d '1999-12-31 23:59:58' "$tree/data/noise.bin"
touch -d '2010-07-04 04:05:06' "$tree/docs/deep/er/readme.txt"
touch -d '2020-02-29 12:00:00' "$tree/empty.txt"
touch -d '1985-01-02 03:04:06' "$tree/top.txt"

pack() {  # $1 folder, $2 cabinet, $3.. gcab options
  local folder=$1 cabinet=$2
  shift 2
  (cd "$folder" && find . -type f | sed 's|^\./||' | sort | xargs -d '\n' "$gcab" -c "$@" "$cabinet")
}
rm -f "$out/mszip.cab" "$out/stored.cab" "$out/run.cab"
pack "$tree" "$out/mszip.cab" -z
pack "$tree" "$out/stored.cab"

cp -a "$tree" "$out/run-tree"
cp "$probe" "$out/run-tree/probe.exe"
touch -d '2021-06-01 08:00:00' "$out/run-tree/probe.exe"
pack "$out/run-tree" "$out/run.cab" -z
