// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts the view is sized for: narrow screens, and full screen
// further below.
//
// Narrow screens (a phone in portrait): the panel goes below the view and
// its controls grow to a finger's size (kvelmar.css); the view takes the
// screen's width, drawn at that size (its scene fitted by the core, as in
// full screen), so it stays sharp. Wide screens keep the window's layout
// and its 480 x 406 view.

import { byId } from './elements.js';
import { core } from './state.js';
import { applyMenuState } from './menus.js';
import { openMenus } from './menukeys.js';
import { sizeView } from './view.js';

// The view's size in CSS pixels in the layout in force: the window's,
// the narrow screen's width, or what full screen leaves it.
let logicalView = { width: 480, height: 406 };

const NarrowLayout = window.matchMedia('(max-width: 700px)');

// The view's size for the layout in force; true when it changed.
function fitViewToNarrowScreen() {
    if (document.fullscreenElement) {
        return false; // full screen sizes the view itself
    }
    let wanted = { width: 480, height: 406 };
    if (NarrowLayout.matches) {
        const width = Math.max(1, Math.floor(byId('FoForm').clientWidth));
        wanted = { width, height: Math.max(1, Math.round((width * 406) / 480)) };
    }
    if (wanted.width === logicalView.width && wanted.height === logicalView.height) {
        return false;
    }
    logicalView = wanted;
    const viewArea = byId('ViewArea');
    viewArea.style.width = `${wanted.width}px`;
    viewArea.style.height = `${wanted.height}px`;
    return true;
}

function narrowScreenChanged() {
    if (fitViewToNarrowScreen() && core) {
        sizeView();
    }
}

function wireNarrowLayout() {
    NarrowLayout.addEventListener('change', narrowScreenChanged);
    window.addEventListener('resize', narrowScreenChanged);
    document.addEventListener('fullscreenchange', narrowScreenChanged);
}

// ---------------------------------------------------------------------------
// Full screen: the window fills the screen, the panel keeps its place at the
// right, the status bar the bottom, and the view takes the rest; its scene
// is fitted into it by the core.

const PanelWidth = 155;
const StatusBarHeight = 34;

function toggleFullScreen() {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    } else {
        byId('FoForm').requestFullscreen?.().catch(() => {});
    }
}

function fullScreenChanged() {
    const client = byId('Client');
    if (document.fullscreenElement) {
        const area = client.getBoundingClientRect();
        logicalView = {
            width: Math.max(1, Math.floor(area.width) - PanelWidth + 1),
            height: Math.max(1, Math.floor(area.height) - StatusBarHeight),
        };
    } else {
        logicalView = { width: 480, height: 406 };
    }
    const viewArea = byId('ViewArea');
    viewArea.style.width = `${logicalView.width}px`;
    viewArea.style.height = `${logicalView.height}px`;
    if (core) {
        sizeView();
    }
    applyMenuState();
}

// Esc leaves full screen, as the browser's own key does where it has one,
// unless a menu, the help or a box of the page takes it first.
document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && document.fullscreenElement && !event.defaultPrevented &&
        openMenus.length === 0 && !byId('HelpWindow').open) {
        event.preventDefault();
        document.exitFullscreen().catch(() => {});
    }
});

export {
    logicalView, fitViewToNarrowScreen, wireNarrowLayout, toggleFullScreen, fullScreenChanged,
};
