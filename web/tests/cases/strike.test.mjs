// SPDX-License-Identifier: GPL-3.0-or-later
// The strike tool in the page, as the window's: Szimuláció › Megütés
// (Ctrl+B) and the panel's button; a click on the object strikes it where
// the core picks it, a drag on the string plucks it, the arrows move a
// marker and Enter strikes there, Esc leaves. The running frame after a
// blow equals kvelmar --render --strike (--pluck), frame for frame; a link
// keeps the blow and the damping; a bad blow in the address is named.
import assert from 'node:assert/strict';

import {
    assertSamePixels, canvasPixels, chooseMenuItem, renderPicture, viewSizeOption, virtualDisplay,
} from '../lib.mjs';

// The page's core as window.core, for the calls below.
const withCore = async (page) => {
    await page.evaluate(async () => {
        window.core = (await import('./state.js')).core;
    });
    return page;
};

const blowOf = (page) => page.evaluate(() => ({ ...window.core.blowText() }));
const viewTurn = (page) => page.evaluate(() => window.core.viewTurn());
const projected = (page, point) => page.evaluate((p) => window.core.projectPoint(p), point);
const picked = (page, column, row) => page.evaluate((c, r) => window.core.pickPoint(c, r), column, row);
const mixText = (page) => page.evaluate(() => window.core.mixText());

// The tool as the page shows it: the item's check, the button, the status
// line, and the marker's centre (CSS pixels in the view) when it shows.
const toolShown = (page) => page.evaluate(() => {
    const ring = document.querySelector('.strike-marker');
    const overlay = document.querySelector('.strike-overlay');
    return {
        item: document.getElementById('Megutes').getAttribute('aria-checked'),
        button: document.getElementById('MegutesGomb').getAttribute('aria-pressed'),
        status: document.getElementById('StatusBar1').textContent,
        marker: overlay.hidden || ring.style.display === 'none' ? null
            : [Number(ring.getAttribute('cx')), Number(ring.getAttribute('cy'))],
    };
});

// The page's pixel (CSS, in the browser's window) that shows a point of the
// object at rest, at a whole pixel of the view.
async function pixelOfPoint(page, point) {
    const pixel = await projected(page, point);
    const box = await page.$eval('#view', (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top };
    });
    const column = Math.round(pixel.column);
    const row = Math.round(pixel.row);
    return { column, row, x: box.left + column, y: box.top + row };
}

// Three passes of the frame loop after the blow, against --render's.
async function assertRunningFrame(page, object, display, blow, what) {
    await page.evaluate(() => {
        for (let pass = 0; pass < 3; ++pass) {
            window.kvelmarPaint(1000 / 60);
        }
    });
    const t = page.testContext;
    assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
        ['--object', object, '--display', display, `--${blow.name}`, blow.point, '--frames', '3',
            ...(await viewSizeOption(page))]), what);
}

async function ctrl(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
}

const StrikeHint =
    'Megütés: kattintás a testre – a húron húzás és elengedés: pengetés – nyilak és Enter – vége: Esc';

