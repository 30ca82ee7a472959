// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound: silent until the Hang button is pressed (no audio
// context before); the button a toggle in the tab order with its name in
// both languages; the samples the page hands to Web Audio (its audio
// worklet's port) those of kvelmar --sound for the same scene; a pause
// fades the sound out and a Start goes on from where it was; the mixer's
// pitch; the audio thread's player on its own, in node.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { promisify } from 'node:util';

import { chooseMenuItem, click } from '../lib.mjs';

const run = promisify(execFile);
const Rate = 48000;

// Before the page's scripts: the audio contexts made, and a copy of every
// message posted to a port (the worklet's) before its blocks are handed
// over.
function watchAudio() {
    window.audioContextsMade = 0;
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
        constructor(...args) {
            super(...args);
            ++window.audioContextsMade;
        }
    };
    window.soundPosted = [];
    const post = MessagePort.prototype.postMessage;
    MessagePort.prototype.postMessage = function (message, ...rest) {
        if (message?.samples) {
            window.soundPosted.push({ stream: message.stream, samples: Array.from(message.samples) });
        } else if (message?.fade !== undefined) {
            window.soundPosted.push({ fade: message.fade });
        }
        return post.call(this, message, ...rest);
    };
}

// The samples posted for a stream, once there are `count` of them.
async function postedSamples(page, stream, count) {
    await page.waitForFunction((s, n) => window.soundPosted
        .filter((m) => m.stream === s).reduce((sum, m) => sum + m.samples.length, 0) >= n,
    { timeout: 20000 }, stream, count);
    return page.evaluate((s) => window.soundPosted.filter((m) => m.stream === s)
        .flatMap((m) => m.samples), stream);
}

const soundReport = (page) => page.evaluate(async () => {
    const { soundReport: report } = await import('./sound.js');
    return report();
});

