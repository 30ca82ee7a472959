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

// The rows of the simulation's command table and its stepping table
// (tests/sim/tst_simulation.cpp: commandTable, stepEnabled), clicked
// through in the page: every other row on the menus, the others on the
// buttons, inputs and the view. Each row: the sequence in the table's
// words, then what the controls show after it: the Simulation item
// checked, the simulation button held down, the object, the display,
// whether the filled displays are enabled, whether Start reads "Szünet",
// and whether stepping is enabled.
const CommandTable = [
    ['Start', 'Start', 'Start', 'string', 'wireframe', false, true, false],
    ['Stop', 'Stop', 'Stop', 'string', 'wireframe', false, false, false],
    ['Merev', 'Merev', 'Merev', 'string', 'wireframe', false, false, false],
    ['Start Start', 'Start', null, 'string', 'wireframe', false, false, true],
    ['Start Stop', 'Stop', 'Stop', 'string', 'wireframe', false, true, false],
    ['Start Merev', 'Merev', 'Merev', 'string', 'wireframe', false, true, false],
    ['Merev Start', 'Start', 'Start', 'string', 'wireframe', false, true, false],
    ['Merev Stop', 'Stop', 'Stop', 'string', 'wireframe', false, false, false],
    ['Merev Merev', 'Merev', 'Merev', 'string', 'wireframe', false, false, false],
    ['Start Start Start', 'Start', 'Start', 'string', 'wireframe', false, true, false],
    ['Start Stop Start', 'Start', 'Start', 'string', 'wireframe', false, true, false],
    ['Kor', null, null, 'circle', 'wireframe', true, false, false],
    ['Kor KitDrot', null, null, 'circle', 'filled-wireframe', true, false, false],
    ['Kor Kit Tegla', null, null, 'square', 'filled', true, false, false],
    ['Kor KitDrot Hur', null, null, 'string', 'wireframe', false, false, false],
    ['Tegla KitDrot Kit Kor Hur', null, null, 'string', 'wireframe', false, false, false],
    ['Start Tegla KitDrot Kit Kor Hur', 'Start', 'Start', 'string', 'filled', true, true, false],
    ['Start Tegla KitDrot Kit Kor Hur Drot', 'Start', 'Start', 'string', 'wireframe', true, true,
        false],
    ['Kor KitDrot Start Hur', 'Start', 'Start', 'string', 'filled-wireframe', true, true, false],
    ['Start Kor Kit Hur Stop', 'Stop', 'Stop', 'string', 'wireframe', true, true, false],
    ['Kor KitDrot Start Hur Stop', 'Stop', 'Stop', 'string', 'wireframe', true, true, false],
    ['Tegla KitDrot Merev Drot', 'Merev', 'Merev', 'square', 'wireframe', true, false, false],
    ['Kit', null, null, 'string', 'wireframe', false, false, false],
    ['Merev KitDrot', 'Merev', 'Merev', 'string', 'wireframe', false, false, false],
    ['Kor Kit Kit', null, null, 'circle', 'filled', true, false, false],
    // Stepping.
    ['Start Start Stop', 'Stop', 'Stop', 'string', 'wireframe', false, false, false],
    ['Start Start Merev', 'Merev', 'Merev', 'string', 'wireframe', false, false, false],
    ['Merev Start Start', 'Start', null, 'string', 'wireframe', false, false, true],
    ['Stop Start Start', 'Start', null, 'string', 'wireframe', false, false, true],
    ['Start Start Kor KitDrot nodes=2 size=0.5', 'Start', null, 'circle', 'filled-wireframe', true,
        false, true],
    ['Start Start speed=0.5 yaw=20 Alap', 'Start', null, 'string', 'wireframe', false, false, true],
];

