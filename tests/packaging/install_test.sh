#!/usr/bin/env bash
# Installs the build into a clean temporary prefix, plays the bundled journey headless with the
# installed program (no asset variable, a fresh HOME), then moves the prefix and plays again:
# the program must read its files from the prefix it runs from.
set -euo pipefail
build=$1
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
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$work/prefix/share/applications/vantile.desktop" ||
    fail "the desktop entry is not valid"
fi

# Plays the journey with the program at $1; its folders checked against $2.
play() {
  local program=$1 share=$2 name=$3
  env -i PATH=/usr/bin:/bin HOME="$work/home-$name" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$program" --headless --seed 1 > "$work/$name.out" 2> "$work/$name.err" ||
    fail "$name: status $? ($(tail -3 "$work/$name.err"))"
  grep -q '"ok": true, "finished": true' "$work/$name.out" || fail "$name: $(cat "$work/$name.out")"
  grep -qx "ASSETS: reading the game's files from $share/" "$work/$name.err" ||
    fail "$name: files not read from $share: $(grep ASSETS "$work/$name.err")"
  local prefix
  prefix=$(dirname "$(dirname "$share")")
  grep -qF "CRASH: crash reporting on ($prefix/lib/vantile/libvantile-crash.so)" \
    "$work/$name.err" || fail "$name: crash library not found: $(grep CRASH "$work/$name.err")"
  [ -s "$work/home-$name/.local/share/vantile/context.plist" ] ||
    fail "$name: no profile in the user's data folder"
  [ -s "$work/home-$name/.local/share/vantile/screenshots/map_after.png" ] ||
    fail "$name: no screenshots in the user's data folder"
}

play "$work/prefix/bin/vantile" "$work/prefix/share/vantile" installed
mv "$work/prefix" "$work/moved"
play "$work/moved/bin/vantile" "$work/moved/share/vantile" moved
echo "install_test: installed $(du -sk "$work/moved" | cut -f1) KiB; the demo played from the" \
     "prefix and from a moved copy"
