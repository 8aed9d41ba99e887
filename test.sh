#!/usr/bin/env bash
# Builds every test and runs it, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then prints the benchmark figures.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

echo "== build (warnings are errors)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMONDRAKE_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

echo "== build with address and undefined-behaviour sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMONDRAKE_WERROR=ON -DMONDRAKE_SANITIZE=ON \
      -DMONDRAKE_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 300

echo "== fuzzing: every harness of fuzz/ for a short while (a longer run: fuzz/run.sh SECONDS)"
FUZZ_JOBS=4 ./fuzz/run.sh 20

echo "== benchmarks"
for bench in build/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "-- $(basename "$bench")"
    "$bench" --benchmark_min_time=0.05 2>&1 | grep -v '^\*\*\*' || { echo "benchmark $bench failed"; exit 1; }
done

echo "== tests"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300
