#!/usr/bin/env bash
# Builds the benchmarks (build-bench: RelWithDebInfo, VELTRANE_BENCH) and
# runs them all against the simulated library, headless, in a scratch HOME;
# prints one table: what, median, spread (interquartile range), bound and
# whether it is met, then the timers and threads seen while idle and the
# step benchmark's figures step by step (each page switch on its own row,
# its CPU on the next; the openings runs open and leave the mouse thirty
# times, some minutes each, and bound the list after them beside the bare
# window and what each opening past the tenth adds).
# The start-up and step benchmarks measure the program beside a bare window
# of the device list's look (bench/BareWindow.h: its size, its background
# picture, a text), so that a bound means what the program adds of its own;
# memory bounds count private dirty memory, not resident memory, most of
# whose difference is code shared with other processes. Each bound is a
# named constant with its reason beside it, in the benchmark that prints it.
#   scripts/bench.sh [--quick]    (--quick: fewer repetitions, 20 s idle, 2 step rounds, 1 openings run)
cd "$(dirname "$0")/.."
source scripts/setup.sh

repetitions=10 starts=15 idle_windows=6 step_rounds=5 openings_runs=2
if [ "${1:-}" = "--quick" ]; then
    repetitions=3 starts=5 idle_windows=2 step_rounds=2 openings_runs=1
fi

install_missing_packages
configure build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_BENCH=ON
cmake --build build-bench --target veltrane_benchmarks --parallel "$(nproc)" >build-bench/bench-build.log 2>&1 || {
    echo "Building the benchmarks failed; the log is build-bench/bench-build.log" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" VELTRANE_SIM_FLASH_DIR="$scratch/flash" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES='*.debug=false'
unset VELTRANE_SIM_WORLD QT_SCALE_FACTOR
mkdir -p "$HOME" "$VELTRANE_SIM_FLASH_DIR"
bench=build-bench/bench
failed=0

run() {
    local name="$1"; shift
    echo "Running $name" >&2
    if ! "$bench/$name" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err"; then
        echo "row	$name FAILED (see below)	-	-	-	NO" >"$scratch/$name.out"
        sed 's/^/  /' "$scratch/$name.err" | tail -20 >&2
        failed=1
    fi
}

run bench_roads --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out_format=json --benchmark_out="$scratch/roads.json"
run bench_stalls "$repetitions"
run bench_startup "$starts"
run bench_idle "$idle_windows"
run bench_steps "$step_rounds" "$openings_runs"

python3 - "$scratch" <<'PY'
import json, os, sys
scratch = sys.argv[1]
rows, notes = [], []

def figure(value, unit):
    decimals = 3 if value < 10 else 2 if value < 100 else 1
    return f"{value:.{decimals}f} {unit}"

try:
    with open(os.path.join(scratch, "roads.json")) as f:
        report = json.load(f)
    scale = {"ns": (1e-3, "us"), "us": (1, "us"), "ms": (1, "ms"), "s": (1, "s")}
    found = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" and "error_occurred" not in b:
            factor, unit = scale[b["time_unit"]]
            found.setdefault(b["run_name"].replace("/manual_time", ""), {})[b["aggregate_name"]] = (b["real_time"] * factor, unit)
    for name, aggregates in found.items():
        (median, unit), (iqr, _) = aggregates["median"], aggregates["iqr"]
        rows.append([name, figure(median, unit), figure(iqr, unit), "-", "-"])
except (OSError, KeyError, ValueError) as error:
    rows.append([f"bench_roads: no result ({error})", "-", "-", "-", "NO"])

for name in ("bench_roads", "bench_stalls", "bench_startup", "bench_idle", "bench_steps"):
    path = os.path.join(scratch, name + ".out")
    if not os.path.exists(path):
        continue
    for line in open(path):
        fields = line.rstrip("\n").split("\t")
        if fields[0] == "row":
            rows.append(fields[1:6])
        elif fields[0] in ("timer", "thread", "memory", "time"):
            notes.append("  ".join(fields))

header = ["what", "median", "spread (IQR)", "bound", "met"]
widths = [max(len(r[i]) for r in rows + [header]) for i in range(5)]
for r in [header, ["-" * w for w in widths]] + rows:
    print(" | ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)).rstrip())
idle = [n for n in notes if n.split("  ")[0] in ("timer", "thread")]
steps = [n for n in notes if n.split("  ")[0] in ("memory", "time")]
if idle:
    print("\nWhile idle with the mouse open:")
    for note in idle:
        print("  " + note)
if steps:
    print("\nStep by step (medians): private dirty memory after each step, event to paint of each step and its CPU:")
    for note in steps:
        print("  " + note)
PY
exit $failed
