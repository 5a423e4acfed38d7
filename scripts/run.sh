#!/usr/bin/env bash
# Sets everything up, builds, starts the local sandbox server and opens the client pointed at it.
# The sandbox stops when the client ends. Log in with demo01 / demo123456.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)" --target orvane orvane-sandbox

state_dir="$build_dir/sandbox-state"
mkdir -p "$state_dir"
sandbox_log="$state_dir/sandbox.log"

"$build_dir/bin/orvane-sandbox" --data "$state_dir/sandbox.db" "$@" >"$sandbox_log" 2>&1 &
sandbox_pid=$!
trap 'kill "$sandbox_pid" 2>/dev/null || true; wait "$sandbox_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  grep -q 'listening on' "$sandbox_log" 2>/dev/null && break
  if ! kill -0 "$sandbox_pid" 2>/dev/null; then
    cat "$sandbox_log" >&2
    exit 1
  fi
  sleep 0.1
done
grep 'listening on' "$sandbox_log"

# Started from its own folder, so that logging out can restart it there.
cd "$build_dir/bin"
./orvane
