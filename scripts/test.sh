#!/usr/bin/env bash
# Sets everything up, builds, and runs every test. Under CI (CI=true) the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer and treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build_dir=${BUILD_DIR:-build}
sanitize=${ORVANE_SANITIZE:-OFF}
werror=${ORVANE_WERROR:-OFF}
if [ "${CI:-}" = "true" ]; then
  sanitize=ON
  werror=ON
  build_dir=${BUILD_DIR:-build-ci}
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_SANITIZE="$sanitize" -DORVANE_WERROR="$werror"
cmake --build "$build_dir" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build_dir" --output-on-failure -j2 --timeout 300
