# The checks install_test.sh and deb_test.sh share, sourced by both. They need $work (a
# scratch folder), $source (the source tree) and a fail function.

# Plays the bundled journey headless with the program at $1, which must read its files from
# $2 and find its crash library in lib/vantile of the prefix above $2; a fresh HOME each time
# ($3 names the run).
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

# The languages the game speaks, from its table (profile/languages/Languages.h).
languages() {
  grep -o 'Language{"[a-z][a-z]"' "$source/profile/languages/Languages.h" | cut -d'"' -f2
}

# The files around the program under the prefix $1 (/usr of the package, or an install
# prefix), the program being $2: the manual page, the AppStream file, the copyright file, the
# changelog, and the desktop entry's languages.
check_documents() {
  local root=$1 program=$2
  local page=$root/share/man/man6/vantile.6.gz
  local metainfo=$root/share/metainfo/invalid.vantile.vantile.metainfo.xml
  local desktop=$root/share/applications/vantile.desktop
  local doc=$root/share/doc/vantile
  for f in "$page" "$metainfo" "$desktop" "$doc/copyright" "$doc/changelog.gz"; do
    [ -s "$f" ] || fail "${f#"$root/"} is not installed"
  done
  gzip -t "$page" "$doc/changelog.gz" || fail "the manual page or the changelog is not gzip"

  # --help names the manual page, and the page tells every option --help lists.
  local help
  help=$(env -i PATH=/usr/bin:/bin "$program" --help) || fail "--help failed"
  case "$help" in *"vantile(6)"*) ;; *) fail "--help does not name the manual page: $help" ;; esac
  zcat "$page" > "$work/vantile.6"
  for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$work/vantile.6" ||
      fail "the manual page does not tell $option"
  done
  for section in NAME SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS"; do
    grep -qx "\\.SH \"\\?$section\"\\?" "$work/vantile.6" || fail "the manual page has no $section"
  done
  if command -v groff > /dev/null; then
    local warnings
    warnings=$(groff -man -ww -z "$work/vantile.6" 2>&1)
    [ -z "$warnings" ] || fail "the manual page does not render cleanly: $warnings"
  fi

  # The version the program tells is the changelog's newest, the AppStream file's newest and
  # the manual page's.
  local version
  version=$("$program" --version | sed -n 's/^vantile //p')
  [ -n "$version" ] || fail "--version tells no version"
  zcat "$doc/changelog.gz" | head -1 | grep -q "^vantile ($version) " ||
    fail "the changelog's newest entry is not $version: $(zcat "$doc/changelog.gz" | head -1)"
  grep -o '<release version="[^"]*"' "$metainfo" | head -1 | grep -qF "\"$version\"" ||
    fail "the AppStream file's newest release is not $version"
  grep -q "^\\.TH VANTILE 6 \"[^\"]*\" \"vantile $version\"" "$work/vantile.6" ||
    fail "the manual page is not the one of vantile $version: $(grep '^\.TH' "$work/vantile.6")"

  # The copyright file is machine-readable: its format line, and a text for every licence
  # that a Files paragraph names.
  head -1 "$doc/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file does not start with the DEP-5 format line"
  awk '/^Files:/ { files = 1 }
       /^License:/ { if (files) named[$2] = 1; else if (NF == 2) texts[$2] = 1; files = 0 }
       /^$/ { files = 0 }
       END { for (n in named) if (!(n in texts)) { print n; bad = 1 } exit bad }' \
    "$doc/copyright" > "$work/licences" ||
    fail "the copyright file lacks the text of: $(cat "$work/licences")"

  # Every language of the game: the desktop entry's GenericName and Comment, the AppStream
  # file's summary and its list of languages (the entries without a language are English).
  local code
  for code in $(languages); do
    grep -q "<lang>$code</lang>" "$metainfo" || fail "the AppStream file does not list $code"
    [ "$code" = en ] && continue
    for key in GenericName Comment Keywords; do
      grep -q "^$key\[$code\]=." "$desktop" || fail "the desktop entry has no $key[$code]"
    done
    grep -q "<summary xml:lang=\"$code\">" "$metainfo" ||
      fail "the AppStream file has no summary in $code"
    [ "$(grep -c "<p xml:lang=\"$code\">" "$metainfo")" = "$(grep -c '<p>' "$metainfo")" ] ||
      fail "the AppStream file's description is not whole in $code"
  done
  languages | grep -qx en || fail "the languages were not read from Languages.h"

  if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
  fi
  if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" > "$work/appstream.log" 2>&1 ||
      fail "appstreamcli refuses the AppStream file: $(cat "$work/appstream.log")"
  fi
}
