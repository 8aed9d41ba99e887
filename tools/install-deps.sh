#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need; only
# what is missing, so a second run costs nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    zlib1g-dev libbrotli-dev libpng-dev libjpeg62-turbo-dev libcurl4-openssl-dev ca-certificates libsqlite3-dev libpugixml-dev
    libfreetype-dev fonts-dejavu-core fonts-dejavu-extra nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    clang-14 libclang-rt-14-dev
    sox xdg-utils
    libpcre2-dev
    libnotify-dev
    libimagequant-dev
    librsvg2-bin
    xvfb
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
