#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy's curated checks) over project sources, using a build folder's
# compile_commands.json. With no file arguments it checks the C++ files changed since BASE
# (default: the merge base with origin/main, else the last commit), or every source file with --all.
# Usage: scripts/tidy.sh BUILD_DIR [--all | FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:?usage: scripts/tidy.sh BUILD_DIR [--all | FILE...]}
shift
command -v clang-tidy >/dev/null || { echo "clang-tidy not installed; skipped"; exit 0; }

if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'sandbox/*.cpp' 'tests/*.cpp' 'bench/*.cpp' | grep -v '^tests/fuzz/')
elif [ $# -gt 0 ]; then
  files=("$@")
else
  base=${BASE:-$(git merge-base HEAD origin/main 2>/dev/null || git rev-parse HEAD~1 2>/dev/null || true)}
  [ -n "$base" ] || { echo "no base to compare with; nothing checked"; exit 0; }
  mapfile -t files < <(git diff --name-only --diff-filter=AM "$base" -- 'src/*.cpp' 'sandbox/*.cpp' 'tests/*.cpp' 'bench/*.cpp' | grep -v '^tests/fuzz/' || true)
fi
[ ${#files[@]} -gt 0 ] || { echo "clang-tidy: no C++ files to check"; exit 0; }
echo "clang-tidy: ${#files[@]} files"
# The build's precompiled headers are GCC's; clang reads the headers themselves instead.
database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
sed -e 's# -include [^ ]*cmake_pch\.hxx##g' -e 's# -fpch-preprocess##g' \
  "$build_dir/compile_commands.json" >"$database/compile_commands.json"
# GCC's sanitizer and warning flags are unknown to clang; the checks do not need them.
log=$(mktemp)
status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$database" --quiet \
  --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-unused-command-line-argument >"$log" 2>&1 ||
  status=$?
grep -v -e '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' -e '^Suppressed' -e '^Use -header-filter' \
  "$log" || true
rm -f "$log"
exit $status
