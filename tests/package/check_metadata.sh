#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the validator a distribution runs on one of Kvelmar's descriptive
# files and fails on any remark at all, not only on errors: lintian and the
# AppStream tools report hints and warnings that the validators themselves
# let pass with exit status 0.
#
# Usage: check_metadata.sh desktop <file.desktop>
#        check_metadata.sh appstream <file.metainfo.xml>
#        check_metadata.sh manpage <file.1>
#        check_metadata.sh tree <cmake> <build dir>
#        check_metadata.sh versions <version> <debian/changelog> <metainfo> <manual page>
set -euo pipefail

need() { # program, Debian package
    command -v "$1" > /dev/null ||
        { echo "FAIL: $1 is missing (Debian package $2; tools/deps.sh installs it)" >&2; exit 1; }
}

# Fails when the validator failed or said anything.
silent() { # description, command...
    local what=$1 out status=0
    shift
    out=$("$@" 2>&1) || status=$?
    if [ "$status" -ne 0 ] || [ -n "$out" ]; then
        echo "FAIL: $what (exit status $status):" >&2
        echo "$out" >&2
        exit 1
    fi
    echo "$what: no remarks"
}

case "${1:-}" in
desktop)
    need desktop-file-validate desktop-file-utils
    silent "desktop-file-validate $2" desktop-file-validate "$2"
    ;;
appstream)
    need appstreamcli appstream
    # "validate" ends with a one-line summary even when it has nothing to
    # say; every remark is a line of its own that starts with its level
    # (E:, W:, I: or P:), indented under the file's name by validate-tree.
    out=$(appstreamcli validate --pedantic --no-net --no-color "$2" 2>&1) || {
        echo "FAIL: appstreamcli validate $2:" >&2
        echo "$out" >&2
        exit 1
    }
    if echo "$out" | grep -qE '^ *[EWIP]: '; then
        echo "FAIL: appstreamcli validate --pedantic $2 has remarks:" >&2
        echo "$out" >&2
        exit 1
    fi
    echo "appstreamcli validate --pedantic $2: no remarks"
    ;;
manpage)
    need man man-db
    # man writes the page to standard output and groff's warnings to
    # standard error; only the warnings count.
    out=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$2" 2>&1 > /dev/null) || {
        echo "FAIL: man could not format $2:" >&2
        echo "$out" >&2
        exit 1
    }
    [ -z "$out" ] || { echo "FAIL: man --warnings $2:" >&2; echo "$out" >&2; exit 1; }
    echo "man --warnings $2: no remarks"
    ;;
tree)
    # The installed files together: the AppStream file finds its desktop
    # entry, and the entry its icon, under the names they give.
    need appstreamcli appstream
    prefix=$(mktemp -d "${TMPDIR:-/tmp}/kvelmar-metadata.XXXXXX")
    trap 'rm -rf "$prefix"' EXIT
    unset DESTDIR
    "$2" --install "$3" --prefix "$prefix" > "$prefix.log" 2>&1 ||
        { cat "$prefix.log" >&2; rm -f "$prefix.log"; exit 1; }
    rm -f "$prefix.log"
    out=$(appstreamcli validate-tree --pedantic --no-net --no-color "$prefix" 2>&1) || {
        echo "FAIL: appstreamcli validate-tree on the installed files:" >&2
        echo "$out" >&2
        exit 1
    }
    if echo "$out" | grep -qE '^ *[EWIP]: '; then
        echo "FAIL: appstreamcli validate-tree --pedantic has remarks on the installed files:" >&2
        echo "$out" >&2
        exit 1
    fi
    echo "appstreamcli validate-tree --pedantic on the installed files: no remarks"
    ;;
versions)
    # The version is written in four places; a release must change them all.
    version=$2
    failures=0
    changelog=$(sed -n '1s/^kvelmar (\([^)]*\)).*/\1/p' "$3")
    [ "$changelog" = "$version" ] ||
        { echo "FAIL: $3 gives version '$changelog', not $version" >&2; failures=1; }
    release=$(grep -m1 -o '<release version="[^"]*"' "$4" | sed 's/.*="\(.*\)"/\1/')
    [ "$release" = "$version" ] ||
        { echo "FAIL: the newest release in $4 is '$release', not $version" >&2; failures=1; }
    grep -q "^\.TH KVELMAR 1 .* \"Kvelmar $version\"" "$5" ||
        { echo "FAIL: the title line of $5 does not name Kvelmar $version" >&2; failures=1; }
    [ "$failures" -eq 0 ] || exit 1
    echo "Version $version in the changelog, the AppStream file and the manual page"
    ;;
*)
    echo "usage: check_metadata.sh desktop|appstream|manpage|tree|versions ARGUMENT..." >&2
    exit 2
    ;;
esac
