// SPDX-License-Identifier: GPL-3.0-or-later
// The site's module against the native program, in node: each scene of the
// table is set up through the page's own door (core.js: the address read
// by the core, the view sized as the page sizes it), drawn frame by frame,
// and every frame compared, pixel for pixel, with the picture
// `kvelmar --render` writes for the same options and the same number of
// frames.
//
//   node --no-experimental-fetch web/tests/module.mjs --site DIR --kvelmar PROGRAM
//
// Exits 1 on the first frame that differs, naming it, and when a scene
// compares other frames than its row asks for (every frame up to its
// address's frames=, or those of `at`): a scene whose frames went missing
// fails instead of passing with nothing compared. Nothing but the two
// programs and the files of the site is used.
import { createRequire } from 'node:module';
import { availableParallelism } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { assertSamePixels, renderPicture } from './lib.mjs';

const checkout = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// Each scene: its name, its address (the options of --render with the same
// names), the view (the page's CSS size and device pixel ratio, and the
// --render options that give it), and the frames compared (each frame of
// 1..frames unless `at` names some).
const Scenes = [
    { name: 'start', address: 'frames=2' },
    { name: 'string running', address: 'state=running&nodes=3&size=0.5&frames=6' },
    { name: 'string full field', address: 'state=full-field&nodes=2&frames=2' },
    { name: 'circle still filled', address: 'object=circle&display=filled&nodes=1&frames=2' },
    {
        name: 'circle filled running, one period',
        address: 'object=circle&display=filled&state=running&nodes=2&frames=63',
        at: [1, 2, 3, 31, 32, 62, 63],
    },
    {
        name: 'circle filled wireframe, quarter speed',
        address: 'object=circle&display=filled-wireframe&state=running&nodes=4&speed=0.25&frames=5',
    },
    {
        name: 'circle full field, turned and zoomed',
        address: 'object=circle&display=filled&state=full-field&nodes=3&turn=30,20&zoom=1.5&frames=1',
    },
    {
        name: 'square wireframe running, half speed',
        address: 'object=square&state=running&nodes-v=2&nodes-f=1&speed=0.5&frames=5',
    },
    {
        name: 'square filled, double speed, turned from below',
        address:
            'object=square&display=filled&state=running&nodes-v=3&nodes-f=2&speed=2&turn=-40,-15&zoom=0.75&frames=4',
    },
    {
        name: 'square full field from behind',
        address: 'object=square&display=filled-wireframe&state=full-field&nodes-v=1&turn=180,85&zoom=0.5&frames=1',
    },
    {
        name: 'circle at device pixel ratio 2',
        address: 'object=circle&display=filled&state=running&nodes=2&frames=3',
        view: { width: 480, height: 406, ratio: 2, options: ['--scale', '2'] },
    },
    {
        name: 'square at ratio 1.5, small',
        address: 'object=square&display=filled&state=full-field&nodes-v=1&nodes-f=1&size=0.3&frames=1',
        view: { width: 480, height: 406, ratio: 1.5, options: ['--scale', '1.5'] },
    },
    {
        name: 'circle in a 1920 x 1080 view',
        address: 'object=circle&display=filled-wireframe&state=running&nodes=1&turn=-60,10&frames=3',
        view: { width: 1920, height: 1080, ratio: 1, options: ['--view-size', '1920x1080'] },
    },
    {
        name: 'string still, turned',
        address: 'nodes=5&turn=45,-30&zoom=2&frames=2',
    },
    // The exact modes: each mode at its own rate, the circle's Bessel modes.
    {
        name: 'exact: circle (2, 1) filled running, one period',
        address: 'modes=exact&object=circle&display=filled&state=running&nodes=1&diameters=2&frames=18',
        at: [1, 2, 9, 17, 18],
    },
    {
        name: 'exact: circle (5, 1) wireframe, double speed',
        address: 'modes=exact&object=circle&state=running&nodes=1&diameters=5&speed=2&frames=4',
    },
    {
        name: 'exact: circle (0, 2) full field, turned',
        address:
            'modes=exact&object=circle&display=filled-wireframe&state=full-field&nodes=2&turn=20,30&frames=1',
    },
    {
        name: 'exact: string running',
        address: 'modes=exact&state=running&nodes=3&frames=6',
    },
    {
        name: 'exact: square filled running, half speed',
        address: 'modes=exact&object=square&display=filled&state=running&nodes-v=2&nodes-f=1&speed=0.5&frames=5',
    },
    // Mixes of modes: mix= read by the core's reader, as --mix.
    {
        name: 'mix: the circle\'s (2, 1) turning',
        address: 'object=circle&display=filled&state=running&mix=2,1;2,1,s@-90&frames=6',
        at: [1, 3, 6],
    },
    {
        name: 'mix: circle, full field',
        address: 'object=circle&display=filled&state=full-field&mix=0,0:0.5;1,2,s:-0.3@40;5,10:0.2&frames=1',
    },
    {
        name: 'mix: string, slowed by the time rule',
        address: 'state=running&speed=2&mix=0:0.5;10@-90&frames=4',
    },
    {
        name: 'mix: square filled wireframe',
        address: 'object=square&display=filled-wireframe&state=running&mix=0,0;2,1:-0.5@30&frames=4',
    },
    // Blows: strike=, pluck= and damping=, as --strike, --pluck, --damping.
    {
        name: 'strike: the circle off its centre',
        address: 'object=circle&display=filled&strike=0.3,0.2&frames=5',
    },
    {
        name: 'pluck: the string at a fifth, damped',
        address: 'pluck=0.2&damping=0.05&frames=5',
    },
    {
        name: 'strike: the rectangle, full field',
        address: 'object=square&display=filled&state=full-field&strike=0.25,0.6&frames=1',
    },
];

