#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian, checks that apt can
# install it with its dependencies (simulated), unpacks it into a folder of its own, checks that
# everything is where it belongs and valid there, and starts the unpacked program the way its menu
# entry does. A copy of the program the user installed is left exactly as it is. Run as root.
# Usage: check-package.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
id=de.tarvowuerfel.TarvoscheWuerfel

rm -f "$build"/tarvo-wuerfel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tarvo-wuerfel_*.deb)
echo "== $deb"

# lintian: no errors; the warnings are listed.
lintian_out=$(lintian --allow-root "$deb" || true)
[[ -n $lintian_out ]] && echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then echo "lintian reports errors"; exit 1; fi

export DEBIAN_FRONTEND=noninteractive
fail() { echo "package: $*"; exit 1; }
# apt resolves what the package depends on; nothing is installed or removed.
apt-get install --simulate -qq "$deb" >/dev/null || fail "apt cannot install it"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in /usr/bin/tarvo-wuerfel /usr/share/applications/$id.desktop \
    /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/man/man1/tarvo-wuerfel.1.gz /usr/share/doc/tarvo-wuerfel/copyright; do
    [[ -f $root$file ]] || fail "$file is missing"
done
file "$root/usr/bin/tarvo-wuerfel" | grep -q 'stripped' \
    && ! file "$root/usr/bin/tarvo-wuerfel" | grep -q 'not stripped' || fail "the program is not stripped"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >/dev/null \
    || { appstreamcli validate --no-net "$metainfo"; fail "metainfo"; }
for page in /usr/share/man/man1/tarvo-wuerfel.1.gz /usr/share/man/de/man1/tarvo-wuerfel.1.gz; do
    [[ -f $root$page ]] || fail "$page is missing"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "the manual page $page renders with warnings: $warnings"
done
version=$(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[[ $("$root/usr/bin/tarvo-wuerfel" --version) == "tarvo-wuerfel $version" ]] || fail "--version"

# The menu entry's Exec line starts the program (here in batch mode, no display), found on the
# PATH as the installed one would be.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
PATH="$root/usr/bin:$PATH" $exec_line --headless --press "2 Würfel" --counts "$root/c.csv" \
    || fail "the Exec line does not start"
[[ $(wc -l <"$root/c.csv") == 81 ]] || fail "the unpacked program wrote no figures"
echo "package: lintian without errors, installable with its dependencies, files in place and"
echo "valid, the menu entry's program runs; nothing installed or removed"
