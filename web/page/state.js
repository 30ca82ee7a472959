// SPDX-License-Identifier: GPL-3.0-or-later
// The core and the control state: the commands run on the core, and the
// state they leave shown by every part of the page (register.js). The
// page keeps no state of the simulation.

import { decimalSeparator, qsTranslate } from './texts.js';
import { showState } from './register.js';
import { reportMeshFaults } from './messages.js';

let core = null;
let shown = null; // the control state the controls show

function startCaption() {
    return shown?.startLabel === 'pause'
        ? qsTranslate("TFoForm", "Szünet")
        : qsTranslate("TFoForm", "Start");
}

function nodeCaption() {
    return shown?.nodeLabel === 'nodal-circles'
        ? qsTranslate("TControlPanel", "Csomókörök száma:")
        : qsTranslate("TControlPanel", "Csomópontok száma:");
}

function wavelengthCaption() {
    const number = shown ? core.wavelengthText(decimalSeparator) : '';
    return qsTranslate("TControlPanel", "Hullámhossz:") + number + ' nm';
}

// Runs a command of the core (a function of the core returning the control
// state) and shows the state it leaves.
function run(command) {
    if (!core) {
        return;
    }
    applyState(command(core));
    reportMeshFaults();
}

// The state becomes the one shown; the parts signed up show it.
function applyState(state, force = false) {
    const previous = shown;
    shown = state;
    const changed = (field) => force || previous?.[field] !== state[field];
    showState(state, changed, force);
}

function setCore(loaded) {
    core = loaded;
}

export { core, shown, startCaption, nodeCaption, wavelengthCaption, run, applyState, setCore };
