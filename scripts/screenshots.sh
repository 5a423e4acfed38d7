#!/usr/bin/env bash
# Takes the README's pictures (docs/*.png) from the real client's windows against the sandbox,
# drawn offscreen: bash scripts/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target Screenshots_qtest orvane-sandbox
mkdir -p docs
QT_QPA_PLATFORM=offscreen ORVANE_SCREENSHOT_DIR="$PWD/docs" "$build/bin/Screenshots_qtest"
ls -l docs/*.png
