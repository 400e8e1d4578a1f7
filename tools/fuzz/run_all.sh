#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time from its
# committed seed corpus. Any crash, leak or sanitizer report fails the run and
# leaves the input in build-fuzz/findings/<target>/.
#   FUZZ_SECONDS=600 tools/fuzz/run_all.sh     # a longer run
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${FUZZ_SECONDS:-30}"
build=build-fuzz
# Undefined behaviour stops the run like a crash does.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The targets write their data files for every input: keep them in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_FUZZ=ON \
    -DTARVEX_REAL_PLATFORM=OFF >/dev/null
targets=$(cd tools/fuzz && ls Fuzz*.cpp | grep -v FuzzInput | sed -E 's/^Fuzz(.*)\.cpp$/\1/' | tr 'A-Z' 'a-z')
for target in $targets; do
    cmake --build "$build" -j"$(nproc)" --target "fuzz_$target" >/dev/null
done

status=0
for target in $targets; do
    corpus="tests/fuzz/corpus/$target"
    work="$build/corpus/$target"
    findings="$build/findings/$target"
    rm -rf "$work" "$findings"
    mkdir -p "$work" "$findings"
    [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
    echo "-- fuzz_$target for ${seconds}s"
    if ! "$build/tools/fuzz/fuzz_$target" "$work" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" -print_final_stats=1 >"$build/fuzz_$target.log" 2>&1; then
        echo "fuzz_$target found a failure:"
        tail -40 "$build/fuzz_$target.log"
        status=1
    else
        grep -E "stat::number_of_executed_units" "$build/fuzz_$target.log" || true
    fi
done
exit $status
