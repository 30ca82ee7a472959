// SPDX-License-Identifier: GPL-3.0-or-later
// Kvelmar's window in the browser. Like the desktop window it is glue: each
// menu item and speed button runs one command of the core (core.js), each
// input passes its value to it, and the control state the core gives back
// is shown in the controls. The page keeps no state of the simulation.
//
// Each part of the page is a module of its own; this one signs them up to
// be shown the control state and to be written again in another language
// (register.js), wires them, and starts the page.

import { loadCore } from './core.js';
import {
    fill, loadEnglish, qsTranslate, retranslateDocument, setLanguage, storedLanguage,
} from './texts.js';
import { onRetranslate, onState, retranslateAll } from './register.js';
import { applyState, core, setCore } from './state.js';
import { applyPanelState, retranslatePanel } from './panel.js';
import { retranslateHint, retranslateSpeedButtons, wireSpeedButtons } from './buttons.js';
import { applyMenuState, buildMenus, retranslateMenus } from './menus.js';
import { wireKeyboardFocus } from './menukeys.js';
import { wireNodeInputs, wireSizeInput } from './inputs.js';
import { animate, retranslateView, setFramesWanted, sizeView, wireView } from './view.js';
import { wireTouch } from './touch.js';
import { fitView, wireLayouts } from './layouts.js';
import { describeViewSoon } from './description.js';
import { retranslateAnimationSaving, wireAnimationSaving } from './saving.js';
import { followScene, retranslateLinks, startFollowingScene, wireLinks } from './links.js';
import { registerOffline } from './offline.js';
import { retranslateHelp, wireHelp } from './help.js';
import { applyExactModes, retranslateExactModes } from './exactmodes.js';
import { applyMixer, retranslateMixer, wireMixer } from './mixer.js';
import { applyStrike, retranslateStrikeTool, wireStrikeTool } from './strike.js';
import { applySound, retranslateSound, wireSound } from './sound.js';
import {
    addMessage, addressFaultLines, ignoredLines, reportMeshFaults, retranslateMessages,
    wireMessages,
} from './messages.js';

// The control state, after every command, in this order: the panel, the
// exact modes' controls, the mixer, the strike tool's marker, the sound,
// the menus' checks and enabling, the view's description, the address bar.
onState(applyPanelState);
onState(applyExactModes);
onState(applyMixer);
onState(applyStrike);
onState(applySound);
onState(applyMenuState);
onState(describeViewSoon);
onState(followScene);

// The texts, at the start and in another language, in this order: the
// document's language, the menus, the speed buttons, the panel, the exact
// modes, the mixer, the strike tool's button, the sound, the view, the
// messages, the help, the status line's hint (from the buttons' new hints),
// the menus' checks (the language's own), the view's description, the
// links, the animation's saving.
onRetranslate(retranslateDocument);
onRetranslate(retranslateMenus);
onRetranslate(retranslateSpeedButtons);
onRetranslate(retranslatePanel);
onRetranslate(retranslateExactModes);
onRetranslate(retranslateMixer);
onRetranslate(retranslateStrikeTool);
onRetranslate(retranslateSound);
onRetranslate(retranslateView);
onRetranslate(retranslateMessages);
onRetranslate(retranslateHelp);
onRetranslate(retranslateHint);
onRetranslate(applyMenuState);
onRetranslate(describeViewSoon);
onRetranslate(retranslateLinks);
onRetranslate(retranslateAnimationSaving);

// ---------------------------------------------------------------------------
// Start

async function start() {
    // The module and the English texts load while the page is built.
    const coreLoading = loadCore();
    coreLoading.catch(() => {}); // its failure is reported below, once awaited
    const englishLoading = loadEnglish();
    buildMenus();
    wireSpeedButtons();
    wireSizeInput();
    wireNodeInputs();
    wireView();
    wireHelp();
    wireLinks();
    wireAnimationSaving();
    wireMessages();
    wireMixer();
    wireStrikeTool();
    wireSound();
    wireTouch();
    wireKeyboardFocus();
    wireLayouts();
    setLanguage(storedLanguage() ?? 'hu');

    try {
        await englishLoading;
    } catch {
        setLanguage('hu'); // without the table the page speaks its own texts
    }
    retranslateAll();

    try {
        setCore(await coreLoading);
    } catch (error) {
        coreFailed(String(error?.message ?? error));
        return;
    }
    reportMeshFaults();

    // The scene in the address; a bad value leaves the start scene.
    const address = core.readAddress(window.location.search);
    if (address.lang) {
        setLanguage(address.lang); // for this visit: not remembered
    }
    if (address.fault) {
        addMessage(addressFaultLines(address.fault));
    }
    if (address.ignored.length > 0) {
        addMessage(ignoredLines(address.ignored));
    }
    setFramesWanted(address.frames);
    fitView();
    sizeView();
    applyState(core.state(), true);
    retranslateAll();
    document.documentElement.dataset.ready = 'true';
    requestAnimationFrame(animate);
    startFollowingScene();
    registerOffline();
}

function coreFailed(detail) {
    addMessage(() => [fill(qsTranslate("TWebPage", "A Kvelmar magja nem tölthető be: %1"), detail)]);
    document.documentElement.dataset.ready = 'failed';
}

start();