function parseArguments(args) {
    const options = {
        site: join(checkout, 'build/web'),
        kvelmar: join(checkout, 'build/web-tools/bin/kvelmar'),
    };
    for (let i = 0; i < args.length; i += 2) {
        if (args[i] === '--site' && i + 1 < args.length) {
            options.site = resolve(args[i + 1]);
        } else if (args[i] === '--kvelmar' && i + 1 < args.length) {
            options.kvelmar = resolve(args[i + 1]);
        } else {
            throw new Error('usage: module.mjs [--site DIR] [--kvelmar PROGRAM]');
        }
    }
    return options;
}

// The site's core.js and module, loaded as the page loads them, with the
// files read from the disk (emscripten's node code path looks for
// CommonJS's require and __dirname, which an ES module lacks). One module
// serves every scene, each with a simulation of its own.
async function loadSiteCore(site) {
    globalThis.require = createRequire(import.meta.url);
    globalThis.__dirname = site;
    const { loadCore, TCore } = await import(pathToFileURL(join(site, 'core.js')).href);
    const moduleUrl = pathToFileURL(join(site, 'kvelmar-core.mjs'));
    const first = await loadCore(moduleUrl, { locateFile: (file) => join(site, file) });
    return () => new TCore(first.module);
}

// --render's options for an address.
function renderOptions(address, frames) {
    const options = [];
    for (const [name, value] of new URLSearchParams(address)) {
        if (name !== 'frames') {
            options.push(`--${name}`, value);
        }
    }
    return [...options, '--frames', String(frames)];
}

// Runs the jobs, a few at a time.
async function inParallel(jobs, width) {
    const results = new Array(jobs.length);
    let next = 0;
    const worker = async () => {
        while (next < jobs.length) {
            const index = next++;
            results[index] = await jobs[index]();
        }
    };
    await Promise.all(Array.from({ length: width }, worker));
    return results;
}

