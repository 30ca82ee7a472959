// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts the view is sized for. In each the core draws the view at
// its size (its scene fitted, sim/viewgeometry), so it stays sharp.
//
// A wide screen: the window fills the browser, the panel at the right,
// the status bar along the bottom, the mixer (Kevero) when it is open
// between the view and the panel, and the view takes the rest.
// Full screen: the same, the screen in place of the browser's window.
// Narrow screens (a phone in portrait): the panel goes below the view and
// its controls grow to a finger's size (kvelmar.css); the view takes the
// screen's width at the window's proportions.
// The view is sized again whenever the space changes (ResizeObserver),
// and only then.

import { byId } from './elements.js';
import { core } from './state.js';
import { applyMenuState } from './menus.js';
import { openMenus } from './menukeys.js';
import { sizeView } from './view.js';
import { retranslatePanel } from './panel.js';
import { retranslateExactModes } from './exactmodes.js';

const WindowView = { width: 480, height: 406 };
const PanelWidth = 155; // its last column past the client area's edge
const StatusBarHeight = 34;

// The view's size in CSS pixels in the layout in force.
let logicalView = { ...WindowView };

const NarrowLayout = window.matchMedia('(max-width: 700px)');

// The open mixer's width beside the view; 0 when it is closed or below
// the view (a narrow screen).
function mixerWidth() {
    const mixer = document.getElementById('Kevero');
    if (!mixer || mixer.hidden || (NarrowLayout.matches && !document.fullscreenElement)) {
        return 0;
    }
    return Math.ceil(mixer.getBoundingClientRect().width);
}

function wantedViewSize() {
    if (NarrowLayout.matches && !document.fullscreenElement) {
        const width = Math.max(1, Math.floor(byId('FoForm').clientWidth));
        return { width, height: Math.max(1, Math.round((width * WindowView.height) / WindowView.width)) };
    }
    const area = byId('Client').getBoundingClientRect();
    return {
        width: Math.max(1, Math.floor(area.width) - PanelWidth + 1 - mixerWidth()),
        height: Math.max(1, Math.floor(area.height) - StatusBarHeight),
    };
}

// The view's size for the layout in force and the space it has; true when
// it changed.
function fitView() {
    const wanted = wantedViewSize();
    if (wanted.width === logicalView.width && wanted.height === logicalView.height) {
        return false;
    }
    logicalView = wanted;
    const viewArea = byId('ViewArea');
    viewArea.style.width = `${wanted.width}px`;
    viewArea.style.height = `${wanted.height}px`;
    return true;
}

function spaceChanged() {
    if (fitView() && core) {
        sizeView();
    }
}

// Between the narrow and the wide layout the panel's texts get another
// font and room: written again, they are measured again.
function layoutSwitched() {
    spaceChanged();
    retranslatePanel();
    retranslateExactModes();
}

// A change of the space is taken before the next paint rather than inside
// the observer's call: the view's new size changes the size of what is
// observed (the narrow layout's height), which the observer would report
// as a loop.
let fitPending = false;
function spaceObserved() {
    if (!fitPending) {
        fitPending = true;
        requestAnimationFrame(() => {
            fitPending = false;
            spaceChanged();
        });
    }
}

function wireLayouts() {
    NarrowLayout.addEventListener('change', layoutSwitched);
    const observer = new ResizeObserver(spaceObserved);
    for (const id of ['FoForm', 'Client', 'Kevero']) {
        const element = document.getElementById(id);
        if (element) {
            observer.observe(element);
        }
    }
    document.addEventListener('fullscreenchange', fullScreenChanged);
}

// ---------------------------------------------------------------------------
// Full screen: the window fills the screen, the panel keeps its place at the
// right, the status bar the bottom, and the view takes the rest.

function toggleFullScreen() {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    } else {
        byId('FoForm').requestFullscreen?.().catch(() => {});
    }
}

function fullScreenChanged() {
    spaceChanged();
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

export { logicalView, fitView, wireLayouts, toggleFullScreen };
