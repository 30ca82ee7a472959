// SPDX-License-Identifier: GPL-3.0-or-later
// A phone in portrait (390 x 844): the view takes the screen's width and is
// drawn at that size (--render --view-size), the panel is below it, every
// button and input is at least 40 CSS pixels a side, and nothing scrolls
// sideways, menus open included. Full screen keeps the window's layout; a
// desktop's screen gets it back, the view filling what the browser's
// window leaves it, drawn at that size too.
import assert from 'node:assert/strict';

import { assertSamePixels, canvasPixels, chooseMenuItem, renderPicture, waitForFrames } from '../lib.mjs';

const Phone = { width: 390, height: 844 };
const MinimumTarget = 40;

// What scrolls sideways, and the buttons and inputs one can see that are
// smaller than a finger.
async function layoutFaults(page) {
    return page.evaluate((minimum) => {
        const faults = [];
        const scroller = document.scrollingElement;
        if (scroller.scrollWidth > window.innerWidth) {
            faults.push(`the page is ${scroller.scrollWidth} wide in ${window.innerWidth}`);
        }
        for (const control of document.querySelectorAll('button, input')) {
            const box = control.getBoundingClientRect();
            if (box.width === 0 && box.height === 0) {
                continue; // not shown
            }
            if (box.width < minimum || box.height < minimum) {
                const name = control.id || `${control.className} in ${control.closest('[id]')?.id}`;
                faults.push(`${name} is ${box.width} x ${box.height}`);
            }
        }
        return faults;
    }, MinimumTarget);
}

