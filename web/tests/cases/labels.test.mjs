// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's texts are shown whole: on a desktop's screen (the window's
// layout, the client area clipping what runs past it) and on a phone's
// (the grid), in both languages, for every object and in both kinds of
// modes. A text's box lies inside the panel and the part of it one sees,
// its text needs no more room than its box has, and it covers no other
// text and no input.
import assert from 'node:assert/strict';

import { chooseMenuItem, click } from '../lib.mjs';

const Desktop = { width: 1280, height: 800 };
const Phone = { width: 390, height: 844 };

async function settle(page) {
    await page.evaluate(() => new Promise((done) => {
        let frames = 4;
        const next = () => (--frames === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
}

// What is wrong with the panel's shown texts, in words.
async function labelFaults(page) {
    return page.evaluate(() => {
        const faults = [];
        const rect = (e) => e.getBoundingClientRect();
        const shown = (e) => {
            const r = rect(e);
            return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility === 'visible';
        };
        const panel = rect(document.getElementById('Panel1'));
        const client = rect(document.getElementById('Client'));
        // What one sees of the panel: the client area clips it in the
        // window's layout; on a narrow screen the page's width does.
        const clips = getComputedStyle(document.getElementById('Client')).overflow !== 'visible';
        const seen = {
            left: Math.max(panel.left, clips ? client.left : 0),
            top: Math.max(panel.top, clips ? client.top : -Infinity),
            right: Math.min(panel.right, clips ? client.right : window.innerWidth),
            bottom: Math.min(panel.bottom, clips ? client.bottom : Infinity),
        };
        const texts = [...document.querySelectorAll('#Panel1 .text')].filter(shown);
        const inputs = [...document.querySelectorAll('#Panel1 .spin, #Panel1 button')].filter(shown);
        const overlap = (a, b) =>
            a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
        texts.forEach((text, index) => {
            const box = rect(text);
            const name = `${text.id} "${text.textContent}"`;
            if (text.scrollWidth > text.clientWidth || text.scrollHeight > text.clientHeight) {
                faults.push(`${name}: its text is ${text.scrollWidth} x ${text.scrollHeight}, `
                    + `its box ${text.clientWidth} x ${text.clientHeight}`);
            }
            if (box.left < seen.left - 0.5 || box.right > seen.right + 0.5 || box.top < seen.top - 0.5
                || box.bottom > seen.bottom + 0.5) {
                faults.push(`${name}: from ${box.left} to ${box.right} (${box.top} to ${box.bottom}), `
                    + `the panel seen from ${seen.left} to ${seen.right} (${seen.top} to ${seen.bottom})`);
            }
            // Each pair of texts once, and every input.
            for (const other of [...texts.slice(index + 1), ...inputs]) {
                if (overlap(box, rect(other))) {
                    faults.push(`${name} covers ${other.id || other.className}`);
                }
            }
        });
        return faults;
    });
}

// Every object, in the exact modes and then in the classic ones; `exact`
// is the modes the page is in, and the page is left in the classic ones.
async function everyScene(page, exact, check) {
    for (const inExact of [true, false]) {
        if (inExact !== exact) {
            await chooseMenuItem(page, 'Szimulacio', 'PontosModusok');
            exact = inExact;
        }
        for (const button of ['KorGomb', 'TeglaGomb', 'HurGomb']) {
            await click(page, button);
            await settle(page);
            await check(`${exact ? 'exact' : 'classic'} ${button}`);
        }
    }
}

export const tests = [
    {
        name: 'labels: the panel\'s texts are whole at 1280 x 800 and on a phone, both languages, every object',
        async run(t) {
            for (const [layout, size] of [['desktop', Desktop], ['phone', Phone]]) {
                // The page starts where the rectangle's texts are not shown
                // (the circle's diameters are), and the language changes
                // there too: the texts are written while hidden.
                const page = await t.open('?lang=hu&modes=exact&object=circle', { size });
                const checkIn = (lang) => async (scene) => {
                    assert.deepEqual(await labelFaults(page), [], `${layout} ${lang} ${scene}`);
                };
                await everyScene(page, true, checkIn('hu'));
                await chooseMenuItem(page, 'Szimulacio', 'PontosModusok');
                await click(page, 'KorGomb');
                await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
                await everyScene(page, true, checkIn('en'));
                await page.close();

                // The longest read-outs: the circle's fastest mode at double
                // speed, its ratio's line with the time rule's slowing.
                for (const lang of ['hu', 'en']) {
                    const long = await t.open(`?lang=${lang}&modes=exact&object=circle&nodes=10&diameters=5`
                        + '&speed=2&state=running', { size });
                    await settle(long);
                    assert.deepEqual(await labelFaults(long), [], `${layout} ${lang} the circle's (5, 10)`);
                    await long.close();
                }
            }
        },
    },
    {
        name: 'labels: switching between a phone\'s width and a desktop\'s measures the texts again',
        async run(t) {
            // Each text of the panel as written: its narrowing and its width.
            const texts = (page) => page.$$eval('#Panel1 .text', (list) => list.map((e) =>
                `${e.id} ${e.style.transform || 'whole'} ${e.getBoundingClientRect().width.toFixed(2)}`));
            for (const query of ['?lang=hu&modes=exact&object=circle', '?lang=hu&object=square',
                '?lang=en&modes=exact&object=circle']) {
                const desktop = await t.open(query, { size: Desktop });
                await settle(desktop);
                const wanted = await texts(desktop);
                await desktop.close();

                const page = await t.open(query, { size: Phone });
                await settle(page);
                assert.deepEqual(await labelFaults(page), [], `${query} on the phone`);
                await page.setViewport(Desktop);
                await settle(page);
                assert.deepEqual(await labelFaults(page), [], `${query} phone, then desktop`);
                assert.deepEqual(await texts(page), wanted, `${query}: as the desktop writes them`);
                await page.setViewport(Phone);
                await settle(page);
                assert.deepEqual(await labelFaults(page), [], `${query} desktop, then phone again`);
                await page.close();
            }
        },
    },
];
