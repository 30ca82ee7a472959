#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Kvelmar needs to build, test and benchmark,
# but only those that are missing, so a second run costs nothing.
#
# Usage: deps.sh [--screenshots] [--package] [--web]
#   --screenshots  also what tools/screenshot.sh and the window checks
#                  (tools/check-hidpi.sh, tools/check-view-turn.sh,
#                  tools/check-sound.sh) need: an X server, ImageMagick,
#                  xdotool, python3, a sound server of the check's own
#                  (pulseaudio) and its recorder (parec, pulseaudio-utils)
#   --package      also what tools/package.sh needs (debhelper, lintian)
#   --web          also what the browser edition needs: Debian's emscripten
#                  (which brings clang, binaryen and node) for the module,
#                  npm for the page's test packages, chromium for the tests
set -euo pipefail

packages=(
    build-essential cmake g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # The window's sound: QAudioSink to the system's sound server.
    qt6-multimedia-dev
    # lupdate and lrelease, and the CMake package that runs them: the
    # English translation is built from translations/kvelmar_en.ts.
    qt6-l10n-tools qt6-tools-dev
    # Qt's own texts (the file dialog, the inputs' context menus) in
    # Hungarian: qtbase_hu.qm, which the Hungarian window loads.
    qt6-translations-l10n
    libgif-dev
    # libsndfile: the sound files --sound writes.
    libsndfile1-dev
    # Boost.Math, header-only: the Bessel functions of the exact modes.
    libboost-math-dev
    libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-dejavu-core
    locales
    # The validators of the desktop entry, the AppStream file and the
    # manual page, which tests/package runs.
    desktop-file-utils appstream man-db
)
for option in "$@"; do
    case "$option" in
    --screenshots)
        packages+=(xvfb xauth x11-utils imagemagick xdotool python3 pulseaudio pulseaudio-utils)
        ;;
    # dpkg-buildpackage comes with dpkg-dev (in build-essential).
    --package) packages+=(dpkg-dev debhelper lintian) ;;
    # Node.js may come from elsewhere than Debian with its own npm, which
    # Debian's npm package would clash with: npm is installed only when
    # there is none.
    --web)
        packages+=(emscripten nodejs chromium)
        if ! command -v npm > /dev/null; then
            packages+=(npm)
        fi
        ;;
    *)
        echo "usage: deps.sh [--screenshots] [--package] [--web]" >&2
        exit 2
        ;;
    esac
done

# The module's giflib is built from Debian's source package
# (tools/giflib-source.sh): apt-get fetches it and checks it against the
# archive's keyring with gpgv, dpkg-source (dpkg-dev) checks and unpacks it,
# with xz for the Debian part and patch for Debian's patches.
if [[ " $* " == *" --web "* ]]; then
    packages+=(dpkg-dev debian-archive-keyring gpgv xz-utils patch)
fi

# Some tests run again with the C library's numbers in a locale whose decimal
# separator is a comma while Qt's is a point, as in Mongolian (see
# cmake/KvelmarTesting.cmake, which names the same locale).
comma_locale=mn_MN.UTF-8

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a lists "hu_HU.utf8" for "hu_HU.UTF-8".
if ! locale -a | grep -qix "${comma_locale/UTF-8/utf8}"; then
    echo "Generating the locale $comma_locale"
    $sudo localedef -i "${comma_locale%%.*}" -c -f UTF-8 "$comma_locale"
fi
