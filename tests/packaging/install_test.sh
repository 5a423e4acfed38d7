#!/usr/bin/env bash
# Installs the built tree into temporary prefixes and checks the result as a user would meet it:
# every file in its place and in its component, a valid desktop entry and AppStream metainfo, and an
# installed client that starts against a sandbox and keeps its settings file in the user's data folder.
# Usage: install_test.sh CMAKE_COMMAND BUILD_DIR
set -euo pipefail
cmake_command=$1
build_dir=$2
app_id=org.orvane.Client
icon_sizes=(16 24 32 48 64 128 256)

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

install_into() { # prefix [component]
  local arguments=(--install "$build_dir" --prefix "$1")
  [ $# -gt 1 ] && arguments+=(--component "$2")
  "$cmake_command" "${arguments[@]}" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake ${arguments[*]}"
  }
}

expect_files() { # prefix expected-file...
  local prefix=$1
  shift
  local found expected
  found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
  expected=$(printf '%s\n' "$@" | sort)
  [ "$found" = "$expected" ] || fail "$prefix holds"$'\n'"$found"$'\n'"instead of"$'\n'"$expected"
}

png_size() { # file -> "WIDTHxHEIGHT" from the PNG header
  local bytes
  read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

# --- Files and components -------------------------------------------------------------------------
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
client_files=(bin/orvane bin/orvane-cli share/dbus-1/interfaces/org.orvane.Client1.xml "$libdir/orvane/liborvane-sound.so" "$libdir/orvane/liborvane-charts.so" "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/doc/orvane/copyright share/doc/orvane/changelog.gz share/man/man1/orvane.1.gz share/man/man1/orvane-cli.1.gz)
for size in "${icon_sizes[@]}"; do
  client_files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done

prefix=$work/usr
install_into "$prefix"
sandbox_files=(bin/orvane-sandbox share/doc/orvane-sandbox/copyright share/doc/orvane-sandbox/changelog.gz
  share/man/man1/orvane-sandbox.1.gz)
expect_files "$prefix" "${client_files[@]}" "${sandbox_files[@]}"
install_into "$work/sandbox-only" sandbox
expect_files "$work/sandbox-only" "${sandbox_files[@]}"
install_into "$work/client-only" client
expect_files "$work/client-only" "${client_files[@]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
for program in orvane orvane-cli orvane-sandbox; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
  # Both programs answer --help and --version at once, without a display; anything else is refused.
  for option in --version -v; do
    [ "$(QT_QPA_PLATFORM=none "$prefix/bin/$program" "$option")" = "$program $version" ] ||
      fail "$program $option does not say $program $version"
  done
  for option in --help -h; do
    QT_QPA_PLATFORM=none "$prefix/bin/$program" "$option" | grep -q "^Usage: $program" || fail "$program $option"
  done
  status=0
  QT_QPA_PLATFORM=none "$prefix/bin/$program" --no-such-option >"$work/refused.log" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$program --no-such-option ended with $status, not 2"
  grep -q -- '--help' "$work/refused.log" || fail "$program does not show its usage on a refused argument"
done
for size in "${icon_sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
done

# Each manual page is the program's own usage, with the page's name, and reads without a warning.
for program in orvane orvane-cli orvane-sandbox; do
  page=$prefix/share/man/man1/$program.1.gz
  gzip -t "$page" || fail "$page is no gzip file"
  zcat "$page" | grep -q "^$program \\\\- " || fail "$page has no NAME line for $program"
  zcat "$page" | grep -q '^\.B .*\\-\\-help' || fail "$page does not list --help"
  if command -v groff >/dev/null; then
    warnings=$(zcat "$page" | groff -k -man -Tutf8 -ww -z 2>&1) || true
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
done

desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx 'Name=Orvane用户端' "$desktop" || fail "desktop entry name"
grep -qx 'Exec=orvane' "$desktop" || fail "desktop entry does not start bin/orvane"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry icon is not the installed one"
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names another release than $version"
[ "$(grep -c '<image>' "$metainfo")" -eq 3 ] || fail "the metainfo does not show the three screenshots"
grep -q '<url type="homepage">' "$metainfo" || fail "the metainfo names no homepage"

# --- The installed client against an installed sandbox -------------------------------------------
"$prefix/bin/orvane-sandbox" --port 0 --data "$work/sandbox.db" >"$work/sandbox.log" 2>&1 &
pids+=($!)
origin=""
for _ in $(seq 1 100); do
  origin=$(sed -n 's/^listening on //p' "$work/sandbox.log")
  [ -n "$origin" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
[ -n "$origin" ] || fail "the sandbox did not start: $(cat "$work/sandbox.log")"

# An installed client reads platform.ini next to its executable.
cat >"$prefix/bin/platform.ini" <<INI
[platform]
account_api_base = $origin/api/
code_api_base = $origin/api/cv1/
INI

home=$work/home
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  # Root may write anywhere; as nobody the installed folder is read-only, as /usr/bin is to a user.
  chmod 755 "$work"
  chown -R nobody:nogroup "$home"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  chmod a-w "$prefix/bin"
fi

"${run_as[@]}" "$prefix/bin/orvane" >"$work/client.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 30); do
  kill -0 "${pids[1]}" 2>/dev/null || fail "the installed client ended early: $(cat "$work/client.log")"
  sleep 0.1
done
[ -f "$XDG_DATA_HOME/orvane/Ke.data" ] || fail "no settings file in \$XDG_DATA_HOME/orvane"
[ ! -e "$prefix/bin/Ke.data" ] || fail "the settings file went next to the executable"
if grep -q 'platform.ini' "$work/client.log"; then
  fail "the client rejected its platform.ini: $(cat "$work/client.log")"
fi
# Its log names the start, the addresses and the configuration request, in the user's state folder.
log=$home/.local/state/orvane/orvane.log
[ -f "$log" ] || fail "no log in ~/.local/state/orvane"
grep -q " orvane $version started" "$log" || fail "the log does not name the start: $(cat "$log")"
grep -q " account API $origin/api/" "$log" || fail "the log does not name the account API: $(cat "$log")"
grep -Eq " (GET|POST) /api/.* ms: HTTP 200" "$log" || fail "the log names no request: $(cat "$log")"
echo "installed client ran 3 s against $origin with its settings in \$XDG_DATA_HOME/orvane"
