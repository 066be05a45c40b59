#!/usr/bin/env bash
# Builds the history benchmark in Release and runs it: the start-up read of
# the settings with ten 100,000-file sweeps in the history, and the time to
# change one setting with that history present. Arguments go to the
# benchmark (--rounds N, --entries N, --pairs N, --legacy for the figures of
# the history kept inside the settings file, as it was).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDWICK_WERROR=ON \
  -DTIDWICK_BUILD_TESTS=OFF -DTIDWICK_BUILD_APP=OFF >/dev/null
cmake --build "$build" -j "${TIDWICK_BENCH_JOBS:-3}" --target tidwick-bench-history
"$build/bench/tidwick-bench-history" "$@"
