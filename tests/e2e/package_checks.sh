#!/usr/bin/env bash
# What a packager and a desktop check: the staged install validated by
# desktop-file-validate and appstreamcli, the icons at their sizes, the
# manual page, the command line of the staged program (--version, --help, a
# bad argument), and the Debian package from cpack, with its metadata and
# no lintian errors. Needs no display.
#
# usage: package_checks.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
app_id=io.github.tarvex.Tarvex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

stage="$work/stage"
usr="$stage/usr"
echo "== cmake --install with DESTDIR"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
for path in lib/games/tarvex/tarvex lib/games/tarvex/INSTALLED lib/games/tarvex/Data/Startup.dat \
    lib/games/tarvex/Start/Icon.bmp lib/games/tarvex/Sounds/Shoot.wav \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/man/man6/tarvex.6.gz share/doc/tarvex/README.md share/doc/tarvex/LICENSE; do
    [ -f "$usr/$path" ] || fail "not installed: $path"
done
for path in bin/tarvex-board lib/systemd/system/tarvex-board.service share/man/man8/tarvex-board.8.gz \
    share/doc/tarvex-board/copyright; do
    [ -f "$usr/$path" ] || fail "not installed: $path"
done
grep -q '^ExecStart=/usr/bin/tarvex-board ' "$usr/lib/systemd/system/tarvex-board.service" \
    || fail "the unit does not name the installed board"
[ "$(readlink "$usr/games/tarvex")" = ../lib/games/tarvex/tarvex ] || fail "usr/games/tarvex is not the relative link"
[ -x "$usr/games/tarvex" ] || fail "usr/games/tarvex does not lead to the program"

echo "== Icons"
for size in 16 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ -f "$icon" ] || fail "no icon at $size"
    # PNG width and height, big-endian at bytes 16 and 20.
    read -r width height <<<"$(od -A n -t u1 -j 16 -N 8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')"
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "icon $size is $width x $height"
done

echo "== desktop-file-validate"
desktop-file-validate "$usr/share/applications/$app_id.desktop"
grep -qx 'StartupWMClass=Tarvex' "$usr/share/applications/$app_id.desktop" || fail "StartupWMClass"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml"

echo "== Manual page"
for page in man6/tarvex.6.gz man8/tarvex-board.8.gz; do
    warnings=$(zcat "$usr/share/man/$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "groff on $page: $warnings"
done

echo "== Command line of the staged program"
out=$("$usr/games/tarvex" --version) || fail "--version exit status $?"
[ "$out" = "tarvex 1.0.0" ] || fail "--version printed '$out'"
out=$("$usr/games/tarvex" --help) || fail "--help exit status $?"
grep -q '^Usage: tarvex' <<<"$out" || fail "--help printed no usage"
grep -q 'tarvex/Data/' <<<"$out" || fail "--help does not say where the saves are kept"
status=0
"$usr/games/tarvex" --bogus >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a bad argument gave exit status $status"
[ ! -s "$work/out" ] || fail "a bad argument printed on stdout"
[ "$(head -n 1 "$work/err")" = "tarvex: unknown argument '--bogus'" ] || fail "error line: $(head -n 1 "$work/err")"
grep -q '^Usage: tarvex' "$work/err" || fail "a bad argument printed no usage on stderr"

echo "== cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/tarvex_*.deb)
echo "package: $(basename "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvex ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0.0 ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
grep -q 'fonts-liberation2' <<<"$depends" || fail "no fonts-liberation2 in Depends"
grep -q 'libsdl2-2.0-0' <<<"$depends" || fail "no shared-library dependencies in Depends"
# The long description is packaging/description.txt word for word: every
# sentence with its own punctuation, one line of the file to a line.
description=$(field Description | tail -n +2 | sed 's/^ //')
[ "$description" = "$(cat "$source_dir/packaging/description.txt")" ] \
    || fail "the package's description is not packaging/description.txt: $description"
# No web address that nobody has checked: the package names none but the
# copyright format's own.
addresses=$( (dpkg-deb -f "$deb"; dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tarvex/copyright \
    ./usr/share/metainfo/$app_id.metainfo.xml) | grep -o 'https\?://[^ <>"]*' \
    | grep -v '^https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' || true)
[ -z "$addresses" ] || fail "the package names unchecked web addresses: $addresses"
dpkg-deb -c "$deb" >"$work/contents.txt"
grep -q '\./usr/lib/games/tarvex/INSTALLED$' "$work/contents.txt" || fail "the package has no marker"
grep -q '\./usr/games/tarvex -> \.\./lib/games/tarvex/tarvex$' "$work/contents.txt" || fail "the package has no relative link"

board_deb=$(ls "$work"/package/tarvex-board_*.deb)
echo "package: $(basename "$board_deb")"
[ "$(dpkg-deb -f "$board_deb" Package)" = tarvex-board ] || fail "Package: $(dpkg-deb -f "$board_deb" Package)"
board_depends=$(dpkg-deb -f "$board_deb" Depends)
echo "Depends: $board_depends"
grep -q 'tarvex (= 1.0.0)' <<<"$board_depends" || fail "tarvex-board does not depend on its game"
grep -q 'libsqlite3-0' <<<"$board_depends" || fail "no shared-library dependencies in tarvex-board's Depends"
! dpkg-deb -c "$deb" | grep -q 'tarvex-board' || fail "the game's package holds the board"

echo "== lintian (errors fail, the rest is shown)"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" "$board_deb" 2>&1 | tee "$work/lintian.txt" \
    || fail "lintian reports errors"
! grep -q '^E:' "$work/lintian.txt" || fail "lintian reports errors"
echo "The install and the package pass the desktop's and Debian's checks."
