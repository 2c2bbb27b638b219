# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail

PACKAGES=(cmake g++ make ninja-build python3 qtbase5-dev qtbase5-dev-tools libxcb1-dev xvfb xauth xdotool fonts-dejavu-core)
# A real window manager for the placement tests.
PACKAGES+=(openbox)
# The benchmarks of bench/ (scripts/bench.sh).
PACKAGES+=(libbenchmark-dev)
# The linker the build uses where installed.
PACKAGES+=(lld)

# Installs the packages that are missing with one line of its own; the
# package manager's output goes to the log (the first argument, else
# build/install.log), which a failure names.
install_missing_packages() {
    local log="${1:-build/install.log}"
    local missing=()
    for package in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    mkdir -p "$(dirname "$log")"
    : >"$log"
    echo "Installing ${missing[*]} (the log is $log)"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"; } \
        >>"$log" 2>&1; then
        echo "Installing failed; the log is $log" >&2
        return 1
    fi
}

# The cache options of a configure (into the array compiler_cache): a
# compiler cache, where one is installed, shares objects between checkouts;
# where none serves the build (none installed, or CCACHE_DISABLE set), the
# tests read Qt's headers precompiled instead, which would make every test's
# object miss the cache of another checkout (CMakeLists.txt).
compiler_cache_options() {
    compiler_cache=()
    if command -v ccache >/dev/null 2>&1; then
        compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}" CCACHE_NOHASHDIR=1
    fi
    if [ ${#compiler_cache[@]} -gt 0 ] && [ -z "${CCACHE_DISABLE:-}" ]; then
        compiler_cache+=(-DVELTRANE_PRECOMPILED_HEADERS=OFF)
    else
        compiler_cache+=(-DVELTRANE_PRECOMPILED_HEADERS=ON)
    fi
}

# The generator of a build folder (into the array generator): Ninja for a new
# one, which runs a build's steps with less of make's overhead (a clean
# two-core build of everything 727 s against 832 s); a folder configured
# before keeps the generator it has, which CMake will not change.
generator_options() {
    local build_dir="$1"
    generator=()
    if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
}

configure() {
    local build_dir="$1"; shift
    compiler_cache_options
    generator_options "$build_dir"
    cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug "${compiler_cache[@]}" "$@" >/dev/null
}

# Reads a build's output, appends it whole to the log (the first argument)
# and shows how far the build is (make's "[ 42%]", ninja's "[12/345]"): one
# line rewritten in place on a terminal, else a line at each tenth.
show_build_progress() {
    local log="$1" line percent shown=-1
    local terminal=0
    [ -t 1 ] && terminal=1
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
            percent=${BASH_REMATCH[1]}
        elif [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
            percent=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
        else
            continue
        fi
        if [ "$terminal" -eq 1 ]; then
            [ "$percent" -ne "$shown" ] && printf '\r  %3d%% built' "$percent"
            shown=$percent
        elif [ $((percent / 10)) -gt $((shown / 10)) ] || [ "$shown" -lt 0 ]; then
            printf '  %3d%% built\n' "$percent"
            shown=$percent
        fi
    done
    if [ "$terminal" -eq 1 ] && [ "$shown" -ge 0 ]; then
        printf '\n'
    fi
    return 0
}

# Runs the build command after the log (the first argument) with its output
# in that log and its progress shown; the command's status.
build_logged() {
    local log="$1"; shift
    "$@" 2>&1 | show_build_progress "$log"
    return "${PIPESTATUS[0]}"
}

# How many tests of the plain build run at once: twice the cores. A test
# spends about a third of its time waiting on the processes, X servers and
# windows it starts, so as many tests as cores leave the cores idle for that
# time (the suite on two cores: 187 s four at once, 229 s two at once). Under
# AddressSanitizer the same took longer (846 s against 758 s), each test's
# sanitizer work crowding the other's, so the sanitizer stages run as many as
# there are cores.
test_jobs() {
    echo $((2 * $(nproc)))
}

# Everything, the tests included; the build's output goes to
# <build>/build.log, whose end a failure shows.
build() {
    local build_dir="$1"; shift
    local log="$build_dir/build.log"
    configure "$build_dir" "$@"
    mkdir -p "$build_dir"
    : >"$log"
    echo "Building everything (the log is $log)"
    if ! build_logged "$log" cmake --build "$build_dir" --parallel "$(nproc)"; then
        tail -n 40 "$log" >&2
        echo "Building failed; the log is $log" >&2
        return 1
    fi
}

# Only what the program needs to run (the executable, the device library, the
# data), its progress on one line; the whole output goes to a log that a
# failure names.
build_program() {
    local build_dir="$1"
    local log="$build_dir/run-build.log"
    mkdir -p "$build_dir"
    : >"$log"
    echo "Configuring $build_dir"
    if ! configure "$build_dir" >>"$log" 2>&1; then
        echo "Configuring failed; the log is $log" >&2
        return 1
    fi
    echo "Building the program (the log is $log)"
    if ! build_logged "$log" cmake --build "$build_dir" --target Veltrane --parallel "$(nproc)"; then
        echo "Building failed; the log is $log" >&2
        return 1
    fi
}
