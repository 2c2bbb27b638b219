#!/usr/bin/env bash
# The stages of a CI run, in order: the plain suite, the libraries with all
# their sources in one batch each, the suite under AddressSanitizer (with UndefinedBehaviorSanitizer), the suite under
# ThreadSanitizer, and a short fuzz run (or the stages named as arguments).
# Each stage prints its time when it ends; the run stops at the first stage
# that fails and ends with a table of the stage times.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

# The whole suite, the real-X entries included, in a sanitizer build. The
# options each test runs with (suppressions, halting on the first report)
# are the tests' own environment (tests/CMakeLists.txt), so a test started
# by hand from the same build folder runs the same way.
# (A stage runs where errexit does not reach, hence the chains.)
# Compiled by clang, which on two cores builds the suite in about half gcc's
# time (AddressSanitizer 368 s against 644 s, ThreadSanitizer 472 s against
# 978 s); the plain stage keeps gcc, the compiler ./run builds the program
# with. llvm holds the symbolizer that clang's sanitizers ask for the names
# of the frames the suppressions match.
sanitizer_suite() {
    local build_dir="$1" option="$2"
    local PACKAGES=("${PACKAGES[@]}" clang libclang-rt-14-dev llvm)
    install_missing_packages &&
        build "$build_dir" "-D$option=ON" -DCMAKE_CXX_COMPILER=clang++ &&
        QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
}

stage_plain() { ./test; }
# Every library compiled as one batch of all its sources: two sources of a
# library that define one name at file scope break it, whichever batches
# the plain build puts them in. One compile per library reads Qt's headers
# once: precompiling them would only add a compile.
stage_batches() {
    install_missing_packages &&
        configure build-batches -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 -DVELTRANE_PRECOMPILED_HEADERS=OFF &&
        cmake --build build-batches --parallel "$(nproc)" --target HIDUsb veltrane_platform veltrane_core veltrane_gui \
            picgen_drawing veltrane_core_test_support veltrane_test_support
}
stage_asan() { sanitizer_suite build-asan VELTRANE_ASAN; }
stage_tsan() { sanitizer_suite build-tsan VELTRANE_TSAN; }

# The build folder a stage leaves that no later stage reads: removed once the
# stage has passed, so the run needs the disk of one sanitizer build at a time
# (a failed stage keeps its folder to look into).
stage_folder() {
    case "$1" in
        batches) echo build-batches ;;
        asan) echo build-asan ;;
        tsan) echo build-tsan ;;
    esac
}
stage_fuzz() {
    if [ ! -f scripts/fuzz.sh ]; then
        echo "No scripts/fuzz.sh: the fuzz stage is skipped"
        skipped=1
        return 0
    fi
    bash scripts/fuzz.sh --seconds 10
}

# The stages named on the command line, else all of them.
STAGES=(plain batches asan tsan fuzz)
if [ $# -gt 0 ]; then
    for stage in "$@"; do
        declare -F "stage_$stage" >/dev/null || { echo "No stage $stage (there are: ${STAGES[*]})" >&2; exit 2; }
    done
    STAGES=("$@")
fi
names=()
seconds=()
results=()

summary() {
    echo
    echo "Stage times (wall seconds)"
    printf '%-8s %8s  %s\n' stage seconds result
    local i total=0
    for i in "${!names[@]}"; do
        printf '%-8s %8s  %s\n' "${names[$i]}" "${seconds[$i]}" "${results[$i]}"
        total=$((total + seconds[i]))
    done
    printf '%-8s %8s\n' total "$total"
}

for stage in "${STAGES[@]}"; do
    echo "=== stage $stage"
    start=$(date +%s)
    status=0
    skipped=0
    "stage_$stage" || status=$?
    elapsed=$(($(date +%s) - start))
    names+=("$stage")
    seconds+=("$elapsed")
    if [ "$status" -ne 0 ]; then
        result="failed ($status)"
    elif [ "$skipped" -eq 1 ]; then
        result=skipped
    else
        result=passed
    fi
    results+=("$result")
    echo "=== stage $stage $result in $elapsed s"
    if [ "$status" -ne 0 ]; then
        summary
        exit 1
    fi
    folder=$(stage_folder "$stage")
    [ -n "$folder" ] && rm -rf "$folder"
done
summary