const Buttons = {
    Start: 'StartGomb', Stop: 'StopGomb', Merev: 'MerevGomb', Hur: 'HurGomb', Kor: 'KorGomb',
    Tegla: 'TeglaGomb', Drot: 'DrotvazGomb', Kit: 'KitoltottGomb', KitDrot: 'KitoltottDrotvazGomb',
};
const MenuPaths = {
    Start: ['Szimulacio', 'Start'], Stop: ['Szimulacio', 'Stop'], Merev: ['Szimulacio', 'Merev'],
    Hur: ['Nezet', 'Objektum', 'Hur'], Kor: ['Nezet', 'Objektum', 'Kor'],
    Tegla: ['Nezet', 'Objektum', 'Teglalap'], Drot: ['Nezet', 'Megjelenit', 'Drotvaz'],
    Kit: ['Nezet', 'Megjelenit', 'Kitoltott'], KitDrot: ['Nezet', 'Megjelenit', 'Kitoltottdrotvaz'],
    Alap: ['Nezet', 'Alapnezet'], 'speed=0.5': ['Szimulacio', 'Sebesseg', 'FelSebesseg'],
};
const ObjectButtons = { string: 'HurGomb', circle: 'KorGomb', square: 'TeglaGomb' };
const DisplayButtons = {
    wireframe: 'DrotvazGomb', filled: 'KitoltottGomb', 'filled-wireframe': 'KitoltottDrotvazGomb',
};
const SimItems = { Start: ['Start', 'StartGomb'], Stop: ['Stop', 'StopGomb'], Merev: ['Merev', 'MerevGomb'] };

// One word of a sequence, with the mouse on the page's controls.
async function doWord(page, word, byMenu) {
    const [name, value] = word.split('=');
    if (name === 'nodes' || name === 'size') {
        const id = name === 'nodes' ? 'NodeSpin' : 'MeretEdit';
        await page.$eval(`#${id}`, (e) => e.blur());
        await page.focus(`#${id}`);
        await page.keyboard.type(value);
    } else if (name === 'yaw') {
        // Half a degree a pixel; dragging right turns the camera left.
        const box = await page.$eval('#view', (e) => e.getBoundingClientRect().toJSON());
        await page.mouse.move(box.x + 300, box.y + 200);
        await page.mouse.down();
        await page.mouse.move(box.x + 300 - 2 * Number(value), box.y + 200, { steps: 4 });
        await page.mouse.up();
    } else if (byMenu || !(word in Buttons)) {
        await chooseMenuItem(page, ...MenuPaths[word]);
        // A disabled item leaves its menu open, as in the window.
        while (await page.$('.menu:not([hidden])')) {
            await page.keyboard.press('Escape');
        }
    } else {
        await click(page, Buttons[word]);
    }
}

// What the row says the controls show, read as visibleState reads them.
function expectedOf([, checked, down, object, display, filled, pause, step]) {
    const speedItems = ['NormalSebesseg'];
    return {
        pressed: [
            ObjectButtons[object], DisplayButtons[display], ...(down ? [SimItems[down][1]] : []),
        ],
        checked: [...(checked ? [checked] : []), ...speedItems],
        filledEnabled: filled,
        startItem: pause ? 'Szünet' : 'Start',
        stepEnabled: step,
    };
}

async function shownOf(page) {
    const state = await visibleState(page);
    const order = [...Object.values(ObjectButtons), ...Object.values(DisplayButtons),
        'StartGomb', 'StopGomb', 'MerevGomb'];
    return {
        pressed: order.filter((id) => state.pressed.includes(id)),
        checked: state.checked.filter((id) => ['Start', 'Stop', 'Merev'].includes(id) ||
            id.endsWith('Sebesseg')),
        filledEnabled: !state.disabled.includes('KitoltottGomb') &&
            !state.greyed.includes('Kitoltott'),
        startItem: state.startItem,
        stepEnabled: !state.greyed.includes('LeptetesElore'),
    };
}

async function step(page, what) {
    if (Array.isArray(what)) {
        await chooseMenuItem(page, ...what);
    } else {
        await click(page, what);
    }
}

export const tests = [
    {
        name: 'states: the simulation\'s command and stepping tables, row by row',
        async run(t) {
            const page = await t.open();
            for (const [index, row] of CommandTable.entries()) {
                const [sequence] = row;
                await page.goto(`${t.origin}/`);
                await page.waitForSelector('html[data-ready]');
                for (const word of sequence.split(' ')) {
                    await doWord(page, word, index % 2 === 1);
                }
                const expected = expectedOf(row);
                if (sequence.includes('speed=0.5')) {
                    expected.checked = expected.checked.map((id) =>
                        (id === 'NormalSebesseg' ? 'FelSebesseg' : id));
                }
                assert.deepEqual(await shownOf(page), expected, sequence);
            }
        },
    },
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
