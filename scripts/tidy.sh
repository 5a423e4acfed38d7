#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy's curated checks) over project sources, using a build folder's
# compile_commands.json. With no file arguments it checks the C++ files changed since BASE, or
# every source file with --all. BASE defaults to the commit named in .clang-tidy-clean, the last
# one at which --all found nothing (so a fresh clone of main still checks every later change).
# A changed header brings in the source files of the same name.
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
  base=${BASE:-$(sed -n '1{s/[^0-9a-f].*//;p}' .clang-tidy-clean 2>/dev/null || true)}
  git cat-file -e "${base:-none}^{commit}" 2>/dev/null || { echo "clang-tidy: base '${base}' unknown; run --all"; exit 2; }
  mapfile -t files < <(
    git diff --name-only --diff-filter=AM "$base" -- 'src/*' 'sandbox/*' 'tests/*' 'bench/*' |
      grep -v '^tests/fuzz/' | grep -E '\.(cpp|h)$' | sed 's/\.h$/.cpp/' | sort -u |
      while read -r file; do [ -f "$file" ] && echo "$file"; done || true)
fi
[ ${#files[@]} -gt 0 ] || { echo "clang-tidy: no C++ files to check"; exit 0; }
echo "clang-tidy: ${#files[@]} files"
# A command per source file (the build compiles the libraries in unity batches), without GCC's
# precompiled headers.
database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
python3 scripts/compile_db.py "$build_dir" "$database"
# GCC's sanitizer and warning flags are unknown to clang; the checks do not need them.
log=$(mktemp)
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$database" --quiet \
  --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-unused-command-line-argument >"$log" 2>&1 || true
# What the build generates (uic's forms, moc, the D-Bus adaptor) is not ours to fix: findings in
# the build folder are left out.
findings=$(mktemp)
generated=$(cd "$build_dir" && pwd)/
awk -v generated="$generated" \
  '/^[^ ].*: (error|warning): / { keep = ($0 !~ /_autogen\// && index($0, generated) != 1) } keep' "$log" |
  grep -v -e '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' -e '^Suppressed' \
    -e '^Use -header-filter' -e '^Error while processing' >"$findings" || true
cat "$findings"
status=0
grep -q ': \(error\|warning\): ' "$findings" && status=1
rm -f "$log" "$findings"
[ $status -eq 0 ] && echo "clang-tidy: clean"
exit $status
