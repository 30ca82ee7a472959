// SPDX-License-Identifier: GPL-3.0-or-later
// Fingers on the view, as a touch screen sends them (CDP's touch events):
// one finger turns as the mouse's drag does, two fingers pinch to zoom in
// the wheel's notches within the zoom's limits, a double tap resets. Each
// view is compared with --render's for the same --turn and --zoom. Only
// the canvas takes the fingers; the page scrolls and zooms as usual.
import assert from 'node:assert/strict';

import { assertSamePixels, canvasPixels, renderPicture, viewSizeOption, waitForFrames } from '../lib.mjs';

// Waits until the passes after an input have drawn and shown their frame.
async function settle(page) {
    await page.evaluate(() => new Promise((done) => {
        let frames = 6;
        const next = () => (--frames === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
}

// A touch screen: each call sends one event with the fingers' places, as
// [x, y] in CSS pixels of the page.
class TFingers {
    constructor(session) {
        this.session = session;
    }

    send(type, points) {
        return this.session.send('Input.dispatchTouchEvent', {
            type,
            touchPoints: points.map(([x, y], id) => ({ x, y, id })),
        });
    }

    // Fingers down at `from`, moved in `steps` even steps to `to`, lifted.
    async slide(from, to, steps) {
        await this.send('touchStart', from);
        for (let step = 1; step <= steps; ++step) {
            await this.send('touchMove', from.map(([x, y], i) => [
                x + ((to[i][0] - x) * step) / steps,
                y + ((to[i][1] - y) * step) / steps,
            ]));
        }
        await this.send('touchEnd', []);
    }

    async tap([x, y]) {
        await this.send('touchStart', [[x, y]]);
        await this.send('touchEnd', []);
    }
}

export const tests = [
    {
        name: 'touch: a finger turns, a pinch zooms within the limits, a double tap resets, as the mouse does',
        async run(t) {
            const scene = ['--object', 'circle', '--display', 'filled', '--state', 'full-field'];
            const page = await t.open('?object=circle&display=filled&state=full-field&frames=1');
            await waitForFrames(page, 1);
            const fingers = new TFingers(await page.createCDPSession());
            const { x, y } = await page.$eval('#view', (e) => {
                const r = e.getBoundingClientRect();
                return { x: r.left + 240, y: r.top + 200 };
            });
            const same = async (options, what) => {
                await settle(page);
                assertSamePixels(await canvasPixels(page),
                    await renderPicture(t.options.kvelmar, [...scene, ...options, ...await viewSizeOption(page)]), what);
            };

            // 40 pixels right and 20 up, as the mouse test drags: the camera
            // goes 20 degrees left and 10 down.
            await fingers.slide([[x - 20, y + 10]], [[x + 20, y - 10]], 4);
            await same(['--turn', '-20,-10'], 'turned by a finger');

            // Twice as far apart: eight notches, twice as near, and no turn
            // although the fingers' middle moved.
            await fingers.slide([[x - 50, y], [x + 50, y]], [[x - 80, y + 30], [x + 120, y + 30]], 6);
            await same(['--turn', '-20,-10', '--zoom', '2'], 'pinched apart');

            // Half as far apart: back to the zoom of the start.
            await fingers.slide([[x - 100, y], [x + 100, y]], [[x - 50, y], [x + 50, y]], 5);
            await same(['--turn', '-20,-10'], 'pinched together');

            // An eighth: three halvings, held at the zoom's lower limit.
            await fingers.slide([[x - 160, y], [x + 160, y]], [[x - 20, y], [x + 20, y]], 8);
            await same(['--turn', '-20,-10', '--zoom', '0.5'], 'pinched past the limit');

            // Two taps far apart or slow are no double tap; two quick ones
            // at one place reset the view.
            await fingers.tap([x - 150, y]);
            await fingers.tap([x + 150, y]);
            await same(['--turn', '-20,-10', '--zoom', '0.5'], 'two taps apart');
            await fingers.tap([x, y]);
            await fingers.tap([x + 3, y + 2]);
            await same([], 'double tap');
        },
    },
    {
        name: 'touch: only the view takes the fingers',
        async run(t) {
            const page = await t.open();
            const actions = await page.evaluate(() => ({
                view: getComputedStyle(document.getElementById('view')).touchAction,
                page: getComputedStyle(document.body).touchAction,
                panel: getComputedStyle(document.getElementById('Panel1')).touchAction,
            }));
            assert.deepEqual(actions, { view: 'none', page: 'auto', panel: 'auto' });
            // A drag over the panel turns nothing.
            const fingers = new TFingers(await page.createCDPSession());
            const before = await canvasPixels(page);
            const panel = await page.$eval('#Panel1', (e) => {
                const r = e.getBoundingClientRect();
                return { x: r.left + 60, y: r.top + 140 };
            });
            await fingers.slide([[panel.x, panel.y]], [[panel.x + 40, panel.y - 30]], 4);
            await settle(page);
            assert.ok((await canvasPixels(page)).rgba.equals(before.rgba), 'the view did not turn');
        },
    },
];
