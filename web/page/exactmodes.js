// SPDX-License-Identifier: GPL-3.0-or-later
// The exact modes: Szimuláció › Pontos módusok (checkable), the circle's
// nodal diameters' input in the node lines' place (shown and enabled for
// the circle in the exact modes only), the read-out's second line
// "f / f₁ = …" (exact modes only), with "× 0.35" while the time rule slows
// the picture. All of it follows the control state.

import { decimalSeparator, qsTranslate } from './texts.js';
import { byId, nodeSpins } from './elements.js';
import { core, shown } from './state.js';
import { setEnabled, setText } from './panel.js';
import { sim } from './menus.js';
import { nodeCommands, writeSpin } from './inputs.js';

const diametersSpin = byId('AtmeroSpin');
nodeSpins.AtmeroSpin = diametersSpin;
nodeCommands.AtmeroSpin = {
    field: 'diameters',
    run: (c, n) => c.setNodes('diameters', n),
    longest: 1,
    maximum: () => core.limits.maxDiameters,
};

function exactModesItem() {
    return {
        id: 'PontosModusok',
        text: () => qsTranslate("TFoForm", "Pontos módusok"),
        toggle: () => shown?.modes === 'exact',
        run: sim((c) => c.setModes(shown?.modes === 'exact' ? 'classic' : 'exact')),
    };
}

// "f / f₁ = 2.295", and "  × 0.35" while the time rule slows the picture.
function frequencyCaption() {
    const number = shown ? core.frequencyRatioText(decimalSeparator) : '';
    const slowed = shown && shown.timeStepScale < 1
        ? `  × ${core.timeScaleText(decimalSeparator)}` : '';
    return qsTranslate("TControlPanel", "f / f₁ = ") + number + slowed;
}

function applyExactModes(state, changed, force) {
    const diameters = state.diametersShown;
    byId('NodeLines').hidden = diameters;
    byId('AtmeroSor').hidden = !diameters;
    setEnabled([byId('AtmeroText'), diametersSpin], diameters);
    writeSpin(diametersSpin, state.diameters, changed('diameters'));
    const ratioLine = byId('FrekvenciaCimke');
    ratioLine.hidden = state.modes !== 'exact';
    const caption = frequencyCaption();
    if (force || ratioLine.textContent !== caption) {
        setText(ratioLine, caption, 150);
    }
}

function retranslateExactModes() {
    setText(byId('AtmeroText'), qsTranslate("TControlPanel", "Csomóátmérők száma:"), 106);
    setText(byId('FrekvenciaCimke'), core ? frequencyCaption() : '', 150);
}

export { exactModesItem, frequencyCaption, applyExactModes, retranslateExactModes };
