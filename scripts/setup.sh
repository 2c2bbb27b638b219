# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail

PACKAGES=(cmake g++ make qtbase5-dev qtbase5-dev-tools libxcb1-dev xvfb xauth fonts-dejavu-core)

install_missing_packages() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
    local build_dir="$1"; shift
    local launcher=()
    # A compiler cache, where one is installed, shares objects between checkouts.
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}" CCACHE_NOHASHDIR=1
    fi
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" "$@" >/dev/null
    cmake --build "$build_dir" --parallel "$(nproc)"
}
