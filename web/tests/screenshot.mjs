// SPDX-License-Identifier: GPL-3.0-or-later
// Takes a picture of the page's window (menu bar and client area), as
// tools/screenshot.sh does of the desktop window, for the README and for
// looking at the page.
//
//   node web/tests/screenshot.mjs [--site DIR] [--scale S] [--phone] [--out FILE]
//                                 [--full-screen WxH] [QUERY]
//
// --phone: the whole screen of a phone in portrait (390 x 844 CSS pixels)
// instead of the window on a desktop's.
//
// --full-screen WxH: the whole screen of W x H pixels, the page in full
// screen (Nézet › Teljes képernyő).
// QUERY is the address's query, e.g. "?object=circle&display=filled&nodes=2&state=full-field&frames=1";
// with frames=K the picture waits for that frame. Default output:
// build/web-screenshot.png. Served from 127.0.0.1 only.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { serveFolder } from '../../tools/webserve.mjs';

const checkout = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const options = { site: join(checkout, 'build/web'), scale: 1, out: join(checkout, 'build/web-screenshot.png'), query: '',
    phone: false, fullScreen: null };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--site') {
        options.site = resolve(args[++i]);
    } else if (args[i] === '--scale') {
        options.scale = Number(args[++i]);
    } else if (args[i] === '--phone') {
        options.phone = true;
    } else if (args[i] === '--out') {
        options.out = resolve(args[++i]);
    } else if (args[i] === '--full-screen') {
        const [width, height] = (args[++i] ?? '').split('x').map(Number);
        options.fullScreen = { width, height };
    } else if (args[i].startsWith('?')) {
        options.query = args[i];
    } else {
        console.error('usage: node web/tests/screenshot.mjs [--site DIR] [--scale S] [--phone] [--out FILE] ' +
            '[--full-screen WxH] [QUERY]');
        process.exit(2);
    }
}

const server = await serveFolder(options.site, 0);
const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync', '--lang=en-US'],
});
try {
    const page = await browser.newPage();
    const origin = `http://127.0.0.1:${server.address().port}`;
    await page.setRequestInterception(true);
    page.on('request', (request) =>
        request.url().startsWith(`${origin}/`) || request.url().startsWith('data:')
            ? request.continue() : request.abort('blockedbyclient'));
    const screen = options.fullScreen ?? { width: 760, height: 520 }; // wider than the narrow layout's
    await page.setViewport(options.phone
        ? { width: 390, height: 844, deviceScaleFactor: options.scale, isMobile: true, hasTouch: true }
        : { ...screen, deviceScaleFactor: options.scale });
    await page.goto(`${origin}/${options.query}`);
    await page.waitForSelector('html[data-ready]');
    const frames = new URLSearchParams(options.query).get('frames');
    if (frames) {
        await page.waitForSelector(`#view[data-frames-drawn="${frames}"]`);
    }
    if (options.fullScreen) {
        await page.click('#Nezet');
        await page.click('#TeljesKepernyo');
        await page.waitForFunction(() => document.fullscreenElement !== null &&
            document.getElementById('view').width !== 480);
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
            requestAnimationFrame(done))));
        await page.mouse.move(0, screen.height - 1); // no hint, no hover
    }
    if (options.phone || options.fullScreen) {
        await page.screenshot({ path: options.out });
    } else {
        const window = await page.$('#FoForm');
        await window.screenshot({ path: options.out });
    }
    console.log(options.out);
} finally {
    await browser.close();
    server.close();
}
