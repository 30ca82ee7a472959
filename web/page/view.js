// SPDX-License-Identifier: GPL-3.0-or-later
// The view: frames, pacing, and turning and zooming with mouse and keys.

import { qsTranslate } from './texts.js';
import { view, viewContext } from './elements.js';
import { core, run, shown } from './state.js';
import { clearHint, showHint } from './buttons.js';
import { logicalView } from './layouts.js';

const PassesPerSecond = 60;
const PassMs = 1000 / PassesPerSecond;
const MostPassesAtOnce = 4; // behind by more (a slow frame): no burst to catch up
const DegreesPerPixel = 0.5;
const DegreesPerKey = 5;
const WheelNotch = 120;

let frameImage = null;
let framesShown = 0; // the core's count of frames presented, when the canvas took the last
let nextPassDue = 0;
let passesDrawn = 0;
let framesWanted = 0; // frames=K: after K passes the animation pauses
let wheelRemainder = 0;

function sizeView() {
    const ratio = window.devicePixelRatio || 1;
    const { width, height } = logicalView;
    const frame = core.setViewSize(width, height, ratio);
    view.width = frame.width;
    view.height = frame.height;
    view.style.width = `${width}px`;
    view.style.height = `${height}px`;
    frameImage = viewContext.createImageData(frame.width, frame.height);
    watchPixelRatio(ratio);
}

// A new device pixel ratio (browser zoom, another screen) sizes the frames
// again, so the view stays sharp.
let ratioQuery = null;
function watchPixelRatio(ratio) {
    ratioQuery?.removeEventListener('change', pixelRatioChanged);
    ratioQuery = window.matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', pixelRatioChanged);
}

function pixelRatioChanged() {
    sizeView();
}

// The core's last frame onto the canvas, when there is one the canvas has
// not shown: drawn by a pass, or at once by a command.
function showFrame() {
    const presented = core.framesPresented();
    if (presented === framesShown) {
        return;
    }
    core.drawInto(frameImage);
    viewContext.putImageData(frameImage, 0, 0);
    if (framesShown === 0) {
        // How long the first frame took from the page's request, for anyone
        // who asks the browser (the tests do).
        performance.mark('kvelmar-first-frame');
    }
    framesShown = presented;
}

// One pass of the frame loop: a frame is drawn when it would differ from
// the one shown. After frames=K's last pass its frame is shown, the canvas
// says so, and a running animation pauses.
function framePass() {
    if (core.frameChanged()) {
        core.renderFrame();
    }
    ++passesDrawn;
    if (framesWanted > 0 && passesDrawn === framesWanted) {
        showFrame();
        view.dataset.framesDrawn = String(framesWanted);
        if (shown.running) {
            run((c) => c.startPause());
        }
    }
}

// Passes at 60 a second whatever the display's rate, as the window's frame
// loop with --fps 60: as many as are due (a few at most) each time the
// browser paints, then the last frame onto the canvas. The browser paints
// no hidden tab, so no pass runs there; back again, the passes start
// afresh instead of catching up.
function animate(now) {
    requestAnimationFrame(animate);
    if (nextPassDue === 0 || now - nextPassDue > MostPassesAtOnce * PassMs) {
        nextPassDue = now;
    }
    for (let passes = 0; now + 1 >= nextPassDue && passes < MostPassesAtOnce; ++passes) {
        framePass();
        nextPassDue += PassMs;
    }
    showFrame();
}

function wireView() {
    let dragging = false;
    let last = null;
    view.addEventListener('pointerdown', (event) => {
        if (event.button !== 0 || event.pointerType === 'touch') {
            return; // fingers: wireTouch
        }
        dragging = true;
        last = { x: event.clientX, y: event.clientY };
        view.setPointerCapture(event.pointerId);
        view.focus({ preventScroll: true });
    });
    view.addEventListener('pointermove', (event) => {
        if (!dragging || (event.buttons & 1) === 0) {
            return;
        }
        const dx = event.clientX - last.x;
        const dy = event.clientY - last.y;
        last = { x: event.clientX, y: event.clientY };
        if (dx !== 0 || dy !== 0) {
            // Dragging right turns the object right: the camera goes left.
            run((c) => c.turnView(-DegreesPerPixel * dx, DegreesPerPixel * dy));
        }
    });
    const endDrag = () => {
        dragging = false;
    };
    view.addEventListener('pointerup', endDrag);
    view.addEventListener('pointercancel', endDrag);
    view.addEventListener('dblclick', () => run((c) => c.resetView()));
    view.addEventListener(
        'wheel',
        (event) => {
            event.preventDefault();
            // In the wheel's own units (120 a notch) where the browser gives
            // them, else from the scrolled distance. Forward comes nearer.
            let angle = event.wheelDeltaY;
            if (!angle) {
                const perNotch = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : 100;
                angle = (-event.deltaY / perNotch) * WheelNotch;
            }
            wheelRemainder += angle;
            const notches = Math.trunc(wheelRemainder / WheelNotch);
            wheelRemainder -= notches * WheelNotch;
            if (notches !== 0) {
                run((c) => c.zoomView(notches));
            }
        },
        { passive: false },
    );
    view.addEventListener('keydown', (event) => {
        const turns = {
            ArrowLeft: [DegreesPerKey, 0],
            ArrowRight: [-DegreesPerKey, 0],
            ArrowUp: [0, -DegreesPerKey],
            ArrowDown: [0, DegreesPerKey],
        };
        if (event.key in turns) {
            run((c) => c.turnView(...turns[event.key]));
        } else if (event.key === '+' || event.key === '=') {
            run((c) => c.zoomView(1));
        } else if (event.key === '-' || event.key === '−') {
            run((c) => c.zoomView(-1));
        } else {
            return;
        }
        event.preventDefault();
    });
    view.addEventListener('focus', () => showHint(view));
    view.addEventListener('blur', () => clearHint(view));
}

// frames=K from the address: the animation pauses after K passes.
function setFramesWanted(count) {
    framesWanted = count;
}

function retranslateView() {
    view.setAttribute('aria-label', qsTranslate("TWebPage", "A hullám háromdimenziós képe"));
}

export { DegreesPerPixel, sizeView, animate, wireView, setFramesWanted, retranslateView };
