// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests share: reading what the page shows (the controls'
// states, the canvas's pixels), and the native program's --render
// pictures to compare the canvas with.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

export const SpeedButtons = [
    'HurGomb',
    'KorGomb',
    'TeglaGomb',
    'DrotvazGomb',
    'KitoltottGomb',
    'KitoltottDrotvazGomb',
    'StartGomb',
    'StopGomb',
    'MerevGomb',
];

// Everything a user sees of the control state, read from the page.
export async function visibleState(page) {
    return page.evaluate((buttons) => {
        const byId = (id) => document.getElementById(id);
        const pressed = buttons.filter((id) => byId(id).getAttribute('aria-pressed') === 'true');
        const disabled = buttons.filter((id) => byId(id).disabled);
        const items = [...document.querySelectorAll('[role="menuitemradio"]')];
        const checked = items.filter((i) => i.getAttribute('aria-checked') === 'true').map((i) => i.id);
        const menuItems = [...document.querySelectorAll('.menu-item')];
        const greyed = menuItems
            .filter((i) => i.getAttribute('aria-disabled') === 'true')
            .map((i) => i.id);
        return {
            pressed,
            disabled,
            checked,
            greyed,
            startItem: byId('Start').querySelector('.menu-text').textContent,
            startHint: byId('StartGomb').getAttribute('aria-label'),
            nodeText: byId('NodeText').textContent,
            nodeTextEnabled: !byId('NodeText').classList.contains('disabled'),
            nodeSpinEnabled: !byId('NodeSpin').disabled,
            nodeLinesEnabled: !byId('NodeSpinV').disabled && !byId('NodeSpinF').disabled,
            size: byId('MeretEdit').value,
            nodes: byId('NodeSpin').value,
            nodesV: byId('NodeSpinV').value,
            nodesF: byId('NodeSpinF').value,
            wavelength: byId('LambdaCimke').textContent,
        };
    }, SpeedButtons);
}

export async function click(page, id) {
    await page.click(`#${id}`);
}

// Opens the menus and chooses an item, as a user does with the mouse.
export async function chooseMenuItem(page, ...path) {
    for (const id of path) {
        await page.click(`#${CSS_escape(id)}`);
    }
}

function CSS_escape(id) {
    return id.replace(/[^A-Za-z0-9_-]/g, (c) => `\\${c}`);
}

// The canvas's pixels: { width, height, rgba (Buffer) }.
export async function canvasPixels(page) {
    const { width, height, data } = await page.evaluate(() => {
        const canvas = document.getElementById('view');
        const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        let text = '';
        const bytes = image.data;
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        }
        return { width: canvas.width, height: canvas.height, data: btoa(text) };
    });
    return { width, height, rgba: Buffer.from(data, 'base64') };
}

// Waits for frames=K to be on the canvas.
export async function waitForFrames(page, frames) {
    await page.waitForSelector(`#view[data-frames-drawn="${frames}"]`, { timeout: 30000 });
}

// --view-size of the page's view as laid out (CSS pixels): on a wide
// screen the view fills what the browser's window leaves it, so --render's
// picture of the scene is asked for at that size.
export async function viewSizeOption(page) {
    const { width, height } = await page.$eval('#view', (e) => {
        const box = e.getBoundingClientRect();
        return { width: box.width, height: box.height };
    });
    return ['--view-size', `${width}x${height}`];
}

// The native program's picture of a scene: { width, height, rgb (Buffer) },
// written as a binary PPM, which needs no decoder.
export async function renderPicture(kvelmar, args) {
    const folder = await mkdtemp(join(tmpdir(), 'kvelmar-render-'));
    try {
        const file = join(folder, 'frame.ppm');
        await run(kvelmar, ['--render', file, ...args], {
            env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
        });
        return parsePpm(await readFile(file));
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

function parsePpm(bytes) {
    // "P6", width, height, maximum, each after white space (no comments:
    // Qt writes none), then one byte of white space and the pixels.
    let at = 0;
    const fields = [];
    while (fields.length < 4) {
        while (/\s/.test(String.fromCharCode(bytes[at]))) {
            ++at;
        }
        let field = '';
        while (!/\s/.test(String.fromCharCode(bytes[at]))) {
            field += String.fromCharCode(bytes[at++]);
        }
        fields.push(field);
    }
    if (fields[0] !== 'P6' || fields[3] !== '255') {
        throw new Error(`not an 8-bit binary PPM: ${fields.join(' ')}`);
    }
    const width = Number(fields[1]);
    const height = Number(fields[2]);
    return { width, height, rgb: bytes.subarray(at + 1, at + 1 + width * height * 3) };
}

// Throws unless the canvas shows exactly the picture, naming the first
// pixel that differs and how many do.
export function assertSamePixels(canvas, picture, what) {
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
        throw new Error(
            `${what}: the canvas is ${canvas.width} x ${canvas.height}, ` +
                `--render's picture ${picture.width} x ${picture.height}`,
        );
    }
    let differing = 0;
    let first = null;
    for (let p = 0; p < canvas.width * canvas.height; ++p) {
        const c = canvas.rgba.subarray(p * 4, p * 4 + 3);
        const r = picture.rgb.subarray(p * 3, p * 3 + 3);
        if (c[0] !== r[0] || c[1] !== r[1] || c[2] !== r[2]) {
            if (!first) {
                first = { x: p % canvas.width, y: Math.floor(p / canvas.width), c: [...c], r: [...r] };
            }
            ++differing;
        }
    }
    if (differing > 0) {
        throw new Error(
            `${what}: ${differing} pixels differ from --render's, the first at ` +
                `(${first.x}, ${first.y}): canvas ${first.c}, --render ${first.r}`,
        );
    }
}

// Runs in the page before its scripts (open's init): paints happen when
// the test calls kvelmarPaint(ms), that many milliseconds after the last
// one, so the test counts the frame loop's passes.
export function virtualDisplay() {
    let callbacks = [];
    let now = 1000;
    window.requestAnimationFrame = (callback) => callbacks.push(callback);
    window.kvelmarPaint = (ms) => {
        now += ms;
        const due = callbacks;
        callbacks = [];
        for (const callback of due) {
            callback(now);
        }
        return now;
    };
}
