#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of every source file that has
# none: as the first line, or as the second after a "#!" line.
#
#   // SPDX-License-Identifier: GPL-3.0-or-later    C++ (.h, .cpp), JavaScript
#                                                   (.js, .mjs)
#   # SPDX-License-Identifier: GPL-3.0-or-later     CMake (CMakeLists.txt,
#                                                   .cmake), shell (.sh),
#                                                   Python (.py) and other
#                                                   scripts that start with #!
#
# A file that already names a licence in its first three lines (any
# "SPDX-License-Identifier:") is left alone.
#
# Usage: spdx.sh            add the line where it is missing
#        spdx.sh --check    list the files without it; exit status 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."

licence=GPL-3.0-or-later
check=false
case "${1:-}" in
"") ;;
--check) check=true ;;
*)
    echo "usage: spdx.sh [--check]" >&2
    exit 2
    ;;
esac

# The project's files: those git knows (without the ignored build folders),
# or, outside a git checkout, everything but build/ and .git/.
project_files() {
    if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . \( -path ./build -o -path ./.git \) -prune -o -type f -printf '%P\0'
    fi
}

# The comment that starts a line in the file, or nothing for a file that is
# no source file.
comment_for() { # file
    case "$1" in
    *.h | *.cpp | *.js | *.mjs) echo "//" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo "#" ;;
    *)
        # Scripts without an extension (.ci/run, debian/rules).
        if [ -f "$1" ] && [ "$(head -c 2 "$1")" = "#!" ]; then echo "#"; fi
        ;;
    esac
}

has_identifier() { # file
    head -n 3 "$1" | grep -q "SPDX-License-Identifier:"
}

add_identifier() { # file, comment
    local line="$2 SPDX-License-Identifier: $licence" tmp
    tmp=$(mktemp "$1.spdx.XXXXXX")
    if [ "$(head -c 2 "$1")" = "#!" ]; then
        { head -n 1 "$1"; echo "$line"; tail -n +2 "$1"; } > "$tmp"
    else
        { echo "$line"; cat "$1"; } > "$tmp"
    fi
    chmod --reference="$1" "$tmp"
    mv "$tmp" "$1"
}

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # deleted in the working tree
    comment=$(comment_for "$file")
    [ -n "$comment" ] || continue
    has_identifier "$file" && continue
    missing=$((missing + 1))
    if $check; then
        echo "$file"
    else
        add_identifier "$file" "$comment"
        echo "added: $file"
    fi
done < <(project_files)

if $check && [ "$missing" -gt 0 ]; then
    echo "$missing file(s) without an SPDX-License-Identifier line (tools/spdx.sh adds it)" >&2
    exit 1
fi
