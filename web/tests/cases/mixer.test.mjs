// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer in the page, as the window's: Szimuláció › Módusok keverése…
// (Ctrl+M) opens and closes it beside the view (below it on a narrow
// screen), Esc closes it; terms set with the mouse and the keys make the
// mix that kvelmar --render --mix draws, frame for frame; each cell is
// named in the page's language with the window's words.
import assert from 'node:assert/strict';

import {
    assertSamePixels, canvasPixels, chooseMenuItem, renderPicture, viewSizeOption, virtualDisplay,
} from '../lib.mjs';

const cell = (mode) => `#ModeGrid [data-mode="${mode}"]`;

const cellName = (page, mode) => page.$eval(cell(mode), (e) => e.getAttribute('aria-label'));

const mixText = (page) => page.evaluate(async () => {
    const { core } = await import('./state.js');
    return core.mixText();
});

// Runs a script on the mixer, steps separated by "|":
//   click I          a click in the middle of the cell of mode I ("2,1,s")
//   drag I DX DY     a drag from its middle, DX to the right, DY down
//   keys I KEYS      the cell given the focus, then each key: + - [ ] and
//                    space as typed; L R U D the arrows; X Delete
async function drive(page, script) {
    const keyNames = { L: 'ArrowLeft', R: 'ArrowRight', U: 'ArrowUp', D: 'ArrowDown', X: 'Delete',
        ' ': 'Space' };
    for (const step of script.split('|')) {
        const [action, mode, ...rest] = step.split(' ');
        const box = await (await page.$(cell(mode))).boundingBox();
        const x = Math.round(box.x + box.width / 2);
        const y = Math.round(box.y + box.height / 2);
        if (action === 'click') {
            await page.mouse.click(x, y);
        } else if (action === 'drag') {
            const [dx, dy] = rest.map(Number);
            await page.mouse.move(x, y);
            await page.mouse.down();
            for (let i = 1; i <= 4; ++i) {
                await page.mouse.move(x + (dx * i) / 4, y + (dy * i) / 4);
            }
            await page.mouse.up();
        } else {
            await page.focus(cell(mode));
            for (const key of step.slice(action.length + mode.length + 2)) {
                await page.keyboard.press(keyNames[key] ?? key);
            }
        }
    }
}

// The mixer's place beside or below the view, and whether it shows.
const placement = (page) => page.evaluate(() => {
    const mixer = document.getElementById('Kevero');
    const view = document.getElementById('view').getBoundingClientRect();
    const box = mixer.getBoundingClientRect();
    return {
        shown: !mixer.hidden && box.width > 0,
        beside: box.left >= view.right - 1 && box.top < view.bottom,
        below: box.top >= view.bottom - 1,
        item: document.getElementById('ModusokKeverese').getAttribute('aria-checked'),
        focus: document.activeElement.dataset.mode ?? document.activeElement.id,
    };
});

