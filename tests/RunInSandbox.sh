#!/bin/sh
# Runs a test entry's command (the arguments) in the entry's homes of the
# CTest run that started it: HOME, the simulated flash folder and TMPDIR under
# $VELTRANE_TEST_SANDBOX-<the run's process id>/$VELTRANE_TEST_ENTRY, which
# tests/PrepareTestHomes.cmake made. CTest starts this script itself, so the
# run is its parent process.
homes="$VELTRANE_TEST_SANDBOX-$PPID/$VELTRANE_TEST_ENTRY"
if [ ! -d "$homes/home" ]; then
    echo "RunInSandbox.sh: no homes in $homes: run the test through ctest, whose prepare_test_homes makes them" >&2
    exit 1
fi
export HOME="$homes/home" VELTRANE_SIM_FLASH_DIR="$homes/flash" TMPDIR="$homes/tmp"
exec "$@"
