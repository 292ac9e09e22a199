#!/usr/bin/env bash
# The Debian package as a shop gets it: built with CPack from an existing build, checked (control fields,
# files, stripped executable with its debug information in the dbgsym package, desktop entry, AppStream
# metainfo, lintian), installed with dpkg into a scratch root under fakeroot (no real root needed), run
# (`calmeria --version`), then removed and purged, leaving the user's data where it was.
#
#   tests/package/package_install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: package_install_test.sh BUILD_DIR}" && pwd)
export PATH="$PATH:/usr/sbin:/sbin"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
need() {
  command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
}
for tool in cpack dpkg dpkg-deb fakeroot readelf desktop-file-validate appstreamcli lintian; do need "$tool"; done

bundle_id=$(sed -n 's/^CALMERIA_BUNDLE_ID:STRING=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$bundle_id" ] && [ -n "$version" ] || { echo "FAIL: $build is not a configured build" >&2; exit 1; }

echo "--- cpack"
if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$(ls "$work"/out/calmeria_*.deb)
ddeb=$(ls "$work"/out/calmeria-dbgsym_*.ddeb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; $(basename "$ddeb"): $(stat -c %s "$ddeb") bytes"

echo "--- control fields"
[ "$(dpkg-deb -f "$deb" Package)" = calmeria ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# From dpkg-shlibdeps (the linked libraries) and the run-time needs of the page.
for dependency in libwebkit2gtk-4.1-0 libgtk-3-0 libayatana-appindicator3-1 libsodium23 libcurl4 libc6 \
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-noto-color-emoji; do
  grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency"
done
# No maintainer script: installing and removing never touch a user's files.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -Ev '^(control|md5sums|)$' || true)
[ -z "$scripts" ] || fail "unexpected control files: $scripts"

echo "--- install into a scratch root"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root() { fakeroot dpkg --root="$root" --force-not-root --force-depends --log="$work/dpkg.log" "$@"; }
# A shop's data from an earlier installation.
data=$root/home/shop/.local/share/$bundle_id
mkdir -p "$data"
echo '{"first_run_done":true,"autostart_enabled":true}' >"$data/settings.json"
dpkg_root -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
dpkg_root -s calmeria | grep -q '^Status: install ok installed' || fail "dpkg does not see the package installed"

exe=$root/usr/bin/calmeria
for file in usr/bin/calmeria "usr/share/applications/$bundle_id.desktop" "usr/share/metainfo/$bundle_id.metainfo.xml" \
  usr/share/man/man1/calmeria.1.gz usr/share/doc/calmeria/copyright usr/share/doc/calmeria/changelog.Debian.gz; do
  [ -f "$root/$file" ] || fail "missing /$file"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$bundle_id.png
  [ -f "$icon" ] || { fail "missing the ${size} px icon"; continue; }
  [ "$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')" = "$size $size" ] ||
    fail "the ${size} px icon has another size"
done

echo "--- the installed program"
[ -x "$exe" ] || fail "/usr/bin/calmeria is not executable"
printed=$("$exe" --version) || fail "calmeria --version exited with $?"
[ "$printed" = "Calmeria $version" ] || fail "calmeria --version printed '$printed'"
echo "calmeria --version: $printed"
readelf -S "$exe" | grep -q '\.debug_info' && fail "the executable carries debug information"
readelf -S "$exe" | grep -q '\.symtab' && fail "the executable is not stripped"
build_id=$(readelf -n "$exe" | sed -n 's/.*Build ID: *//p')
[ -n "$build_id" ] || fail "the executable has no build id"
dpkg-deb -c "$ddeb" | grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ||
  fail "the dbgsym package has no debug file for build id $build_id"
echo "executable: $(stat -c %s "$exe") bytes, build id $build_id"

echo "--- desktop entry and metainfo"
entry=$root/usr/share/applications/$bundle_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/usr/bin/$exec_program" ] || fail "Exec=$exec_program is not the installed program"
grep -qx "Icon=$bundle_id" "$entry" || fail "the entry's Icon is not $bundle_id"
appstreamcli validate --no-net "$root/usr/share/metainfo/$bundle_id.metainfo.xml" || fail "appstreamcli validate"

echo "--- lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

echo "--- remove and purge"
dpkg_root -r calmeria >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "dpkg -r"; }
[ ! -e "$exe" ] || fail "/usr/bin/calmeria is still there after removal"
[ ! -e "$entry" ] || fail "the desktop entry is still there after removal"
dpkg_root --purge calmeria >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "dpkg --purge"; }
grep -q '"autostart_enabled":true' "$data/settings.json" 2>/dev/null || fail "the user's data did not survive the purge"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package install test passed"
