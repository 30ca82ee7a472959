// SPDX-License-Identifier: GPL-3.0-or-later
// Where the parts of the page sign up to be shown the control state and to
// be written again in another language. Each list is called in the order
// its parts signed up; main.js signs them all up, in one place, so the
// order is fixed and written down there.

const stateParts = []; // (state, changed, force)
const translatedParts = []; // ()

function onState(show) {
    stateParts.push(show);
}

function onRetranslate(retranslate) {
    translatedParts.push(retranslate);
}

// The control state in every part: `changed(field)` says whether a field
// differs from the state shown before (always, when `force`).
function showState(state, changed, force) {
    for (const show of stateParts) {
        show(state, changed, force);
    }
}

// Every text of the page in the language in force.
function retranslateAll() {
    for (const retranslate of translatedParts) {
        retranslate();
    }
}

export { onState, onRetranslate, showState, retranslateAll };
