// SPDX-License-Identifier: GPL-3.0-or-later
// The strike tool, as the window's: Szimuláció › Megütés (Ctrl+B) and the
// panel's mallet button turn it on and off. While it is on, the pointer and
// the keys on the view give blows instead of turning the view:
// - a click or a tap on the object strikes it at the point under it (the
//   core picks it back to the object at rest through the frame's camera);
//   one off the object does nothing;
// - on the string, a drag pulls it aside from where it started: the pulled
//   string is drawn over the view as a triangle as high as the drag, and
//   the release plucks it at that point;
// - the arrows move a marker over the object in its own terms, MarkerStep
//   at a time, never off it; Enter strikes at the marker;
// - Esc leaves the tool. The wheel still zooms.
// The marker and the pulled string are drawn over the view (an SVG over
// the canvas): the frame itself stays the core's. A blow takes the mixer's
// damping and sets the object going.

import { qsTranslate } from './texts.js';
import { byId, statusBar, view } from './elements.js';
import { core, run, shown } from './state.js';
import { applyMenuState } from './menus.js';
import { clearHint, navigatorHint, setViewHint, showHint } from './buttons.js';
import { blowDamping } from './mixer.js';

const MarkerStep = 0.05;
const StepsPerUnit = 1 / MarkerStep;
const PullPixels = 4; // CSS pixels a press may move on the string and still be a click
const MarkerRadius = 5;
const SvgNamespace = 'http://www.w3.org/2000/svg';

// The marker's start on each object, in steps: the string's middle, the
// disc's centre, the rectangle's middle.
const MarkerStarts = { string: [10, 0], circle: [0, 0], square: [10, 10] };

let on = false;
let marker = { object: null, x: 0, y: 0 }; // in steps, for the object it was placed on
let press = null; // { id, x, y, point, pulling, atY }: a press on the view

const button = byId('MegutesGomb');
const overlay = document.createElementNS(SvgNamespace, 'svg');
const pulled = svgElement('polyline', 'strike-string');
const pullLine = svgElement('line', 'strike-pull');
const markerEdge = svgElement('circle', 'strike-marker-edge');
const markerRing = svgElement('circle', 'strike-marker');

function svgElement(name, className) {
    const element = document.createElementNS(SvgNamespace, name);
    element.setAttribute('class', className);
    return element;
}

function strikeHint() {
    return qsTranslate("TFoForm",
        "Megütés: kattintás a testre – a húron húzás és elengedés: pengetés – nyilak és Enter – vége: Esc");
}

// ---------------------------------------------------------------------------
// On and off

function strikeOn() {
    return on;
}

// On: the view takes the keys and shows the marker. Off: as before.
function setStrikeTool(wanted) {
    if (wanted === on) {
        return;
    }
    on = wanted;
    press = null;
    setViewHint(on ? strikeHint : navigatorHint);
    button.classList.toggle('down', on);
    button.setAttribute('aria-pressed', String(on));
    overlay.hidden = !on;
    if (on) {
        view.focus({ preventScroll: true });
        showHint(view);
        drawOverlay();
    } else if (document.activeElement === view) {
        showHint(view);
    } else {
        clearHint(view);
        statusBar.textContent = '';
    }
    applyMenuState();
}

function strikeItem() {
    return {
        id: 'Megutes',
        text: () => qsTranslate("TFoForm", "Megütés"),
        keys: 'Ctrl+B',
        toggle: () => on,
        run: () => setStrikeTool(!on),
    };
}

// ---------------------------------------------------------------------------
// Points and pixels

// The marker goes back to its start when another object is shown.
function followObject() {
    if (marker.object !== shown.object) {
        const [x, y] = MarkerStarts[shown.object];
        marker = { object: shown.object, x, y };
    }
}

// Steps as a point: n / 20 is the double nearest to n * 0.05, as the
// point's text reads back.
function markerPoint() {
    followObject();
    return { x: marker.x / StepsPerUnit, y: marker.y / StepsPerUnit };
}

// A step only onto a point inside the object: the marker never leaves it.
function moveMarker(dx, dy) {
    followObject();
    const y = shown.object === 'string' ? 0 : marker.y + dy;
    const x = marker.x + dx;
    if (core.insideObject({ x: x / StepsPerUnit, y: y / StepsPerUnit })) {
        marker.x = x;
        marker.y = y;
        drawOverlay();
    }
}

// The frame's device pixels against the view's CSS pixels.
function deviceRatio() {
    return view.clientWidth > 0 ? view.width / view.clientWidth : 1;
}

// The point of the object under the pointer, or null.
function pickAt(clientX, clientY) {
    const box = view.getBoundingClientRect();
    const ratio = deviceRatio();
    return core.pickPoint((clientX - box.left) * ratio, (clientY - box.top) * ratio);
}

// Where a point of the object shows, in the view's CSS pixels, or null.
function pixelOf(point) {
    const pixel = core.projectPoint(point);
    if (!pixel) {
        return null;
    }
    const ratio = deviceRatio();
    return { x: pixel.column / ratio, y: pixel.row / ratio };
}

// ---------------------------------------------------------------------------
// Blows

function blow(kind, point) {
    run((c) => {
        const state = c.blow(kind, point, blowDamping());
        if (!state) {
            return c.state();
        }
        return state.running ? state : c.startPause();
    });
}

