# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail

PACKAGES=(cmake g++ make qtbase5-dev qtbase5-dev-tools xvfb xauth fonts-dejavu-core)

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
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
    cmake --build "$build_dir" --parallel "$(nproc)"
}
