// SPDX-License-Identifier: GPL-3.0-or-later
// The page's Content-Security-Policy is strict and the page keeps to it:
// no inline script or style, no eval, WebAssembly only by
// 'wasm-unsafe-eval', nothing from another origin. The harness fails a
// test on any CSP violation, script error or request off 127.0.0.1; this
// one walks through the page so that every part of it is seen.
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';

import { chooseMenuItem, SpeedButtons } from '../lib.mjs';

function policyOf(html) {
    const meta = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
    assert.ok(meta, 'index.html has a Content-Security-Policy meta tag');
    return Object.fromEntries(
        meta[1].split(';').map((part) => {
            const [name, ...values] = part.trim().split(/\s+/);
            return [name, values];
        }),
    );
}

export const tests = [
    {
        name: 'security: a strict policy, and nothing in the page that needs a looser one',
        async run(t) {
            const html = await readFile(join(t.options.site, 'index.html'), 'utf8');
            const policy = policyOf(html);
            assert.deepEqual(policy['default-src'], ["'none'"]);
            assert.deepEqual(policy['script-src'], ["'self'", "'wasm-unsafe-eval'"]);
            assert.deepEqual(policy['style-src'], ["'self'"]);
            assert.deepEqual(policy['base-uri'], ["'none'"]);
            assert.deepEqual(policy['form-action'], ["'none'"]);
            for (const [name, values] of Object.entries(policy)) {
                for (const value of values) {
                    const loose = ["'unsafe-inline'", "'unsafe-eval'", "'unsafe-hashes'"];
                    assert.ok(!loose.includes(value) && !/\*|https?:|data:/.test(value),
                        `${name} ${value}`);
                }
            }
            assert.ok(!/<script(?![^>]*\bsrc=)/i.test(html), 'no inline script');
            assert.ok(!/\sstyle=|\son[a-z]+=/i.test(html), 'no style or event attributes');

            // The page's scripts never write HTML or make code from text.
            const folder = join(t.options.site);
            for (const name of (await readdir(folder)).filter((n) => /\.m?js$/.test(n))) {
                const code = await readFile(join(folder, name), 'utf8');
                for (const pattern of [/\binnerHTML\b/, /\bouterHTML\b/, /insertAdjacentHTML/,
                    /\beval\(/, /new Function\b/, /document\.write/]) {
                    assert.ok(!pattern.test(code), `${name} uses ${pattern}`);
                }
            }
        },
    },
    {
        name: 'security: a walk through menus, buttons, help and languages breaks no rule',
        async run(t) {
            const page = await t.open('?object=circle&display=filled&state=running');
            for (const menu of ['FileMenu', 'Szimulacio', 'Nezet', 'Sugo']) {
                await page.click(`#${menu}`);
                await page.click(`#${menu}`);
            }
            for (const id of SpeedButtons) {
                if (!(await page.$eval(`#${id}`, (b) => b.disabled))) {
                    await page.click(`#${id}`);
                }
            }
            await chooseMenuItem(page, 'Sugo', 'Tartalom');
            await page.waitForSelector('#HelpText h1');
            await page.keyboard.press('Escape');
            await chooseMenuItem(page, 'Nezet', 'Nyelv', 'English');
            await chooseMenuItem(page, 'Sugo', 'Tartalom');
            await page.waitForFunction(() =>
                document.querySelector('#HelpText h2')?.textContent === 'Contents');
            assert.deepEqual(await t.cspViolations(page), []);
        },
    },
    {
        name: 'security: the help text keeps only plain text elements and links within it',
        async run(t) {
            const page = await t.open();
            await chooseMenuItem(page, 'Sugo', 'Tartalom');
            await page.waitForSelector('#HelpText h1');
            const found = await page.$$eval('#HelpText *', (elements) => ({
                tags: [...new Set(elements.map((e) => e.tagName.toLowerCase()))].sort(),
                attributes: [...new Set(elements.flatMap((e) => e.getAttributeNames()))].sort(),
                hrefs: elements.filter((e) => e.hasAttribute('href'))
                    .map((e) => e.getAttribute('href'))
                    .filter((href) => !href.startsWith('#')),
            }));
            const allowed = ['a', 'b', 'br', 'code', 'div', 'em', 'h1', 'h2', 'h3', 'i', 'li',
                'ol', 'p', 'span', 'strong', 'table', 'tbody', 'td', 'th', 'thead', 'tr', 'ul'];
            assert.deepEqual(found.tags.filter((tag) => !allowed.includes(tag)), []);
            assert.deepEqual(found.attributes.filter((a) => a !== 'href' && a !== 'data-anchor'), []);
            assert.deepEqual(found.hrefs, []);
        },
    },
];
