#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kvelmar's Debian package with dpkg-buildpackage and checks it with
# lintian; fails when lintian reports an error or a warning. Installs the
# missing Debian packages first (tools/deps.sh --package).
#
# The package is built from a copy of the source tree in build/package/,
# made of the files git knows (tracked ones, and new ones that are not
# ignored), so that no build folder of the working tree can slip into it.
# dpkg-buildpackage leaves its results beside that copy:
#
#   build/package/kvelmar_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --package

out=build/package
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
copy=$out/kvelmar-$version
start=$(date +%s)

rm -rf "$out"
mkdir -p "$copy"
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    # Files deleted in the working tree are still listed as tracked: skip them.
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf - | tar -C "$copy" -xf -
else
    tar --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
fi

echo "== Building the package in $copy =="
(cd "$copy" && dpkg-buildpackage -b -us -uc -j"$(nproc)")

changes=$out/kvelmar_${version}_${arch}.changes
deb=$out/kvelmar_${version}_${arch}.deb
[ -f "$deb" ] || { echo "Kvelmar package: FAILED: no $deb" >&2; exit 1; }

echo "== lintian =="
# -I shows the informational tags too; only errors and warnings fail.
lintian -I --fail-on error,warning "$changes" ||
    { echo "Kvelmar package: FAILED: lintian reports errors or warnings" >&2; exit 1; }

echo "Kvelmar package: $deb ($(($(date +%s) - start)) s), lintian: no errors or warnings"
