#!/usr/bin/env bash
# Fuzzes one harness of tests/fuzz with libFuzzer for a while:
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]      (scripts/fuzz.sh --list: the names)
# Builds with clang (-fsanitize=fuzzer,address,undefined) in build-fuzz, runs on a working copy of
# the seed corpus (build-fuzz/corpus/NAME, kept between runs; the seeds are only read) and saves
# every crash, time-out (over a second) and memory blow-up into tests/fuzz/reproducers/NAME/,
# where the normal test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang 14's libFuzzer and sanitizer runtimes come with libclang-rt-14-dev on Debian 12;
# llvm-14 brings the symbolizer for readable stack traces.
packages=(clang-14 libclang-rt-14-dev llvm-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
linker=()
command -v ld.lld >/dev/null && linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 with line tables only: quick to build, fast enough to fuzz, readable stack traces; asserts on.
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "${launcher[@]}" "${linker[@]}" \
    -DORVANE_BUILD_GUI=OFF -DORVANE_BUILD_BENCH=OFF -DORVANE_FUZZ_ENGINE=ON >/dev/null
fi

if [ "${1:-}" = "--list" ]; then
  find tests/fuzz -maxdepth 1 -name '*_fuzz.cpp' -printf '%f\n' | sed 's/_fuzz\.cpp$//' | sort
  exit 0
fi
name=${1:?usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]}
seconds=${2:?usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]}
shift 2
[ -f "tests/fuzz/${name}_fuzz.cpp" ] || { echo "no harness named $name (scripts/fuzz.sh --list)" >&2; exit 2; }

cmake --build "$build_dir" --target "fuzz_$name"

seeds=tests/fuzz/corpus/$name
work=$build_dir/corpus/$name
reproducers=tests/fuzz/reproducers/$name
mkdir -p "$work" "$reproducers"
options=(-max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$reproducers/")
[ -f "tests/fuzz/dict/$name.dict" ] && options+=(-dict="tests/fuzz/dict/$name.dict")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The machine is shared: run at the lowest priority.
exec nice -n 19 "$build_dir/bin/fuzz_$name" "${options[@]}" "$@" "$work" "$seeds"
