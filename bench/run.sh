#!/usr/bin/env bash
# Builds the benchmark in Release, writes the benchmark tree once (about a
# gigabyte, kept for later runs) and compares Tidwick's walks with du and
# gdu on it; then writes a generated home once (about 1.5 gigabytes) and
# times a whole scan through AppState against du -s of it; then the same
# for many places, a flat folder and a home seven times as large. Settings:
# TIDWICK_BENCH_TREE (where the tree lives), TIDWICK_BENCH_HOME (where the
# home lives), TIDWICK_BENCH_ROUNDS (default 7), TIDWICK_BENCH_JOBS (build
# jobs, default 3).
set -euo pipefail
cd "$(dirname "$0")/.."

TIDWICK_BENCH_DEPS=1 bash scripts/setup-deps.sh

build=build/bench
tree=${TIDWICK_BENCH_TREE:-$PWD/build/bench-tree}
home=${TIDWICK_BENCH_HOME:-$PWD/build/bench-home}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDWICK_WERROR=ON \
  -DTIDWICK_BUILD_TESTS=OFF -DTIDWICK_BUILD_APP=OFF >/dev/null
cmake --build "$build" -j "${TIDWICK_BENCH_JOBS:-3}" --target tidwick-bench tidwick-bench-tree \
  tidwick-bench-scan

"$build/bench/tidwick-bench-tree" "$tree"
"$build/bench/tidwick-bench" --rounds "${TIDWICK_BENCH_ROUNDS:-7}" "$tree"
"$build/bench/tidwick-bench-scan" --rounds "${TIDWICK_BENCH_ROUNDS:-7}" "$home"

# Many places measured one call each against one list walk, a flat folder of
# 400,000 files, and the whole scan of a home of about a million entries.
"$build/bench/tidwick-bench-tree" --places "$tree-places"
"$build/bench/tidwick-bench" --rounds "${TIDWICK_BENCH_ROUNDS:-7}" --places "$tree-places"
"$build/bench/tidwick-bench-scan" --rounds "${TIDWICK_BENCH_ROUNDS:-7}" --scale 7 "$home-x7"
