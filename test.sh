#!/usr/bin/env bash
# Builds every test and runs it, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then prints the benchmark figures. Ends with one
# line over all the runs: "N passed, M failed" (a benchmark program that fails
# counts as one failed, a skipped test as neither); the exit status is 0 only
# when nothing failed.
set -uo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh || exit 1

jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
passed=0
failed=0
skipped=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

build_or_stop() {
    if ! "$@"; then
        echo "== the build failed; no tests ran"
        echo "0 passed, 1 failed"
        exit 1
    fi
}

# Runs ctest with the given arguments, shows its output and adds its counts.
run_ctest() {
    ctest "$@" 2>&1 | tee "$log"
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
    if [ -z "$summary" ]; then
        echo "ctest gave no summary"
        failed=$((failed + 1))
        return
    fi
    local failures total skips
    failures=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$summary")
    # ctest counts a skipped test among the passed ones; here it is neither.
    skips=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log")
    passed=$((passed + total - failures - skips))
    failed=$((failed + failures))
    skipped=$((skipped + skips))
}

# The files of the package folder, one path a line.
package_files() { (cd build/package 2>/dev/null && find . -type f | sort); }

echo "== build (warnings are errors)"
build_or_stop cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMONDRAKE_WERROR=ON -DMONDRAKE_BENCH=ON >/dev/null
# First what run.sh builds (the same target list as there): the game alone must make every file of its package
# (on a fresh clone; in a build folder that has them already this shows nothing).
build_or_stop cmake --build build -j "$jobs" --target mondrake content-server content_server_root
game_package=$(package_files)
build_or_stop cmake --build build -j "$jobs"
missing=$(comm -13 <(echo "$game_package") <(package_files))
if [ -n "$missing" ]; then
    echo "== the game's own build leaves out these files of its package (run.sh would run without them):"
    echo "$missing" | head -20
    failed=$((failed + 1))
fi

echo "== build with address and undefined-behaviour sanitizers"
build_or_stop cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMONDRAKE_WERROR=ON -DMONDRAKE_SANITIZE=ON \
    -DMONDRAKE_BENCH=OFF >/dev/null
build_or_stop cmake --build build-asan -j "$jobs"

echo "== tests under sanitizers"
# Without intercept_tls_get_addr=0 the leak checker's own thread crashes at exit in some GL tests here
# ("Tracer caught signal 11"): it walks a garbage dynamic-TLS range of the GL driver.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 300

echo "== fuzzing: every harness of fuzz/ for a short while (a longer run: fuzz/run.sh SECONDS)"
if ! FUZZ_JOBS=4 ./fuzz/run.sh 20; then
    echo "fuzzing failed (its build or a harness)"
    failed=$((failed + 1))
fi

echo "== benchmarks"
for bench in build/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "-- $(basename "$bench")"
    if ! "$bench" --benchmark_min_time=0.05 2>&1 | grep -v '^\*\*\*'; then
        echo "benchmark $bench failed"
        failed=$((failed + 1))
    fi
done

echo "== tests"
run_ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300

[ "$skipped" -eq 0 ] || echo "($skipped skipped: no GL context or under the sanitizers)"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
