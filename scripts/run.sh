#!/usr/bin/env bash
# Sets everything up, builds, starts the local sandbox server and opens the client pointed at it.
# Log in with demo01 / demo123456. The sandbox stops once the last client started from the build's
# folder has ended: "注销账号" ends the client and starts a new one there, which still finds it.
# Arguments go to the sandbox (bash scripts/run.sh --sms-delay 2). A first argument --built skips
# the set-up and the build and runs what was built last.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
if [ "${1:-}" = --built ]; then
  shift
  [ -x "$build_dir/bin/orvane" ] && [ -x "$build_dir/bin/orvane-sandbox" ] ||
    { echo "nothing built in $build_dir yet: run bash scripts/run.sh once" >&2; exit 1; }
else
  bash scripts/setup.sh
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build_dir" -j"$(nproc)" --target orvane orvane-sandbox
fi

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
bin_dir=$(pwd -P)

# True while a client runs from this folder, or the restart script that is about to start one.
clients_running() {
  local proc exe cwd
  for proc in /proc/[0-9]*; do
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    if [ "$exe" = "$bin_dir/orvane" ]; then
      return 0
    fi
    cwd=$(readlink "$proc/cwd" 2>/dev/null) || continue
    if [ "$cwd" = "$bin_dir" ] && tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -q 'Restart\.sh'; then
      return 0
    fi
  done
  return 1
}

./orvane || true
# A client restarted by 注销账号 is no child of this script: wait until none has run for 3 s.
quiet=0
while [ "$quiet" -lt 3 ]; do
  if clients_running; then
    quiet=0
  else
    quiet=$((quiet + 1))
  fi
  sleep 1
done
