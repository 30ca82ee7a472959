// SPDX-License-Identifier: GPL-3.0-or-later
// The address's rules are the command line's: the same names, values,
// ranges and order of checks (app/cmdline.cpp). Run in node on the page's
// own address.js.
import assert from 'node:assert/strict';

import { parseAddress } from '../../page/address.js';

const Limits = { minZoom: 0.5, maxZoom: 2, maxPitch: 85, maxYaw: 180, maxFrames: 1000000 };

// query -> the parts of the scene it sets (the rest stay at their start).
const Good = [
    ['', {}],
    ['?', {}],
    ['?object=circle&display=filled&state=running', { object: 'circle', display: 'filled', state: 'running' }],
    ['?object=square&display=filled-wireframe&state=full-field', { object: 'square', display: 'filled-wireframe', state: 'full-field' }],
    ['?nodes=3', { nodes: 3 }],
    ['?nodes=%2B4', { nodes: 4 }],
    ['?nodes=99', { nodes: 99 }], // held to the input's range when written, as --nodes 99
    ['?nodes=-1', { nodes: -1 }],
    ['?object=square&nodes-v=2&nodes-f=5', { object: 'square', nodesV: 2, nodesF: 5 }],
    ['?size=0.5', { size: Math.fround(0.5) }],
    ['?size=.25', { size: Math.fround(0.25) }],
    ['?size=5e-1', { size: Math.fround(0.5) }],
    ['?size=%200.5%20', { size: Math.fround(0.5) }],
    ['?size=7', { size: 7 }], // held to 0.02..1 when written, as --size 7
    ['?speed=0.25', { speed: 0.25 }],
    ['?speed=0.50', { speed: 0.5 }],
    ['?speed=2', { speed: 2 }],
    ['?turn=30,20', { yaw: 30, pitch: 20 }],
    ['?turn=-180,-85', { yaw: -180, pitch: -85 }],
    ['?zoom=0.5', { zoom: 0.5 }],
    ['?zoom=2', { zoom: 2 }],
    ['?object=circle&object=square', { object: 'square' }], // the last one counts
];

// query -> [name, value, problem] of the first bad parameter.
const Bad = [
    ['?objekt=circle', ['objekt', 'circle', 'unknown-name']],
    ['?scale=2', ['scale', '2', 'unknown-name']],
    ['?=1', ['', '1', 'unknown-name']],
    ['?object=disc', ['object', 'disc', 'bad-value']],
    ['?object=', ['object', '', 'bad-value']],
    ['?object', ['object', '', 'bad-value']],
    ['?object=Circle', ['object', 'Circle', 'bad-value']],
    ['?display=solid', ['display', 'solid', 'bad-value']],
    ['?state=paused', ['state', 'paused', 'bad-value']],
    ['?display=filled', ['display', 'filled', 'display-for-membranes']],
    ['?object=string&display=filled-wireframe', ['display', 'filled-wireframe', 'display-for-membranes']],
    ['?object=square&nodes=1', ['nodes', '1', 'not-for-object']],
    ['?nodes-v=1', ['nodes-v', '1', 'not-for-object']],
    ['?object=circle&nodes-f=1', ['nodes-f', '1', 'not-for-object']],
    ['?nodes=two', ['nodes', 'two', 'bad-value']],
    ['?nodes=1.5', ['nodes', '1.5', 'bad-value']],
    ['?nodes=99999999999', ['nodes', '99999999999', 'bad-value']],
    ['?size=0,5', ['size', '0,5', 'bad-value']],
    ['?size=inf', ['size', 'inf', 'bad-value']],
    ['?size=1e7', ['size', '1e7', 'bad-value']],
    ['?size=0x1', ['size', '0x1', 'bad-value']],
    ['?speed=3', ['speed', '3', 'bad-value']],
    ['?speed=half', ['speed', 'half', 'bad-value']],
    ['?turn=30', ['turn', '30', 'bad-value']],
    ['?turn=30,20,10', ['turn', '30,20,10', 'bad-value']],
    ['?turn=181,0', ['turn', '181,0', 'bad-value']],
    ['?turn=0,86', ['turn', '0,86', 'bad-value']],
    ['?zoom=0.4', ['zoom', '0.4', 'bad-value']],
    ['?zoom=3', ['zoom', '3', 'bad-value']],
    ['?frames=0', ['frames', '0', 'bad-value']],
    ['?frames=1000001', ['frames', '1000001', 'bad-value']],
    ['?frames=ten', ['frames', 'ten', 'bad-value']],
    ['?lang=de', ['lang', 'de', 'bad-value']],
    // The first bad one in the command line's order of checks.
    ['?zoom=9&object=disc', ['object', 'disc', 'bad-value']],
    ['?frames=0&lang=xx', ['lang', 'xx', 'bad-value']],
    ['?object=<b>x</b>', ['object', '<b>x</b>', 'bad-value']],
];

export const tests = [
    {
        name: 'address: every good query gives its scene',
        run() {
            for (const [query, expected] of Good) {
                const result = parseAddress(query, Limits);
                assert.equal(result.ok, true, `${query}: ${JSON.stringify(result)}`);
                const scene = {
                    object: 'string', display: 'wireframe', state: 'still',
                    nodes: null, nodesV: null, nodesF: null, size: null,
                    speed: 1, yaw: 0, pitch: 0, zoom: 1, ...expected,
                };
                assert.deepEqual(result.scene, scene, query);
            }
        },
    },
    {
        name: 'address: lang and frames are the page\'s',
        run() {
            const result = parseAddress('?lang=en&frames=63&object=circle', Limits);
            assert.equal(result.lang, 'en');
            assert.equal(result.frames, 63);
            assert.equal(parseAddress('', Limits).lang, '');
            assert.equal(parseAddress('', Limits).frames, 0);
        },
    },
    {
        name: 'address: the first bad parameter is named with its value and problem',
        run() {
            for (const [query, [name, value, problem]] of Bad) {
                assert.deepEqual(parseAddress(query, Limits), { ok: false, name, value, problem }, query);
            }
        },
    },
];