// ---------------------------------------------------------------------------
// Drawing over the view: the marker, a yellow ring edged in black at its
// point; a pull, the string's rest line from end to end drawn as pulled,
// its corner as far from the pull's start as the pointer has gone up or
// down.

function placeOverlay() {
    overlay.style.left = `${view.offsetLeft}px`;
    overlay.style.top = `${view.offsetTop}px`;
    overlay.setAttribute('width', String(view.clientWidth));
    overlay.setAttribute('height', String(view.clientHeight));
}

function drawOverlay() {
    if (!on || !core || !shown) {
        return;
    }
    placeOverlay();
    const at = pixelOf(markerPoint());
    for (const ring of [markerEdge, markerRing]) {
        ring.style.display = at ? '' : 'none';
        if (at) {
            ring.setAttribute('cx', String(at.x));
            ring.setAttribute('cy', String(at.y));
            ring.setAttribute('r', String(MarkerRadius));
        }
    }
    const left = press?.pulling ? pixelOf({ x: 0, y: 0 }) : null;
    const right = press?.pulling ? pixelOf({ x: 1, y: 0 }) : null;
    const showPull = Boolean(left && right);
    pulled.style.display = showPull ? '' : 'none';
    pullLine.style.display = showPull ? '' : 'none';
    if (showPull) {
        const box = view.getBoundingClientRect();
        const start = { x: press.x - box.left, y: press.y - box.top };
        const corner = { x: start.x, y: press.atY - box.top };
        pulled.setAttribute('points',
            [left, corner, right].map((p) => `${p.x},${p.y}`).join(' '));
        pullLine.setAttribute('x1', String(start.x));
        pullLine.setAttribute('y1', String(start.y));
        pullLine.setAttribute('x2', String(corner.x));
        pullLine.setAttribute('y2', String(corner.y));
    }
}

// The control state: the camera, the object or the view's size may have
// moved the marker's pixel.
function applyStrike() {
    button.disabled = false;
    button.setAttribute('aria-pressed', String(on));
    drawOverlay();
}

// ---------------------------------------------------------------------------
// The pointer and the keys on the view, taken before the view's own
// handlers (turning, the double-click's start view) while the tool is on.

function pointerEvent(event) {
    if (!on || event.target !== view) {
        return;
    }
    event.stopPropagation();
    switch (event.type) {
    case 'pointerdown':
        if (event.button !== 0 || press) {
            return;
        }
        event.preventDefault();
        view.setPointerCapture(event.pointerId);
        view.focus({ preventScroll: true });
        press = {
            id: event.pointerId,
            x: event.clientX,
            y: event.clientY,
            point: pickAt(event.clientX, event.clientY),
            pulling: false,
            atY: event.clientY,
        };
        break;
    case 'pointermove':
        if (!press || press.id !== event.pointerId) {
            return;
        }
        if (press.point && shown.object === 'string' && (press.pulling ||
            Math.abs(event.clientX - press.x) + Math.abs(event.clientY - press.y) > PullPixels)) {
            press.pulling = true;
            press.atY = event.clientY;
            drawOverlay();
        }
        break;
    case 'pointerup': {
        if (!press || press.id !== event.pointerId) {
            return;
        }
        const { point, pulling } = press;
        press = null;
        if (pulling) {
            drawOverlay();
        }
        if (point && pulling) {
            blow('pluck', { x: point.x, y: 0 });
        } else if (point) {
            blow('strike', point);
        }
        break;
    }
    default: // pointercancel
        if (press && press.id === event.pointerId) {
            press = null;
            drawOverlay();
        }
        break;
    }
}

function viewKey(event) {
    if (!on || event.target !== view || event.ctrlKey || event.altKey || event.metaKey ||
        event.shiftKey) {
        return;
    }
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    if (event.key in moves) {
        moveMarker(...moves[event.key]);
    } else if (event.key === 'Enter') {
        blow('strike', markerPoint());
    } else if (event.key === 'Escape') {
        setStrikeTool(false);
    } else {
        return;
    }
    event.preventDefault();
    event.stopPropagation();
}

function wireStrikeTool() {
    overlay.setAttribute('class', 'strike-overlay');
    overlay.setAttribute('aria-hidden', 'true');
    overlay.hidden = true;
    overlay.append(pulled, pullLine, markerEdge, markerRing);
    view.after(overlay);
    const area = byId('ViewArea');
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
        area.addEventListener(type, pointerEvent, true);
    }
    area.addEventListener('dblclick', (event) => {
        if (on && event.target === view) {
            event.stopPropagation(); // a double-click does not bring back the start view
        }
    }, true);
    area.addEventListener('keydown', viewKey, true);
    button.addEventListener('click', () => setStrikeTool(!on));
    for (const [show, hide] of [['pointerenter', 'pointerleave'], ['focus', 'blur']]) {
        button.addEventListener(show, () => showHint(button));
        button.addEventListener(hide, () => clearHint(button));
    }
    new ResizeObserver(() => drawOverlay()).observe(view);
}

function retranslateStrikeTool() {
    const hint = qsTranslate("TControlPanel", "Megütés");
    button.title = hint;
    button.setAttribute('aria-label', hint);
}

export {
    MarkerStep, strikeOn, setStrikeTool, strikeItem, markerPoint, applyStrike, wireStrikeTool,
    retranslateStrikeTool,
};
