// SPDX-License-Identifier: GPL-3.0-or-later
// Every control has a name a screen reader can say (a button's is its hint,
// in the page's language), and an axe-core audit finds nothing serious or
// critical: at start, with a menu open, in English, with the help open.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

import { chooseMenuItem } from '../lib.mjs';

const require = createRequire(import.meta.url);

async function audit(page, what) {
    const axe = await readFile(require.resolve('axe-core/axe.min.js'), 'utf8');
    // Evaluated by the test's driver, which the page's policy does not
    // govern; the page itself never runs code from text.
    await page.evaluate(axe);
    const violations = await page.evaluate(async () => {
        const results = await window.axe.run(document, { resultTypes: ['violations'] });
        return results.violations.map((v) => ({
            id: v.id,
            impact: v.impact,
            nodes: v.nodes.map((n) => n.target.join(' ')),
        }));
    });
    const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
    assert.deepEqual(serious, [], `${what}: ${JSON.stringify(serious, null, 1)}`);
}

// The accessible names, as the browser works them out.
async function names(page, selector) {
    const handles = await page.$$(selector);
    const result = {};
    for (const handle of handles) {
        const id = await handle.evaluate((e) => e.id);
        const node = await page.accessibility.snapshot({ root: handle, interestingOnly: false });
        result[id] = node?.name ?? '';
    }
    return result;
}

export const tests = [
    {
        name: 'accessibility: names of the buttons (their hints) and of the inputs',
        async run(t) {
            const page = await t.open();
            assert.deepEqual(await names(page, '.speed'), {
                HurGomb: 'Húr kiválasztása',
                KorGomb: 'Körmembrán kiválasztása',
                TeglaGomb: 'Négyzet alakú membrán kiválasztása',
                DrotvazGomb: 'Drótvázas megjelenítés',
                KitoltottGomb: 'Kitöltött',
                KitoltottDrotvazGomb: 'Kitöltött megjelenítés',
                StartGomb: 'Start',
                StopGomb: 'Stop',
                MerevGomb: 'Teljes Hullámtér',
            });
            const titles = await page.$$eval('.speed', (buttons) =>
                buttons.map((b) => [b.id, b.title, b.getAttribute('aria-label')]));
            for (const [id, title, label] of titles) {
                // The window shows no hint for KitoltottGomb.
                assert.equal(title, id === 'KitoltottGomb' ? '' : label, id);
            }
            assert.deepEqual(await names(page, '#MeretEdit, #NodeSpin, #NodeSpinV, #NodeSpinF'), {
                MeretEdit: 'Méret:',
                NodeSpin: 'Csomópontok száma:',
                NodeSpinV: 'Visszintesen:',
                NodeSpinF: 'Függőlegesen:',
            });
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            const english = await names(page, '#HurGomb, #MeretEdit');
            assert.deepEqual(english, { HurGomb: 'Choose the string', MeretEdit: 'Size:' });
        },
    },
    {
        name: 'accessibility: the hint of a button in the status line',
        async run(t) {
            const page = await t.open();
            await page.hover('#KorGomb');
            assert.equal(await page.$eval('#StatusBar1', (e) => e.textContent), 'Körmembrán kiválasztása');
            await page.hover('#KitoltottGomb');
            assert.equal(await page.$eval('#StatusBar1', (e) => e.textContent), '');
            await page.focus('#view');
            assert.match(await page.$eval('#StatusBar1', (e) => e.textContent), /^Forgatás: húzás/);
        },
    },
    {
        name: 'accessibility: an axe-core audit finds nothing serious',
        async run(t) {
            const page = await t.open();
            await audit(page, 'at start');
            await page.click('#Nezet');
            await page.hover('#Megjelenit');
            await audit(page, 'with a menu open');
            await page.keyboard.press('Escape');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await page.click('#TeglaGomb');
            await audit(page, 'in English with the square membrane');
            await chooseMenuItem(page, 'Sugo', 'Tartalom');
            await page.waitForSelector('#HelpText h1');
            await audit(page, 'with the help open');
        },
    },
];
