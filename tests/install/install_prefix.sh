#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a Kvelmar build into a temporary prefix, checks the installed
# files, and runs the installed program from / so that nothing of the build
# tree or of the working directory can stand in for the installed data.
#
# Usage: install_prefix.sh <cmake> <build dir> <version> <application id>
set -euo pipefail

cmake=$1
build=$2
version=$3
app_id=$4

prefix=$(mktemp -d "${TMPDIR:-/tmp}/kvelmar-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
unset DESTDIR

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Width and height of a PNG file from its IHDR chunk, as "WxH"; empty when
# the file does not start with the PNG signature.
png_size() {
    local signature
    signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$signature" = "89504e470d0a1a0a" ] || return 0
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }')
    echo "${w}x${h}"
}

# Value of a key in the desktop entry's [Desktop Entry] group.
desktop_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

echo "Installing $build into $prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$prefix/install.log" ||
    { cat "$prefix/install.log"; exit 1; }

# The files the program, the desktop, software centres, man and the icon
# theme look for.
for f in bin/kvelmar share/kvelmar/Hur.kep share/kvelmar/Kör.kep share/kvelmar/Tegla.kep \
    share/kvelmar/kvelmar.hlp share/kvelmar/kvelmar-en.hlp share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/man/man1/kvelmar.1; do
    [ -s "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/kvelmar" ] || fail "bin/kvelmar is not executable"

for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}x${size} icon"
    elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
        fail "${size}x${size} icon is not a ${size}x${size} PNG: '$(png_size "$icon")'"
    fi
done

# The desktop entry must name what was installed: the program and the icon.
desktop=$prefix/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
    exec_name=$(desktop_value "$desktop" Exec)
    icon_name=$(desktop_value "$desktop" Icon)
    [ -x "$prefix/bin/${exec_name%% *}" ] || fail "desktop Exec '$exec_name' is not in bin/"
    [ -f "$prefix/share/icons/hicolor/48x48/apps/$icon_name.png" ] ||
        fail "desktop Icon '$icon_name' is not in the icon theme"
fi

# The AppStream file carries the same name and points at the desktop entry.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the AppStream id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the AppStream file does not launch $app_id.desktop"
fi

# The installed program, run from /, prints its version ...
out=$(cd / && "$prefix/bin/kvelmar" --version) || fail "--version exited with $?"
case "$out" in
*"$version"*) ;;
*) fail "--version printed '$out', not the version $version" ;;
esac

# ... and draws a picture with the installed meshes.
status=0
(cd / && "$prefix/bin/kvelmar" --render "$prefix/out.png") || status=$?
[ "$status" -eq 0 ] || fail "--render exited with $status"
if [ ! -f "$prefix/out.png" ]; then
    fail "--render wrote no picture"
elif [ "$(png_size "$prefix/out.png")" != "480x406" ]; then
    fail "--render picture is '$(png_size "$prefix/out.png")', not 480x406"
fi

# Without a mesh under share/kvelmar the installed program must fail: it
# really reads the installed data, not the build tree's.
rm "$prefix/share/kvelmar/Tegla.kep"
status=0
(cd / && "$prefix/bin/kvelmar" --render "$prefix/none.png" 2> "$prefix/err.txt") || status=$?
[ "$status" -eq 1 ] || fail "--render without Tegla.kep exited with $status, not 1"
[ ! -e "$prefix/none.png" ] || fail "--render without Tegla.kep wrote a picture"
grep -q "share/kvelmar" "$prefix/err.txt" ||
    fail "the error does not name share/kvelmar: $(cat "$prefix/err.txt")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Installed Kvelmar runs from / with its data under share/kvelmar"