export const tests = [
    {
        name: 'mixer: the menu item and Ctrl+M open and close it, beside the view or below it; Esc closes it',
        async run(t) {
            const page = await t.open('?object=circle', { size: { width: 1200, height: 700 } });
            assert.equal(await page.$eval('#ModusokKeverese .menu-keys', (e) => e.textContent),
                'Ctrl+M');
            assert.equal(await page.$eval('#ModusokKeverese .menu-text', (e) => e.textContent),
                'Módusok keverése…');
            assert.deepEqual(await placement(page),
                { shown: false, beside: false, below: false, item: 'false', focus: '' });

            // Opened, the keys go to the grid's first cell.
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            assert.deepEqual(await placement(page),
                { shown: true, beside: true, below: false, item: 'true', focus: '0,0' });
            assert.equal(await page.$$eval('#ModeGrid [role="gridcell"]', (c) => c.length), 11 * 11);
            await page.keyboard.press('Escape');
            let now = await placement(page);
            assert.deepEqual([now.shown, now.item], [false, 'false']);

            // Ctrl+M twice: open, then closed; the rectangle's grid 6 x 6.
            await page.click('#TeglaGomb');
            await page.keyboard.down('Control');
            await page.keyboard.press('m');
            await page.keyboard.up('Control');
            now = await placement(page);
            assert.deepEqual([now.shown, now.focus], [true, '0,0']);
            assert.equal(await page.$$eval('#ModeGrid [role="gridcell"]', (c) => c.length), 36);
            await page.keyboard.down('Control');
            await page.keyboard.press('m');
            await page.keyboard.up('Control');
            assert.equal((await placement(page)).shown, false);

            // A narrow screen: below the view; the string's eleven cells.
            await page.setViewport({ width: 600, height: 1000 });
            await page.click('#HurGomb');
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            now = await placement(page);
            assert.deepEqual([now.shown, now.beside, now.below], [true, false, true]);
            assert.equal(await page.$$eval('#ModeGrid [role="gridcell"]', (c) => c.length), 11);
            await page.click('#KeveroBezaras');
            assert.equal((await placement(page)).shown, false);
        },
    },
    {
        name: 'mixer: terms set with the mouse and the keys; the running frame equals --render --mix',
        async run(t) {
            // [object, display, script, the mix it makes] as the window's
            // test drives its mixer. A click adds at 1; 40 px up: 0.4;
            // eight "−" from 0: −0.4; six "]": 90°; a second click removes.
            // 30 px right on a mode not in the mix: amplitude 1 at 60°; the
            // arrows pass through the cos and sin halves; "[" on a mode not
            // in the mix does nothing, space adds it, Delete removes.
            const Cases = [
                ['string', 'wireframe', 'click 2|drag 5 0 -40|keys 5 R--------]]]]]]|click 9|click 9',
                    '2;5:0.4;6:-0.4@90'],
                ['circle', 'filled', 'click 2,1|drag 2,1,s 30 0|keys 0,0 ++++++D[ [[|keys 3,2 RR X',
                    '0,0:0.3;0,1@330;2,1;2,1,s@60'],
                ['square', 'filled-wireframe', 'click 1,2|drag 3,0 0 25|keys 3,0 ]]]|keys 0,5 U+',
                    '0,4:0.05;1,2;3,0:-0.25@45'],
            ];
            for (const [object, display, script, mix] of Cases) {
                const page = await t.open(`?object=${object}&display=${display}`,
                    { init: virtualDisplay, size: { width: 1200, height: 700 } });
                await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
                await drive(page, script);
                assert.equal(await mixText(page), mix, object);
                // Start, and three passes of the frame loop.
                await page.click('#StartGomb');
                await page.evaluate(() => {
                    for (let pass = 0; pass < 3; ++pass) {
                        window.kvelmarPaint(1000 / 60);
                    }
                });
                assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                    ['--object', object, '--display', display, '--mix', mix, '--state', 'running',
                        '--frames', '3', ...(await viewSizeOption(page))]), `${object}: ${script}`);
                await page.close();
            }
        },
    },
    {
        name: 'mixer: each cell named in the page\'s language as in the window; Törlés and Egyetlen módus',
        async run(t) {
            const page = await t.open('?modes=exact&object=circle&mix=2,1:0.5@90;1,4,s:-1');
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            const names = async () => ({
                term: await cellName(page, '2,1'),
                partner: await cellName(page, '1,4,s'),
                absent: await cellName(page, '0,10'),
                line: await page.$eval('#CellLine', (e) => e.textContent),
                buttons: await page.$$eval('#Kevero button', (b) => b.map((e) => e.textContent)),
                title: await page.$eval('#KeveroCim', (e) => e.textContent),
            });
            assert.deepEqual(await names(), {
                term: '(m 2, N 1) amplitúdó 0,50, fázis 90°',
                partner: '(m 1, N 4, sin) amplitúdó −1,00, fázis 0°',
                absent: '(m 0, N 10) nincs a keverékben',
                line: '(m 0, N 0) nincs a keverékben',
                buttons: ['×', 'Törlés', 'Egyetlen módus'],
                title: 'Módusok keverése',
            });
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            assert.deepEqual(await names(), {
                term: '(m 2, N 1) amplitude 0.50, phase 90°',
                partner: '(m 1, N 4, sin) amplitude −1.00, phase 0°',
                absent: '(m 0, N 10) not in the mix',
                line: '(m 0, N 0) not in the mix',
                buttons: ['×', 'Clear', 'Single mode'],
                title: 'Mix modes',
            });

            // The string's and the rectangle's names, the mix set elsewhere
            // (the address of another visit) and followed.
            await page.click('#HurGomb');
            await page.focus(cell('3'));
            await page.keyboard.press('-');
            await page.keyboard.press('[');
            await page.keyboard.press('[');
            assert.equal(await cellName(page, '3'), '(N 3) amplitude −0.05, phase 330°');
            assert.equal(await page.$eval('#CellLine', (e) => e.textContent),
                '(N 3) amplitude −0.05, phase 330°');
            await page.click('#TeglaGomb');
            await drive(page, 'keys 1,2  ]');
            assert.equal(await cellName(page, '1,2'), '(N 1, M 2) amplitude 1.00, phase 15°');
            assert.equal(await cellName(page, '2,1'), '(N 2, M 1) not in the mix');

            // Clear empties the mix, still shown; Single mode ends it.
            const buttons = () => page.$$eval('#Torles, #EgyetlenModus', (b) => b.map((e) => e.disabled));
            assert.deepEqual(await buttons(), [false, false]);
            await page.click('#Torles');
            assert.equal(await mixText(page), '');
            assert.equal(await cellName(page, '1,2'), '(N 1, M 2) not in the mix');
            assert.deepEqual(await buttons(), [true, false]);
            await page.click('#EgyetlenModus');
            assert.deepEqual(await buttons(), [true, true]);
        },
    },
];
