// SPDX-License-Identifier: GPL-3.0-or-later
// Links to the scene: the scene written as the address's parameters, so
// that the link opens the same picture. The address bar follows the scene
// (a bookmark keeps it), and Nézet › Hivatkozás másolása and the panel's
// button put the link on the clipboard. A link holds the scene, not the
// moment: a running animation starts from its beginning, a paused one is
// still.

import { language, qsTranslate } from './texts.js';
import { byId, statusBar } from './elements.js';
import { core, shown } from './state.js';
import { clearHint, hintShownFor, showHint } from './buttons.js';

// The link's parameters, each one row: its name and its value in the
// control state shown (undefined: not written). A parameter the core does
// not take, or one that belongs to other objects, is left out, so a row
// for a parameter the core may lack costs nothing.
const LinkParameters = [
    { name: 'object', value: (s) => s.object },
    // The string is drawn as a wireframe whatever the membranes' display.
    { name: 'display', value: (s) => (s.object === 'string' ? 'wireframe' : s.display) },
    { name: 'state', value: (s) => linkState(s) },
    { name: 'nodes', value: (s) => s.nodes },
    { name: 'nodes-v', value: (s) => s.nodesV },
    { name: 'nodes-f', value: (s) => s.nodesF },
    { name: 'size', value: (s) => core.sizeText(s.size, '.') },
    { name: 'speed', value: (s) => s.speed },
    { name: 'modes', value: (s) => s.modes },
    // The count is the exact modes' only: the classic circle keeps it hidden,
    // and the address refuses it there.
    { name: 'diameters', value: (s) => (s.diametersShown ? s.diameters : undefined) },
    // The mix shown, as the address reads it back. An empty one (the object
    // at rest) has no text the address takes: the link shows the single mode.
    // A blow's mix is written as the blow, which makes it again.
    {
        name: 'mix',
        value: (s) => (s.mixShown && !core.blowText().name ? core.mixText() || undefined : undefined),
    },
    { name: 'strike', value: () => blowPoint('strike') },
    { name: 'pluck', value: () => blowPoint('pluck') },
    { name: 'damping', value: (s) => (s.mixShown ? core.blowText().damping || undefined : undefined) },
    // Numbers as JavaScript writes them: the shortest text that reads back
    // as the same double, so the view is the same to the last bit.
    { name: 'turn', value: () => `${core.viewTurn().yaw},${core.viewTurn().pitch}` },
    { name: 'zoom', value: () => core.viewTurn().zoom },
    // The sound's pitch, kept from the address; left out at the default.
    { name: 'pitch', value: () => core.pitchParameter() },
    { name: 'lang', value: () => language, ownParameter: true },
];
const LinkDelayMs = 300; // the address bar follows once a drag or a typed value rests

let linkObjects = new Map(); // parameter -> the objects it belongs to
let linkShown = null; // the link the address bar stands for; null: not following yet
let linkTimer = 0;

// The blow shown, if it is of this kind: its point as the address reads it.
function blowPoint(kind) {
    const blow = core.blowText();
    return blow.name === kind ? blow.point : undefined;
}

function linkState(s) {
    if (s.checkedItem === 'full-field') {
        return 'full-field';
    }
    return s.running ? 'running' : 'still';
}

function linkTakes(row) {
    if (row.ownParameter) {
        return true;
    }
    if (!linkObjects.has(row.name)) {
        linkObjects.set(row.name,
            core.isSceneOption(row.name) ? core.optionInfo(row.name).objects : []);
    }
    return linkObjects.get(row.name).includes(shown.object);
}

// A value as the address writes it: what a query may hold as it is (the
// mix's ",", ";", ":" and "@") stays readable.
function addressText(value) {
    return encodeURIComponent(String(value)).replace(/%2C|%3B|%3A|%40/g, decodeURIComponent);
}

function sceneLink() {
    const parts = [];
    for (const row of LinkParameters) {
        const value = linkTakes(row) ? row.value(shown) : undefined;
        if (value !== undefined && value !== null) {
            parts.push(`${row.name}=${addressText(value)}`);
        }
    }
    const link = new URL(window.location.href);
    link.search = parts.join('&');
    link.hash = '';
    return link.href;
}

// The address bar as the scene is now. At start it keeps what was asked
// for (a bad address stays to be read) until the scene changes.
function startFollowingScene() {
    linkShown = sceneLink();
}

function followScene() {
    if (linkShown === null || !core) {
        return;
    }
    clearTimeout(linkTimer);
    linkTimer = setTimeout(writeAddress, LinkDelayMs);
}

function writeAddress() {
    clearTimeout(linkTimer);
    const link = sceneLink();
    if (link !== linkShown) {
        window.history.replaceState(window.history.state, '', link);
        linkShown = link;
    }
}

async function copyLink() {
    if (!core) {
        return;
    }
    // The address bar shows the link copied.
    const link = sceneLink();
    if (linkShown !== null) {
        clearTimeout(linkTimer);
        window.history.replaceState(window.history.state, '', link);
        linkShown = link;
    }
    try {
        await navigator.clipboard.writeText(link);
        byId('LinkBox').hidden = true;
        statusBar.textContent = qsTranslate("TWebPage", "A hivatkozás a vágólapra került.");
    } catch {
        // No clipboard (refused, or not offered here): the link is shown
        // selected, to be copied by hand.
        showLinkBox(link);
    }
}

function showLinkBox(link) {
    const field = byId('LinkBoxField');
    field.value = link;
    byId('LinkBox').hidden = false;
    field.focus();
    field.select();
}

function linkHint() {
    return qsTranslate("TWebPage", "A jelenet hivatkozásának másolása a vágólapra");
}

function retranslateLinks() {
    const button = byId('LinkGomb');
    button.title = linkHint();
    button.setAttribute('aria-label', linkHint());
    byId('LinkBoxText').textContent = qsTranslate("TWebPage",
        "A böngésző nem engedte a vágólapra írni. A hivatkozás ki van jelölve: másolja ki (Ctrl+C).");
    byId('LinkBoxClose').textContent = qsTranslate("TWebPage", "Bezárás");
    if (hintShownFor === button) {
        showHint(button);
    }
}

function wireLinks() {
    const button = byId('LinkGomb');
    button.addEventListener('click', () => copyLink());
    for (const [show, hide] of [['pointerenter', 'pointerleave'], ['focus', 'blur']]) {
        button.addEventListener(show, () => showHint(button));
        button.addEventListener(hide, () => clearHint(button));
    }
    byId('LinkBoxClose').addEventListener('click', () => {
        byId('LinkBox').hidden = true;
    });
    byId('LinkBox').addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            byId('LinkBox').hidden = true;
        }
    });
}

export { startFollowingScene, followScene, copyLink, retranslateLinks, wireLinks };
