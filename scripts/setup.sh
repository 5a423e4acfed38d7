#!/usr/bin/env bash
# Installs every Debian 12 package the client, the sandbox, the tests, the benchmarks and the
# Debian packages of the client (icons, desktop entry checks, dpkg-shlibdeps) need.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-tidy python3 lld
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-charts-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libqt6opengl6-dev libgl-dev
  libcurl4-openssl-dev libcurl3-gnutls libsqlite3-dev libsodium-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  libqrencode-dev libpng-dev nlohmann-json3-dev libzxing-dev
  fonts-wqy-microhei xvfb xauth dbus-daemon
  librsvg2-bin desktop-file-utils appstream dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
