#!/usr/bin/env bash
# Builds the Debian packages into dist/: orvane (the client, its desktop entry, icons and metainfo)
# and orvane-sandbox (the demo server). Release build without tests and benchmarks, in its own folder.
# The build's platform defaults apply (see docs/DEVELOPING.md); pass -D options to change them, for example
#   bash scripts/package.sh -DORVANE_ACCOUNT_API_BASE=https://platform.example/api/ ...
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build_dir=${BUILD_DIR:-build-package}
# Debian's own hardening flags, as a package built by dpkg-buildpackage gets them (read when the
# build folder is first configured).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DORVANE_BUILD_GUI=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF -DORVANE_SANITIZE=OFF "$@"
cmake --build "$build_dir" -j"$(nproc)"

dist=$PWD/dist
mkdir -p "$dist"
cpack --config "$build_dir/CPackConfig.cmake" -B "$dist"
rm -rf "$dist/_CPack_Packages"
ls -l "$dist"/*.deb
# Debian's own check of the packages: no error, warning or pedantic note is expected.
lintian --pedantic "$dist"/orvane_*.deb "$dist"/orvane-sandbox_*.deb
