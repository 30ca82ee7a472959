// SPDX-License-Identifier: GPL-3.0-or-later
// The scene in the address, read by the core's reader of --render's
// options: a bad value is named in the page, as plain text, with what the
// parameter takes, and the start scene is shown (never a blank or
// half-built page); names the page does not know, such as the tracking
// parameters mail and chat programs add to links, are named in a note and
// ignored, and the rest of the address still counts.
import assert from 'node:assert/strict';

import { chooseMenuItem, visibleState } from '../lib.mjs';

const message = (page) =>
    page.evaluate(() => {
        const box = document.getElementById('Uzenet');
        return box.hidden ? null : [...box.querySelectorAll('p')].map((p) => p.textContent);
    });

// The start scene, as the controls show it.
async function showsStartScene(page) {
    const state = await visibleState(page);
    assert.deepEqual(state.pressed, ['HurGomb', 'DrotvazGomb']);
    assert.deepEqual(state.checked, ['NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar']);
    assert.equal(state.size, '1.00');
    assert.equal(state.nodes, '0');
    assert.equal(await page.$eval('html', (e) => e.dataset.ready), 'true');
}

const Bad = 'Hibás paraméter a címben: „%1”.';
const Start = 'A kezdő jelenet látható.';
const bad = (pair, rule) => [Bad.replace('%1', pair), rule, Start];
const MixRule = 'Pontosvesszővel elválasztott INDEX[:AMPLITÚDÓ][@FÁZIS] tagokat vár: az INDEX az '
    + 'objektum egy módusa (a húrnál N, a körmembránnál m,N vagy m,N,s, a négyzet alakú membránnál '
    + 'N,M), az AMPLITÚDÓ -1 és 1 közötti, a FÁZIS fokokban, minden módus egyszer, például 2,1;2,1,s@-90.';

// A bad value: the message, and the start scene.
const Faults = [
    ['?object=disc', bad('object=disc', 'Lehetséges értékek: string, circle, square.')],
    ['?object=Circle', bad('object=Circle', 'Lehetséges értékek: string, circle, square.')],
    ['?state=paused',
        bad('state=paused', 'Lehetséges értékek: still, running, full-field.')],
    ['?display=filled', bad('display=filled',
        'A húr mindig drótvázként látszik; a kitöltött megjelenítés a membránoké.')],
    ['?object=square&nodes=2', bad('nodes=2', 'Ez a húr és a körmembrán paramétere.')],
    ['?object=circle&nodes-v=1', bad('nodes-v=1', 'Ez a négyzet alakú membrán paramétere.')],
    ['?nodes=x', bad('nodes=x', '0 és 10 közötti egész számot vár.')],
    ['?nodes=11', bad('nodes=11', '0 és 10 közötti egész számot vár.')],
    ['?size=7', bad('size=7', '0.02 és 1 közötti számot vár, például 0.5.')],
    ['?size=0,5', bad('size=0,5', '0.02 és 1 közötti számot vár, például 0.5.')],
    ['?speed=3', bad('speed=3', 'Lehetséges értékek: 0.25, 0.5, 1, 2.')],
    ['?turn=200,0', bad('turn=200,0',
        'YAW,PITCH alakú értéket vár fokokban, tizedesponttal: YAW -180 és 180, PITCH -85 és 85 között, például 30,20.')],
    ['?zoom=9', bad('zoom=9', '0.5 és 2 közötti számot vár, például 1.5.')],
    ['?frames=0', bad('frames=0', '1 és 1000000 közötti egész számot vár.')],
    ['?lang=de', bad('lang=de', 'Lehetséges értékek: hu, en.')],
    ['?object=circle&nodes=2&lang=de', bad('lang=de', 'Lehetséges értékek: hu, en.')],
    // The first bad one in the command line's order: the choices first.
    ['?zoom=9&object=disc', bad('object=disc', 'Lehetséges értékek: string, circle, square.')],
    // A mix: its terms' form, and that it is made of the exact modes.
    ['?object=circle&mix=9,1', bad('mix=9,1', MixRule)],
    ['?mix=2,1', bad('mix=2,1', MixRule)],
    ['?object=square&mix=1,1:2', bad('mix=1,1:2', MixRule)],
    ['?object=circle&modes=classic&mix=2,1', bad('mix=2,1',
        'A keverék pontos módusokból áll: hagyja el a modes=classic paramétert.')],
    // A half-good address sets up nothing of it.
    ['?object=circle&nodes=2&speed=9', bad('speed=9', 'Lehetséges értékek: 0.25, 0.5, 1, 2.')],
];

export const tests = [
    {
        name: 'address in the page: each bad value is named, the start scene shown',
        async run(t) {
            const page = await t.open();
            for (const [query, lines] of Faults) {
                await page.goto(`${t.origin}/${query}`);
                await page.waitForSelector('html[data-ready]');
                assert.deepEqual(await message(page), lines, query);
                await showsStartScene(page);
            }
        },
    },
    {
        name: 'address in the page: unknown names are noted and ignored, the rest counts',
        async run(t) {
            const page = await t.open(
                '?utm_source=mail&object=circle&fbclid=a1&nodes=2&scale=2&utm_source=x');
            assert.deepEqual(await message(page), [
                'A cím ismeretlen paramétereit a Kvelmar figyelmen kívül hagyja: utm_source, fbclid, scale.',
            ]);
            const state = await visibleState(page);
            assert.deepEqual(state.pressed, ['KorGomb', 'DrotvazGomb']);
            assert.equal(state.nodes, '2');
            // With a bad value as well: both are said.
            await page.goto(`${t.origin}/?ref=chat&zoom=x`);
            await page.waitForSelector('html[data-ready]');
            assert.deepEqual(await message(page), [
                ...bad('zoom=x', '0.5 és 2 közötti számot vár, például 1.5.'),
                'A cím ismeretlen paramétereit a Kvelmar figyelmen kívül hagyja: ref.',
            ]);
            await showsStartScene(page);
        },
    },
    {
        name: 'address in the page: markup in a name or a value is shown as text',
        async run(t) {
            const markup = '<img src=x onerror=alert(1)><b>x</b>';
            const query = `?object=${encodeURIComponent(markup)}&${encodeURIComponent(markup)}=1`;
            const page = await t.open(query);
            const lines = await message(page);
            assert.equal(lines[0], `Hibás paraméter a címben: „object=${markup}”.`);
            assert.equal(lines[3], `A cím ismeretlen paramétereit a Kvelmar figyelmen kívül hagyja: ${markup}.`);
            assert.equal(await page.$$eval('#Uzenet img, #Uzenet b', (e) => e.length), 0);
            await showsStartScene(page);
        },
    },
    {
        name: 'address in the page: the message follows the language and can be closed',
        async run(t) {
            const page = await t.open('?speed=3&gclid=1');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            assert.deepEqual(await message(page), [
                'Bad parameter in the address: “speed=3”.',
                'Possible values: 0.25, 0.5, 1, 2.',
                'The start scene is shown.',
                'Kvelmar ignores the unknown parameters in the address: gclid.',
            ]);
            await page.goto(`${t.origin}/?object=square&nodes=1`);
            await page.waitForSelector('html[data-ready]');
            assert.deepEqual((await message(page))[1], 'This belongs to the string and the circular membrane.');
            await page.click('#UzenetBezaras');
            assert.equal(await message(page), null);
            const good = await t.open('?object=circle&nodes=2', { profile: page.profile });
            assert.equal(await message(good), null);
        },
    },
];
