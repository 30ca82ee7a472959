// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer, as the window's (its mixer window, mode grid and mode cells):
// Szimuláció › Módusok keverése… (Ctrl+M) opens and closes it beside the
// view, or below it on a narrow screen; Esc inside it closes it. A grid
// holds a cell for each mode of the current object:
//   string     N 0..10 across, in one row
//   circle     m 0..5 across and N 0..10 down; each m >= 1 takes two cells
//              side by side, cos(m theta) on the left and its partner,
//              sin(m theta), on the right
//   rectangle  N 0..5 across and M 0..5 down
// A cell shows its term in the mix: the amplitude as a bar up (positive)
// or down (negative) from the middle with a "+" or "−" beside it, the
// phase as a small dial whose hand turns counter-clockwise from the right.
//
// The pointer: a click adds the mode at amplitude 1 (phase 0) or removes
// it; a drag sets the amplitude (upwards more, 1 per 100 pixels, from 0
// for a mode not in the mix) or the phase (rightwards more, 2° per pixel),
// whichever way it first moved further. The keys, on the cell with the
// focus: the arrows move between cells; + and − change the amplitude by
// 0.05; [ and ] turn the phase by 15° (a mode in the mix only); Space adds
// or removes the mode; Delete removes it. Only the cell last visited is in
// the tab order. Each request is a command of the core; what the cells
// show comes from the control state (the mix re-read when mixWrites grows).
//
// Below the grid, the damping (0 to 0.2 in steps of 0.01): it sets the
// damping of a mix shown, and the strike tool's blows take it.

import { fill, language, qsTranslate } from './texts.js';
import { byId, view } from './elements.js';
import { core, run, shown } from './state.js';
import { applyMenuState } from './menus.js';

const AmplitudeStep = 0.05;
const PhaseStep = 15;
const PixelsPerAmplitude = 100;
const PhaseDegreesPerPixel = 2;
const DragDistance = 10; // pixels, as the window's start of a drag

const mixer = byId('Kevero');
const grid = byId('ModeGrid');
const cellLine = byId('CellLine');
const clearButton = byId('Torles');
const singleButton = byId('EgyetlenModus');
const dampingInput = byId('Csillapitas');

let kind = null; // the object the grid shows
let columns = 0;
let rows = 0;
let cells = []; // row by row: { mode, element, sign, term (null: not in the mix), drag }
let current = null; // the cell in the tab order
let mixWritesShown = -1;
let focusBeforeOpening = null;
let dampingChosen = null; // the damping field's value; null: the mixer never opened

// Rounding as the core rounds: to the nearest, halves to even.
function nearbyint(value) {
    const below = Math.floor(value);
    const rest = value - below;
    if (rest !== 0.5) {
        return rest < 0.5 ? below : below + 1;
    }
    return below % 2 === 0 ? below : below + 1;
}

// An amplitude held to -1..1 and rounded to hundredths; a phase in whole
// degrees, 0 to 359.
function heldAmplitude(amplitude) {
    return nearbyint(Math.min(Math.max(amplitude, -1), 1) * 100) / 100;
}

// A damping held to its range and rounded to hundredths, as the field
// takes it.
function heldDamping(damping) {
    const most = Number(dampingInput.max);
    return nearbyint(Math.min(Math.max(damping, 0), most) * 100) / 100;
}

function wholePhase(phaseDeg) {
    const whole = nearbyint(phaseDeg) % 360;
    return whole < 0 ? whole + 360 : whole + 0; // + 0: never -0
}

// The mode in the grid's column and row.
function modeAt(object, column, row) {
    switch (object) {
    case 'circle':
        return { nodes: row, nodes2: 0, diameters: (column + 1) >> 1,
            partner: column > 0 && column % 2 === 0 };
    case 'square':
        return { nodes: column, nodes2: row, diameters: 0, partner: false };
    default:
        return { nodes: column, nodes2: 0, diameters: 0, partner: false };
    }
}

// The mode as mix= writes it: "N", "m,N" or "m,N,s", "N,M".
function modeText(mode) {
    switch (kind) {
    case 'circle':
        return `${mode.diameters},${mode.nodes}${mode.partner ? ',s' : ''}`;
    case 'square':
        return `${mode.nodes},${mode.nodes2}`;
    default:
        return String(mode.nodes);
    }
}

const sameMode = (a, b) => a.nodes === b.nodes && a.nodes2 === b.nodes2 &&
    a.diameters === b.diameters && Boolean(a.partner) === Boolean(b.partner);

// A number as the page's language writes it: a decimal comma in Hungarian,
// and a true minus sign.
function numberText(value, decimals) {
    let text = value.toFixed(decimals);
    if (language !== 'en') {
        text = text.replace('.', ',');
    }
    return text.replace('-', '\u2212');
}

