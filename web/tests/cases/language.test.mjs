// SPDX-License-Identifier: GPL-3.0-or-later
// Hungarian by default, English from the window's translations; the choice
// made in the menu is remembered in the browser, ?lang= chooses for one
// visit only.
import assert from 'node:assert/strict';

import { chooseMenuItem } from '../lib.mjs';

async function texts(page) {
    return page.evaluate(() => {
        const text = (id) => document.getElementById(id).textContent;
        const label = (id) => document.getElementById(id).getAttribute('aria-label');
        return {
            lang: document.documentElement.lang,
            menus: ['FileMenu', 'Szimulacio', 'Nezet', 'Sugo'].map(text),
            stop: document.querySelector('#Stop .menu-text').textContent,
            hur: label('HurGomb'),
            start: label('StartGomb'),
            size: text('MeretText'),
            nodes: text('NodeText'),
            lines: text('NodeLineText'),
            wavelength: text('LambdaCimke').replace(/[0-9.,–-]+ nm$/, ''),
            stored: window.localStorage.getItem('kvelmar.language'),
        };
    });
}

const Hungarian = {
    lang: 'hu',
    menus: ['File', 'Szimuláció', 'Nézet', 'Súgó'],
    stop: 'Stop',
    hur: 'Húr kiválasztása',
    start: 'Start',
    size: 'Méret:',
    nodes: 'Csomópontok száma:',
    lines: 'Csomóvonalak száma:',
    wavelength: 'Hullámhossz:',
};
const English = {
    lang: 'en',
    menus: ['File', 'Simulation', 'View', 'Help'],
    stop: 'Stop',
    hur: 'Choose the string',
    start: 'Start',
    size: 'Size:',
    nodes: 'Number of nodes:',
    lines: 'Nodal lines:',
    wavelength: 'Wavelength:',
};

export const tests = [
    {
        name: 'language: Hungarian first, English from the menu, remembered',
        async run(t) {
            const page = await t.open();
            assert.deepEqual(await texts(page), { ...Hungarian, stored: null });
            assert.equal(await page.$eval('#Magyar', (e) => e.getAttribute('aria-checked')), 'true');

            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            assert.deepEqual(await texts(page), { ...English, stored: 'en' });
            assert.equal(await page.$eval('#English', (e) => e.getAttribute('aria-checked')), 'true');

            // The next visit in the same browser speaks English.
            const again = await t.open('', { profile: page.profile });
            assert.deepEqual(await texts(again), { ...English, stored: 'en' });
            // Alt and the English access letters.
            await again.keyboard.down('Alt');
            await again.keyboard.press('KeyH');
            await again.keyboard.up('Alt');
            assert.equal(await again.$eval('#Sugo', (e) => e.getAttribute('aria-expanded')), 'true');

            // ?lang=hu is for this visit only.
            const once = await t.open('?lang=hu', { profile: page.profile });
            assert.deepEqual(await texts(once), { ...Hungarian, stored: 'en' });
        },
    },
    {
        name: 'language: ?lang=en in a new browser, nothing stored',
        async run(t) {
            const page = await t.open('?lang=en');
            assert.deepEqual(await texts(page), { ...English, stored: null });
        },
    },
];
