#!/usr/bin/env bash
# Loads the machine as a busy build server would, runs a command beside the
# load and stops the load when the command ends.
#
#   scripts/load-machine.sh cpu  [--seconds N] [-- command [arguments]]
#   scripts/load-machine.sh disk [--seconds N] [--dir FOLDER] [--megabytes M] [-- command [arguments]]
#
# cpu:  busy loops, twice as many as the machine has cores.
# disk: three writers, each rewriting one file of M megabytes (256) in a loop
#       and syncing it each time, on the disk of FOLDER (the current folder;
#       it must be on the disk to load, not in memory). The files are made
#       in a folder of their own there, opened, and removed with the folder
#       before the writers start: however this script ends (killed too),
#       nothing of it stays on the disk, whose space comes back once the
#       last writer has stopped. The disk never fills: the files keep their
#       size.
#
# The load stops when the command ends, when this script ends however it
# ends (each loader also stops once this script is gone), and in any case
# after N seconds (3600). Without a command the load runs until then or
# until interrupted. Ends with the command's status.
set -uo pipefail

usage() {
    sed -n '4,5p' "$0" | sed 's/^# *//' >&2
    exit 2
}

[ $# -ge 1 ] || usage
kind="$1"; shift
case "$kind" in cpu|disk) ;; *) usage ;; esac
seconds=3600
dir="$PWD"
megabytes=256
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --dir) dir="$2"; shift 2 ;;
        --megabytes) megabytes="$2"; shift 2 ;;
        --) shift; break ;;
        *) usage ;;
    esac
done

owner=$$
deadline=$((SECONDS + seconds))
loaders=()
files=()

# True while the load is to go on: this script still runs and the bound has
# not passed. (A loader is a subshell: $SECONDS carries on from the script's.)
go_on() {
    kill -0 "$owner" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]
}

stop_load() {
    local pid
    for pid in "${loaders[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${loaders[@]}"; do
        wait "$pid" 2>/dev/null
    done
    loaders=()
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ "$kind" = cpu ]; then
    count=$((2 * $(nproc)))
    for _ in $(seq "$count"); do
        (
            while go_on; do
                for ((i = 0; i < 50000; ++i)); do :; done
            done
        ) &
        loaders+=($!)
    done
    echo "Loading the CPU: $count busy loops (at most $seconds s)" >&2
else
    count=3
    scratch=$(mktemp -d -p "$dir" load-machine.XXXXXX) || exit 1
    for n in $(seq "$count"); do
        exec {fd}<>"$scratch/writer$n" || { rm -rf "$scratch"; exit 1; }
        files+=("$fd")
    done
    # Open, the files are still written through /dev/fd; gone from the
    # folder, they are freed when the last writer ends.
    rm -rf "$scratch"
    for fd in "${files[@]}"; do
        (
            while go_on; do
                dd if=/dev/zero of="/dev/fd/$fd" bs=1M count="$megabytes" conv=fsync status=none
            done
        ) &
        loaders+=($!)
    done
    echo "Loading the disk of $dir: $count writers rewriting $megabytes MB each, synced, in removed files (at most $seconds s)" >&2
fi

if [ $# -eq 0 ]; then
    while go_on; do sleep 1; done
    exit 0
fi
# The command keeps none of the writers' files open.
(
    for fd in "${files[@]}"; do
        exec {fd}>&-
    done
    exec "$@"
)
status=$?
exit "$status"
