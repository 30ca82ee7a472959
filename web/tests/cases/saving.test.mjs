// SPDX-License-Identifier: GPL-3.0-or-later
// File › Animáció mentése: one period of the scene as the desktop saves
// it, byte for byte the GIF of `kvelmar --render FILE.gif`; Cancel leaves
// no file. (Kép mentése: page.test.mjs.)
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { chooseMenuItem, viewSizeOption } from '../lib.mjs';

const run = promisify(execFile);

// The page's frame loop held (its passes never run), so the scene stays
// as the address set it up, where --render begins its GIF.
function holdFrameLoop() {
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => (callback.name === 'animate' ? 0 : request(callback));
}

// [address query, --render options]
const Scenes = [
    ['object=circle&display=filled&nodes=2&state=running',
        ['--object', 'circle', '--display', 'filled', '--nodes', '2', '--state', 'running']],
    ['object=string&nodes=3&size=0.5&state=running&speed=2',
        ['--object', 'string', '--nodes', '3', '--size', '0.5', '--state', 'running', '--speed', '2']],
    ['object=square&display=filled-wireframe&nodes-v=2&nodes-f=1&turn=30,20&zoom=1.5',
        ['--object', 'square', '--display', 'filled-wireframe', '--nodes-v', '2', '--nodes-f', '1',
            '--turn', '30,20', '--zoom', '1.5']],
    // The exact modes' closed loop: 13 frames, 2 pi / 13 apart.
    ['modes=exact&object=circle&display=filled&nodes=2&diameters=2&state=running',
        ['--modes', 'exact', '--object', 'circle', '--display', 'filled', '--nodes', '2',
            '--diameters', '2', '--state', 'running']],
];

async function downloadsInto(page) {
    const folder = await mkdtemp(join(tmpdir(), 'kvelmar-download-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
        behavior: 'allow', downloadPath: folder, browserContextId: page.profile.id,
    });
    return folder;
}

async function waitForFile(folder, name) {
    for (let i = 0; i < 300; ++i) {
        const files = await readdir(folder);
        if (files.includes(name)) {
            return files;
        }
        await new Promise((done) => setTimeout(done, 100));
    }
    throw new Error(`no ${name} was saved`);
}

async function renderGif(kvelmar, options) {
    const folder = await mkdtemp(join(tmpdir(), 'kvelmar-render-'));
    try {
        const file = join(folder, 'animation.gif');
        await run(kvelmar, ['--render', file, ...options], {
            env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
        });
        return await readFile(file);
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

export const tests = [
    {
        name: 'saving: Animáció mentése saves the bytes of --render FILE.gif, with progress',
        async run(t) {
            for (const [query, options] of Scenes) {
                const page = await t.open(`?${query}`, { init: holdFrameLoop });
                const folder = await downloadsInto(page);
                try {
                    await page.evaluate(() => {
                        window.progressSeen = [];
                        new MutationObserver(() => {
                            const bar = document.getElementById('GifProgressBar');
                            window.progressSeen.push([bar.value, bar.max]);
                        }).observe(document.getElementById('GifProgressText'), { childList: true });
                    });
                    await chooseMenuItem(page, 'FileMenu', 'AnimacioMentese');
                    assert.deepEqual(await waitForFile(folder, 'kvelmar.gif'), ['kvelmar.gif']);
                    const saved = await readFile(join(folder, 'kvelmar.gif'));
                    const expected = await renderGif(t.options.kvelmar, [...options, ...await viewSizeOption(page)]);
                    assert.ok(saved.equals(expected),
                        `${query}: ${saved.length} bytes saved, --render wrote ${expected.length}`);
                    const seen = await page.evaluate(() => window.progressSeen);
                    const frames = seen.at(-1)[1];
                    assert.deepEqual(seen.at(-1), [frames, frames], 'the bar ends full');
                    assert.equal(await page.$eval('#GifProgress', (e) => e.hidden), true);
                    assert.equal(await page.$eval('#AnimacioMentese', (e) => e.getAttribute('aria-disabled')),
                        'false');
                } finally {
                    await rm(folder, { recursive: true, force: true });
                }
                await page.close();
            }
        },
    },
    {
        name: 'saving: Cancel stops the GIF and leaves nothing; the page goes on meanwhile',
        async run(t) {
            // A long period (quarter speed) at device pixel ratio 2.
            const page = await t.open('?object=circle&display=filled&nodes=3&state=running&speed=0.25',
                { scale: 2 });
            const folder = await downloadsInto(page);
            try {
                await chooseMenuItem(page, 'FileMenu', 'AnimacioMentese');
                await page.waitForFunction(() => document.getElementById('GifProgressBar').value >= 3);
                // The page still animates between the slices.
                const before = await page.evaluate(() => document.getElementById('view').toDataURL());
                await page.waitForFunction((shown) =>
                    document.getElementById('view').toDataURL() !== shown, {}, before);
                assert.equal(await page.$eval('#AnimacioMentese', (e) => e.getAttribute('aria-disabled')),
                    'true', 'no second save while one runs');
                const focused = await page.evaluate(() => document.activeElement.id);
                assert.equal(focused, 'GifCancel');
                await page.keyboard.press('Enter');
                assert.equal(await page.$eval('#GifProgress', (e) => e.hidden), true);
                const done = await page.$eval('#GifProgressBar', (e) => e.value);
                await new Promise((resolve) => setTimeout(resolve, 1500));
                assert.deepEqual(await readdir(folder), [], 'nothing saved');
                assert.equal(await page.$eval('#GifProgressBar', (e) => e.value), done, 'no slice after Cancel');
                assert.equal(await page.$eval('#Letoltes', (e) => e.hasAttribute('href')), false);
                assert.equal(await page.$eval('#AnimacioMentese', (e) => e.getAttribute('aria-disabled')),
                    'false');
            } finally {
                await rm(folder, { recursive: true, force: true });
            }
        },
    },
];
