#!/usr/bin/env bash
# Builds Tidwick and runs every test, then builds and runs them again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTIDWICK_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== build and test =="
build_and_test build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build_and_test build/asan -DCMAKE_BUILD_TYPE=Debug -DTIDWICK_SANITIZE=ON
