// SPDX-License-Identifier: GPL-3.0-or-later
// The command sequences of the simulation's state tables, clicked on the
// speed buttons and menus: the buttons, check marks, enabled controls and
// captions must be the window's after every step. The page keeps no state
// machine of its own, so this tests the core through the page.
import assert from 'node:assert/strict';

import { chooseMenuItem, click, visibleState } from '../lib.mjs';

const AtStart = {
    pressed: ['HurGomb', 'DrotvazGomb'],
    disabled: ['KitoltottGomb', 'KitoltottDrotvazGomb'],
    checked: ['NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
    greyed: ['LeptetesElore', 'LeptetesVissza', 'Kitoltott', 'Kitoltottdrotvaz'],
    startItem: 'Start',
    startHint: 'Start',
    nodeText: 'Csomópontok száma:',
    nodeTextEnabled: true,
    nodeSpinEnabled: true,
    nodeLinesEnabled: false,
    size: '1.00',
    nodes: '0',
    nodesV: '0',
    nodesF: '0',
    wavelength: 'Hullámhossz:2.00 nm',
};

// Each step: what to click (a button's id, or a menu path) and what of the
// state changes from the step before.
const Sequences = {
    'Start three times: running, paused, running': [
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
            startItem: 'Szünet', startHint: 'Szünet' }],
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb'], startItem: 'Start', startHint: 'Start',
            greyed: ['Kitoltott', 'Kitoltottdrotvaz'] }],
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'], startItem: 'Szünet',
            startHint: 'Szünet', greyed: ['LeptetesElore', 'LeptetesVissza', 'Kitoltott', 'Kitoltottdrotvaz'] }],
    ],
    'Start then Stop: Szünet stays until the next Start': [
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
            startItem: 'Szünet', startHint: 'Szünet' }],
        ['StopGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StopGomb'],
            checked: ['Stop', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'] }],
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'] }],
    ],
    'Full wave field while running, then Start again': [
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
            startItem: 'Szünet', startHint: 'Szünet' }],
        [['Szimulacio', 'Merev'], { pressed: ['HurGomb', 'DrotvazGomb', 'MerevGomb'],
            checked: ['Merev', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'] }],
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'] }],
    ],
    'Circle, then square: filled displays and the node inputs': [
        ['KorGomb', { pressed: ['KorGomb', 'DrotvazGomb'], disabled: [],
            checked: ['NormalSebesseg', 'Kor', 'Drotvaz', 'Magyar'],
            greyed: ['LeptetesElore', 'LeptetesVissza'], nodeText: 'Csomókörök száma:' }],
        ['TeglaGomb', { pressed: ['TeglaGomb', 'DrotvazGomb'],
            checked: ['NormalSebesseg', 'Teglalap', 'Drotvaz', 'Magyar'], nodeTextEnabled: false,
            nodeSpinEnabled: false, nodeLinesEnabled: true, wavelength: 'Hullámhossz:0.89 nm' }],
        ['KitoltottDrotvazGomb', { pressed: ['TeglaGomb', 'KitoltottDrotvazGomb'],
            checked: ['NormalSebesseg', 'Teglalap', 'Kitoltottdrotvaz', 'Magyar'] }],
    ],
    'The string while running keeps the display; paused, Filled draws it filled': [
        ['KorGomb', { pressed: ['KorGomb', 'DrotvazGomb'], disabled: [],
            checked: ['NormalSebesseg', 'Kor', 'Drotvaz', 'Magyar'],
            greyed: ['LeptetesElore', 'LeptetesVissza'], nodeText: 'Csomókörök száma:' }],
        ['StartGomb', { pressed: ['KorGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'NormalSebesseg', 'Kor', 'Drotvaz', 'Magyar'],
            startItem: 'Szünet', startHint: 'Szünet' }],
        ['HurGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
            nodeText: 'Csomópontok száma:' }],
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb'], startItem: 'Start', startHint: 'Start',
            greyed: [] }],
        ['KitoltottGomb', { pressed: ['HurGomb', 'KitoltottGomb'],
            checked: ['Start', 'NormalSebesseg', 'Hur', 'Kitoltott', 'Magyar'] }],
    ],
    'The string, not running, takes the wireframe back; a membrane after it keeps it': [
        ['KorGomb', { pressed: ['KorGomb', 'DrotvazGomb'], disabled: [],
            checked: ['NormalSebesseg', 'Kor', 'Drotvaz', 'Magyar'],
            greyed: ['LeptetesElore', 'LeptetesVissza'], nodeText: 'Csomókörök száma:' }],
        ['KitoltottDrotvazGomb', { pressed: ['KorGomb', 'KitoltottDrotvazGomb'],
            checked: ['NormalSebesseg', 'Kor', 'Kitoltottdrotvaz', 'Magyar'] }],
        [['Nezet', 'Objektum', 'Hur'], { pressed: ['HurGomb', 'DrotvazGomb'],
            disabled: ['KitoltottGomb', 'KitoltottDrotvazGomb'],
            checked: ['NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
            greyed: ['LeptetesElore', 'LeptetesVissza', 'Kitoltott', 'Kitoltottdrotvaz'],
            nodeText: 'Csomópontok száma:' }],
        ['KorGomb', { pressed: ['KorGomb', 'DrotvazGomb'], disabled: [],
            checked: ['NormalSebesseg', 'Kor', 'Drotvaz', 'Magyar'],
            greyed: ['LeptetesElore', 'LeptetesVissza'], nodeText: 'Csomókörök száma:' }],
    ],
    'Stop on the string after the full field: back to the wireframe': [
        ['MerevGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'MerevGomb'],
            checked: ['Merev', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'] }],
        ['StopGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StopGomb'],
            checked: ['Stop', 'NormalSebesseg', 'Hur', 'Drotvaz', 'Magyar'] }],
    ],
    'Speed and stepping from the menu': [
        [['Szimulacio', 'Sebesseg', 'FelSebesseg'], {
            checked: ['FelSebesseg', 'Hur', 'Drotvaz', 'Magyar'] }],
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StartGomb'],
            checked: ['Start', 'FelSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
            startItem: 'Szünet', startHint: 'Szünet' }],
        ['StartGomb', { pressed: ['HurGomb', 'DrotvazGomb'], startItem: 'Start', startHint: 'Start',
            greyed: ['Kitoltott', 'Kitoltottdrotvaz'] }],
        [['Szimulacio', 'LeptetesElore'], {}],
        ['StopGomb', { pressed: ['HurGomb', 'DrotvazGomb', 'StopGomb'],
            checked: ['Stop', 'FelSebesseg', 'Hur', 'Drotvaz', 'Magyar'],
            greyed: ['LeptetesElore', 'LeptetesVissza', 'Kitoltott', 'Kitoltottdrotvaz'] }],
    ],
};

