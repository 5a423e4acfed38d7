#!/usr/bin/env bash
# Builds the Debian packages from the built tree with CPack, as scripts/package.sh does, and checks
# them as Debian would: the dependencies the programs need at run time beside the libraries they
# link, and (where lintian is installed) no lintian error, warning or pedantic note.
# Usage: deb_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack"
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
client=$work/orvane_${version}_$(dpkg --print-architecture).deb
sandbox=$work/orvane-sandbox_${version}_$(dpkg --print-architecture).deb
[ -f "$client" ] && [ -f "$sandbox" ] || fail "cpack made $(ls "$work")"

# Loaded at run time, so dpkg-shlibdeps cannot see them: libcurl for every transfer, Qt's own
# translations for the standard buttons ("确定" rather than "OK").
depends=$(dpkg-deb -f "$client" Depends)
for package in "libcurl3-gnutls | libcurl4" qt6-translations-l10n; do
  case ", $depends," in
    *", $package,"*) ;;
    *) fail "orvane does not depend on $package: $depends" ;;
  esac
done
dpkg-deb -c "$client" | grep -q '/usr/share/man/man1/orvane.1.gz$' || fail "orvane has no manual page"
dpkg-deb -c "$sandbox" | grep -q '/usr/share/man/man1/orvane-sandbox.1.gz$' || fail "orvane-sandbox has no manual page"

if command -v lintian >/dev/null; then
  lintian --pedantic "$client" "$sandbox" >"$work/lintian.log" 2>&1 || true
  # A tree configured for /usr/local installs the modules under lib/orvane, which CPack answers
  # with an ldconfig call; scripts/package.sh configures for /usr (lib/<arch>/orvane), where it
  # does not. Only that tag is the tree's, not the packages'.
  libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  if [ "$libdir" = lib ]; then
    sed -i '/^W: orvane: maintscript-calls-ldconfig /d' "$work/lintian.log"
  fi
  if grep -E '^[EWP]: ' "$work/lintian.log"; then
    fail "lintian --pedantic reports the lines above"
  fi
  echo "lintian --pedantic: no error, warning or pedantic note"
else
  echo "lintian is not installed: the packages were not checked with it"
fi
