#!/usr/bin/env python3
"""Runs a build folder's CTest tests and reports each one's wall and CPU time.

usage: scripts/test-times.py [--build DIR] [-j N] [--slowest N] [-R REGEX]
                             [--sort wall|cpu] [--out FILE]

The tests are read from `ctest --show-only=json-v1` and started as CTest
starts them (their command, environment, working folder and time limit; the
fixtures' set-ups first and clean-ups last), N at a time, the costliest
first. Each test's CPU time is the user and system time of its process and
of every process it waited for (the X server a test runs on, a child of the
test), as the kernel counts it when the test ends. Prints the slowest
tests, the limit each has and how many times its CPU time that limit is,
and the tests that failed; --out writes every test's figures as
tab-separated lines. Each test's output goes to <build>/test-times/<name>.log.
Works on any build of this project, an older one too.
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time


def read_tests(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    tests = []
    for test in json.loads(listing)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if "command" not in test:
            sys.exit(f"{test['name']}: no command (is the build complete?)")
        environment = dict(os.environ)
        for entry in properties.get("ENVIRONMENT", []):
            name, _, value = entry.partition("=")
            environment[name] = value
        tests.append({
            "name": test["name"],
            "command": test["command"],
            "environment": environment,
            "folder": properties.get("WORKING_DIRECTORY", build),
            "timeout": float(properties.get("TIMEOUT", 0)) or None,
            "cost": float(properties.get("COST", 0)),
            "setup": bool(properties.get("FIXTURES_SETUP")),
            "cleanup": bool(properties.get("FIXTURES_CLEANUP")),
        })
    return tests


def run_test(test, logs):
    """Runs one test; fills in its wall and CPU seconds and its result."""
    with open(os.path.join(logs, test["name"] + ".log"), "wb") as log:
        start = time.monotonic()
        process = subprocess.Popen(test["command"], cwd=test["folder"], env=test["environment"],
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   process_group=0)
        timer = None
        timed_out = threading.Event()
        if test["timeout"]:
            def stop():
                timed_out.set()
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            timer = threading.Timer(test["timeout"], stop)
            timer.start()
        _, status, usage = os.wait4(process.pid, 0)
        test["wall"] = time.monotonic() - start
        if timer:
            timer.cancel()
        # Popen must not wait for the process again.
        process.returncode = os.waitstatus_to_exitcode(status)
    test["cpu"] = usage.ru_utime + usage.ru_stime
    if timed_out.is_set():
        test["result"] = "timeout"
    elif process.returncode != 0:
        test["result"] = f"failed ({process.returncode})"
    else:
        test["result"] = "passed"


def run_all(tests, jobs, logs):
    setups = [t for t in tests if t["setup"]]
    cleanups = [t for t in tests if t["cleanup"]]
    rest = sorted((t for t in tests if not t["setup"] and not t["cleanup"]), key=lambda t: -t["cost"])
    for test in setups:
        run_test(test, logs)
    queue = list(rest)
    lock = threading.Lock()
    done = [0]

    def worker():
        while True:
            with lock:
                if not queue:
                    return
                test = queue.pop(0)
            run_test(test, logs)
            with lock:
                done[0] += 1
                print(f"[{done[0]}/{len(rest)}] {test['name']}: {test['result']}, "
                      f"{test['wall']:.1f} s wall, {test['cpu']:.1f} s CPU", flush=True)

    threads = [threading.Thread(target=worker) for _ in range(max(1, jobs))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for test in cleanups:
        run_test(test, logs)


def limit_ratio(test):
    if not test["timeout"] or test["cpu"] <= 0:
        return "-"
    return f"{test['timeout'] / test['cpu']:.0f}x"


def report(tests, slowest, sort_key, total_wall):
    ran = [t for t in tests if "wall" in t and not t["setup"] and not t["cleanup"]]
    ranked = sorted(ran, key=lambda t: -t[sort_key])[:slowest]
    print()
    print(f"Slowest {len(ranked)} by {sort_key} time (seconds; limit: the test's time limit "
          "as a multiple of its CPU time)")
    print(f"{'test':<36} {'wall':>8} {'cpu':>8} {'limit':>8} {'limit/cpu':>9}  result")
    for test in ranked:
        limit = f"{test['timeout']:.0f}" if test["timeout"] else "none"
        print(f"{test['name']:<36} {test['wall']:>8.1f} {test['cpu']:>8.1f} {limit:>8} "
              f"{limit_ratio(test):>9}  {test['result']}")
    print(f"{len(ran)} tests, {sum(t['cpu'] for t in ran):.0f} s CPU in all, "
          f"{total_wall:.0f} s wall for the run")
    failed = [t for t in ran if t["result"] != "passed"]
    for test in failed:
        print(f"FAILED {test['name']}: {test['result']}")
    return not failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="the build folder (build)")
    parser.add_argument("-j", "--jobs", type=int, default=4, help="tests at a time (4)")
    parser.add_argument("--slowest", type=int, default=10, help="how many to list (10)")
    parser.add_argument("-R", "--regex", help="only the tests whose names match")
    parser.add_argument("--sort", choices=["wall", "cpu"], default="wall")
    parser.add_argument("--out", help="a file for every test's figures, tab-separated")
    arguments = parser.parse_args()

    build = os.path.abspath(arguments.build)
    tests = read_tests(build)
    if arguments.regex:
        pattern = re.compile(arguments.regex)
        tests = [t for t in tests if t["setup"] or t["cleanup"] or pattern.search(t["name"])]
    logs = os.path.join(build, "test-times")
    os.makedirs(logs, exist_ok=True)
    start = time.monotonic()
    run_all(tests, arguments.jobs, logs)
    passed = report(tests, arguments.slowest, arguments.sort, time.monotonic() - start)
    if arguments.out:
        with open(arguments.out, "w") as out:
            out.write("test\twall\tcpu\ttimeout\tresult\n")
            for test in tests:
                if "wall" in test:
                    out.write(f"{test['name']}\t{test['wall']:.2f}\t{test['cpu']:.2f}\t"
                              f"{test['timeout'] or ''}\t{test['result']}\n")
    print(f"The tests' output is in {logs}/")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
