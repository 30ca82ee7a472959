// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the inputs, bad text included: the size input keeps the
// spin edit's rules (the core's), the node inputs those of an integer spin
// box; every change reaches the core and the read-out.
import assert from 'node:assert/strict';

const value = (page, id) => page.$eval(`#${id}`, (e) => e.value);
const wavelength = (page) => page.$eval('#LambdaCimke', (e) => e.textContent);

// Enters the input anew (which selects its text) and types.
async function typeInto(page, id, text) {
    await page.$eval(`#${id}`, (e) => e.blur());
    await page.focus(`#${id}`);
    await page.keyboard.type(text);
}

export const tests = [
    {
        name: 'inputs: the size input takes a number, refuses the rest, holds its range',
        async run(t) {
            const page = await t.open();
            await typeInto(page, 'MeretEdit', '0.5');
            assert.equal(await value(page, 'MeretEdit'), '0.5');
            assert.equal(await wavelength(page), 'Hullámhossz:1.00 nm');

            await typeInto(page, 'MeretEdit', 'x,é'); // nothing of it is taken
            assert.equal(await value(page, 'MeretEdit'), '0.5');
            await page.keyboard.press('Backspace');
            assert.equal(await value(page, 'MeretEdit'), '');
            assert.equal(await wavelength(page), 'Hullámhossz:0.04 nm'); // empty reads as 0.02
            await page.keyboard.type('0.25'); // three characters at most
            assert.equal(await value(page, 'MeretEdit'), '0.2');

            await typeInto(page, 'MeretEdit', '5');
            await page.focus('#NodeSpin'); // leaving it holds the value to the range
            assert.equal(await value(page, 'MeretEdit'), '1.00');

            await page.focus('#MeretEdit');
            await page.keyboard.press('ArrowUp'); // at the top: stays
            assert.equal(await value(page, 'MeretEdit'), '1.00');
            await page.keyboard.press('ArrowDown');
            assert.equal(await value(page, 'MeretEdit'), '0.99');
            await page.click('#MeretSpin .spin-up');
            assert.equal(await value(page, 'MeretEdit'), '1.00');
            const box = await page.$('#MeretSpin');
            await box.hover();
            await page.mouse.wheel({ deltaY: 100 });
            assert.equal(await value(page, 'MeretEdit'), '0.99');
            assert.equal(await wavelength(page), 'Hullámhossz:1.98 nm');

            await typeInto(page, 'MeretEdit', '0.0');
            await page.keyboard.press('Tab');
            assert.equal(await value(page, 'MeretEdit'), '0.02');
        },
    },
    {
        name: 'inputs: the node inputs take whole numbers within their range only',
        async run(t) {
            const page = await t.open();
            await typeInto(page, 'NodeSpin', '99'); // the second 9 would leave the range
            assert.equal(await value(page, 'NodeSpin'), '9');
            assert.equal(await wavelength(page), 'Hullámhossz:0.20 nm');
            await typeInto(page, 'NodeSpin', 'a-');
            assert.equal(await value(page, 'NodeSpin'), '9');
            await page.keyboard.press('Backspace');
            await page.keyboard.press('Tab'); // left empty: shows its value again
            assert.equal(await value(page, 'NodeSpin'), '9');
            await page.focus('#NodeSpin');
            await page.keyboard.press('ArrowUp');
            await page.keyboard.press('ArrowUp');
            assert.equal(await value(page, 'NodeSpin'), '10');

            await page.click('#TeglaGomb');
            await typeInto(page, 'NodeSpinV', '7');
            assert.equal(await value(page, 'NodeSpinV'), '0');
            await typeInto(page, 'NodeSpinV', '1');
            await typeInto(page, 'NodeSpinF', '1');
            assert.equal(await wavelength(page), 'Hullámhossz:0.45 nm');
            // Each object keeps its own values.
            await page.click('#HurGomb');
            assert.equal(await value(page, 'NodeSpin'), '10');
            await page.click('#KorGomb');
            assert.equal(await value(page, 'NodeSpin'), '0');
        },
    },
    {
        name: 'inputs: numbers with the locale\'s decimal comma',
        async run(t) {
            const page = await t.open('', { locale: 'hu-HU' });
            assert.equal(await value(page, 'MeretEdit'), '1,00');
            assert.equal(await wavelength(page), 'Hullámhossz:2,00 nm');
            await typeInto(page, 'MeretEdit', '0.5'); // the point is not this locale's
            assert.equal(await value(page, 'MeretEdit'), '05');
            await typeInto(page, 'MeretEdit', '0,5');
            assert.equal(await value(page, 'MeretEdit'), '0,5');
            assert.equal(await wavelength(page), 'Hullámhossz:1,00 nm');
        },
    },
];
