#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and checks it as Debian would:
# what it holds (the program in /usr/games, its crash library, its files, the desktop entry,
# the icon, the manual page, the AppStream file, the copyright file and the changelog), its
# dependencies, no ldconfig in its maintainer scripts, and lintian with no error where lintian
# is installed. Then plays the journey from the package's files unpacked in a scratch folder.
set -euo pipefail
build=$1
source=$2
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
for f in ./usr/games/vantile ./usr/lib/vantile/libvantile-crash.so \
         ./usr/share/vantile/config.plist ./usr/share/vantile/levels/level_202.txt \
         ./usr/share/vantile/assets.manifest ./usr/share/applications/vantile.desktop \
         ./usr/share/icons/hicolor/128x128/apps/vantile.png \
         ./usr/share/man/man6/vantile.6.gz \
         ./usr/share/metainfo/invalid.vantile.vantile.metainfo.xml \
         ./usr/share/doc/vantile/copyright ./usr/share/doc/vantile/changelog.gz; do
  grep -q " $f\$" "$work/contents" || fail "$f is not in the package"
done
grep -q ' \./usr/bin/' "$work/contents" && fail "the package has /usr/bin (the program goes to /usr/games)"
grep -q '^-rwxr-xr-x root/root .* \./usr/games/vantile$' "$work/contents" ||
  fail "/usr/games/vantile is not an executable owned by root: $(grep games/ "$work/contents")"
# The fonts are the font packages' files, linked.
for link in "dimbo.ttf -> ../../fonts/truetype/comfortaa/Comfortaa-Bold.ttf" \
            "Aire.ttf -> ../../fonts/truetype/open-sans/OpenSans-Bold.ttf"; do
  grep -qF "./usr/share/vantile/fonts/$link" "$work/contents" || fail "no font link $link"
done

depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libplist \
         fonts-dejavu-core fonts-comfortaa fonts-open-sans; do
  case "$depends" in *"$p"*) ;; *) fail "Depends lacks $p: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Package)" = vantile ] || fail "the package is not named vantile"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"

# No maintainer script calls ldconfig: the crash library is private to the game.
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm triggers; do
  if [ -e "$work/control/$script" ] && grep -q ldconfig "$work/control/$script"; then
    fail "$script calls ldconfig: $(cat "$work/control/$script")"
  fi
done

lintian_summary="lintian not installed"
if command -v lintian > /dev/null; then
  lintian --fail-on error --tag-display-limit 0 -EIL +pedantic "$deb" > "$work/lintian.log" 2>&1 ||
    fail "lintian finds errors: $(grep '^E:' "$work/lintian.log" || tail -5 "$work/lintian.log")"
  errors=$(grep -c '^E:' "$work/lintian.log" || true)
  warnings=$(grep -c '^W:' "$work/lintian.log" || true)
  lintian_summary="lintian: $errors errors, $warnings warnings"
fi

# The package's files as dpkg would lay them out, the font packages' folder beside them, and
# the journey played from /usr/games.
dpkg-deb -x "$deb" "$work/root"
ln -s /usr/share/fonts "$work/root/usr/share/fonts"
[ -s "$work/root/usr/share/vantile/fonts/dimbo.ttf" ] || fail "the display font's link is dangling"
[ -s "$work/root/usr/share/vantile/fonts/Aire.ttf" ] || fail "the second font's link is dangling"
# shellcheck source=common.sh
. "$source/tests/packaging/common.sh"
check_documents "$work/root/usr" "$work/root/usr/games/vantile"
play "$work/root/usr/games/vantile" "$work/root/usr/share/vantile" package

echo "deb_test: $(basename "$deb"), $(stat -c %s "$deb") bytes," \
     "Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB; $lintian_summary"
