#!/usr/bin/env bash
# Builds the screen benchmarks in Release and runs each: the main thread's
# longest gap while a screen is opened and used with many rows (offscreen, so
# every frame is rendered on the main thread and counts).
#   bench/screens.sh [NAME...]   (names as in bench/*_bench.cpp; all by default)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
build=build/bench-screens
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDWICK_WERROR=ON \
  -DTIDWICK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${TIDWICK_BENCH_JOBS:-$(nproc)}" --target tidwick_screen_benches

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
names=("$@")
if ((${#names[@]} == 0)); then
  for f in "$build"/bench/tidwick-bench-*; do
    name=${f##*/tidwick-bench-}
    case "$name" in tree|scan|'') continue ;; esac
    [[ -x "$f" ]] && names+=("$name")
  done
fi
for name in "${names[@]}"; do
  "$build/bench/tidwick-bench-$name"
done
