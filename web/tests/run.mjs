// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the tests of Kvelmar's browser page (cases/*.test.mjs) against a
// built site, in Debian's chromium, headless, through puppeteer-core.
//
//   node run.mjs [--site DIR] [--kvelmar PROGRAM] [--only TEXT]
//
//   --site DIR       the built site (default: build/web of the checkout)
//   --kvelmar PATH   the native program, whose --render pictures the
//                    canvas is compared with (default: build/web-tools/bin/kvelmar)
//   --only TEXT      only the tests whose name contains TEXT
//
// Every test runs: there is nothing pending or skipped, and a test that
// cannot run fails. The run fails when any test fails, and when --only
// leaves no test at all.
//
// Nothing reaches the network: the page may load from the test server on
// 127.0.0.1 only; every other request is refused and fails the test.
import { readdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import puppeteer from 'puppeteer-core';

import { serveFolder } from '../../tools/webserve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const checkout = resolve(here, '../..');

const Chromium = '/usr/bin/chromium';
const ChromiumArgs = [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--disable-extensions',
    '--lang=en-US',
];
const TestTimeoutMs = 90000;

function parseArguments(args) {
    const options = {
        site: join(checkout, 'build/web'),
        kvelmar: join(checkout, 'build/web-tools/bin/kvelmar'),
        only: '',
    };
    for (let i = 0; i < args.length; ++i) {
        const value = () => {
            if (i + 1 >= args.length) {
                throw new Error(`${args[i]} needs a value`);
            }
            return args[++i];
        };
        switch (args[i]) {
        case '--site':
            options.site = resolve(value());
            break;
        case '--kvelmar':
            options.kvelmar = resolve(value());
            break;
        case '--only':
            options.only = value();
            break;
        default:
            throw new Error(`unknown option ${args[i]}`);
        }
    }
    return options;
}

async function loadTests() {
    const folder = join(here, 'cases');
    const files = (await readdir(folder)).filter((name) => name.endsWith('.test.mjs')).sort();
    const tests = [];
    for (const file of files) {
        const { tests: cases } = await import(pathToFileURL(join(folder, file)).href);
        for (const test of cases) {
            tests.push({ ...test, file });
        }
    }
    return tests;
}

// What every browser test is given: pages opened on the site, with the
// problems each page meets (CSP violations, script errors, requests that
// would leave 127.0.0.1) collected to fail the test.
class TContext {
    constructor(browser, origin, options) {
        this.browser = browser;
        this.origin = origin;
        this.options = options;
        this.problems = [];
        this.contexts = [];
    }

    // A fresh browser profile (its own storage): each test starts as a
    // first visit.
    async newProfile() {
        const context = await this.browser.createBrowserContext();
        this.contexts.push(context);
        return context;
    }

    // Opens the page with `query` ("?object=circle") and waits until it has
    // set itself up. options: profile (to share storage), scale (device
    // pixel ratio), locale, init (a function run in the page before its
    // own scripts), size ({ width, height } of the browser's viewport in
    // CSS pixels: a phone's, say), origin (a test server of the test's
    // own instead of the shared one).
    async open(query = '', { profile = null, scale = 1, locale = 'en-US', wait = true, init = null,
        size = { width: 760, height: 560 }, origin = this.origin } = {}) {
        const context = profile ?? (await this.newProfile());
        const page = await context.newPage();
        await this.watch(page, origin);
        if (init) {
            await page.evaluateOnNewDocument(init);
        }
        await page.setViewport({ ...size, deviceScaleFactor: scale });
        const session = await page.createCDPSession();
        await session.send('Emulation.setLocaleOverride', { locale });
        await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
        if (wait) {
            await page.waitForSelector('html[data-ready]', { timeout: 20000 });
        }
        page.profile = context;
        return page;
    }

    // Collects the page's problems; requests may go to `origin` only.
    async watch(page, origin = this.origin) {
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            const url = request.url();
            if (url.startsWith(`${origin}/`) || url.startsWith('data:') || url.startsWith('blob:')) {
                request.continue();
            } else {
                this.problems.push(`request outside the test server refused: ${url}`);
                request.abort('blockedbyclient');
            }
        });
        page.on('pageerror', (error) => this.problems.push(`script error: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error') {
                this.problems.push(`console error: ${message.text()}`);
            }
        });
        await page.evaluateOnNewDocument(() => {
            window.cspViolations = [];
            document.addEventListener('securitypolicyviolation', (event) => {
                window.cspViolations.push(`${event.violatedDirective}: ${event.blockedURI}`);
            });
        });
    }

    // The CSP violations a page has seen so far.
    async cspViolations(page) {
        return page.evaluate(() => window.cspViolations);
    }

    async close() {
        for (const context of this.contexts) {
            await context.close().catch(() => {});
        }
    }
}

async function runTest(test, browser, origin, options) {
    const context = new TContext(browser, origin, options);
    let timer;
    try {
        await Promise.race([
            test.run(context),
            new Promise((done, fail) => {
                timer = setTimeout(() => fail(new Error('timed out')), TestTimeoutMs);
            }),
        ]);
        for (const page of await browser.pages()) {
            const violations = await page.evaluate(() => window.cspViolations ?? []).catch(() => []);
            context.problems.push(...violations.map((v) => `CSP violation: ${v}`));
        }
        if (context.problems.length > 0) {
            throw new Error(context.problems.join('\n'));
        }
    } finally {
        clearTimeout(timer);
        await context.close();
    }
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const tests = (await loadTests()).filter((test) => test.name.includes(options.only));
    if (tests.length === 0) {
        throw new Error(`no test's name contains "${options.only}"`);
    }
    const server = await serveFolder(options.site, 0);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const profile = await mkdtemp(join(tmpdir(), 'kvelmar-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: Chromium,
        headless: true,
        userDataDir: profile,
        args: ChromiumArgs,
    });

    let passed = 0;
    let failed = 0;
    const started = Date.now();
    try {
        for (const test of tests) {
            const start = Date.now();
            try {
                await runTest(test, browser, origin, options);
                ++passed;
                console.log(`ok       ${test.name} (${Date.now() - start} ms)`);
            } catch (error) {
                ++failed;
                console.log(`FAILED   ${test.name}\n${indent(error.stack ?? String(error))}`);
            }
        }
    } finally {
        await browser.close();
        server.close();
        await rm(profile, { recursive: true, force: true });
    }
    console.log(`web: ${passed} passed, ${failed} failed, 0 skipped ` +
        `(${((Date.now() - started) / 1000).toFixed(1)} s)`);
    process.exitCode = failed > 0 ? 1 : 0;
}

function indent(text) {
    return text
        .split('\n')
        .map((line) => `    ${line}`)
        .join('\n');
}

main().catch((error) => {
    console.error(`web tests: ${error.stack ?? error}`);
    process.exitCode = 1;
});
