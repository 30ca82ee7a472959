// SPDX-License-Identifier: GPL-3.0-or-later
// Touch: one finger turns the view as the mouse's drag does, two fingers
// pinch to zoom in the wheel's notches (the core holds the zoom within its
// limits), and a double tap resets the view as a double-click does. Only
// the canvas takes the fingers (touch-action: none there); the page around
// it scrolls and zooms as the browser likes.

import { view } from './elements.js';
import { core, run } from './state.js';
import { DegreesPerPixel } from './view.js';

const DoubleTapMs = 300; // the second tap within this time of the first
const TapSlop = 10; // CSS pixels a tap may move and still be a tap
const DoubleTapSlop = 30; // CSS pixels between the two taps of a double tap

function wireTouch() {
    const fingers = new Map(); // pointerId -> { x, y } where it was last
    let pinchBase = 0; // the fingers' distance at the zoom shown
    let tap = null; // the one finger down: where and when, and whether it stayed put
    let lastTap = null; // the last tap: where and when it ended

    const distance = () => {
        const [a, b] = [...fingers.values()];
        return Math.hypot(a.x - b.x, a.y - b.y);
    };

    view.addEventListener('pointerdown', (event) => {
        if (event.pointerType !== 'touch') {
            return;
        }
        fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
        view.setPointerCapture(event.pointerId);
        if (fingers.size === 1) {
            tap = { x: event.clientX, y: event.clientY, time: event.timeStamp, still: true };
            view.focus({ preventScroll: true });
        } else {
            tap = null; // two fingers make no tap, nor half of a double tap
            lastTap = null;
            if (fingers.size === 2) {
                pinchBase = distance();
            }
        }
    });

    view.addEventListener('pointermove', (event) => {
        const finger = fingers.get(event.pointerId);
        if (!finger) {
            return;
        }
        const dx = event.clientX - finger.x;
        const dy = event.clientY - finger.y;
        finger.x = event.clientX;
        finger.y = event.clientY;
        if (tap && Math.hypot(event.clientX - tap.x, event.clientY - tap.y) > TapSlop) {
            tap.still = false;
        }
        if (fingers.size === 1 && (dx !== 0 || dy !== 0)) {
            // As the mouse's drag: the object follows the finger.
            run((c) => c.turnView(-DegreesPerPixel * dx, DegreesPerPixel * dy));
        } else if (fingers.size === 2) {
            pinch();
        }
    });

    // The fingers' distance against the one at the zoom shown, in notches:
    // twice as far apart is ZoomStepsPerDoubling notches, as the wheel's
    // eight notches are twice as near. The zoom follows to the nearest notch.
    function pinch() {
        const perDoubling = core?.limits.zoomStepsPerDoubling;
        if (!perDoubling || pinchBase <= 0) {
            return;
        }
        const now = distance();
        const notches = Math.round(perDoubling * Math.log2(now / pinchBase));
        if (notches !== 0 && Number.isFinite(notches)) {
            pinchBase *= 2 ** (notches / perDoubling);
            run((c) => c.zoomView(notches));
        }
    }

    const fingerUp = (event) => {
        if (!fingers.delete(event.pointerId)) {
            return;
        }
        if (fingers.size === 2) {
            pinchBase = distance(); // a third finger lifted: these two pinch on
        } else if (fingers.size === 1) {
            pinchBase = 0; // one finger left turns again, from where it is
        }
        if (event.type !== 'pointerup' || !tap || !tap.still || fingers.size > 0) {
            tap = null;
            return;
        }
        const here = { x: event.clientX, y: event.clientY, time: event.timeStamp };
        if (lastTap && here.time - lastTap.time <= DoubleTapMs &&
            Math.hypot(here.x - lastTap.x, here.y - lastTap.y) <= DoubleTapSlop) {
            lastTap = null;
            run((c) => c.resetView());
        } else {
            lastTap = here;
        }
        tap = null;
    };
    view.addEventListener('pointerup', fingerUp);
    view.addEventListener('pointercancel', fingerUp);
}

export { wireTouch };
