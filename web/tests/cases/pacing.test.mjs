// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop's pace: 60 passes a second whatever the display's rate,
// as the window's loop with --fps 60, nothing while the tab is hidden and
// no burst to catch up afterwards; and the first frame's time. The
// browser's clock is replaced by one the test moves: requestAnimationFrame
// then runs when the test says the display paints.
import assert from 'node:assert/strict';

import { assertSamePixels, canvasPixels, renderPicture, viewSizeOption, virtualDisplay } from '../lib.mjs';

// Paints every `ms` until frames=K's frame is on the canvas; the time that
// took from the first paint, and the paints.
async function paintUntilDrawn(page, ms, gapAfter = null) {
    return page.evaluate(
        (ms, gapAfter) => {
            const view = document.getElementById('view');
            const first = window.kvelmarPaint(ms);
            let paints = 1;
            let now = first;
            while (!view.dataset.framesDrawn && paints < 10000) {
                now = window.kvelmarPaint(paints === gapAfter ? 5000 : ms);
                ++paints;
            }
            return { elapsed: now - first, paints };
        },
        ms,
        gapAfter,
    );
}

const PassMs = 1000 / 60;

export const tests = [
    {
        name: 'pacing: 60 passes a second at 30, 60 and 144 paints a second',
        async run(t) {
            for (const rate of [30, 60, 144]) {
                const page = await t.open('?object=circle&state=running&frames=60',
                    { init: virtualDisplay });
                const { elapsed } = await paintUntilDrawn(page, 1000 / rate);
                // The 60th pass is due 59 passes after the first; it runs at
                // the first paint from then on (a millisecond early at most).
                const due = 59 * PassMs;
                assert.ok(elapsed >= due - 1 && elapsed < due + 1000 / rate,
                    `${rate} paints a second: the 60th pass after ${elapsed.toFixed(1)} ms`);
                await page.close();
            }
        },
    },
    {
        name: 'pacing: passes not painted still move the animation on, as --render\'s frames',
        async run(t) {
            const page = await t.open('?object=circle&display=filled&state=running&nodes=2&frames=21',
                { init: virtualDisplay });
            await paintUntilDrawn(page, 1000 / 24);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                ['--object', 'circle', '--display', 'filled', '--state', 'running', '--nodes', '2',
                    '--frames', '21', ...await viewSizeOption(page)]), '21 passes at 24 paints a second');
        },
    },
    {
        name: 'pacing: nothing while the tab is hidden, and no burst after it',
        async run(t) {
            // Ten passes, five seconds with no paint (a hidden tab), then
            // one pass a paint again: the 20th pass comes ten paints later.
            const page = await t.open('?object=circle&state=running&frames=20',
                { init: virtualDisplay });
            const { paints } = await paintUntilDrawn(page, PassMs, 10);
            assert.equal(paints, 20);
        },
    },
    {
        name: 'pacing: the first frame within three seconds of the request',
        async run(t) {
            // The same profile as a visitor who comes back: the files are
            // cached as a browser keeps them (the server says no-cache, so
            // each is asked for again).
            const times = [];
            for (let visit = 0; visit < 3; ++visit) {
                const page = await t.open('?object=circle&display=filled&state=running&nodes=2');
                await page.waitForFunction(() =>
                    performance.getEntriesByName('kvelmar-first-frame').length > 0);
                times.push(await page.evaluate(() =>
                    performance.getEntriesByName('kvelmar-first-frame')[0].startTime));
                await page.close();
            }
            console.log(`         first frame after ${times.map((ms) => ms.toFixed(0)).join(', ')} ms`);
            // A bound for CI's two busy cores, where a slow start shows up
            // without failing on load alone. The speed itself is measured
            // on a quiet machine by tools/web-bench.sh (first-frame-cold,
            // first-frame-warm).
            assert.ok(Math.min(...times) < 3000, `the first frame after ${times} ms`);
        },
    },
];
