// SPDX-License-Identifier: GPL-3.0-or-later
// Offline: after the first visit the service worker serves the whole site,
// so the page loads and animates with the server gone (a scene it never
// showed online, so nothing but the worker's cache can serve it); the browser finds
// the page installable; a new version of the site replaces the cached one
// on the next visit, and a page open meanwhile keeps getting its own.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { appendFile, cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { serveFolder } from '../../../tools/webserve.mjs';
import { assertSamePixels, canvasPixels, renderPicture, viewSizeOption, waitForFrames } from '../lib.mjs';

const run = promisify(execFile);
const checkout = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

const controlled = (page) =>
    page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });

// A scene for the offline visit, opened nowhere online.
const OfflineScene = 'object=square&display=filled-wireframe&nodes-v=2&nodes-f=1&state=running&frames=20';

// The server closed, and its open connections with it.
async function stop(server) {
    const closed = new Promise((done) => server.close(done));
    server.closeAllConnections();
    await closed;
}

async function siteVersion(site) {
    return /const SiteVersion = '([0-9a-f]+)'/.exec(await readFile(join(site, 'sw.js'), 'utf8'))[1];
}

export const tests = [
    {
        name: 'offline: with the server gone after the first visit the page loads a scene it never showed, and animates; it is installable',
        async run(t) {
            // A server of the test's own, stopped before the offline visit:
            // the browser's offline mode does not cut the worker's own
            // fetches, which a running server would still answer.
            const server = await serveFolder(t.options.site, 0);
            const origin = `http://127.0.0.1:${server.address().port}`;
            try {
                const page = await t.open('?object=circle&display=filled&nodes=2&state=running&frames=30',
                    { origin });
                await controlled(page);
                const session = await page.createCDPSession();
                const { url } = await session.send('Page.getAppManifest');
                assert.ok(url.endsWith('/manifest-hu.webmanifest'), url);
                // Installable: asked in the browser's own profile, as a fresh
                // test profile is a private one, where nothing is installed.
                const own = await t.browser.newPage();
                try {
                    await t.watch(own);
                    await own.goto(`${t.origin}/`, { waitUntil: 'load' });
                    await controlled(own);
                    const ownSession = await own.createCDPSession();
                    const { installabilityErrors } = await ownSession.send('Page.getInstallabilityErrors');
                    assert.deepEqual(installabilityErrors, []);
                } finally {
                    await own.close();
                }

                await stop(server);
                await page.setOfflineMode(true);
                // A scene the page did not open online: only the worker's
                // cache can serve it.
                await page.goto(`${origin}/?${OfflineScene}`, { waitUntil: 'load' });
                await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
                await waitForFrames(page, 20);
                assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar,
                    ['--object', 'square', '--display', 'filled-wireframe', '--nodes-v', '2',
                        '--nodes-f', '1', '--state', 'running', '--frames', '20', ...await viewSizeOption(page)]), 'offline');
                assert.equal(await page.$eval('#Uzenet', (e) => e.hidden), true, 'no message');
                // The help too, and the English texts and manifest.
                const help = await page.evaluate(async () => (await fetch('help/en.html')).ok);
                assert.ok(help);
                await page.click('#Nezet');
                await page.click('#Nyelv');
                await page.click('#English');
                assert.equal(await page.$eval('#Szimulacio', (e) => e.textContent), 'Simulation');
                assert.ok((await page.$eval('#Manifest', (e) => e.href)).endsWith('manifest-en.webmanifest'));
            } finally {
                await stop(server);
            }
        },
    },
    {
        name: 'offline: a new version of the site replaces the cached one on the next visit, never mixed',
        async run(t) {
            const site = await mkdtemp(join(tmpdir(), 'kvelmar-site-'));
            const server = await serveFolder(await (async () => {
                await cp(t.options.site, site, { recursive: true });
                return site;
            })(), 0);
            const origin = `http://127.0.0.1:${server.address().port}`;
            try {
                const profile = await t.newProfile();
                const open = async () => {
                    const page = await profile.newPage();
                    page.on('pageerror', (error) => t.problems.push(`script error: ${error.message}`));
                    await page.goto(`${origin}/`, { waitUntil: 'load' });
                    await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
                    return page;
                };
                const cachesOf = (page) => page.evaluate(() => caches.keys());
                const helpOf = (page) => page.evaluate(async () => (await fetch('help/en.html')).text());
                const first = await open();
                await controlled(first);
                const old = await siteVersion(site);
                assert.deepEqual(await cachesOf(first), [`kvelmar-${old}`]);

                // A new build of the site: one file changed, the worker written again.
                await appendFile(join(site, 'help/en.html'), '<p>A newer help</p>\n');
                await run(process.execPath, [join(checkout, 'tools/webcache.mjs'), site]);
                const next = await siteVersion(site);
                assert.notEqual(next, old);

                // A visit finds it and installs it beside the old one, which
                // goes on serving the open pages their own version.
                const second = await open();
                await second.waitForFunction(async () =>
                    (await navigator.serviceWorker.getRegistration()).waiting !== null, { timeout: 20000 });
                for (const page of [first, second]) {
                    assert.ok(!(await helpOf(page)).includes('A newer help'), 'an open page got a new file');
                }
                await first.close();
                await second.close();

                // The next visit: the new version alone.
                let page = null;
                for (let attempt = 0; attempt < 20; ++attempt) {
                    page = await open();
                    await controlled(page);
                    if ((await cachesOf(page)).includes(`kvelmar-${next}`) &&
                        (await page.evaluate(() => navigator.serviceWorker.controller.scriptURL))) {
                        const keys = await cachesOf(page);
                        if (keys.length === 1) {
                            break;
                        }
                    }
                    await page.close();
                    page = null;
                    await new Promise((done) => setTimeout(done, 250));
                }
                assert.ok(page, 'the new version never took over');
                assert.deepEqual(await cachesOf(page), [`kvelmar-${next}`]);
                assert.ok((await helpOf(page)).includes('A newer help'));
                // Served from the cache: with the server gone, the new files still come.
                await stop(server);
                await page.reload({ waitUntil: 'load' });
                await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
                assert.ok((await helpOf(page)).includes('A newer help'));
                await page.close();
            } finally {
                await stop(server);
                await rm(site, { recursive: true, force: true });
            }
        },
    },
];
