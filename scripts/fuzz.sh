#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each named target, all
# by default, over a scratch copy of its kept corpus fuzz/corpus/<name>/.
#
#   scripts/fuzz.sh [--seconds N | --runs N] [target...]
#
# Prints per target the inputs run and the seconds taken. Exits non-zero on
# any crash, leak or sanitizer report; the input that caused it is kept in
# build-fuzz/fuzz-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=60)
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) limit=("-max_total_time=${2:?--seconds needs a number}"); shift 2 ;;
        --runs) limit=("-runs=${2:?--runs needs a number}"); shift 2 ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        -*) echo "unknown option: $1" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done

source scripts/setup.sh
PACKAGES=(cmake make ninja-build clang libclang-rt-14-dev qtbase5-dev qtbase5-dev-tools libxcb1-dev)
install_missing_packages

build_dir=build-fuzz
configure "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELTRANE_FUZZ=ON

if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/fuzz_*.cpp; do
        name=$(basename "$source" .cpp)
        targets+=("$name")
    done
fi
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"

findings="$PWD/$build_dir/fuzz-findings"
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export QT_QPA_PLATFORM=offscreen
# Qt's own one-time allocations are suppressed; ours never are.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Every input opens files, whose buffers ASan would otherwise fill on each
# allocation and cycle through a large quarantine: ten times slower.
export ASAN_OPTIONS="detect_leaks=1:max_malloc_fill_size=0:quarantine_size_mb=16"

# Runs one target over a scratch copy of its corpus; leaves its table row in
# the scratch folder, and a mark there when it failed.
run_target() {
    local name="$1" corpus="$scratch/$1" log="$build_dir/fuzz-$1.log" start end status=0 inputs result=ok
    mkdir -p "$corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    start=$(date +%s.%N)
    "$build_dir/fuzz/$name" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$findings/$name-" \
        "$corpus" >"$log" 2>&1 || status=$?
    end=$(date +%s.%N)
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ "$status" -ne 0 ] || grep -q 'ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error:' "$log"; then
        result="FAILED (exit $status; log $log; input in $findings/)"
        : >"$scratch/$name.failed"
    fi
    printf '%-24s %12s %9.1f  %s\n' "$name" "${inputs:-?}" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" \
        "$result" >"$scratch/$name.row"
}

# Each target fuzzes on one core for its time: as many run at once as there
# are cores, so a run of them all takes their time over the cores.
running=0
for name in "${targets[@]}"; do
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$name" &
    running=$((running + 1))
done
wait

failed=()
printf '%-24s %12s %9s  %s\n' target inputs seconds result
for name in "${targets[@]}"; do
    cat "$scratch/$name.row"
    [ -f "$scratch/$name.failed" ] && failed+=("$name")
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzz findings: ${failed[*]}" >&2
    exit 1
fi