function cellName(cell) {
    const { mode, term } = cell;
    let name;
    if (kind === 'circle') {
        name = mode.partner ? `(m ${mode.diameters}, N ${mode.nodes}, sin)`
            : `(m ${mode.diameters}, N ${mode.nodes})`;
    } else if (kind === 'square') {
        name = `(N ${mode.nodes}, M ${mode.nodes2})`;
    } else {
        name = `(N ${mode.nodes})`;
    }
    if (!term) {
        return fill(qsTranslate("TModeGrid", "%1 nincs a keverékben"), name);
    }
    return fill(qsTranslate("TModeGrid", "%1 amplitúdó %2, fázis %3°"), name,
        numberText(term.amplitude, 2), numberText(wholePhase(term.phaseDeg), 0));
}

function nameCell(cell) {
    const name = cellName(cell);
    cell.element.setAttribute('aria-label', name);
    cell.element.title = name;
    if (cell === current) {
        cellLine.textContent = name;
    }
}

// ---------------------------------------------------------------------------
// The grid of the object's modes

function headingCell(text, span = 1) {
    const element = document.createElement('div');
    element.className = 'grid-heading';
    element.setAttribute('role', 'columnheader');
    element.textContent = text;
    if (span > 1) {
        element.setAttribute('aria-colspan', String(span));
        element.classList.add('wide');
    }
    return element;
}

function gridRow(...children) {
    const row = document.createElement('div');
    row.className = 'grid-row';
    row.setAttribute('role', 'row');
    row.append(...children);
    return row;
}

function span(className, ...children) {
    const element = document.createElement('span');
    element.className = className;
    element.append(...children);
    return element;
}

function makeCell(mode) {
    const element = document.createElement('div');
    element.className = mode.partner ? 'mode-cell partner' : 'mode-cell';
    element.setAttribute('role', 'gridcell');
    element.dataset.mode = modeText(mode);
    element.tabIndex = -1;
    // The bar's length and the hand's turn come from the cell's --amount
    // and --phase (showTerm).
    const sign = span('cell-sign');
    const picture = span('cell-picture', span('cell-meter', span('cell-bar')), sign,
        span('cell-dial', span('cell-hand')));
    picture.setAttribute('aria-hidden', 'true');
    element.append(picture);
    const cell = { mode, element, sign, term: null, drag: null };
    wirePointer(cell);
    element.addEventListener('focus', () => makeCurrent(cell));
    return cell;
}

function buildGrid(object) {
    const hadFocus = grid.contains(document.activeElement);
    kind = object;
    const maxDiameters = core.limits.maxDiameters;
    columns = object === 'circle' ? 1 + 2 * maxDiameters : object === 'square' ? 6 : 11;
    rows = object === 'circle' ? 11 : object === 'square' ? 6 : 1;
    grid.className = `mode-grid ${object}`;
    const lead = () => (object === 'string' ? [] : [headingCell('')]);

    // Across: N (the string, the rectangle) or m with its cos | sin halves.
    const headings = [gridRow(...lead())];
    if (object === 'circle') {
        const halves = gridRow(...lead());
        headings[0].append(headingCell('m 0'));
        halves.append(headingCell(''));
        for (let m = 1; m <= maxDiameters; ++m) {
            headings[0].append(headingCell(`m ${m}`, 2));
            halves.append(headingCell('cos'), headingCell('sin'));
        }
        headings.push(halves);
    } else {
        for (let column = 0; column < columns; ++column) {
            headings[0].append(headingCell(`N ${column}`));
        }
    }

    cells = [];
    const cellRows = [];
    for (let row = 0; row < rows; ++row) {
        const line = gridRow();
        if (object !== 'string') {
            const heading = document.createElement('div');
            heading.className = 'grid-heading row-heading';
            heading.setAttribute('role', 'rowheader');
            heading.textContent = `${object === 'circle' ? 'N' : 'M'} ${row}`;
            line.append(heading);
        }
        for (let column = 0; column < columns; ++column) {
            const cell = makeCell(modeAt(object, column, row));
            cells.push(cell);
            line.append(cell.element);
        }
        cellRows.push(line);
    }
    grid.replaceChildren(...headings, ...cellRows);
    current = null;
    makeCurrent(cells[0]);
    for (const cell of cells) {
        nameCell(cell);
    }
    if (hadFocus) {
        cells[0].element.focus();
    }
}

