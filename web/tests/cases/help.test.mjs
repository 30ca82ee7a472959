// SPDX-License-Identifier: GPL-3.0-or-later
// Súgó › Tartalom shows the help of the page's language in the page; its
// contents links jump within it; the browser's and the mixing sections are there.
import assert from 'node:assert/strict';

import { chooseMenuItem } from '../lib.mjs';

export const tests = [
    {
        name: 'help: the contents in the page\'s language, links jump, Escape closes',
        async run(t) {
            const page = await t.open();
            await chooseMenuItem(page, 'Sugo', 'Tartalom');
            await page.waitForSelector('#HelpText h1');
            assert.equal(await page.$eval('#HelpTitle', (e) => e.textContent), 'Kvelmar – Súgó');
            assert.equal(await page.$eval('#HelpText h2', (e) => e.textContent), 'Tartalom');
            assert.equal(await page.evaluate(() => document.activeElement.id), 'HelpText');

            // Touch, the keyboard and screen readers in the page, in both languages.
            const section = (name) => page.$eval('#HelpText', (text, anchor) => {
                const heading = text.querySelector(`[data-anchor="${anchor}"]`)?.closest('h2');
                let words = '';
                for (let e = heading?.nextElementSibling; e && e.tagName !== 'H2'; e = e.nextElementSibling) {
                    words += e.textContent;
                }
                return words;
            }, name);
            assert.match(await section('erintes'), /Két ujjal[^]*Dupla koppintás[^]*Tab[^]*Esc[^]*képernyőolvasó/);
            // Links, offline use and saving have a section of their own.
            assert.match(await section('bongeszo'), /Hivatkozás a jelenetre[^]*Offline használat/);
            // Mixing modes: the sum, the rotating pair, the mixer and --mix / mix=.
            assert.match(await section('keveres'), /Σ[^]*Forgó minta[^]*A keverő[^]*--mix[^]*mix=/);
            const links = await page.$$eval('#HelpText a[href^="#"]', (a) => a.length);
            assert.ok(links >= 5, `${links} contents links`);
            await page.click('#HelpText a[href="#billentyuk"]');
            const scrolled = await page.$eval('#HelpText', (e) => e.scrollTop);
            assert.ok(scrolled > 0, 'the link scrolled the help text');
            assert.equal(await page.evaluate(() => window.location.hash), '');

            await page.keyboard.press('Escape');
            assert.equal(await page.$eval('#HelpWindow', (e) => e.open), false);

            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await chooseMenuItem(page, 'Sugo', 'Tartalom');
            await page.waitForFunction(() =>
                document.querySelector('#HelpText h2')?.textContent === 'Contents');
            assert.equal(await page.$eval('#HelpTitle', (e) => e.textContent), 'Kvelmar – Help');
            assert.match(await section('touch'), /Two fingers[^]*Double tap[^]*Tab[^]*Esc[^]*screen reader/);
            assert.match(await section('browser'), /A link to the scene[^]*Offline/);
            assert.match(await section('mixing'), /Σ[^]*A rotating pattern[^]*The mixer[^]*--mix[^]*mix=/);
            await page.click('#HelpClose');
            assert.equal(await page.$eval('#HelpWindow', (e) => e.open), false);
        },
    },
];
