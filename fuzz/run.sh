#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, writes their seeds with the game's
# own code, then runs every harness for SECONDS (default 10), FUZZ_JOBS of them
# at a time (default 4). A crash, a sanitizer report, a leak, a failed check or
# an input that hangs fails the run; the input is kept in
# build-fuzz/fuzz/findings/<harness>/ and the run prints how to replay it.
# The corpora grow in build-fuzz/fuzz/corpus/<harness>/ from run to run.
#
#   fuzz/run.sh [SECONDS] [HARNESS...]     e.g. fuzz/run.sh 600 record saves
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift || true
jobs=${FUZZ_JOBS:-4}
build=build-fuzz
out=$build/fuzz

echo "== fuzz build (clang, address and undefined-behaviour sanitizers)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DMONDRAKE_FUZZ=ON -DBUILD_TESTING=OFF -DMONDRAKE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >"$out-build.log" 2>&1 || { tail -40 "$out-build.log"; exit 1; }

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for binary in "$out"/bin/fuzz_*; do harnesses+=("${binary##*/fuzz_}"); done
fi

# Harnesses make their data folders under TMPDIR: in memory when /dev/shm can take them
# (every input writes and syncs files), and a folder of this run's own, so what a
# crashed harness leaves behind goes with the next run.
scratch="$PWD/$out/tmp"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch="/dev/shm/mondrake-fuzz-$(id -u)-${PWD//\//_}"
rm -rf "$out/seeds" "$out/logs" "$scratch"
mkdir -p "$out/seeds" "$out/logs" "$scratch"
trap 'rm -rf "$scratch"' EXIT
"$out/bin/fuzz-seeds" "$out/seeds" >/dev/null

export TMPDIR="$scratch" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
    local name=$1
    rm -rf "$out/findings/$name"
    mkdir -p "$out/corpus/$name" "$out/findings/$name" "$out/seeds/$name"
    "$out/bin/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$out/findings/$name/" "$out/corpus/$name" "$out/seeds/$name" >"$out/logs/$name.log" 2>&1
}

echo "== fuzzing ${#harnesses[@]} harnesses for ${seconds} s each, $jobs at a time"
declare -A pids=()
failed=()
finish() {   # waits for one harness to end and reports it
    local pid name
    wait -n -p pid "${!pids[@]}" && status=0 || status=$?
    name=${pids[$pid]}
    unset "pids[$pid]"
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$name.log" | grep -o '[0-9]*$' || echo "?")
    if [ "$status" -eq 0 ]; then
        printf -- "-- %-14s ok (%s inputs)\n" "$name" "$runs"
    else
        printf -- "-- %-14s FAILED (status %s)\n" "$name" "$status"
        grep -E "ERROR|SUMMARY|fuzz: |runtime error|Test unit written" "$out/logs/$name.log" | head -8 | sed 's/^/   /'
        for input in "$out/findings/$name"/*; do
            [ -e "$input" ] && echo "   replay: $out/bin/fuzz_$name $input"
        done
        failed+=("$name")
    fi
}
for name in "${harnesses[@]}"; do
    [ -x "$out/bin/fuzz_$name" ] || { echo "fuzz: no harness \"$name\""; exit 2; }
    while [ ${#pids[@]} -ge "$jobs" ]; do finish; done
    run_one "$name" &
    pids[$!]=$name
done
while [ ${#pids[@]} -gt 0 ]; do finish; done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: ${#failed[@]} harnesses found faults: ${failed[*]} (logs in $out/logs)"
    exit 1
fi
echo "fuzz: every harness ran clean"