async function settle(page) {
    await page.evaluate(() => new Promise((done) => {
        let frames = 6;
        const next = () => (--frames === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
}

const box = (page, id) => page.$eval(`#${id}`, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
});

export const tests = [
    {
        name: 'narrow: on a phone the view fits the width, the panel is below, controls are 40 px, nothing scrolls sideways',
        async run(t) {
            const query = '?object=square&display=filled&nodes-v=1&state=full-field&frames=1';
            const page = await t.open(query, { size: Phone });
            await waitForFrames(page, 1);
            assert.deepEqual(await layoutFaults(page), []);

            const view = await box(page, 'view');
            const panel = await box(page, 'Panel1');
            assert.equal(view.left, 0);
            assert.equal(view.width, Phone.width);
            assert.ok(panel.top >= view.bottom, `the panel (top ${panel.top}) below the view (${view.bottom})`);
            assert.ok(panel.right <= Phone.width);
            // Drawn at its size, the scene fitted: --render's view of that size.
            const height = Math.round((Phone.width * 406) / 480);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar, ['--object',
                'square', '--display', 'filled', '--nodes-v', '1', '--state', 'full-field',
                '--view-size', `${Phone.width}x${height}`]), 'the phone\'s view');

            // The menus stay on the screen, a submenu open too.
            for (const path of [['Nezet', 'Objektum'], ['Sugo'], ['Szimulacio', 'Sebesseg']]) {
                for (const id of path) {
                    await page.click(`#${id}`);
                }
                assert.deepEqual(await layoutFaults(page), [], path.join(' › '));
                const items = await page.$$eval('.menu:not([hidden]) .menu-item', (list) =>
                    list.filter((i) => i.offsetParent).map((i) => [i.id, i.getBoundingClientRect().height,
                        i.getBoundingClientRect().right]));
                for (const [id, itemHeight, right] of items) {
                    assert.ok(itemHeight >= MinimumTarget, `${id}: ${itemHeight} high`);
                    assert.ok(right <= Phone.width, `${id} ends at ${right}`);
                }
                await page.keyboard.press('Escape');
                await page.keyboard.press('Escape');
            }
            // The membrane's inputs and the message close button too.
            await page.click('#KorGomb');
            assert.deepEqual(await layoutFaults(page), []);
            const bad = await t.open('?nodes=99', { size: Phone });
            assert.deepEqual(await layoutFaults(bad), [], 'with a message');
        },
    },
    {
        name: 'narrow: a desktop\'s width gets the window\'s layout back, its view filling the rest, and the phone\'s again',
        async run(t) {
            const query = '?object=circle&display=filled&nodes=2&state=full-field&frames=1';
            const scene = ['--object', 'circle', '--display', 'filled', '--nodes', '2', '--state', 'full-field'];
            const page = await t.open(query, { size: { width: 760, height: 560 } });
            await waitForFrames(page, 1);
            assert.deepEqual(await box(page, 'Panel1').then((b) => b.width), 155);

            await page.setViewport({ width: 360, height: 740 });
            await settle(page);
            assert.deepEqual(await layoutFaults(page), []);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                [...scene, '--view-size', `360x${Math.round((360 * 406) / 480)}`]), '360 wide');

            // Full screen keeps the window's layout, the panel at the right;
            // leaving it, the phone's view comes back.
            await page.keyboard.press('F11');
            await page.waitForFunction(() => document.fullscreenElement);
            await settle(page);
            const full = await box(page, 'Panel1');
            assert.ok(full.left >= (await box(page, 'view')).right, 'the panel at the right');
            await page.keyboard.press('F11');
            await page.waitForFunction(() => !document.fullscreenElement);
            await settle(page);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                [...scene, '--view-size', `360x${Math.round((360 * 406) / 480)}`]), 'after full screen');

            await page.setViewport({ width: 760, height: 560 });
            await settle(page);
            // 760 less the panel's 155 (its last column past the edge); 560
            // less the menu bar's 19 and the status bar's 34.
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                [...scene, '--view-size', '606x507']), 'the desktop again');
            const view = await box(page, 'view');
            const panel = await box(page, 'Panel1');
            assert.deepEqual([view.width, panel.left - view.left, panel.top], [606, 606, view.top]);
        },
    },
    {
        name: 'layout: a wide browser\'s view takes what the menu bar, the panel and the status bar leave, drawn at its size',
        async run(t) {
            const query = '?object=circle&display=filled&nodes=2&state=full-field&frames=1';
            const scene = ['--object', 'circle', '--display', 'filled', '--nodes', '2', '--state', 'full-field'];
            // The panel's last column lies past the client area's edge.
            const leftOver = (size) => ({ width: size.width - 155 + 1, height: size.height - 19 - 34 });
            const viewAt = async (page, size, what) => {
                const view = await box(page, 'view');
                const panel = await box(page, 'Panel1');
                const wanted = leftOver(size);
                assert.deepEqual([view.left, view.width, view.bottom - view.top], [0, wanted.width, wanted.height],
                    `${what}: the view`);
                assert.equal(panel.left, view.right, `${what}: the panel beside the view`);
                assert.equal(await page.evaluate(() => document.scrollingElement.scrollHeight), size.height,
                    `${what}: nothing scrolls`);
                assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                    [...scene, '--view-size', `${wanted.width}x${wanted.height}`]), what);
                return view;
            };
            const big = { width: 1920, height: 1080 };
            const page = await t.open(query, { size: big });
            await waitForFrames(page, 1);
            assert.ok((await viewAt(page, big, '1920 x 1080')).width >= 1200);

            // Resized, the view follows, and only then is the frame sized again.
            await page.evaluate(() => {
                window.canvasSizings = 0;
                const canvas = document.getElementById('view');
                const width = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, 'width');
                Object.defineProperty(canvas, 'width', {
                    get() { return width.get.call(this); },
                    set(value) { ++window.canvasSizings; width.set.call(this, value); },
                });
            });
            const laptop = { width: 1280, height: 800 };
            await page.setViewport(laptop);
            await settle(page);
            await viewAt(page, laptop, '1920 x 1080 resized to 1280 x 800');
            await settle(page);
            assert.equal(await page.evaluate(() => window.canvasSizings), 1, 'sized once for one resize');

            const fresh = await t.open(query, { size: laptop });
            await waitForFrames(fresh, 1);
            await viewAt(fresh, laptop, '1280 x 800');
        },
    },
    {
        name: 'layout: an open mixer (Kevero) beside the view takes its room from the view',
        async run(t) {
            const page = await t.open('?object=circle&state=full-field&frames=1', {
                size: { width: 1280, height: 800 },
            });
            await waitForFrames(page, 1);
            const closed = await box(page, 'view');
            assert.equal(closed.width, 1280 - 155 + 1);
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            await settle(page);
            const view = await box(page, 'view');
            const mixer = await box(page, 'Kevero');
            const panel = await box(page, 'Panel1');
            assert.ok(mixer.width > 200, `the mixer is ${mixer.width} wide`);
            assert.equal(view.width, closed.width - Math.ceil(mixer.width));
            assert.ok(Math.abs(mixer.left - view.right) < 1 && Math.abs(mixer.right - panel.left) < 1,
                `mixer ${mixer.left}..${mixer.right}, view's right ${view.right}, panel's left ${panel.left}`);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                ['--object', 'circle', '--state', 'full-field', '--view-size', `${view.width}x${800 - 19 - 34}`]),
            'beside the mixer');
            await page.click('#KeveroBezaras');
            await settle(page);
            assert.equal((await box(page, 'view')).width, closed.width);
        },
    },
];
