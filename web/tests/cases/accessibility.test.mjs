// SPDX-License-Identifier: GPL-3.0-or-later
// Every control has a name a screen reader can say (a button's is its hint,
// in the page's language), and an axe-core audit finds nothing serious or
// critical: at start, with a menu open, in English, with the mixer open,
// with the help open, and on a phone's screen in both languages. The view's description in words
// follows the scene, once it settles, never frame by frame.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

import { chooseMenuItem, click } from '../lib.mjs';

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
                MegutesGomb: 'Megütés',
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
            await page.click('#KorGomb');
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            await page.keyboard.press('Space');
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('-');
            await audit(page, 'with the mixer open, the circle\'s terms in it');
            await page.keyboard.press('Escape');
            await chooseMenuItem(page, 'Sugo', 'Tartalom');
            await page.waitForSelector('#HelpText h1');
            await audit(page, 'with the help open');
        },
    },
    {
        name: 'accessibility: the axe-core audit on a phone\'s screen, in both languages',
        async run(t) {
            const page = await t.open('?object=circle', { size: { width: 390, height: 844 } });
            await audit(page, 'narrow, Hungarian');
            await page.click('#Nezet');
            await page.click('#Objektum');
            await audit(page, 'narrow, with a submenu open');
            await page.keyboard.press('Escape');
            await page.keyboard.press('Escape');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await page.click('#TeglaGomb');
            await audit(page, 'narrow, English, the square membrane');
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            await page.keyboard.press('Space');
            await audit(page, 'narrow, English, the mixer open below the view');
        },
    },
    {
        name: 'accessibility: the view\'s description follows the scene, not the frames',
        async run(t) {
            // The Hungarian locale writes the decimal comma, as the read-out does.
            const page = await t.open('?object=circle&nodes=2&speed=0.5&state=running',
                { locale: 'hu-HU' });
            const region = await page.$eval('#NezetLeiras', (e) => [e.getAttribute('aria-live'),
                document.getElementById('view').getAttribute('aria-describedby')]);
            assert.deepEqual(region, ['polite', 'NezetLeiras']);
            const description = async (expected) => {
                await page.waitForFunction((text) =>
                    document.getElementById('NezetLeiras').textContent === text,
                { timeout: 5000 }, expected).catch(async () => {
                    const shown = await page.$eval('#NezetLeiras', (e) => e.textContent);
                    assert.fail(`description "${shown}", expected "${expected}"`);
                });
            };
            const wavelength = async () =>
                (await page.$eval('#LambdaCimke', (e) => e.textContent)).match(/([0-9,]+) nm$/)[1];
            const number = await wavelength();
            assert.match(number, /^0,\d\d$/);
            await description(`Körmembrán, 2 csomókör, fél sebességgel fut, hullámhossz ${number} nm`);

            // Running on: frames come, the description is not written again.
            const writes = () => page.evaluate(() => new Promise((done) => {
                let count = 0;
                const observer = new MutationObserver((records) => {
                    count += records.length;
                });
                observer.observe(document.getElementById('NezetLeiras'),
                    { childList: true, characterData: true, subtree: true });
                setTimeout(() => {
                    observer.disconnect();
                    done(count);
                }, 1500);
            }));
            assert.equal(await writes(), 0, 'written while only the frames changed');

            await click(page, 'StartGomb');
            await description(`Körmembrán, 2 csomókör, szünetel, hullámhossz ${number} nm`);
            await click(page, 'MerevGomb');
            await description(`Körmembrán, 2 csomókör, a teljes hullámteret mutatja, hullámhossz ${number} nm`);
            await click(page, 'StopGomb'); // the object at rest, as loaded: no nodal circle
            await description(`Körmembrán, 0 csomókör, áll, hullámhossz ${await wavelength()} nm`);
            await click(page, 'TeglaGomb');
            await description(`Négyzet alakú membrán, csomóvonalak: vízszintesen 0, függőlegesen 0, áll, ` +
                `hullámhossz ${await wavelength()} nm`);

            // Quick changes: one description, once they settle.
            await click(page, 'HurGomb');
            await description(`Húr, 0 csomópont, áll, hullámhossz ${await wavelength()} nm`);
            const counted = writes();
            await page.focus('#NodeSpin');
            for (let i = 0; i < 3; ++i) {
                await page.keyboard.press('ArrowUp');
            }
            assert.equal(await counted, 1, 'written once for three quick steps');
            await description(`Húr, 3 csomópont, áll, hullámhossz ${await wavelength()} nm`);
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('ArrowDown');
            await description(`Húr, 1 csomópont, áll, hullámhossz ${await wavelength()} nm`);

            // In English, from the translations.
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await description(`String, 1 node, stopped, wavelength ${await wavelength()} nm`);
            await click(page, 'KorGomb');
            await page.focus('#NodeSpin');
            await page.keyboard.press('ArrowUp');
            await page.keyboard.press('ArrowUp');
            await chooseMenuItem(page, 'Szimulacio', 'Sebesseg', 'DuplaSebesseg');
            await click(page, 'StartGomb');
            await description(`Circular membrane, 2 nodal circles, running at double speed, ` +
                `wavelength ${await wavelength()} nm`);

            // The exact modes add the nodal diameters and the frequency ratio.
            const ratio = async (digits) => {
                await page.waitForFunction((text) =>
                    document.getElementById('FrekvenciaCimke').textContent.replaceAll(',', '.') === text,
                { timeout: 5000 }, `f / f₁ = ${digits}`);
                return page.$eval('#FrekvenciaCimke', (e) => e.textContent);
            };
            await chooseMenuItem(page, 'Szimulacio', 'PontosModusok');
            await description(`Circular membrane, 2 nodal circles, 0 nodal diameters, running at ` +
                `double speed, wavelength ${await wavelength()} nm, ${await ratio('3.598')}`);
            // (1, 2) at double speed passes a quarter of pi a frame: the time
            // rule slows it to (pi / 4) / (4.230 x 0.2) = 0.93 of the speed.
            await page.focus('#AtmeroSpin');
            await page.keyboard.press('ArrowUp');
            await description(`Circular membrane, 2 nodal circles, 1 nodal diameter, running at ` +
                `double speed, wavelength ${await wavelength()} nm, ${await ratio('4.230  × 0.93')}`);
        },
    },
    {
        name: 'accessibility: the view\'s description of a mix names its terms and the three strongest, in both languages',
        async run(t) {
            // Ties of |amplitude| go to the lower frequency: the circle's
            // f / f1 is j(m, N + 1) / j(0, 1), (3, 0) 6.380 below (1, 1) 7.016;
            // the string's is N + 1. Amplitudes with two decimals, halves
            // to even (0.125 is 0.12, -0.375 is -0.38).
            const Scenes = [
                ['hu', 'hu-HU', 'object=circle&mix=2,1:0.5;0,1;1,1,s:-0.25;3,0:0.25',
                    'Körmembrán, 4 módus keveréke; a legerősebbek (0, 1) 1,00, (2, 1) 0,50, (3, 0) 0,25, …, '],
                ['hu', 'hu-HU', 'object=square&mix=1,2:0.125;0,0:-0.375',
                    'Négyzet alakú membrán, 2 módus keveréke; a legerősebbek (0, 0) -0,38, (1, 2) 0,12, '],
                ['hu', 'hu-HU', 'object=circle&mix=2,1,s',
                    'Körmembrán, 1 módus keveréke; a legerősebb (2, 1, sin) 1,00, '],
                ['en', 'en-US', 'object=circle&mix=2,1:0.5;0,1;1,1,s:-0.25;3,0:0.25',
                    'Circular membrane, Mix of 4 modes; strongest (0, 1) 1.00, (2, 1) 0.50, (3, 0) 0.25, …, '],
                ['en', 'en-US', 'mix=3;1:-0.5;0:0.5',
                    'String, Mix of 3 modes; strongest (3) 1.00, (0) 0.50, (1) -0.50, '],
                ['en', 'en-US', 'object=square&mix=1,2:0.125;0,0:-0.375',
                    'Square membrane, Mix of 2 modes; strongest (0, 0) -0.38, (1, 2) 0.12, '],
            ];
            for (const [lang, locale, query, start] of Scenes) {
                const page = await t.open(`?lang=${lang}&${query}`, { locale });
                await page.waitForFunction((text) =>
                    document.getElementById('NezetLeiras').textContent.startsWith(text),
                { timeout: 5000 }, start).catch(async () => {
                    const shown = await page.$eval('#NezetLeiras', (e) => e.textContent);
                    assert.fail(`${query}: description "${shown}", expected it to start "${start}"`);
                });
                await page.close();
            }
        },
    },
    {
        name: 'accessibility: while a mix is shown the read-out is the window\'s: the inputs\' mode, slowed for the mix',
        async run(t) {
            // The mix's fastest term (1, 2) at double speed: j(1, 3) / j(0, 1)
            // = 4.230, slowed to (pi / 4) / (4.230 x 0.2) = 0.93; the ratio
            // line keeps the inputs' mode, (0, 0): 1.000.
            const page = await t.open('?lang=en&object=circle&speed=2&mix=0,0;1,2:0.5');
            await page.waitForFunction(() =>
                document.getElementById('FrekvenciaCimke').textContent === 'f / f₁ = 1.000  × 0.93',
            { timeout: 5000 }).catch(async () => {
                assert.fail(`the ratio line "${await page.$eval('#FrekvenciaCimke', (e) => e.textContent)}"`);
            });
            assert.equal(await page.$eval('#FrekvenciaCimke', (e) => e.hidden), false);
            assert.match(await page.$eval('#LambdaCimke', (e) => e.textContent), /^Wavelength: ?[0-9.]+ nm$/);
        },
    },
];
