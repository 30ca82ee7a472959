// SPDX-License-Identifier: GPL-3.0-or-later
// Links to the scene: the link the page copies opens, in a new page, the
// same canvas pixels; the address bar follows the scene; where the
// clipboard is refused, the link is shown selected.
import assert from 'node:assert/strict';

import { canvasPixels, chooseMenuItem, click, waitForFrames } from '../lib.mjs';

// Waits until the passes after an input have drawn and shown their frame.
async function settle(page) {
    await page.evaluate(() => new Promise((done) => {
        let frames = 6;
        const next = () => (--frames === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
}

async function typeInto(page, id, text) {
    await page.focus(`#${id}`);
    await page.$eval(`#${id}`, (input) => input.select());
    await page.keyboard.type(text);
}

async function dragView(page, dx, dy) {
    const box = await page.$eval('#view', (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.left + 200, y: r.top + 200 };
    });
    await page.mouse.move(box.x, box.y);
    await page.mouse.down();
    for (let i = 1; i <= 3; ++i) {
        await page.mouse.move(box.x + (dx * i) / 3, box.y + (dy * i) / 3);
    }
    await page.mouse.up();
}

// Scenes made with the controls; each ends still or in the full wave
// field, whose picture does not move on.
const Scenes = [
    {
        name: 'circle, filled, two nodal circles, turned and zoomed, full wave field',
        async make(page) {
            await click(page, 'KorGomb');
            await click(page, 'KitoltottGomb');
            await typeInto(page, 'NodeSpin', '2');
            await typeInto(page, 'MeretEdit', '0.7');
            await dragView(page, 33, -17);
            await page.focus('#view');
            for (let i = 0; i < 3; ++i) {
                await page.keyboard.press('Equal');
            }
            await click(page, 'MerevGomb');
        },
        parameters: { object: 'circle', display: 'filled', state: 'full-field', nodes: '2', size: '0.70' },
    },
    {
        name: 'square, filled wireframe, nodal lines, half speed, in English, still',
        async make(page) {
            await click(page, 'TeglaGomb');
            await click(page, 'KitoltottDrotvazGomb');
            await typeInto(page, 'NodeSpinV', '2');
            await typeInto(page, 'NodeSpinF', '1');
            await chooseMenuItem(page, 'Szimulacio', 'Sebesseg', 'FelSebesseg');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await dragView(page, -50, 30);
        },
        parameters: { object: 'square', display: 'filled-wireframe', state: 'still', 'nodes-v': '2',
            'nodes-f': '1', speed: '0.5', lang: 'en' },
    },
    {
        name: 'circle in the exact modes, one nodal circle, two nodal diameters, still',
        async make(page) {
            await click(page, 'KorGomb');
            await click(page, 'KitoltottGomb');
            await chooseMenuItem(page, 'Szimulacio', 'PontosModusok');
            await typeInto(page, 'NodeSpin', '1');
            await typeInto(page, 'AtmeroSpin', '2');
            await click(page, 'MerevGomb');
        },
        parameters: { object: 'circle', display: 'filled', state: 'full-field', modes: 'exact', nodes: '1',
            diameters: '2' },
    },
];

export const tests = [
    {
        name: 'links: a copied link opens the same picture in a new page; the address follows the scene',
        async run(t) {
            for (const scene of Scenes) {
                const profile = await t.newProfile();
                await profile.overridePermissions(t.origin, ['clipboard-read', 'clipboard-write',
                    'clipboard-sanitized-write']);
                const page = await t.open('?frames=1', { profile });
                await waitForFrames(page, 1);
                await scene.make(page);
                await settle(page);
                await click(page, 'LinkGomb');
                await page.waitForFunction(() =>
                    document.getElementById('StatusBar1').textContent.includes('clipboard') ||
                    document.getElementById('StatusBar1').textContent.includes('vágólap'));
                const link = await page.evaluate(() => navigator.clipboard.readText());
                assert.ok(link.startsWith(`${t.origin}/?`), `${scene.name}: ${link}`);
                const given = Object.fromEntries(new URL(link).searchParams);
                for (const [name, value] of Object.entries(scene.parameters)) {
                    assert.equal(given[name], value, `${scene.name}: ${name} in ${link}`);
                }
                assert.ok(!('nodes' in given) || scene.parameters.object !== 'square',
                    'no parameter of another object');
                assert.equal(await page.evaluate(() => window.location.href), link,
                    `${scene.name}: the address bar`);
                const shown = await canvasPixels(page);

                const opened = await t.open(link.slice(t.origin.length + 1));
                await settle(opened);
                const again = await canvasPixels(opened);
                assert.equal(again.width, shown.width);
                assert.ok(again.rgba.equals(shown.rgba), `${scene.name}: the link's page shows other pixels`);
                assert.equal(await opened.$eval('#Uzenet', (e) => e.hidden), true, 'no message');
                await opened.close();
                await page.close();
            }
        },
    },
    {
        name: 'links: the address bar follows a change of the scene, a start address stays until then',
        async run(t) {
            const page = await t.open('?object=circle&frames=1');
            await waitForFrames(page, 1);
            await new Promise((done) => setTimeout(done, 500));
            assert.equal(await page.evaluate(() => window.location.search), '?object=circle&frames=1');
            await click(page, 'MerevGomb');
            await page.waitForFunction(() => window.location.search.includes('state=full-field'));
            const query = new URLSearchParams(await page.evaluate(() => window.location.search));
            assert.equal(query.get('object'), 'circle');
            assert.equal(query.get('frames'), null);
            assert.equal(query.get('turn'), '0,0');
            assert.equal(query.get('zoom'), '1');
            assert.equal(query.get('lang'), 'hu');
            // A running scene's link runs.
            await click(page, 'StartGomb');
            await page.waitForFunction(() => window.location.search.includes('state=running'));

            // A drag of several steps, then rest: the address is written once,
            // not per step or per frame.
            await page.evaluate(() => {
                window.addressWrites = 0;
                const replace = window.history.replaceState.bind(window.history);
                window.history.replaceState = (...args) => {
                    ++window.addressWrites;
                    replace(...args);
                };
            });
            await dragView(page, 60, 0);
            await page.waitForFunction(() => !window.location.search.includes('turn=0,0'));
            await new Promise((done) => setTimeout(done, 800));
            assert.equal(await page.evaluate(() => window.addressWrites), 1);
        },
    },
    {
        name: 'links: a mix from the address is kept by the copied link and the address bar, and shows the same picture',
        async run(t) {
            // In the mix's own order (the modes'), as the link writes it.
            const mix = '0,2:0.25;2,1;2,1,s:-0.5@-90';
            const profile = await t.newProfile();
            await profile.overridePermissions(t.origin, ['clipboard-read', 'clipboard-write',
                'clipboard-sanitized-write']);
            const page = await t.open(`?object=circle&display=filled&state=full-field&mix=${mix}&frames=1`,
                { profile });
            await waitForFrames(page, 1);
            assert.equal(await page.$eval('#Uzenet', (e) => e.hidden), true, 'no message');
            await click(page, 'LinkGomb');
            await page.waitForFunction(() =>
                document.getElementById('StatusBar1').textContent.includes('vágólap'));
            const link = await page.evaluate(() => navigator.clipboard.readText());
            assert.equal(new URL(link).searchParams.get('mix'), mix, link);
            assert.ok(link.includes(`mix=${mix}`), `the mix readable in ${link}`);
            const shown = await canvasPixels(page);
            const opened = await t.open(link.slice(t.origin.length + 1));
            await settle(opened);
            assert.ok((await canvasPixels(opened)).rgba.equals(shown.rgba), 'the link\'s page shows other pixels');
            await opened.close();

            // The address bar follows a change of the mix's scene, the mix kept.
            await click(page, 'KitoltottDrotvazGomb');
            await page.waitForFunction(() => window.location.search.includes('display=filled-wireframe'));
            const query = new URLSearchParams(await page.evaluate(() => window.location.search));
            assert.equal(query.get('mix'), mix);
            // The string has no mix: none in the address.
            await click(page, 'HurGomb');
            await page.waitForFunction(() => window.location.search.includes('object=string'));
            assert.ok(!(await page.evaluate(() => window.location.search)).includes('mix='));
        },
    },
    {
        name: 'links: where the clipboard is refused, the link is shown selected to be copied',
        async run(t) {
            const page = await t.open('?object=circle&state=full-field&frames=1', {
                init: () => {
                    Object.defineProperty(navigator, 'clipboard', {
                        value: { writeText: () => Promise.reject(new DOMException('refused', 'NotAllowedError')) },
                    });
                },
            });
            await waitForFrames(page, 1);
            await chooseMenuItem(page, 'Nezet', 'HivatkozasMasolasa');
            await page.waitForSelector('#LinkBox:not([hidden])');
            const box = await page.evaluate(() => {
                const field = document.getElementById('LinkBoxField');
                return { value: field.value, focused: document.activeElement === field,
                    selected: field.selectionEnd - field.selectionStart, href: window.location.href };
            });
            assert.equal(box.value, box.href);
            assert.ok(box.value.includes('object=circle') && box.value.includes('state=full-field'));
            assert.ok(box.focused);
            assert.equal(box.selected, box.value.length);
            await page.keyboard.press('Escape');
            assert.equal(await page.$eval('#LinkBox', (e) => e.hidden), true);
        },
    },
];
