// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas shows exactly the frame that `kvelmar --render` writes for the
// same scene: scenes from the address (every object, display and state,
// speeds, a turn, a zoom, device pixel ratio 2), and views turned by
// dragging, zoomed by keys and reset by a double-click.
import { assertSamePixels, canvasPixels, renderPicture, viewSizeOption, waitForFrames } from '../lib.mjs';

// [address query, --render options]; K passes of the page are K frames of
// --render.
const Scenes = [
    ['frames=1', []],
    ['object=string&state=running&frames=30', ['--state', 'running', '--frames', '30']],
    ['object=string&state=full-field&frames=1', ['--state', 'full-field']],
    ['object=string&size=0.3&nodes=4&state=running&frames=12',
        ['--size', '0.3', '--nodes', '4', '--state', 'running', '--frames', '12']],
    ['object=circle&display=filled&nodes=2&state=full-field&frames=1',
        ['--object', 'circle', '--display', 'filled', '--nodes', '2', '--state', 'full-field']],
    ['object=circle&display=filled-wireframe&nodes=1&state=running&speed=0.5&frames=20',
        ['--object', 'circle', '--display', 'filled-wireframe', '--nodes', '1', '--state', 'running',
            '--speed', '0.5', '--frames', '20']],
    ['object=circle&state=running&speed=2&frames=10',
        ['--object', 'circle', '--state', 'running', '--speed', '2', '--frames', '10']],
    ['object=circle&display=filled&turn=30,20&state=full-field&frames=1',
        ['--object', 'circle', '--display', 'filled', '--turn', '30,20', '--state', 'full-field']],
    ['object=circle&display=filled&zoom=1.5&state=running&frames=7',
        ['--object', 'circle', '--display', 'filled', '--zoom', '1.5', '--state', 'running',
            '--frames', '7']],
    ['object=square&display=filled&nodes-v=2&nodes-f=1&state=running&speed=0.25&frames=15',
        ['--object', 'square', '--display', 'filled', '--nodes-v', '2', '--nodes-f', '1', '--state',
            'running', '--speed', '0.25', '--frames', '15']],
    ['object=square&display=filled-wireframe&state=full-field&frames=1',
        ['--object', 'square', '--display', 'filled-wireframe', '--state', 'full-field']],
    ['object=square&size=0.5&frames=1', ['--object', 'square', '--size', '0.5']],
    ['object=square&display=filled&turn=-150,-40&zoom=0.5&state=full-field&frames=1',
        ['--object', 'square', '--display', 'filled', '--turn', '-150,-40', '--zoom', '0.5',
            '--state', 'full-field']],
];

// Waits until the passes after an input have drawn and shown their frame.
async function settle(page) {
    await page.evaluate(() => new Promise((done) => {
        let frames = 6;
        const next = () => (--frames === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
}

export const tests = [
    {
        name: 'view: the canvas equals --render, scene by scene',
        async run(t) {
            for (const [query, options] of Scenes) {
                const page = await t.open(`?${query}`);
                const frames = Number(new URLSearchParams(query).get('frames'));
                await waitForFrames(page, frames);
                assertSamePixels(await canvasPixels(page),
                    await renderPicture(t.options.kvelmar, [...options, ...await viewSizeOption(page)]), query);
                await page.close();
            }
        },
    },
    {
        name: 'view: at device pixel ratios 2 and 1.5 the canvas has the pixels of --scale',
        async run(t) {
            const query = 'object=circle&display=filled&nodes=2&state=full-field&frames=1';
            // 480 wide: the narrow layout's view is the window's 480 x 406,
            // the size --scale multiplies.
            for (const scale of [2, 1.5]) {
                const page = await t.open(`?${query}`, { scale, size: { width: 480, height: 800 } });
                await waitForFrames(page, 1);
                const picture = await renderPicture(t.options.kvelmar, ['--object', 'circle',
                    '--display', 'filled', '--nodes', '2', '--state', 'full-field', '--scale',
                    String(scale)]);
                assertSamePixels(await canvasPixels(page), picture, `scale ${scale}`);
                await page.close();
            }
        },
    },
    {
        name: 'view: dragging turns, the wheel and keys zoom, a double-click resets, as --turn and --zoom',
        async run(t) {
            const page = await t.open('?object=circle&display=filled&state=full-field&frames=1');
            await waitForFrames(page, 1);
            const scene = ['--object', 'circle', '--display', 'filled', '--state', 'full-field',
                ...await viewSizeOption(page)];
            const box = await page.$eval('#view', (e) => {
                const r = e.getBoundingClientRect();
                return { x: r.left, y: r.top };
            });
            // 40 pixels right and 20 up: the camera goes 20 degrees left and
            // 10 down, half a degree a pixel.
            await page.mouse.move(box.x + 200, box.y + 200);
            await page.mouse.down();
            for (let i = 1; i <= 4; ++i) {
                await page.mouse.move(box.x + 200 + 10 * i, box.y + 200 - 5 * i);
            }
            await page.mouse.up();
            await settle(page);
            assertSamePixels(await canvasPixels(page),
                await renderPicture(t.options.kvelmar, [...scene, '--turn', '-20,-10']), 'dragged');

            // Eight wheel notches in: twice as near.
            await page.mouse.move(box.x + 240, box.y + 200);
            for (let i = 0; i < 8; ++i) {
                await page.mouse.wheel({ deltaY: -100 });
            }
            await settle(page);
            assertSamePixels(await canvasPixels(page),
                await renderPicture(t.options.kvelmar, [...scene, '--turn', '-20,-10', '--zoom', '2']),
                'zoomed by the wheel');

            await page.mouse.click(box.x + 100, box.y + 100, { clickCount: 2 });
            await settle(page);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar, scene),
                'reset');

            // Eight notches out with the key: half as near.
            await page.focus('#view');
            for (let i = 0; i < 8; ++i) {
                await page.keyboard.press('Minus');
            }
            await settle(page);
            assertSamePixels(await canvasPixels(page),
                await renderPicture(t.options.kvelmar, [...scene, '--zoom', '0.5']), 'zoomed out by keys');
        },
    },
];