// The current cell is the one the tab order reaches.
function makeCurrent(cell) {
    if (cell === current) {
        return;
    }
    if (current) {
        current.element.tabIndex = -1;
    }
    current = cell;
    cell.element.tabIndex = 0;
    cellLine.textContent = cell.element.getAttribute('aria-label') ?? '';
}

function setCurrentCell(cell) {
    makeCurrent(cell);
    cell.element.focus();
}

function showTerm(cell, term) {
    const same = term && cell.term && term.amplitude === cell.term.amplitude &&
        term.phaseDeg === cell.term.phaseDeg;
    if (same || (!term && !cell.term)) {
        return;
    }
    cell.term = term;
    const { element } = cell;
    element.classList.toggle('in-mix', Boolean(term));
    const amplitude = term ? term.amplitude : 0;
    element.classList.toggle('negative', amplitude < 0);
    element.style.setProperty('--amount', String(Math.abs(amplitude)));
    element.style.setProperty('--phase', `${term ? -term.phaseDeg : 0}deg`);
    cell.sign.textContent = amplitude > 0 ? '+' : amplitude < 0 ? '\u2212' : '';
    nameCell(cell);
}

// The mix's terms in their cells (the current object's mix).
function showMix() {
    const terms = core.mixTerms();
    for (const cell of cells) {
        showTerm(cell, terms.find((term) => sameMode(term, cell.mode)) ?? null);
    }
    mixWritesShown = shown.mixWrites;
    if (shown.mixShown) {
        showDamping(core.damping()); // shown, not asked for
    }
}

function showDamping(damping) {
    dampingChosen = damping;
    dampingInput.value = damping.toFixed(2);
}

// The damping a blow takes: the field's; before the mixer is opened, the
// damping of the mix shown, if any.
function blowDamping() {
    if (dampingChosen !== null) {
        return dampingChosen;
    }
    return shown?.mixShown ? core.damping() : 0;
}

function dampingChanged() {
    const value = dampingInput.valueAsNumber;
    if (!Number.isFinite(value)) {
        showDamping(dampingChosen ?? 0);
        return;
    }
    showDamping(heldDamping(value));
    run((c) => c.setDamping(dampingChosen));
}

// ---------------------------------------------------------------------------
// Requests: each a command of the core

function setTerm(mode, amplitude, phaseDeg) {
    run((c) => c.setMixTerm(mode, amplitude, phaseDeg));
}

function removeTerm(mode) {
    run((c) => c.removeMixTerm(mode));
}

function wirePointer(cell) {
    const { element } = cell;
    element.addEventListener('pointerdown', (event) => {
        if (event.button !== 0) {
            return;
        }
        event.preventDefault(); // no text selected; the focus set here
        setCurrentCell(cell);
        element.setPointerCapture(event.pointerId);
        // A new term: the amplitude from 0, the phase at amplitude 1.
        cell.drag = {
            way: null,
            x: event.clientX,
            y: event.clientY,
            inMix: Boolean(cell.term),
            amplitude: cell.term ? cell.term.amplitude : 0,
            phaseDeg: cell.term ? cell.term.phaseDeg : 0,
        };
    });
    element.addEventListener('pointermove', (event) => {
        const drag = cell.drag;
        if (!drag) {
            return;
        }
        const dx = event.clientX - drag.x;
        const dy = event.clientY - drag.y;
        if (!drag.way) {
            if (Math.abs(dx) + Math.abs(dy) < DragDistance) {
                return;
            }
            drag.way = Math.abs(dy) >= Math.abs(dx) ? 'amplitude' : 'phase';
            if (drag.way === 'phase' && !drag.inMix) {
                drag.amplitude = 1;
            }
        }
        let { amplitude, phaseDeg } = drag;
        if (drag.way === 'amplitude') {
            amplitude = heldAmplitude(drag.amplitude - Math.round(dy) / PixelsPerAmplitude);
        } else {
            phaseDeg = wholePhase(drag.phaseDeg + Math.round(dx) * PhaseDegreesPerPixel);
        }
        const term = cell.term;
        if (!term || term.amplitude !== amplitude || term.phaseDeg !== phaseDeg) {
            setTerm(cell.mode, amplitude, phaseDeg);
        }
    });
    const release = (event) => {
        const drag = cell.drag;
        cell.drag = null;
        if (!drag || drag.way || event.type !== 'pointerup') {
            return;
        }
        if (cell.term) {
            removeTerm(cell.mode);
        } else {
            setTerm(cell.mode, 1, 0);
        }
    };
    element.addEventListener('pointerup', release);
    element.addEventListener('pointercancel', release);
}

function move(across, down) {
    const at = cells.indexOf(current);
    const column = Math.min(Math.max((at % columns) + across, 0), columns - 1);
    const row = Math.min(Math.max(Math.floor(at / columns) + down, 0), rows - 1);
    setCurrentCell(cells[row * columns + column]);
}

