// SPDX-License-Identifier: GPL-3.0-or-later
// The page with the keyboard alone: Tab reaches every control, each shows
// where the focus is, Enter and Space work the buttons, the keys work the
// inputs and the view, and the menus go with the arrows (the menu bar
// pattern), Escape closing them and giving the focus back.
import assert from 'node:assert/strict';

import {
    assertSamePixels, canvasPixels, renderPicture, viewSizeOption, visibleState, waitForFrames,
} from '../lib.mjs';

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
const visibleMenus = (page) =>
    page.$$eval('[role="menu"]', (menus) => menus.filter((m) => !m.hidden).map((m) => m.id));

// The focused control, and how it shows its focus: its outline, its
// spin box's ring, or its highlight (the menu bar's titles).
async function focusShown(page) {
    return page.evaluate(() => {
        const element = document.activeElement;
        const style = getComputedStyle(element);
        const ring = getComputedStyle(element.closest('.spin') ?? element);
        const unfocused = getComputedStyle(element.parentElement).backgroundColor;
        const shows =
            (style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0) ||
            (ring.boxShadow !== 'none' && ring !== style) ||
            style.backgroundColor !== unfocused;
        return { id: element.id, visible: element.matches(':focus-visible') && shows };
    });
}

// Presses Tab until the focus comes round again; the ids in order.
async function tabOrder(page) {
    const order = [];
    for (let i = 0; i < 40; ++i) {
        await page.keyboard.press('Tab');
        const { id, visible } = await focusShown(page);
        if (id === '' || order.includes(id)) {
            break;
        }
        assert.ok(visible, `${id} shows no focus`);
        order.push(id);
    }
    return order;
}

