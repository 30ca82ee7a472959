// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the page shows its first frame, in Debian's chromium, headless:
// from the start of navigation to the 'kvelmar-first-frame' mark.
//
//   node firstframe.mjs --site DIR [--visits N] [--query Q]
//
// A cold visit comes in a fresh browser profile: nothing cached, no
// service worker. A warm visit comes again in the profile of an earlier
// visit whose service worker has taken the site offline. Each kind is
// visited N times (default 5); the median counts. Prints where the time
// went in each visit and last the lines
//
//   first-frame-cold MS
//   first-frame-warm MS
//
// A benchmark to run on a quiet machine (tools/web-bench.sh runs it), not
// a test: the page tests check what the frames show.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { serveFolder } from '../../tools/webserve.mjs';

const here = dirname(fileURLToPath(import.meta.url));

function parseArguments(args) {
    const options = {
        site: resolve(here, '../../build/web'),
        visits: 5,
        query: '?object=circle&display=filled&state=running&nodes=2',
    };
    for (let i = 0; i < args.length; i += 2) {
        const value = args[i + 1];
        if (value === undefined) {
            throw new Error(`${args[i]} needs a value`);
        }
        switch (args[i]) {
        case '--site':
            options.site = resolve(value);
            break;
        case '--visits':
            options.visits = Number(value);
            break;
        case '--query':
            options.query = value;
            break;
        default:
            throw new Error(`unknown option ${args[i]}`);
        }
    }
    return options;
}

// The page's own marks and the big files' arrival, in ms from navigation.
async function timesOf(page) {
    await page.waitForFunction(
        () => performance.getEntriesByName('kvelmar-first-frame').length > 0,
        { timeout: 30000 },
    );
    return page.evaluate(() => {
        const times = {};
        for (const mark of performance.getEntriesByType('mark')) {
            if (mark.name.startsWith('kvelmar-')) {
                times[mark.name.slice('kvelmar-'.length)] = mark.startTime;
            }
        }
        for (const resource of performance.getEntriesByType('resource')) {
            const file = resource.name.split('/').pop();
            if (/\.(wasm|data|mjs|js)$/.test(file)) {
                times[`${file} fetched`] = resource.responseEnd;
            }
        }
        return times;
    });
}

async function visit(profile, origin, query) {
    const page = await profile.newPage();
    await page.setViewport({ width: 760, height: 560 });
    await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
    const times = await timesOf(page);
    await page.close();
    return times;
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor((sorted.length - 1) / 2)];
}

function show(kind, times) {
    const steps = Object.entries(times).sort((a, b) => a[1] - b[1]);
    console.log(`${kind}: ${steps.map(([name, ms]) => `${name} ${ms.toFixed(0)}`).join(', ')}`);
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const server = await serveFolder(options.site, 0);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    try {
        const cold = [];
        const warm = [];
        for (let i = 0; i < options.visits; ++i) {
            const profile = await browser.createBrowserContext();
            const first = await visit(profile, origin, options.query);
            show('cold', first);
            cold.push(first['first-frame']);
            // The service worker takes the site offline after the first
            // visit; the next visit is served from its cache.
            const page = await profile.newPage();
            await page.goto(`${origin}/${options.query}`, { waitUntil: 'load' });
            await page.waitForFunction(async () => {
                const registration = await navigator.serviceWorker?.getRegistration();
                return registration?.active && (await caches.keys()).length > 0;
            }, { timeout: 30000 });
            await page.close();
            const again = await visit(profile, origin, options.query);
            show('warm', again);
            warm.push(again['first-frame']);
            await profile.close();
        }
        console.log(`first-frame-cold ${median(cold).toFixed(0)}`);
        console.log(`first-frame-warm ${median(warm).toFixed(0)}`);
    } finally {
        await browser.close();
        server.close();
    }
}

await main();