async function step(page, what) {
    if (Array.isArray(what)) {
        await chooseMenuItem(page, ...what);
    } else {
        await click(page, what);
    }
}

export const tests = [
    {
        name: 'states: the controls at start',
        async run(t) {
            const page = await t.open();
            assert.deepEqual(await visibleState(page), AtStart);
        },
    },
    ...Object.entries(Sequences).map(([name, steps]) => ({
        name: `states: ${name}`,
        async run(t) {
            const page = await t.open();
            let expected = AtStart;
            for (const [index, [what, changes]] of steps.entries()) {
                await step(page, what);
                expected = { ...expected, ...changes };
                assert.deepEqual(await visibleState(page), expected, `after step ${index + 1} (${what})`);
            }
        },
    })),
    {
        name: 'states: the menu keys do what the buttons do, and nothing while disabled',
        async run(t) {
            const page = await t.open();
            await page.focus('#MeretEdit');
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyF'); // disabled for the string: nothing
            await page.keyboard.press('KeyK');
            await page.keyboard.press('KeyV');
            await page.keyboard.up('Control');
            const state = await visibleState(page);
            assert.deepEqual(state.pressed, ['KorGomb', 'KitoltottDrotvazGomb']);
            assert.equal(state.size, '1.00', 'Ctrl+V pasted nothing into the size input');
        },
    },
];
