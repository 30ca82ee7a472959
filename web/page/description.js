// SPDX-License-Identifier: GPL-3.0-or-later
// The view in words, for screen readers: a live region (NezetLeiras) that
// says what the view shows, written again only when that changes, a moment
// after the last change (not every frame, not every step of a held key).
// Each part of the sentence is a row of the table below, worded from the
// control state's facts; a row with nothing to say gives ''.

import { decimalSeparator, fill, qsTranslate } from './texts.js';
import { byId } from './elements.js';
import { core, shown } from './state.js';
import { frequencyCaption } from './exactmodes.js';

const DescriptionDelayMs = 500;

const ObjectWords = {
    string: () => qsTranslate("TWebPage", "Húr"),
    circle: () => qsTranslate("TWebPage", "Körmembrán"),
    square: () => qsTranslate("TWebPage", "Négyzet alakú membrán"),
};

// Counts: one and more are separate texts, for the English plural.
const CountWords = {
    string: (s) => (s.nodes === 1
        ? qsTranslate("TWebPage", "1 csomópont")
        : fill(qsTranslate("TWebPage", "%1 csomópont"), s.nodes)),
    circle: (s) => (s.nodes === 1
        ? qsTranslate("TWebPage", "1 csomókör")
        : fill(qsTranslate("TWebPage", "%1 csomókör"), s.nodes)),
    square: (s) => fill(qsTranslate("TWebPage", "csomóvonalak: vízszintesen %1, függőlegesen %2"),
        s.nodesV, s.nodesF),
};

// The circle's nodal diameters, in the exact modes.
function diameterWords(count) {
    return count === 1
        ? qsTranslate("TWebPage", "1 csomóátmérő")
        : fill(qsTranslate("TWebPage", "%1 csomóátmérő"), count);
}

const RunningWords = {
    0.25: () => qsTranslate("TWebPage", "negyed sebességgel fut"),
    0.5: () => qsTranslate("TWebPage", "fél sebességgel fut"),
    1: () => qsTranslate("TWebPage", "normál sebességgel fut"),
    2: () => qsTranslate("TWebPage", "dupla sebességgel fut"),
};

const MotionWords = {
    running: (s) => RunningWords[s.speed](),
    paused: () => qsTranslate("TWebPage", "szünetel"),
    stopped: () => qsTranslate("TWebPage", "áll"),
    'full-field': () => qsTranslate("TWebPage", "a teljes hullámteret mutatja"),
};

function motionOf(s) {
    if (s.fullField) {
        return 'full-field';
    }
    if (s.running) {
        return 'running';
    }
    return s.stepEnabled ? 'paused' : 'stopped';
}

const DescriptionParts = [
    { part: 'object', words: (s) => ObjectWords[s.object]() },
    { part: 'counts', words: (s) => CountWords[s.object](s) },
    { part: 'diameters', words: (s) => (s.diametersShown ? diameterWords(s.diameters) : '') },
    { part: 'motion', words: (s) => MotionWords[motionOf(s)](s) },
    {
        part: 'wavelength',
        words: (s) => (Number.isFinite(s.wavelength)
            ? fill(qsTranslate("TWebPage", "hullámhossz %1 nm"), core.wavelengthText(decimalSeparator))
            : ''),
    },
    { part: 'frequency', words: (s) => (s.modes === 'exact' ? frequencyCaption() : '') },
];

function viewDescription(s) {
    return DescriptionParts.map((row) => row.words(s)).filter((words) => words !== '').join(', ');
}

let descriptionTimer = null;

function describeViewSoon() {
    if (!shown) {
        return;
    }
    clearTimeout(descriptionTimer);
    descriptionTimer = setTimeout(() => {
        const text = viewDescription(shown);
        const region = byId('NezetLeiras');
        if (region.textContent !== text) {
            region.textContent = text;
        }
    }, DescriptionDelayMs);
}

export { describeViewSoon };
