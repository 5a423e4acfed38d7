#!/usr/bin/env bash
# Sets everything up, builds, and runs every test. Under CI (CI=true) the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer and treats warnings as errors, and the core is
# built once more alone with clang and ThreadSanitizer and its tests run there (ORVANE_TSAN=1
# asks for that elsewhere).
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

# lld links the many test programs in a fraction of ld's time; ccache, where installed, keeps
# rebuilds short. Not mold 1.10 (Debian 12): it can start the read-only-after-relocation range of
# a program with only zero-filled thread-local data below its writable segment, and the loader
# then refuses to start the program.
extra=()
command -v ld.lld >/dev/null && extra+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
command -v ccache >/dev/null && extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Lets ccache cache the files that use the precompiled headers.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# Tests are built at -O1 with line tables only: a third less compile time than -O2 -g, still fast under
# the sanitizers, and enough debug information for their stack traces.
test_flags="-O1 -g1 -DNDEBUG"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$test_flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$test_flags" \
  -DORVANE_SANITIZE="$sanitize" -DORVANE_WERROR="$werror" "${extra[@]}"
cmake --build "$build_dir" -j"$(nproc)"

# clang-tidy over the C++ files changed since the tree was last clean (scripts/tidy.sh): always
# under CI, elsewhere when asked for.
tidy=${ORVANE_TIDY:-0}
[ "${CI:-}" = "true" ] && tidy=${ORVANE_TIDY:-1}
if [ "$tidy" = "1" ]; then
  bash scripts/tidy.sh "$build_dir"
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build_dir" --output-on-failure -j2 --timeout 300

# The core alone (no GUI, no unity batches) with clang and ThreadSanitizer, in a folder of its own:
# workers, transfers and the sandbox's server threads share state. To keep the whole script within
# 25 minutes on two cores it builds and runs the tests labelled "threads" (the folders net, protocol,
# receive and sandbox); ORVANE_TSAN_ALL=1 takes every core test. Reports of every process, the
# sandboxes the tests start included, go to files; any report fails the run.
tsan=${ORVANE_TSAN:-0}
[ "${CI:-}" = "true" ] && tsan=${ORVANE_TSAN:-1}
if [ "$tsan" = "1" ]; then
  tsan_dir=${TSAN_BUILD_DIR:-build-tsan}
  cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$test_flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$test_flags" \
    -DORVANE_BUILD_GUI=OFF -DORVANE_UNITY_BUILD=OFF -DORVANE_BUILD_BENCH=OFF -DORVANE_TSAN=ON "${extra[@]}"
  tsan_label=threads
  tsan_targets=(--target net_tests protocol_tests receive_tests sandbox_tests orvane-sandbox)
  if [ "${ORVANE_TSAN_ALL:-0}" = "1" ]; then
    tsan_label=core
    tsan_targets=()
  fi
  cmake --build "$tsan_dir" -j"$(nproc)" "${tsan_targets[@]}"
  reports="$PWD/$tsan_dir/tsan-reports"
  rm -rf "$reports" && mkdir -p "$reports"
  status=0
  TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=0:second_deadlock_stack=1:log_path=$reports/report" \
    ctest --test-dir "$tsan_dir" -L "$tsan_label" --output-on-failure -j2 --timeout 300 || status=$?
  if compgen -G "$reports/report.*" >/dev/null; then
    cat "$reports"/report.*
    echo "ThreadSanitizer reported the races above" >&2
    status=1
  fi
  exit "$status"
fi
