// SPDX-License-Identifier: GPL-3.0-or-later
// A bad address shows what is wrong in the page, as plain text, and the
// start scene; it never leaves a blank or half-built page.
import assert from 'node:assert/strict';

import { chooseMenuItem } from '../lib.mjs';

const message = (page) =>
    page.evaluate(() => {
        const box = document.getElementById('Uzenet');
        return box.hidden ? null : [...box.querySelectorAll('p')].map((p) => p.textContent);
    });

// The start scene, as the controls show it.
async function showsStartScene(page) {
    const pressed = await page.$$eval('.speed', (buttons) =>
        buttons.filter((b) => b.getAttribute('aria-pressed') === 'true').map((b) => b.id));
    assert.deepEqual(pressed, ['HurGomb', 'DrotvazGomb']);
    assert.equal(await page.$eval('#MeretEdit', (e) => e.value), '1.00');
    assert.equal(await page.$eval('#NodeSpin', (e) => e.value), '0');
    assert.equal(await page.$eval('html', (e) => e.dataset.ready), 'true');
}

const Cases = [
    ['?object=disc', [
        'Hibás paraméter a címben: „object=disc”.',
        'Lehetséges értékek: string, circle, square.',
        'A kezdő jelenet látható.',
    ]],
    ['?objekt=circle', [
        'Hibás paraméter a címben: „objekt=circle”.',
        'Ismeretlen paraméter. Ismert paraméterek: object, display, state, nodes, nodes-v, nodes-f, size, speed, turn, zoom, lang, frames.',
        'A kezdő jelenet látható.',
    ]],
    ['?display=filled', [
        'Hibás paraméter a címben: „display=filled”.',
        'A húr mindig drótvázként látszik; a kitöltött megjelenítés a membránoké.',
        'A kezdő jelenet látható.',
    ]],
    ['?object=square&nodes=2', [
        'Hibás paraméter a címben: „nodes=2”.',
        'Ez a húr és a körmembrán paramétere; a négyzet alakú membrán csomóvonalait a nodes-v és a nodes-f adja meg.',
        'A kezdő jelenet látható.',
    ]],
    ['?turn=200,0', [
        'Hibás paraméter a címben: „turn=200,0”.',
        'YAW,PITCH alakú értéket vár fokokban, tizedesponttal: YAW -180 és 180, PITCH -85 és 85 között, például 30,20.',
        'A kezdő jelenet látható.',
    ]],
    ['?zoom=9', [
        'Hibás paraméter a címben: „zoom=9”.',
        '0.5 és 2 közötti számot vár, például 1.5.',
        'A kezdő jelenet látható.',
    ]],
    ['?frames=0', [
        'Hibás paraméter a címben: „frames=0”.',
        '1 és 1000000 közötti egész számot vár.',
        'A kezdő jelenet látható.',
    ]],
    ['?nodes=x', [
        'Hibás paraméter a címben: „nodes=x”.',
        'Egész számot vár, például 2.',
        'A kezdő jelenet látható.',
    ]],
];

export const tests = [
    {
        name: 'address in the page: each bad parameter is named, the start scene shown',
        async run(t) {
            for (const [query, lines] of Cases) {
                const page = await t.open(query);
                assert.deepEqual(await message(page), lines, query);
                await showsStartScene(page);
                await page.close();
            }
        },
    },
    {
        name: 'address in the page: markup in a value is shown as text',
        async run(t) {
            const query = `?object=${encodeURIComponent('<img src=x onerror=alert(1)><b>x</b>')}`;
            const page = await t.open(query);
            const lines = await message(page);
            assert.equal(lines[0], 'Hibás paraméter a címben: „object=<img src=x onerror=alert(1)><b>x</b>”.');
            assert.equal(await page.$$eval('#Uzenet img, #Uzenet b', (e) => e.length), 0);
            await showsStartScene(page);
        },
    },
    {
        name: 'address in the page: the message follows the language and can be closed',
        async run(t) {
            const page = await t.open('?speed=3');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            assert.deepEqual(await message(page), [
                'Bad parameter in the address: “speed=3”.',
                'Possible values: 0.25, 0.5, 1, 2.',
                'The start scene is shown.',
            ]);
            await page.click('#UzenetBezaras');
            assert.equal(await message(page), null);
            const good = await t.open('?object=circle&nodes=2', { profile: page.profile });
            assert.equal(await message(good), null);
        },
    },
];
