#!/usr/bin/env bash
# Installs the build into a clean temporary prefix, plays the bundled journey headless with the
# installed program (no asset variable, a fresh HOME), then moves the prefix and plays again:
# the program must read its files from the prefix it runs from. Checks the manual page, the
# AppStream file, the copyright file, the changelog and the desktop entry (common.sh).
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/vantile-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" ||
  fail "cmake --install failed: $(tail -3 "$work/install.log")"

for f in bin/vantile lib/vantile/libvantile-crash.so share/vantile/config.plist \
         share/vantile/lang.plist share/vantile/levels/level_001.txt \
         share/vantile/assets.manifest share/vantile/fonts/dimbo.ttf \
         share/vantile/ui/splash.png share/applications/vantile.desktop \
         share/icons/hicolor/48x48/apps/vantile.png share/icons/hicolor/256x256/apps/vantile.png; do
  [ -s "$work/prefix/$f" ] || fail "$f is not installed"
done
[ -x "$work/prefix/bin/vantile" ] || fail "bin/vantile is not executable"
[ ! -e "$work/prefix/share/vantile/artgen" ] || fail "the generator's notes are installed"
head -c 8 "$work/prefix/share/icons/hicolor/256x256/apps/vantile.png" | grep -q PNG ||
  fail "the icon is not a PNG"
[ ! -e "$work/prefix/games" ] || fail "the plain install has a games/ folder (only the package has)"
[ ! -e "$work/prefix/share/lintian" ] || fail "the plain install has the package's lintian override"
# shellcheck source=common.sh
. "$source/tests/packaging/common.sh"
check_documents "$work/prefix" "$work/prefix/bin/vantile"

play "$work/prefix/bin/vantile" "$work/prefix/share/vantile" installed
mv "$work/prefix" "$work/moved"
play "$work/moved/bin/vantile" "$work/moved/share/vantile" moved
echo "install_test: installed $(du -sk "$work/moved" | cut -f1) KiB; the demo played from the" \
     "prefix and from a moved copy"