async function settle(page) {
    await page.evaluate(() => new Promise((done) => {
        let frames = 6;
        const next = () => (--frames === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
}

// Tabs to the control with this id (it must be reachable).
async function tabTo(page, id) {
    for (let i = 0; i < 40; ++i) {
        await page.keyboard.press('Tab');
        if ((await focused(page)) === id) {
            return;
        }
    }
    throw new Error(`Tab does not reach ${id}`);
}

const Buttons = ['HurGomb', 'KorGomb', 'TeglaGomb', 'DrotvazGomb', 'KitoltottGomb',
    'KitoltottDrotvazGomb', 'StartGomb', 'StopGomb', 'MerevGomb', 'MegutesGomb'];
// The panel's tool buttons: the link's and the sound's.
const Tools = ['LinkGomb', 'HangGomb'];

export const tests = [
    {
        name: 'keyboard: Tab reaches every control in order, each showing its focus',
        async run(t) {
            const square = await t.open('?object=square');
            assert.deepEqual(await tabOrder(square),
                ['FileMenu', 'view', ...Buttons, 'MeretEdit', 'NodeSpinV', 'NodeSpinF', ...Tools]);
            const circle = await t.open('?object=circle');
            assert.deepEqual(await tabOrder(circle),
                ['FileMenu', 'view', ...Buttons, 'MeretEdit', 'NodeSpin', ...Tools]);
            const exact = await t.open('?object=circle&modes=exact');
            assert.deepEqual(await tabOrder(exact),
                ['FileMenu', 'view', ...Buttons, 'MeretEdit', 'NodeSpin', 'AtmeroSpin', ...Tools]);
            // The link's button works from the keys: onto the clipboard, or
            // shown to be copied where the clipboard is refused.
            await tabTo(exact, 'LinkGomb');
            await exact.keyboard.press('Enter');
            await exact.waitForFunction(() => !document.getElementById('LinkBox').hidden ||
                document.getElementById('StatusBar1').textContent.includes('vágólap'));
            // With a message, its close button is in the order too.
            const message = await t.open('?nodes=99');
            assert.ok((await tabOrder(message)).includes('UzenetBezaras'));
            await message.keyboard.press('Enter'); // the focus is round again: on the menu bar
            await tabTo(message, 'UzenetBezaras');
            await message.keyboard.press('Enter');
            assert.equal(await message.$eval('#Uzenet', (e) => e.hidden), true);
        },
    },
    {
        name: 'keyboard: Enter and Space work the buttons, keys the inputs and the view',
        async run(t) {
            const page = await t.open('?frames=1');
            await waitForFrames(page, 1);
            const pressed = async () => (await visibleState(page)).pressed;

            await tabTo(page, 'KorGomb');
            await page.keyboard.press('Enter');
            assert.deepEqual(await pressed(), ['KorGomb', 'DrotvazGomb']);
            await tabTo(page, 'KitoltottGomb');
            await page.keyboard.press('Space');
            assert.deepEqual(await pressed(), ['KorGomb', 'KitoltottGomb']);
            await tabTo(page, 'StartGomb');
            await page.keyboard.press('Space');
            assert.deepEqual(await pressed(), ['KorGomb', 'KitoltottGomb', 'StartGomb']);
            assert.equal((await visibleState(page)).startHint, 'Szünet');
            await page.keyboard.press('Enter'); // pauses
            assert.equal((await visibleState(page)).greyed.includes('LeptetesElore'), false);
            await page.keyboard.press('Tab');
            await page.keyboard.press('Enter');
            assert.deepEqual(await pressed(), ['KorGomb', 'KitoltottGomb', 'StopGomb']);
            await page.keyboard.press('Tab');
            await page.keyboard.press('Space');
            assert.deepEqual(await pressed(), ['KorGomb', 'KitoltottGomb', 'MerevGomb']);

            // The size: a step down with the arrow, then typed over.
            await tabTo(page, 'MeretEdit');
            await page.keyboard.press('ArrowDown');
            assert.equal((await visibleState(page)).size, '0.99');
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyA');
            await page.keyboard.up('Control');
            await page.keyboard.type('1');
            await page.keyboard.press('Tab'); // the nodes: typed over when entered by Tab
            await page.keyboard.type('2');
            assert.equal((await visibleState(page)).nodes, '2');
            await page.keyboard.press('ArrowUp');
            await page.keyboard.press('ArrowDown');
            assert.equal((await visibleState(page)).nodes, '2');

            // The view: the arrows turn it 5 degrees a press, + zooms.
            await page.keyboard.down('Shift');
            for (let i = 0; i < 12; ++i) {
                await page.keyboard.press('Tab'); // back round to the view
                if ((await focused(page)) === 'view') {
                    break;
                }
            }
            await page.keyboard.up('Shift');
            assert.equal(await focused(page), 'view');
            await page.keyboard.press('ArrowLeft');
            await page.keyboard.press('ArrowLeft');
            await page.keyboard.press('ArrowUp');
            for (let i = 0; i < 4; ++i) {
                await page.keyboard.press('Equal');
            }
            await settle(page);
            assertSamePixels(await canvasPixels(page), await renderPicture(t.options.kvelmar, [
                '--object', 'circle', '--display', 'filled', '--nodes', '2', '--state', 'full-field',
                '--turn', '10,-5', '--zoom', String(2 ** 0.5), ...await viewSizeOption(page)]), 'turned and zoomed by keys');
        },
    },
    {
        name: 'keyboard: the menus with the arrows, Enter and Space choose, Escape gives the focus back',
        async run(t) {
            const page = await t.open();
            await page.keyboard.press('Tab');
            assert.equal(await focused(page), 'FileMenu');
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowRight');
            assert.equal(await focused(page), 'Nezet');
            assert.deepEqual(await visibleMenus(page), []); // moving along the bar opens nothing
            await page.keyboard.press('Space');
            assert.equal(await focused(page), 'Objektum');
            await page.keyboard.press('Enter'); // a submenu opens at its first item
            assert.equal(await focused(page), 'Hur');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('ArrowDown');
            assert.equal(await focused(page), 'Teglalap');
            await page.keyboard.press('Enter');
            assert.deepEqual(await visibleMenus(page), []);
            assert.deepEqual((await visibleState(page)).pressed, ['TeglaGomb', 'DrotvazGomb']);
            // The focus stays on the menu bar, for the next choice.
            assert.equal(await focused(page), 'Nezet');

            // Szimuláció › Sebesség › Fél sebesség, with the arrows only.
            await page.keyboard.press('ArrowLeft');
            await page.keyboard.press('ArrowDown');
            assert.equal(await focused(page), 'Start');
            await page.keyboard.press('End');
            assert.equal(await focused(page), 'PontosModusok');
            await page.keyboard.press('ArrowUp');
            assert.equal(await focused(page), 'Megutes');
            await page.keyboard.press('ArrowUp');
            assert.equal(await focused(page), 'ModusokKeverese');
            await page.keyboard.press('ArrowUp'); // over the separator
            assert.equal(await focused(page), 'Sebesseg');
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowDown');
            assert.equal(await focused(page), 'FelSebesseg');
            await page.keyboard.press('Space');
            assert.equal(await page.$eval('#FelSebesseg', (e) => e.getAttribute('aria-checked')), 'true');

            // Escape closes a menu and gives the focus back to where it was.
            await tabTo(page, 'StopGomb');
            await page.keyboard.down('Alt');
            await page.keyboard.press('KeyN');
            await page.keyboard.up('Alt');
            assert.equal(await focused(page), 'Objektum');
            await page.keyboard.press('Escape');
            assert.equal(await focused(page), 'Nezet');
            await page.keyboard.press('Escape');
            assert.equal(await focused(page), 'StopGomb');

            // The help from the keyboard: it opens, Escape closes it, and the
            // focus comes back to the menu bar.
            await tabTo(page, 'Nezet'); // the menu bar's title that had the focus last
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('Enter');
            await page.keyboard.press('Enter');
            await page.waitForSelector('#HelpText h1');
            assert.equal(await focused(page), 'HelpText');
            await page.keyboard.press('Escape');
            assert.equal(await page.$eval('#HelpWindow', (e) => e.open), false);
            assert.equal(await focused(page), 'Sugo');
        },
    },
];
