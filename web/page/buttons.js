// SPDX-License-Identifier: GPL-3.0-or-later
// The speed buttons, and the status line: the hint of the control under
// the mouse or in focus, and how to turn the view while the view has the
// focus.

import { qsTranslate } from './texts.js';
import { byId, statusBar, view } from './elements.js';
import { run, startCaption } from './state.js';

let hintShownFor = null;

function navigatorHint() {
    return qsTranslate("TFoForm",
        "Forgatás: húzás vagy nyilak – nagyítás: görgő, + és − – alapnézet: dupla kattintás vagy Ctrl+0");
}

// What the view's hint says: how to turn it, or, while the strike tool is
// on, how to give blows.
let viewHint = navigatorHint;

function setViewHint(hint) {
    viewHint = hint;
}

function showHint(element) {
    hintShownFor = element;
    statusBar.textContent = element === view ? viewHint() : (element.title ?? '');
}

function clearHint(element) {
    if (hintShownFor !== element) {
        return;
    }
    hintShownFor = null;
    if (document.activeElement === view) {
        showHint(view);
    } else {
        statusBar.textContent = '';
    }
}

const speedButtons = {
    HurGomb: { hint: () => qsTranslate("TControlPanel", "Húr kiválasztása") },
    KorGomb: { hint: () => qsTranslate("TControlPanel", "Körmembrán kiválasztása") },
    TeglaGomb: {
        hint: () => qsTranslate("TControlPanel", "Négyzet alakú membrán kiválasztása"),
    },
    DrotvazGomb: { hint: () => qsTranslate("TControlPanel", "Drótvázas megjelenítés") },
    // The window shows no hint for this button; its name is the menu item's.
    KitoltottGomb: { hint: () => '', name: () => qsTranslate("TFoForm", "Kitöltött") },
    KitoltottDrotvazGomb: { hint: () => qsTranslate("TControlPanel", "Kitöltött megjelenítés") },
    StartGomb: { hint: () => startCaption() },
    StopGomb: { hint: () => qsTranslate("TControlPanel", "Stop") },
    MerevGomb: { hint: () => qsTranslate("TControlPanel", "Teljes Hullámtér") },
};

function setSpeedButtonTexts(id) {
    const button = byId(id);
    const { hint, name } = speedButtons[id];
    const text = hint();
    button.setAttribute('aria-label', name ? name() : text);
    if (text) {
        button.title = text;
    } else {
        button.removeAttribute('title');
    }
    if (hintShownFor === button) {
        showHint(button);
    }
}

function retranslateSpeedButtons() {
    for (const id of Object.keys(speedButtons)) {
        setSpeedButtonTexts(id);
    }
}

// The hint shown, in the language in force.
function retranslateHint() {
    if (hintShownFor) {
        showHint(hintShownFor);
    }
}

function wireSpeedButtons() {
    const commands = {
        HurGomb: (c) => c.selectObject('string'),
        KorGomb: (c) => c.selectObject('circle'),
        TeglaGomb: (c) => c.selectObject('square'),
        DrotvazGomb: (c) => c.setDisplay('wireframe'),
        KitoltottGomb: (c) => c.setDisplay('filled'),
        KitoltottDrotvazGomb: (c) => c.setDisplay('filled-wireframe'),
        StartGomb: (c) => c.startPause(),
        StopGomb: (c) => c.stop(),
        MerevGomb: (c) => c.showFullField(),
    };
    for (const [id, command] of Object.entries(commands)) {
        const button = byId(id);
        button.addEventListener('click', () => run(command));
        for (const [show, hide] of [['pointerenter', 'pointerleave'], ['focus', 'blur']]) {
            button.addEventListener(show, () => showHint(button));
            button.addEventListener(hide, () => clearHint(button));
        }
    }
}

export {
    hintShownFor, navigatorHint, setViewHint, showHint, clearHint, speedButtons, setSpeedButtonTexts, retranslateSpeedButtons,
    retranslateHint, wireSpeedButtons,
};
