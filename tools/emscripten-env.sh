# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts that build the core as WebAssembly or run its modules
# share (web.sh, web-test.sh, web-bench.sh, web-gif-test.sh), sourced by
# by them: the packages the browser edition
# needs, node's modules for Debian's emscripten, and running a module
# under node.

# Installs what is missing (a second run costs nothing); once for scripts
# that run one another.
if [ -z "${KVELMAR_WEB_DEPS_CHECKED:-}" ]; then
    "$(dirname "${BASH_SOURCE[0]}")/deps.sh" --web
    export KVELMAR_WEB_DEPS_CHECKED=1
fi

# Debian's emscripten runs its JavaScript tools with node, and finds their
# modules (acorn) where Debian's node keeps them; a node from elsewhere is
# told where that is.
case ":${NODE_PATH:-}:" in
*:/usr/share/nodejs:*) ;;
*) export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs ;;
esac

# Runs a module built for node: node_module MODULE.js ARG...
# Emscripten 3.1.6's loader fetches the .wasm when the runtime has a fetch,
# which node 18 and later have and which cannot read a file path.
node_module() {
    node --no-experimental-fetch "$@"
}