// Alt and Shift are not looked at: [ and ] take AltGr (Ctrl and Alt on
// some systems) on many layouts. Ctrl alone is the browser's (its zoom).
function gridKey(event) {
    const cell = current;
    if (!cell || ((event.ctrlKey || event.metaKey) && !event.altKey)) {
        return;
    }
    const term = cell.term;
    switch (event.key) {
    case 'ArrowLeft':
        move(-1, 0);
        break;
    case 'ArrowRight':
        move(1, 0);
        break;
    case 'ArrowUp':
        move(0, -1);
        break;
    case 'ArrowDown':
        move(0, 1);
        break;
    case '+':
    case '-':
    case '\u2212': {
        const step = event.key === '+' ? AmplitudeStep : -AmplitudeStep;
        setTerm(cell.mode, heldAmplitude((term ? term.amplitude : 0) + step),
            term ? term.phaseDeg : 0);
        break;
    }
    case '[':
    case ']':
        if (term) {
            const step = event.key === ']' ? PhaseStep : -PhaseStep;
            setTerm(cell.mode, term.amplitude, wholePhase(term.phaseDeg + step));
        }
        break;
    case ' ':
        if (term) {
            removeTerm(cell.mode);
        } else {
            setTerm(cell.mode, 1, 0);
        }
        break;
    case 'Delete':
        if (term) {
            removeTerm(cell.mode);
        }
        break;
    default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
}

// ---------------------------------------------------------------------------
// Opening and closing

function mixerOpen() {
    return !mixer.hidden;
}

function openMixer() {
    const active = document.activeElement;
    focusBeforeOpening = active && active !== document.body ? active : null;
    mixer.hidden = false;
    dampingChosen ??= Number(dampingInput.value);
    if (shown) {
        applyMixer(shown, () => true, true);
    }
    // The keys go to the grid's current cell until the user moves on.
    current?.element.focus();
    applyMenuState();
}

function closeMixer() {
    const hadFocus = mixer.contains(document.activeElement);
    mixer.hidden = true;
    if (hadFocus) {
        const back = focusBeforeOpening && document.contains(focusBeforeOpening) &&
            !mixer.contains(focusBeforeOpening) ? focusBeforeOpening : view;
        back.focus({ preventScroll: true });
    }
    focusBeforeOpening = null;
    applyMenuState();
}

function mixerItem() {
    return {
        id: 'ModusokKeverese',
        text: () => qsTranslate("TFoForm", "Módusok keverése…"),
        keys: 'Ctrl+M',
        toggle: () => mixerOpen(),
        run: () => (mixerOpen() ? closeMixer() : openMixer()),
    };
}

function wireMixer() {
    grid.addEventListener('keydown', gridKey);
    mixer.addEventListener('keydown', (event) => {
        if (event.key === 'Escape' && !event.ctrlKey && !event.altKey && !event.shiftKey) {
            event.preventDefault();
            closeMixer();
        }
    });
    byId('KeveroBezaras').addEventListener('click', closeMixer);
    clearButton.addEventListener('click', () => run((c) => c.clearMix()));
    singleButton.addEventListener('click', () => run((c) => c.showSingleMode()));
    dampingInput.addEventListener('change', dampingChanged);
}

// The control state: the grid of the object shown, the mix in its cells,
// the buttons enabled as the window's. Nothing is read while closed.
function applyMixer(state, changed, force) {
    if (!mixerOpen()) {
        return;
    }
    if (kind !== state.object) {
        buildGrid(state.object);
        force = true;
    }
    if (force || state.mixWrites !== mixWritesShown || changed('mixShown')) {
        showMix();
    }
    clearButton.disabled = !(state.mixShown && state.mixTerms > 0);
    singleButton.disabled = !state.mixShown;
}

function retranslateMixer() {
    byId('KeveroCim').textContent = qsTranslate("TMixerWindow", "Módusok keverése");
    byId('KeveroBezaras').setAttribute('aria-label', qsTranslate("TWebPage", "Bezárás"));
    byId('KeveroBezaras').title = qsTranslate("TWebPage", "Bezárás");
    clearButton.textContent = qsTranslate("TMixerWindow", "Törlés");
    singleButton.textContent = qsTranslate("TMixerWindow", "Egyetlen módus");
    byId('CsillapitasText').textContent = qsTranslate("TMixerWindow", "Csillapítás:");
    for (const cell of cells) {
        nameCell(cell);
    }
}

export { blowDamping, mixerItem, mixerOpen, openMixer, closeMixer, wireMixer, applyMixer, retranslateMixer };
