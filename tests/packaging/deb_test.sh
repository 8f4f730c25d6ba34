#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and lists what it holds: the
# program, its crash library, its files, the desktop entry and the icon, and its dependencies.
set -euo pipefail
build=$1
if ! command -v dpkg-deb > /dev/null || ! command -v dpkg-shlibdeps > /dev/null; then
  echo "deb_test: skipped: dpkg-deb and dpkg-shlibdeps (dpkg-dev) are needed" >&2
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vantile-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_test: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > cpack.log 2>&1) ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/vantile_*.deb 2> /dev/null | head -1)
[ -n "$deb" ] || fail "no vantile_*.deb was written"

dpkg-deb -c "$deb" > "$work/contents"
for f in ./usr/bin/vantile ./usr/lib/vantile/libvantile-crash.so \
         ./usr/share/vantile/config.plist ./usr/share/vantile/levels/level_202.txt \
         ./usr/share/vantile/assets.manifest ./usr/share/applications/vantile.desktop \
         ./usr/share/icons/hicolor/128x128/apps/vantile.png; do
  grep -q " $f\$" "$work/contents" || fail "$f is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libplist \
         fonts-dejavu-core; do
  case "$depends" in *"$p"*) ;; *) fail "Depends lacks $p: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Package)" = vantile ] || fail "the package is not named vantile"
echo "deb_test: $(basename "$deb"), $(stat -c %s "$deb") bytes," \
     "Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
