// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own parts around the frames: the canvas has the frames'
// device pixels (the view filling what the browser's window leaves it), frames=K stops the animation after K passes, full screen
// gives the view the rest of the screen, and File › Kép mentése saves the
// canvas's pixels as PNG.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
    assertSamePixels, canvasPixels, chooseMenuItem, renderPicture, viewSizeOption, waitForFrames,
} from '../lib.mjs';

const canvasSize = (page) =>
    page.$eval('#view', (c) => ({ width: c.width, height: c.height, css: c.getBoundingClientRect().width }));

// The view's size in the wide layout: the browser's window less the panel
// (its last column past the edge), the menu bar and the status bar.
const filledView = ({ width, height }) => ({ width: width - 155 + 1, height: height - 19 - 34 });
const DefaultWindow = { width: 760, height: 560 };

export const tests = [
    {
        name: 'page: the canvas has the device pixels at every pixel ratio',
        async run(t) {
            // 606 x 507 CSS pixels; 760.5 rounds to the even 760.
            const css = filledView(DefaultWindow).width;
            for (const [scale, width, height] of [[1, 606, 507], [2, 1212, 1014], [1.5, 909, 760]]) {
                const page = await t.open('', { scale });
                assert.deepEqual(await canvasSize(page), { width, height, css }, `ratio ${scale}`);
                await page.close();
            }
        },
    },
    {
        name: 'page: frames=K draws K passes, then the animation pauses',
        async run(t) {
            const page = await t.open('?object=circle&state=running&frames=20');
            await waitForFrames(page, 20);
            await page.waitForFunction(() =>
                document.getElementById('StartGomb').getAttribute('aria-pressed') === 'false');
            assert.equal(await page.$eval('#Start .menu-text', (e) => e.textContent), 'Start');
            assert.equal(await page.$eval('#Start', (e) => e.getAttribute('aria-checked')), 'true');
        },
    },
    {
        name: 'page: full screen gives the view the rest beside the panel, F11 leaves',
        async run(t) {
            const page = await t.open();
            await page.keyboard.press('F11');
            await page.waitForFunction(() => document.fullscreenElement !== null);
            const screen = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
            const inside = await page.evaluate(() => {
                const client = document.getElementById('Client').getBoundingClientRect();
                const view = document.getElementById('view').getBoundingClientRect();
                const panel = document.getElementById('Panel1').getBoundingClientRect();
                return { client: [client.width, client.height], view: [view.width, view.height],
                    panelLeft: panel.left };
            });
            assert.equal(inside.client[0], screen.w);
            assert.deepEqual(inside.view, [inside.client[0] - 155 + 1, inside.client[1] - 34]);
            assert.equal(inside.panelLeft, inside.view[0]);
            assert.equal(await page.$eval('#TeljesKepernyo', (e) => e.getAttribute('aria-checked')), 'true');
            await page.keyboard.press('F11');
            await page.waitForFunction(() => document.fullscreenElement === null);
            const back = filledView(DefaultWindow);
            assert.deepEqual(await canvasSize(page), { ...back, css: back.width });
        },
    },
    {
        name: 'page: in full screen the scene is fitted by the smaller ratio and centred, as --view-size; Esc leaves',
        async run(t) {
            const scene = ['--object', 'circle', '--display', 'filled', '--nodes', '2', '--state', 'full-field'];
            // 720 wide: a tall screen wider than the narrow layout's, which a
            // screen of 700 or less gets back when full screen ends.
            for (const [width, height] of [[1280, 720], [720, 900]]) {
                const page = await t.open('?object=circle&display=filled&nodes=2&state=full-field&frames=1');
                await page.setViewport({ width, height });
                await waitForFrames(page, 1);
                await chooseMenuItem(page, 'Nezet', 'TeljesKepernyo');
                await page.waitForFunction(() => document.fullscreenElement !== null);
                await page.waitForFunction(() => document.getElementById('view').width !== 480);
                await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
                    requestAnimationFrame(done))));
                const canvas = await canvasPixels(page);
                const panel = await page.$eval('#Panel1', (e) => e.getBoundingClientRect().right);
                assert.equal(panel, width + 1, 'the panel at the right');
                assertSamePixels(canvas, await renderPicture(t.options.kvelmar,
                    [...scene, '--view-size', `${canvas.width}x${canvas.height}`]), `${width} x ${height}`);
                await page.keyboard.press('Escape');
                await page.waitForFunction(() => document.fullscreenElement === null);
                const back = width > 700 ? filledView({ width, height })
                    : { width, height: Math.round((width * 406) / 480) };
                assert.deepEqual(await canvasSize(page), { ...back, css: back.width });
                await page.close();
            }
        },
    },
    {
        name: 'page: File › Kép mentése saves the canvas\'s pixels as PNG, --render\'s picture',
        async run(t) {
            const page = await t.open('?object=circle&display=filled&state=full-field&frames=1');
            await waitForFrames(page, 1);
            const folder = await mkdtemp(join(tmpdir(), 'kvelmar-download-'));
            try {
                const session = await page.createCDPSession();
                await session.send('Browser.setDownloadBehavior', {
                    behavior: 'allow', downloadPath: folder, browserContextId: page.profile.id,
                });
                await chooseMenuItem(page, 'FileMenu', 'KepMentese');
                let files = [];
                for (let i = 0; i < 100 && !files.includes('kvelmar.png'); ++i) {
                    await new Promise((done) => setTimeout(done, 100));
                    files = await readdir(folder);
                }
                assert.deepEqual(files, ['kvelmar.png']);
                const png = (await readFile(join(folder, 'kvelmar.png'))).toString('base64');
                const saved = await page.evaluate(async (data) => {
                    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
                    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
                    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                    const context = canvas.getContext('2d');
                    context.drawImage(bitmap, 0, 0);
                    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
                    let text = '';
                    for (let i = 0; i < pixels.length; i += 0x8000) {
                        text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
                    }
                    return { width: bitmap.width, height: bitmap.height, data: btoa(text) };
                }, png);
                const canvas = await canvasPixels(page);
                assert.equal(saved.width, canvas.width);
                assert.equal(saved.height, canvas.height);
                assert.ok(Buffer.from(saved.data, 'base64').equals(canvas.rgba), 'the same pixels');
                // And the picture --render writes for the scene.
                assertSamePixels({ ...saved, rgba: Buffer.from(saved.data, 'base64') },
                    await renderPicture(t.options.kvelmar, ['--object', 'circle', '--display', 'filled',
                        '--state', 'full-field', ...await viewSizeOption(page)]), 'the saved PNG');
            } finally {
                await rm(folder, { recursive: true, force: true });
            }
        },
    },
];
