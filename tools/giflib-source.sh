#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches Debian's source package of giflib and unpacks it, with Debian's
# patches applied, for the browser edition's build, which compiles the GIF
# encoder into the WebAssembly module from it (web/giflib.cmake). The
# desktop links the system's libgif7, built by Debian from this same
# package: by default the version fetched is the one of the installed
# libgif-dev, so both write the same bytes.
#
# Usage: giflib-source.sh DIR [VERSION]
#   DIR      the cache folder; the unpacked source goes to DIR/source
#   VERSION  the Debian version to fetch (default: the installed
#            libgif-dev's; the newest the archive has when libgif-dev is
#            not installed or its version has left the archive, with a
#            warning in that case: upgrade libgif-dev)
# Prints the source folder on standard output.
#
# Idempotent: when DIR/source already holds the wanted version nothing is
# fetched (no network needed). Otherwise:
#   1. apt-get reads the archive's deb-src indexes (the release, its
#      updates and its security updates) into folders of DIR alone, with a
#      sources list of its own: the system's apt configuration, lists and
#      caches are left alone, and no root is needed. apt checks each
#      index's Release file against Debian's archive keyring (gpgv) and
#      the index against the Release file's hashes; any failure stops here.
#   2. `apt-get source --download-only` fetches the .dsc, .orig.tar.gz and
#      .debian.tar.xz and checks each against the hashes of the signed
#      index; it refuses files it cannot authenticate.
#   3. dpkg-source checks the tarballs against the .dsc's SHA-256 sums and
#      unpacks them, applying Debian's patches. The .dsc's own signature is
#      its uploader's, whose key is in debian-keyring (not installed): the
#      warning that it cannot be verified is expected; the chain of step
#      1-2 is what authenticates the .dsc.
# The result appears as DIR/source only when complete.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: giflib-source.sh DIR [VERSION]" >&2
    exit 2
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd)
version=${2:-}
installed=false
if [ -z "$version" ]; then
    version=$(dpkg-query -W -f='${source:Version}' libgif-dev 2> /dev/null || true)
    installed=true
fi
source_dir=$dir/source
stamp=$source_dir/.debian-version # the version unpacked
asked=$source_dir/.asked-version  # the version asked for, when another came

# The wanted version is there; or, for the installed libgif-dev's version,
# the newest that was fetched in its place.
cached() {
    [ -f "$stamp" ] && { [ -z "$version" ] || [ "$(cat "$stamp")" = "$version" ] ||
        { $installed && [ -f "$asked" ] && [ "$(cat "$asked")" = "$version" ]; }; }
}
if cached; then
    echo "$source_dir"
    exit 0
fi

# One fetch at a time in this folder (two builds configured at once).
exec 9> "$dir/.lock"
flock 9
if cached; then
    echo "$source_dir"
    exit 0
fi

for tool in apt-get dpkg-source gpgv; do
    if ! command -v "$tool" > /dev/null; then
        echo "giflib-source.sh: $tool is missing (tools/deps.sh --web installs it)" >&2
        exit 1
    fi
done
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
if [ ! -r "$keyring" ]; then
    echo "giflib-source.sh: $keyring is missing (package debian-archive-keyring)" >&2
    exit 1
fi
# shellcheck source=/dev/null
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
codename=${codename:-bookworm}

work=$dir/fetch
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
log=$work/log
cat > "$work/kvelmar.sources" << EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: $keyring

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: $keyring
EOF
# As root, apt downloads as its own user _apt: it must be able to write
# where the files go.
if [ "$(id -u)" -eq 0 ] && id _apt > /dev/null 2>&1; then
    chown _apt "$work/download"
    chmod go+rx "$dir" "$work"
fi
apt=(env LC_ALL=C apt-get -q
    -o "Dir::Etc::SourceList=$work/kvelmar.sources" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")

fail() {
    cat "$log" >&2
    echo "giflib-source.sh: $1" >&2
    exit 1
}

echo "giflib-source.sh: fetching Debian's giflib ${version:-(newest)} into $dir" >&2
# --error-on=any: an index that could not be fetched or verified is an
# error, not a warning.
"${apt[@]}" --error-on=any update > "$log" 2>&1 || fail "apt-get update failed"
fetch() { # version, or empty for the newest
    (cd "$work/download" && "${apt[@]}" source --download-only "giflib${1:+=$1}") >> "$log" 2>&1
}
wanted=$version
if ! fetch "$wanted"; then
    # A system not upgraded for a while may have a version the archive no
    # longer holds: the newest is fetched instead, and gifcompare.sh tells
    # whether the module still writes the desktop's bytes.
    if ! $installed || [ -z "$wanted" ] || ! grep -q "Can not find version" "$log"; then
        fail "apt-get source failed"
    fi
    echo "giflib-source.sh: warning: the installed libgif-dev's version $wanted is not in" \
        "the archive any more; fetching the newest (upgrade libgif-dev, so that the desktop" \
        "and the module use the same giflib)" >&2
    wanted=
    fetch "" || fail "apt-get source failed"
fi
dsc=$(find "$work/download" -maxdepth 1 -name 'giflib_*.dsc')
if [ -z "$dsc" ] || [ "$(echo "$dsc" | wc -l)" -ne 1 ]; then
    fail "no single .dsc was fetched"
fi
got=$(sed -n 's/^Version: //p' "$dsc")
[ -z "$wanted" ] || [ "$got" = "$wanted" ] || fail "fetched version $got, not $wanted"
dpkg-source --require-strong-checksums -x "$dsc" "$work/source" >> "$log" 2>&1 ||
    fail "dpkg-source could not check or unpack $dsc"

echo "$got" > "$work/source/.debian-version"
if [ -n "$version" ] && [ "$got" != "$version" ]; then
    echo "$version" > "$work/source/.asked-version"
fi
rm -rf "$source_dir"
mv "$work/source" "$source_dir"
# The indexes (tens of megabytes) are not needed again.
rm -rf "$work"
echo "giflib-source.sh: giflib $got unpacked into $source_dir" >&2
echo "$source_dir"