export const tests = [
    {
        name: 'strike: a click or a tap strikes the object at the point the core picks under it, as --render --strike',
        async run(t) {
            // [object, display, a point near which to click, by mouse or finger]
            const Cases = [
                ['circle', 'filled', { x: 0.31, y: -0.42 }, 'mouse'],
                ['square', 'filled-wireframe', { x: 0.27, y: 0.64 }, 'touch'],
                ['string', 'wireframe', { x: 0.3, y: 0 }, 'mouse'],
            ];
            for (const [object, display, near, by] of Cases) {
                const page = await withCore(await t.open(`?object=${object}&display=${display}`, {
                    init: virtualDisplay,
                    size: { width: 900, height: 600, hasTouch: by === 'touch' },
                }));
                page.testContext = t;
                await chooseMenuItem(page, 'Szimulacio', 'Megutes');
                const turn = await viewTurn(page);
                const at = await pixelOfPoint(page, near);
                const point = await picked(page, at.column, at.row);
                assert.ok(point, `${object}: the pixel shows the object`);
                await (by === 'touch' ? page.touchscreen.tap(at.x, at.y) : page.mouse.click(at.x, at.y));
                const blow = await blowOf(page);
                assert.equal(blow.name, 'strike', object);
                assert.deepEqual(blow.point.split(',').map(Number),
                    object === 'string' ? [point.x] : [point.x, point.y], object);
                // The click turned nothing; the object runs.
                assert.deepEqual(await viewTurn(page), turn, object);
                assert.equal(await page.evaluate(() => window.core.state().running), true, object);
                await assertRunningFrame(page, object, display, blow, `${object} struck at ${blow.point}`);
                await page.close();
            }
        },
    },
    {
        name: 'strike: a drag on the string pulls it over the view and the release plucks it there',
        async run(t) {
            const page = await withCore(await t.open('?object=string',
                { init: virtualDisplay, size: { width: 900, height: 600 } }));
            page.testContext = t;
            await page.click('#MegutesGomb');
            const at = await pixelOfPoint(page, { x: 0.7, y: 0 });
            const point = await picked(page, at.column, at.row);
            await page.mouse.move(at.x, at.y);
            await page.mouse.down();
            for (let i = 1; i <= 4; ++i) {
                await page.mouse.move(at.x, at.y - 10 * i);
            }
            // The pulled string: from end to end through the pointer's height.
            const ends = [await projected(page, { x: 0, y: 0 }), await projected(page, { x: 1, y: 0 })];
            const line = await page.$eval('.strike-string', (e) =>
                (e.style.display === 'none' ? null : e.getAttribute('points')));
            assert.deepEqual(line.split(' ').map((p) => p.split(',').map(Number)),
                [[ends[0].column, ends[0].row], [at.column, at.row - 40], [ends[1].column, ends[1].row]]);
            assert.equal((await blowOf(page)).name, '', 'nothing given before the release');
            await page.mouse.up();
            assert.equal(await page.$eval('.strike-string', (e) => e.style.display), 'none');
            const blow = await blowOf(page);
            assert.deepEqual([blow.name, Number(blow.point)], ['pluck', point.x]);
            await assertRunningFrame(page, 'string', 'wireframe', blow, `plucked at ${blow.point}`);
        },
    },
    {
        name: 'strike: Ctrl+B, the arrows move the marker and Enter strikes there; Esc leaves the tool',
        async run(t) {
            const page = await withCore(await t.open('?object=circle', { size: { width: 900, height: 600 } }));
            assert.equal(await page.$eval('#Megutes .menu-keys', (e) => e.textContent), 'Ctrl+B');
            assert.deepEqual(await toolShown(page), { item: 'false', button: 'false', status: '', marker: null });

            await ctrl(page, 'b');
            const markerAt = async (point) => {
                const pixel = await projected(page, point);
                return [pixel.column, pixel.row]; // the view's CSS pixels at a device pixel ratio of 1
            };
            assert.deepEqual(await toolShown(page),
                { item: 'true', button: 'true', status: StrikeHint, marker: await markerAt({ x: 0, y: 0 }) });
            assert.equal(await page.evaluate(() => document.activeElement.id), 'view');

            // Two steps right, one up: (0.10, 0.05); the turn stays.
            const turn = await viewTurn(page);
            for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp']) {
                await page.keyboard.press(key);
            }
            assert.deepEqual((await toolShown(page)).marker, await markerAt({ x: 0.1, y: 0.05 }));
            assert.deepEqual(await viewTurn(page), turn);
            await page.keyboard.press('Enter');
            assert.deepEqual(await blowOf(page), { name: 'strike', point: '0.1,0.05', damping: '' });

            // The marker never leaves the object: on the string it stops at 0.95.
            await page.click('#HurGomb');
            await page.focus('#view');
            for (let i = 0; i < 12; ++i) {
                await page.keyboard.press('ArrowRight');
            }
            await page.keyboard.press('ArrowUp'); // the string has no y
            await page.keyboard.press('Enter');
            assert.deepEqual(await blowOf(page), { name: 'strike', point: '0.95', damping: '' });

            // Esc leaves: the arrows turn the view again.
            await page.keyboard.press('Escape');
            assert.deepEqual(await toolShown(page), {
                item: 'false', button: 'false', marker: null,
                status: 'Forgatás: húzás vagy nyilak – nagyítás: görgő, + és − – alapnézet: dupla kattintás vagy Ctrl+0',
            });
            const before = await viewTurn(page);
            await page.keyboard.press('ArrowLeft');
            assert.notDeepEqual(await viewTurn(page), before);
        },
    },
    {
        name: 'strike: the link keeps the blow and the damping; the mixer and the description show them',
        async run(t) {
            const page = await withCore(await t.open('?object=square&display=filled',
                { size: { width: 1200, height: 700 } }));
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            await page.click('#Csillapitas', { clickCount: 3 });
            await page.keyboard.type('0.05');
            await page.keyboard.press('Tab');
            await ctrl(page, 'b');
            for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowDown', 'Enter']) {
                await page.keyboard.press(key);
            }
            assert.deepEqual(await blowOf(page), { name: 'strike', point: '0.4,0.45', damping: '0.05' });
            // The mixer shows the blow's terms as any mix's.
            const terms = await page.evaluate(() => window.core.mixTerms().length);
            assert.ok(terms > 1);
            assert.equal(await page.$$eval('#ModeGrid .mode-cell.in-mix', (c) => c.length), terms);

            const described = (p) => p.waitForFunction(() =>
                /megütve|struck/.test(document.getElementById('NezetLeiras').textContent))
                .then(() => p.$eval('#NezetLeiras', (e) => e.textContent));
            assert.match(await described(page),
                /, megütve az oldalak hányadában mért 0\.40, 0\.45 pontban, csillapítás 0\.05, /);

            await chooseMenuItem(page, 'Nezet', 'HivatkozasMasolasa');
            const query = await page.evaluate(() => window.location.search);
            const parameters = Object.fromEntries(new URLSearchParams(query));
            assert.deepEqual([parameters.strike, parameters.damping, parameters.mix, parameters.state],
                ['0.4,0.45', '0.05', undefined, 'running']);

            // Reopened: the same blow, the same mix, the same link; in English.
            const again = await withCore(await t.open(query.replace('lang=hu', 'lang=en'),
                { size: { width: 1200, height: 700 } }));
            assert.deepEqual(await blowOf(again), await blowOf(page));
            assert.equal(await mixText(again), await mixText(page));
            await chooseMenuItem(again, 'Szimulacio', 'ModusokKeverese');
            assert.equal(await again.$eval('#Csillapitas', (e) => e.value), '0.05');
            assert.match(await described(again), /, struck at 0\.40, 0\.45 along its sides, damping 0\.05, /);
            await chooseMenuItem(again, 'Nezet', 'HivatkozasMasolasa');
            assert.equal(await again.evaluate(() => window.location.search), query.replace('lang=hu', 'lang=en'));
        },
    },
    {
        name: 'strike: a bad strike=, pluck= or damping= in the address is named with what it takes',
        async run(t) {
            const message = (page) => page.evaluate(() => {
                const box = document.getElementById('Uzenet');
                return box.hidden ? null : [...box.querySelectorAll('p')].map((p) => p.textContent);
            });
            const Bad = (pair, rule) =>
                [`Hibás paraméter a címben: „${pair}”.`, rule, 'A kezdő jelenet látható.'];
            const Inside = 'A test egy belső pontját várja: a húrnál X-et (a hossza hányadában), a ' +
                'körmembránnál X,Y-t (a sugár hányadában, a peremen belül), a négyzet alakú membránnál ' +
                'X,Y-t (a hosszabb és a rövidebb oldal hányadában), tizedesponttal, soha nem a végén, a ' +
                'peremén vagy az élén, például 0.3,0.2.';
            const Faults = [
                ['?object=circle&strike=0.8,0.8', Bad('strike=0.8,0.8', Inside)],
                ['?object=square&strike=0.5', Bad('strike=0.5', Inside)],
                ['?strike=x', Bad('strike=x', Inside)],
                ['?pluck=1', Bad('pluck=1', 'A húr egy pontját várja a hossza hányadában, 0 és 1 ' +
                    'között (a végein nem), például 0.3.')],
                ['?object=circle&pluck=0.5', Bad('pluck=0.5', 'Ez a húr paramétere.')],
                ['?damping=0.3', Bad('damping=0.3', '0 és 0.2 közötti számot vár, például 0.05.')],
                ['?strike=0.5&damping=-1', Bad('damping=-1', '0 és 0.2 közötti számot vár, például 0.05.')],
                ['?strike=0.5&pluck=0.5', Bad('strike=0.5',
                    'A(z) pluck= paraméterrel együtt nem adható meg: válasszon egyet.')],
                ['?object=circle&modes=classic&strike=0.1,0.1', Bad('strike=0.1,0.1',
                    'A pontos módusokat indítja el: hagyja el a modes=classic paramétert.')],
            ];
            const page = await t.open();
            for (const [query, lines] of Faults) {
                await page.goto(`${t.origin}/${query}`);
                await withCore(await page.waitForSelector('html[data-ready]').then(() => page));
                assert.deepEqual(await message(page), lines, query);
                assert.deepEqual(await blowOf(page), { name: '', point: '', damping: '' }, query);
            }
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await page.goto(`${t.origin}/?pluck=0`);
            await page.waitForSelector('html[data-ready]');
            assert.equal((await message(page))[1], 'It takes a point of the string as a fraction of ' +
                'its length, between 0 and 1 (not on its ends), such as 0.3.');
        },
    },
];
