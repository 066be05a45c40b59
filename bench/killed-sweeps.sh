#!/usr/bin/env bash
# Kills Trash-mode sweeps of 600 items at random moments (20 runs unless
# --runs says otherwise) and checks that every item is in its place or in
# the Trash exactly once, and in the history after the next start. With
# --leftover-names, a file without its .trashinfo takes every fifth item's
# name in the Trash first, so those moves go in under a name tried second.
# With --real-trash, the freedesktop.org Trash takes the sweeps (a batch of
# moves per journal sync) instead of the tests' recording removal.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TIDWICK_BUILD_DIR:-build/dev}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDWICK_WERROR=ON >/dev/null
fi
cmake --build "$build" -j "${TIDWICK_BENCH_JOBS:-3}" --target tidwick-killed-sweeps
QT_QPA_PLATFORM=offscreen "$build/tests/tidwick-killed-sweeps" "$@"
