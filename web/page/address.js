// SPDX-License-Identifier: GPL-3.0-or-later
// The scene in the page's address, read by the rules of `kvelmar --render`:
// the same names, values and ranges as its options, checked in the same
// order, the first bad one reported. A parameter given twice counts with
// its last value, as an option given twice does.
//
//   ?object=circle&display=filled&state=running&nodes=2&speed=0.5
//
// Result: { ok: true, scene, lang, frames } or { ok: false, name, value,
// problem } with problem "unknown-name", "bad-value", "not-for-object" or
// "display-for-membranes". Nothing here reaches the page as HTML.

export const ParameterNames = [
    'object',
    'display',
    'state',
    'nodes',
    'nodes-v',
    'nodes-f',
    'size',
    'speed',
    'turn',
    'zoom',
    'lang',
    'frames',
];

const Choices = {
    object: ['string', 'circle', 'square'],
    display: ['wireframe', 'filled', 'filled-wireframe'],
    state: ['still', 'running', 'full-field'],
    lang: ['hu', 'en'],
};
const Speeds = [0.25, 0.5, 1, 2];
// --size takes any number this large, held to its range when written.
const LargestSize = 1e6;

// Whole numbers only ("12", "-3", "+4"), within a 32-bit int.
function parseInteger(text) {
    const trimmed = text.trim();
    if (!/^[+-]?\d+$/.test(trimmed)) {
        return null;
    }
    const value = Number(trimmed);
    return value >= -2147483648 && value <= 2147483647 ? value : null;
}

// A finite number with a decimal point ("0.5", ".5", "1e-1"); no
// infinities, no commas, no hexadecimal.
function parseReal(text) {
    const trimmed = text.trim();
    if (!/^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$/.test(trimmed)) {
        return null;
    }
    const value = Number(trimmed);
    return Number.isFinite(value) ? value : null;
}

function bad(name, value, problem = 'bad-value') {
    return { ok: false, name, value, problem };
}

// query: the address's query string ("?a=b&c=d", or without the "?");
// limits: the core's (minZoom, maxZoom, maxPitch, maxYaw, maxFrames).
export function parseAddress(query, limits) {
    const given = new Map();
    for (const [name, value] of new URLSearchParams(query)) {
        if (!ParameterNames.includes(name)) {
            return bad(name, value, 'unknown-name');
        }
        given.set(name, value);
    }
    const has = (name) => given.has(name);
    const value = (name) => given.get(name);

    const result = {
        ok: true,
        lang: '',
        frames: 0,
        scene: {
            object: 'string',
            display: 'wireframe',
            state: 'still',
            nodes: null,
            nodesV: null,
            nodesF: null,
            size: null,
            speed: 1,
            yaw: 0,
            pitch: 0,
            zoom: 1,
        },
    };
    const scene = result.scene;

    if (has('lang')) {
        if (!Choices.lang.includes(value('lang'))) {
            return bad('lang', value('lang'));
        }
        result.lang = value('lang');
    }
    for (const name of ['object', 'display', 'state']) {
        if (has(name)) {
            if (!Choices[name].includes(value(name))) {
                return bad(name, value(name));
            }
            scene[name] = value(name);
        }
    }
    // The string is always drawn as a wireframe (its full field filled).
    if (scene.object === 'string' && scene.display !== 'wireframe') {
        return bad('display', value('display'), 'display-for-membranes');
    }

    const square = scene.object === 'square';
    const counts = [
        ['nodes', 'nodes', !square],
        ['nodes-v', 'nodesV', square],
        ['nodes-f', 'nodesF', square],
    ];
    for (const [name, field, belongs] of counts) {
        if (!has(name)) {
            continue;
        }
        if (!belongs) {
            return bad(name, value(name), 'not-for-object');
        }
        const count = parseInteger(value(name));
        if (count === null) {
            return bad(name, value(name));
        }
        scene[field] = count;
    }

    if (has('size')) {
        const size = parseReal(value('size'));
        if (size === null || Math.abs(size) > LargestSize) {
            return bad('size', value('size'));
        }
        scene.size = Math.fround(size);
    }
    if (has('speed')) {
        const factor = parseReal(value('speed'));
        if (!Speeds.includes(factor)) {
            return bad('speed', value('speed'));
        }
        scene.speed = factor;
    }
    if (has('turn')) {
        const parts = value('turn').split(',');
        const yaw = parts.length === 2 ? parseReal(parts[0]) : null;
        const pitch = parts.length === 2 ? parseReal(parts[1]) : null;
        if (
            yaw === null ||
            pitch === null ||
            Math.abs(yaw) > limits.maxYaw ||
            Math.abs(pitch) > limits.maxPitch
        ) {
            return bad('turn', value('turn'));
        }
        scene.yaw = yaw;
        scene.pitch = pitch;
    }
    if (has('zoom')) {
        const zoom = parseReal(value('zoom'));
        if (zoom === null || zoom < limits.minZoom || zoom > limits.maxZoom) {
            return bad('zoom', value('zoom'));
        }
        scene.zoom = zoom;
    }
    if (has('frames')) {
        const frames = parseInteger(value('frames'));
        if (frames === null || frames < 1 || frames > limits.maxFrames) {
            return bad('frames', value('frames'));
        }
        result.frames = frames;
    }
    return result;
}