// kvelmar --sound's samples for the scene: 16-bit mono at 48 kHz.
async function soundFile(kvelmar, scene, seconds) {
    const folder = await mkdtemp(join(tmpdir(), 'kvelmar-sound-'));
    try {
        const file = join(folder, 'sound.wav');
        const options = Object.entries(scene).flatMap(([name, value]) => [`--${name}`, value]);
        await run(kvelmar, ['--sound', file, '--seconds', String(seconds), ...options], {
            env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
        });
        const bytes = await readFile(file);
        assert.equal(bytes.toString('ascii', 0, 4), 'RIFF');
        assert.equal(bytes.readUInt32LE(24), Rate);
        assert.equal(bytes.readUInt16LE(34), 16);
        let at = 12;
        while (bytes.toString('ascii', at, at + 4) !== 'data') {
            at += 8 + bytes.readUInt32LE(at + 4);
        }
        const data = bytes.subarray(at + 8, at + 8 + bytes.readUInt32LE(at + 4));
        return Int16Array.from({ length: data.length / 2 }, (_, i) => data.readInt16LE(2 * i));
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

// The file's words made from the page's samples: each with the page's gain
// (the bound one) divided out, then scaled as the file scales its sound
// (the largest sample half of full scale) and written as its writer writes
// them. Throws naming the first sample more than one step from the file's.
function assertSameSound(page, pageGain, file, what) {
    assert.equal(page.length, file.length, `${what}: samples`);
    const raw = page.map((sample) => sample / pageGain);
    const peak = raw.reduce((most, sample) => Math.max(most, Math.abs(sample)), 0);
    const fileGain = 0.5 / peak;
    let worst = 0;
    for (let i = 0; i < raw.length; ++i) {
        const word = Math.round(Math.min(Math.max(raw[i] * fileGain * 32767, -32767), 32767));
        const off = Math.abs(word - file[i]);
        worst = Math.max(worst, off);
        if (off > 1) {
            throw new Error(`${what}: sample ${i} is ${word} in the page, ${file[i]} in the file`);
        }
    }
    const loudest = file.reduce((most, word) => Math.max(most, Math.abs(word)), 0);
    assert.ok(Math.abs(loudest - 16384) <= 1, `${what}: the file's largest sample ${loudest}`);
    return worst;
}

// The audio thread's player (soundworklet.js) in node, with the worklet's
// globals stood in for: { player, posted (what it sent back) }.
async function soundPlayer() {
    const posted = [];
    let Player = null;
    globalThis.sampleRate = Rate;
    globalThis.AudioWorkletProcessor = class {
        constructor() {
            this.port = { postMessage: (message) => posted.push(message) };
        }
    };
    globalThis.registerProcessor = (name, processor) => {
        Player = processor;
    };
    const page = join(dirname(fileURLToPath(import.meta.url)), '../../page/soundworklet.js');
    await import(`${pathToFileURL(page).href}?${Date.now()}`);
    return { player: new Player(), posted };
}

// Plays `count` samples through the player, a render quantum (128) at a time.
function playSamples(player, count) {
    const played = [];
    for (let n = 0; n < count; n += 128) {
        const out = new Float32Array(128);
        player.process([], [[out]]);
        played.push(...out);
    }
    return played;
}

// Scenes as address parameters, given to kvelmar as options of the same names.
const Scenes = [
    { what: 'a classic mode', scene: { object: 'string', nodes: '2', state: 'running' }, gain: 0.5 },
    { what: 'an exact circle mode, pitch 330 Hz', scene: { object: 'circle', modes: 'exact',
        diameters: '2', nodes: '1', pitch: '330', state: 'running' }, gain: 0.5 },
    { what: 'a mix', scene: { object: 'square', modes: 'exact', mix: '1,0:0.8;2,1:-0.5@90;0,3:0.3@45',
        state: 'running' } },
    { what: 'a pluck', scene: { object: 'string', pluck: '0.5' } },
    { what: 'a strike, damped', scene: { object: 'circle', strike: '0.3,0.2', damping: '0.01',
        pitch: '110' } },
];

const queryOf = (scene) => `?${new URLSearchParams(scene)}`;

export const tests = [
    {
        name: 'sound: silent until the Hang button, a toggle in the tab order named in both languages',
        async run(t) {
            for (const [lang, name] of [['en', 'Sound'], ['hu', 'Hang']]) {
                const page = await t.open(`?state=running&lang=${lang}`, { init: watchAudio });
                await new Promise((done) => setTimeout(done, 500)); // running, and silent
                assert.deepEqual(await page.evaluate(() => [window.audioContextsMade,
                    window.soundPosted.length]), [0, 0], 'sound before the button');
                assert.deepEqual(await page.$eval('#HangGomb', (b) => [b.getAttribute('aria-label'),
                    b.title, b.getAttribute('aria-pressed')]), [name, name, 'false']);

                // Tab from the link's button reaches it; Space presses it.
                await page.focus('#LinkGomb');
                await page.keyboard.press('Tab');
                assert.equal(await page.evaluate(() => document.activeElement.id), 'HangGomb');
                await page.keyboard.press('Space');
                await postedSamples(page, 1, 4096);
                assert.equal(await page.$eval('#HangGomb', (b) => b.getAttribute('aria-pressed')),
                    'true');
                assert.equal(await page.evaluate(() => window.audioContextsMade), 1);
                await page.keyboard.press('Space');
                assert.equal(await page.$eval('#HangGomb', (b) => b.getAttribute('aria-pressed')),
                    'false');
                await page.waitForFunction(() => window.soundPosted.some((m) => m.fade === 1));
            }
        },
    },
    {
        name: 'sound: the samples handed to Web Audio are kvelmar --sound\'s',
        async run(t) {
            for (const { what, scene, gain } of Scenes) {
                const page = await t.open(queryOf(scene), { init: watchAudio });
                await click(page, 'HangGomb');
                const samples = await postedSamples(page, 1, Rate);
                const report = await soundReport(page);
                assert.equal(report.sampleRate, Rate, what);
                // A single tone of amplitude 1 at half of full scale; no
                // sample beyond it, however the tones add up.
                if (gain) {
                    assert.equal(report.gain, gain, what);
                }
                assert.ok(samples.every((sample) => Math.abs(sample) <= 0.5), `${what}: beyond 0.5`);
                const file = await soundFile(t.options.kvelmar, scene, 1);
                const worst = assertSameSound(samples.slice(0, Rate), report.gain, file, what);
                console.log(`    ${what}: ${report.blocksPosted} blocks posted, ` +
                    `${report.underruns} underruns, largest difference ${worst}`);
                await page.close();
            }
        },
    },
    {
        name: 'sound: a pause fades out, Start goes on where it was, a new mode starts again',
        async run(t) {
            const scene = { object: 'string', modes: 'exact', nodes: '1', pitch: '440',
                state: 'running' };
            const page = await t.open(queryOf(scene), { init: watchAudio });
            await click(page, 'HangGomb');
            await postedSamples(page, 1, 8192);
            await click(page, 'StartGomb'); // pause
            await page.waitForFunction(() => window.soundPosted.some((m) => m.fade === 1));
            await new Promise((done) => setTimeout(done, 300));
            const first = await page.evaluate(() => window.soundPosted
                .filter((m) => m.stream === 1).flatMap((m) => m.samples));
            assert.equal(await page.evaluate(() => window.soundPosted.some((m) => m.stream === 2)),
                false, 'samples while paused');
            await click(page, 'StartGomb');
            const second = await postedSamples(page, 2, Rate - first.length);
            const file = await soundFile(t.options.kvelmar, scene, 1);
            const { gain } = await soundReport(page);
            assertSameSound([...first, ...second].slice(0, Rate), gain, file, 'paused and started');

            // Another mode: its sound from the beginning.
            await page.evaluate(async () => {
                const { run: runCommand } = await import('./state.js');
                runCommand((c) => c.setNodes('nodes', 3));
            });
            await page.waitForFunction(() => window.soundPosted.some((m) => m.fade === 2));
            const third = await postedSamples(page, 3, Rate);
            assertSameSound(third.slice(0, Rate), gain,
                await soundFile(t.options.kvelmar, { ...scene, nodes: '3' }, 1), 'another mode');
        },
    },
    {
        name: 'sound: the mixer\'s pitch, held to 20..4000 Hz and written into the link',
        async run(t) {
            const page = await t.open('?object=string&modes=exact&nodes=1&lang=en');
            await chooseMenuItem(page, 'Szimulacio', 'ModusokKeverese');
            assert.equal(await page.$eval('#HangmagassagText', (e) => e.textContent), 'Pitch:');
            const pitch = () => page.evaluate(async () => {
                const { core } = await import('./state.js');
                return [core.pitch(), document.getElementById('HangmagassagEdit').value];
            });
            assert.deepEqual(await pitch(), [220, '220']);
            for (const [typed, expected] of [['330', 330], ['5000', 330], ['19', 330], ['4000', 4000],
                ['20', 20], ['', 20]]) {
                await page.focus('#HangmagassagEdit');
                await page.$eval('#HangmagassagEdit', (input) => input.select());
                await page.keyboard.press('Backspace');
                await page.keyboard.type(typed);
                await page.keyboard.press('Tab');
                assert.deepEqual(await pitch(), [expected, String(expected)], `typed ${typed}`);
            }
            await page.waitForFunction(() => location.search.includes('pitch=20'));
        },
    },
    {
        name: 'sound: the audio thread\'s player plays the blocks in order, fades, reports running dry',
        async run() {
            const { player, posted } = await soundPlayer();
            const fade = Rate / 100; // 10 ms
            const block = (stream, from) => ({ stream,
                samples: Float32Array.from({ length: 1000 }, (_, i) => (from + i) / 4096) });
            const heard = (from, count) => Array.from({ length: count }, (_, i) =>
                Math.fround((from + i) / 4096));

            // Nothing given: silence, and no stream is short of blocks.
            assert.deepEqual(playSamples(player, 256), Array(256).fill(0));
            assert.deepEqual(posted, []);

            // A stream's first 10 ms rise from silence.
            const risen = (from, count) => heard(from, count).map((sample, i) =>
                (i < fade ? Math.fround(sample * ((i + 1) / fade)) : sample));

            // Two blocks, played as they are after the rise, each handed back
            // once played; then silence and one report of running dry.
            player.receive(block(1, 0));
            player.receive(block(1, 1000));
            const played = playSamples(player, 2048);
            assert.deepEqual(played.slice(0, 2000), risen(0, 2000));
            assert.deepEqual(played.slice(2000), Array(48).fill(0));
            assert.deepEqual(posted.map((m) => (m.done ? m.done.length : m)),
                [1000, 1000, { underrun: true }]);

            // A fade: what is left of the stream falls to 0 over 10 ms, the
            // rest is dropped, and the next stream rises and follows.
            posted.length = 0;
            for (let k = 0; k < 3; ++k) {
                player.receive(block(2, 1000 * k));
            }
            const before = playSamples(player, 512);
            player.receive({ fade: 2 });
            player.receive(block(3, 5000));
            const after = playSamples(player, 1024);
            assert.deepEqual(before, risen(0, 512));
            const ramp = heard(512, fade).map((sample, i) =>
                Math.fround(sample * ((fade - 1 - i) / fade)));
            assert.deepEqual(after.slice(0, fade), ramp);
            assert.deepEqual(after.slice(fade), risen(5000, 1024 - fade));
            assert.deepEqual(posted.map((m) => (m.done ? m.done.length : m)), [1000, 1000, 1000]);
        },
    },
];