async function main() {
    const options = parseArguments(process.argv.slice(2));
    const newCore = await loadSiteCore(options.site);
    const started = Date.now();
    let frames = 0;
    for (const scene of Scenes) {
        const core = newCore();
        const address = core.readAddress(`?${scene.address}`);
        if (address.fault || address.ignored.length > 0) {
            throw new Error(`${scene.name}: the address was refused: ${JSON.stringify(address)}`);
        }
        // A mix reads back from the text the core writes for a link.
        const given = new URLSearchParams(scene.address);
        if (given.has('mix')) {
            const again = newCore();
            const object = given.get('object') ?? 'string';
            again.readAddress(`?object=${object}&mix=${encodeURIComponent(core.mixText())}`);
            if (!core.state().mixShown || again.mixText() !== core.mixText() ||
                JSON.stringify(again.mixTerms()) !== JSON.stringify(core.mixTerms())) {
                throw new Error(`${scene.name}: mix=${core.mixText()} does not read back`);
            }
        }
        // A blow reads back from the text the core writes for a link; the
        // picking door answers (its geometry is the native tests'): the
        // view's corner shows no point of the object.
        if (given.has('strike') || given.has('pluck')) {
            if (core.pickPoint(0, 0) !== null) {
                throw new Error(`${scene.name}: the view's corner picks a point`);
            }
            const text = core.blowText();
            const again = newCore();
            const object = given.get('object') ?? 'string';
            const damping = text.damping ? `&damping=${text.damping}` : '';
            again.readAddress(`?object=${object}&${text.name}=${text.point}${damping}`);
            if (JSON.stringify(again.blowText()) !== JSON.stringify(text) ||
                JSON.stringify(again.mixTerms()) !== JSON.stringify(core.mixTerms())) {
                throw new Error(`${scene.name}: ${text.name}=${text.point} does not read back`);
            }
        }
        // The frames the row asks for, read from the row itself.
        const asked = Number(new URLSearchParams(scene.address).get('frames'));
        const wanted = scene.at ?? Array.from({ length: asked }, (_, k) => k + 1);
        if (!(asked >= 1) || address.frames !== asked ||
            !wanted.every((k) => Number.isInteger(k) && k >= 1 && k <= asked)) {
            throw new Error(`${scene.name}: frames=${asked} and frames ${wanted} asked for, ` +
                `the address gave ${address.frames}`);
        }
        const view = scene.view ?? { width: 480, height: 406, ratio: 1, options: [] };
        const size = core.setViewSize(view.width, view.height, view.ratio);
        // --render's pictures, a process each, beside the module's frames.
        const pictures = inParallel(wanted.map((k) => () =>
            renderPicture(options.kvelmar, [...renderOptions(scene.address, k), ...view.options])),
        Math.min(4, availableParallelism()));
        const image = {
            width: size.width,
            height: size.height,
            data: new Uint8ClampedArray(size.width * size.height * 4),
        };
        const drawn = [];
        for (let k = 1; k <= address.frames; ++k) {
            core.renderFrame();
            if (wanted.includes(k)) {
                core.drawInto(image);
                drawn.push(image.data.slice());
            }
        }
        const rendered = await pictures;
        if (drawn.length !== wanted.length || rendered.length !== wanted.length) {
            throw new Error(`${scene.name}: ${drawn.length} frames drawn and ${rendered.length} ` +
                `rendered, not the ${wanted.length} the row asks for`);
        }
        for (const [i, k] of wanted.entries()) {
            const canvas = { width: image.width, height: image.height, rgba: drawn[i] };
            assertSamePixels(canvas, rendered[i], `${scene.name}, frame ${k}`);
            ++frames;
        }
        console.log(`ok  ${scene.name}: ${wanted.length} frame(s) of ${size.width} x ${size.height}`);
    }
    console.log(`module: ${Scenes.length} scenes, ${frames} frames equal to --render's ` +
        `(${((Date.now() - started) / 1000).toFixed(1)} s)`);
}

main().catch((error) => {
    console.error(`module test: FAILED: ${error.stack ?? error}`);
    process.exitCode = 1;
});
