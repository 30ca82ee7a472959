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

// A mix of modes, in place of the counts: how many terms, and the three
// strongest (by |amplitude|, then the lower frequency), each its index as
// the mixer names it and its amplitude.
const MixStrongest = 3;

const ModeIndexWords = {
    string: (t) => `(${t.nodes})`,
    circle: (t) => (t.partner ? `(${t.diameters}, ${t.nodes}, sin)` : `(${t.diameters}, ${t.nodes})`),
    square: (t) => `(${t.nodes}, ${t.nodes2})`,
};

// Two decimals, halves to even: a tie is a multiple of 1/8 (an odd
// number of 1/200s is not a binary fraction otherwise).
function amplitudeText(amplitude) {
    const hundredths = amplitude * 100;
    const tie = Number.isInteger(amplitude * 8) && !Number.isInteger(hundredths);
    const text = tie
        ? (2 * Math.round(hundredths / 2) / 100).toFixed(2)
        : amplitude.toFixed(2);
    return text.replace('.', decimalSeparator);
}

function mixWords(s) {
    const terms = core.mixTerms();
    if (terms.length === 0) {
        return qsTranslate("TWebPage", "üres keverék");
    }
    const strongest = terms
        .map((term, order) => ({ term, order }))
        .sort((a, b) => Math.abs(b.term.amplitude) - Math.abs(a.term.amplitude)
            || a.term.frequencyRatio - b.term.frequencyRatio || a.order - b.order)
        .slice(0, MixStrongest)
        .map(({ term }) => `${ModeIndexWords[s.object](term)} ${amplitudeText(term.amplitude)}`);
    if (terms.length > MixStrongest) {
        strongest.push('…');
    }
    const list = strongest.join(', ');
    return terms.length === 1
        ? fill(qsTranslate("TWebPage", "1 módus keveréke; a legerősebb %1"), list)
        : fill(qsTranslate("TWebPage", "%1 módus keveréke; a legerősebbek %2"), terms.length, list);
}

// Where the blow whose mix is shown fell, in the object's own terms (two
// decimals): the string's fraction of its length, the circle's fractions
// of its radius, the rectangle's fractions of its long and short side;
// and the damping, when there is one. The two numbers of a point: "0.30, 0.20", or with a decimal comma
// "0,30; 0,20".
function pairText(x, y) {
    return `${amplitudeText(x)}${decimalSeparator === ',' ? ';' : ','} ${amplitudeText(y)}`;
}

const BlowWords = {
    strike: {
        string: (p) => fill(qsTranslate("TWebPage", "megütve a hossza %1 részénél"), amplitudeText(p.x)),
        circle: (p) => fill(qsTranslate("TWebPage", "megütve a sugár hányadában mért %1 pontban"),
            pairText(p.x, p.y)),
        square: (p) => fill(qsTranslate("TWebPage", "megütve az oldalak hányadában mért %1 pontban"),
            pairText(p.x, p.y)),
    },
    pluck: {
        string: (p) => fill(qsTranslate("TWebPage", "megpengetve a hossza %1 részénél"), amplitudeText(p.x)),
    },
};

function blowWords(s) {
    const blow = core.blowText();
    const words = BlowWords[blow.name]?.[s.object];
    if (!s.mixShown || !words) {
        return '';
    }
    const [x, y = 0] = blow.point.split(',').map(Number);
    return words({ x, y });
}

function dampingWords(s) {
    const damping = s.mixShown ? core.damping() : 0;
    return damping > 0
        ? fill(qsTranslate("TWebPage", "csillapítás %1"), amplitudeText(damping)) : '';
}

const DescriptionParts = [
    { part: 'object', words: (s) => ObjectWords[s.object]() },
    { part: 'counts', words: (s) => (s.mixShown ? mixWords(s) : CountWords[s.object](s)) },
    { part: 'blow', words: blowWords },
    { part: 'damping', words: dampingWords },
    {
        part: 'diameters',
        words: (s) => (s.diametersShown && !s.mixShown ? diameterWords(s.diameters) : ''),
    },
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
