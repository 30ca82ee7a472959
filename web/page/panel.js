// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel as the control state has it: the speed buttons pressed
// and enabled, the inputs enabled and their values, the texts and the
// read-out.

import { decimalSeparator, qsTranslate } from './texts.js';
import { byId, meretEdit, nodeSpins } from './elements.js';
import { core, nodeCaption, wavelengthCaption } from './state.js';
import { setSpeedButtonTexts, speedButtons } from './buttons.js';
import { describeSize, writeSpin } from './inputs.js';

function applyPanelState(state, changed, force) {
    setPressed('StartGomb', state.downButton === 'start');
    setPressed('StopGomb', state.downButton === 'stop');
    setPressed('MerevGomb', state.downButton === 'full-field');
    setPressed('HurGomb', state.object === 'string');
    setPressed('KorGomb', state.object === 'circle');
    setPressed('TeglaGomb', state.object === 'square');
    setPressed('DrotvazGomb', state.display === 'wireframe');
    setPressed('KitoltottGomb', state.display === 'filled');
    setPressed('KitoltottDrotvazGomb', state.display === 'filled-wireframe');
    for (const id of Object.keys(speedButtons)) {
        const filledOnly = id === 'KitoltottGomb' || id === 'KitoltottDrotvazGomb';
        byId(id).disabled = filledOnly && !state.filledEnabled;
    }

    setEnabled([byId('NodeText'), nodeSpins.NodeSpin], state.nodeCountEnabled);
    setEnabled(
        [byId('NodeLineText'), byId('VisszText'), byId('FuggText'), nodeSpins.NodeSpinV,
            nodeSpins.NodeSpinF],
        state.nodeLinesEnabled,
    );
    byId('NodeLines').setAttribute('aria-disabled', String(!state.nodeLinesEnabled));
    meretEdit.disabled = false;
    setSpinButtons(meretEdit, true);

    if (changed('startLabel')) {
        setSpeedButtonTexts('StartGomb');
    }
    if (changed('nodeLabel')) {
        setText(byId('NodeText'), nodeCaption(), 106);
    }
    if (changed('sizeWrites')) {
        meretEdit.value = core.sizeText(state.size, decimalSeparator);
        describeSize();
    }
    writeSpin(nodeSpins.NodeSpin, state.nodes, changed('nodes'));
    writeSpin(nodeSpins.NodeSpinV, state.nodesV, changed('nodesV'));
    writeSpin(nodeSpins.NodeSpinF, state.nodesF, changed('nodesF'));
    const caption = wavelengthCaption();
    if (force || byId('LambdaCimke').textContent !== caption) {
        setText(byId('LambdaCimke'), caption, 150);
    }
}

// The panel's texts in the language in force.
function retranslatePanel() {
    setText(byId('MeretText'), qsTranslate("TControlPanel", "Méret:"), 32);
    setText(byId('NodeText'), nodeCaption(), 106);
    setText(byId('NodeLineText'), qsTranslate("TControlPanel", "Csomóvonalak száma:"), 151);
    setText(byId('VisszText'), qsTranslate("TControlPanel", "Visszintesen:"), 68);
    setText(byId('FuggText'), qsTranslate("TControlPanel", "Függőlegesen:"), 80);
    setText(byId('LambdaCimke'), core ? wavelengthCaption() : '', 150);
}

function setPressed(id, down) {
    const button = byId(id);
    button.classList.toggle('down', down);
    button.setAttribute('aria-pressed', String(down));
}

function setEnabled(elements, enabled) {
    for (const element of elements) {
        if (element instanceof HTMLInputElement) {
            element.disabled = !enabled;
            setSpinButtons(element, enabled);
        } else {
            element.classList.toggle('disabled', !enabled);
        }
    }
}

function setSpinButtons(input, enabled) {
    for (const button of input.parentElement.querySelectorAll('.spin-buttons button')) {
        button.disabled = !enabled;
    }
}

// A text of the panel at its place; one that runs past its room (up to the
// next control or the panel's edge) is narrowed to fit, as the window
// condenses its font.
function setText(element, text, room) {
    element.textContent = text;
    element.style.transform = '';
    const width = element.getBoundingClientRect().width;
    if (width > room) {
        element.style.transform = `scaleX(${room / width})`;
    }
}

export { applyPanelState, retranslatePanel, setEnabled, setText };
