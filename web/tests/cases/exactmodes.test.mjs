// SPDX-License-Identifier: GPL-3.0-or-later
// The exact modes in the page, as in the window: Szimuláció › Pontos
// módusok switches them (a check mark), the circle's nodal diameters'
// input takes the node lines' place, shown and enabled for the circle in
// the exact modes only, the read-out's second line gives f / f₁ in the
// exact modes only, and the status line warns while the mode swings too
// fast to follow. The canvas equals `kvelmar --render --modes exact
// --diameters M` for the same scene; modes= and diameters= in the address
// take what --modes and --diameters take.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

import {
    assertSamePixels,
    canvasPixels,
    chooseMenuItem,
    click,
    renderPicture, viewSizeOption,
    visibleState,
    waitForFrames,
} from '../lib.mjs';

const require = createRequire(import.meta.url);

// The serious and critical findings of an axe-core audit of the page.
async function seriousFindings(page) {
    await page.evaluate(await readFile(require.resolve('axe-core/axe.min.js'), 'utf8'));
    return page.evaluate(async () => {
        const results = await window.axe.run(document, { resultTypes: ['violations'] });
        return results.violations
            .filter((v) => v.impact === 'serious' || v.impact === 'critical')
            .map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(' ')) }));
    });
}

// Waits until the passes after an input have drawn and shown their frame.
async function settle(page) {
    await page.evaluate(() => new Promise((done) => {
        let frames = 6;
        const next = () => (--frames === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
}

// What the page shows of the exact modes.
function exactState(page) {
    return page.evaluate(() => {
        const byId = (id) => document.getElementById(id);
        // A row the panel does not show keeps its box, unseen.
        const shown = (id) => byId(id).checkVisibility({ visibilityProperty: true });
        return {
            item: byId('PontosModusok').getAttribute('aria-checked'),
            mark: byId('PontosModusok').querySelector('.menu-mark').textContent,
            diametersShown: shown('AtmeroSpin') && shown('AtmeroText'),
            diametersEnabled:
                !byId('AtmeroSpin').disabled && !byId('AtmeroText').classList.contains('disabled'),
            diameters: byId('AtmeroSpin').value,
            nodeLinesShown: shown('NodeSpinV') && shown('NodeLineText'),
            ratioShown: shown('FrekvenciaCimke'),
            ratio: byId('FrekvenciaCimke').textContent,
            status: byId('StatusBar1').textContent,
        };
    });
}

const message = (page) =>
    page.evaluate(() => {
        const box = document.getElementById('Uzenet');
        return box.hidden ? null : [...box.querySelectorAll('p')].map((p) => p.textContent);
    });

// The classic modes as the page shows them: the item unchecked, the node
// lines in their place, no diameters, no second line, no warning.
async function assertClassic(page, what) {
    const state = await exactState(page);
    assert.deepEqual(
        [state.item, state.mark, state.diametersShown, state.diametersEnabled,
            state.nodeLinesShown, state.ratioShown, state.status],
        ['false', '', false, false, true, false, ''],
        what,
    );
}

export const tests = [
    {
        name: 'exact modes: the menu item, the nodal diameters and f / f₁ follow the mode and the object; the canvas equals --render --modes exact',
        async run(t) {
            const scene = ['--object', 'circle', '--display', 'filled', '--nodes', '1', '--state',
                'full-field'];
            const same = async (page, options, what) => {
                await settle(page);
                assertSamePixels(await canvasPixels(page),
                    await renderPicture(t.options.kvelmar, [...scene, ...options, ...await viewSizeOption(page)]), what);
            };
            const page = await t.open('?object=circle&display=filled&nodes=1&state=full-field&frames=1');
            await waitForFrames(page, 1);
            await assertClassic(page, 'at the start');

            await chooseMenuItem(page, 'Szimulacio', 'PontosModusok');
            let state = await exactState(page);
            assert.deepEqual(
                [state.item, state.mark, state.diametersShown, state.diametersEnabled,
                    state.diameters, state.nodeLinesShown, state.ratioShown, state.ratio],
                ['true', '✓', true, true, '0', false, true, 'f / f₁ = 2.295'],
            );
            await same(page, ['--modes', 'exact'], 'exact, (0, 1)');

            // Typed, then stepped with the arrow key and the spin button.
            await page.click('#AtmeroSpin', { clickCount: 3 });
            await page.keyboard.type('2');
            assert.equal((await exactState(page)).ratio, 'f / f₁ = 3.500');
            await same(page, ['--modes', 'exact', '--diameters', '2'], 'typed: (2, 1)');
            await page.keyboard.press('ArrowUp');
            assert.equal((await exactState(page)).ratio, 'f / f₁ = 4.059');
            await same(page, ['--modes', 'exact', '--diameters', '3'], 'stepped: (3, 1)');
            // More than five is refused as it is typed; five is the top.
            await page.click('#AtmeroSpin', { clickCount: 3 });
            await page.keyboard.type('9');
            assert.equal((await exactState(page)).diameters, '3');
            for (let i = 0; i < 4; ++i) {
                await page.click('#AtmeroSpinBox .spin-up');
            }
            assert.equal((await exactState(page)).diameters, '5');

            // Another object: the input hides (the rectangle's lines are
            // back, greyed for the string); the circle again finds its count.
            await click(page, 'HurGomb');
            state = await exactState(page);
            assert.deepEqual([state.diametersShown, state.diametersEnabled, state.nodeLinesShown,
                state.ratioShown], [false, false, true, true]);
            assert.equal((await visibleState(page)).nodeLinesEnabled, false);
            await click(page, 'KorGomb');
            state = await exactState(page);
            assert.deepEqual([state.diametersShown, state.diametersEnabled, state.diameters],
                [true, true, '5']);

            // In English, the window's words.
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            assert.equal(await page.$eval('#AtmeroText', (e) => e.textContent), 'Nodal diameters:');
            assert.equal(await page.$eval('#PontosModusok .menu-text', (e) => e.textContent),
                'Exact modes');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'Magyar');
            assert.equal(await page.$eval('#AtmeroText', (e) => e.textContent),
                'Csomóátmérők száma:');

            // Off again: the classic picture, the count kept for next time.
            await chooseMenuItem(page, 'Szimulacio', 'PontosModusok');
            await assertClassic(page, 'off again');
            await same(page, [], 'classic again');
            await chooseMenuItem(page, 'Szimulacio', 'PontosModusok');
            assert.equal((await exactState(page)).diameters, '5');
            await same(page, ['--modes', 'exact', '--diameters', '5'], 'exact again: (5, 1)');
        },
    },
    {
        name: 'exact modes: modes= and diameters= in the address as --modes and --diameters; a bad one leaves the start scene',
        async run(t) {
            const page = await t.open(
                '?modes=exact&object=circle&display=filled&nodes=1&diameters=2&state=running&frames=5');
            await waitForFrames(page, 5);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar, [
                '--modes', 'exact', '--object', 'circle', '--display', 'filled', '--nodes', '1',
                '--diameters', '2', '--state', 'running', '--frames', '5', ...await viewSizeOption(page)]), 'from the address');
            const state = await exactState(page);
            assert.deepEqual([state.item, state.diametersShown, state.diameters, state.ratio],
                ['true', true, '2', 'f / f₁ = 3.500']);
            assert.equal(await message(page), null);

            const Bad = (pair, rule) =>
                [`Hibás paraméter a címben: „${pair}”.`, rule, 'A kezdő jelenet látható.'];
            const faults = [
                ['?modes=bessel', Bad('modes=bessel', 'Lehetséges értékek: classic, exact.')],
                ['?object=circle&modes=exact&diameters=9',
                    Bad('diameters=9', '0 és 5 közötti egész számot vár.')],
                ['?object=circle&modes=exact&diameters=x',
                    Bad('diameters=x', '0 és 5 közötti egész számot vár.')],
                ['?object=circle&diameters=1', Bad('diameters=1',
                    'Csak a pontos módusokban érvényes: modes=exact kell hozzá.')],
                ['?modes=exact&diameters=1', Bad('diameters=1', 'Ez a körmembrán paramétere.')],
                ['?modes=exact&object=square&diameters=0',
                    Bad('diameters=0', 'Ez a körmembrán paramétere.')],
            ];
            for (const [query, lines] of faults) {
                await page.goto(`${t.origin}/${query}`);
                await page.waitForSelector('html[data-ready]');
                assert.deepEqual(await message(page), lines, query);
                // The start scene: the string, the classic modes.
                const shown = await visibleState(page);
                assert.deepEqual(shown.pressed, ['HurGomb', 'DrotvazGomb'], query);
                await assertClassic(page, query);
            }
            // In English (the language is remembered for the next load).
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await page.goto(`${t.origin}/?object=circle&diameters=1`);
            await page.waitForSelector('html[data-ready]');
            assert.equal((await message(page))[1],
                'It applies in the exact modes only: it needs modes=exact.');
        },
    },
    {
        name: 'exact modes: the ratio\'s line says how much the time rule slows a mode too fast to follow, as the window\'s',
        async run(t) {
            // (5, 10): f / f₁ = 17.185, 1.7 radians a frame at normal speed:
            // slowed to (pi / 4) / 1.7185 = 0.46 of it.
            const page = await t.open('?modes=exact&object=circle&nodes=10&diameters=5&frames=1');
            await waitForFrames(page, 1);
            assert.equal((await exactState(page)).ratio, 'f / f₁ = 17.185  × 0.46');
            await chooseMenuItem(page, 'Szimulacio', 'Sebesseg', 'NegyedSebesseg');
            assert.equal((await exactState(page)).ratio, 'f / f₁ = 17.185');
            // The status line no longer warns: the picture is slowed instead.
            await page.focus('#MeretEdit');
            assert.equal((await exactState(page)).status, '');
            await chooseMenuItem(page, 'Szimulacio', 'Sebesseg', 'NormalSebesseg');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            assert.equal((await exactState(page)).ratio, 'f / f₁ = 17.185  × 0.46');
        },
    },
    {
        name: 'exact modes: the nodal diameters\' input has its name; an audit finds nothing serious',
        async run(t) {
            const page = await t.open('?modes=exact&object=circle&nodes=1&diameters=2');
            const input = await page.$('#AtmeroSpin');
            const node = await page.accessibility.snapshot({ root: input, interestingOnly: false });
            assert.equal(node?.name, 'Csomóátmérők száma:');
            assert.deepEqual(await seriousFindings(page), [], 'the circle in the exact modes');
            await page.click('#Szimulacio');
            await page.hover('#PontosModusok');
            assert.deepEqual(await seriousFindings(page), [], 'with the menu open');
            await page.keyboard.press('Escape');
            await click(page, 'TeglaGomb');
            assert.deepEqual(await seriousFindings(page), [], 'the square in the exact modes');
        },
    },
];
