// SPDX-License-Identifier: GPL-3.0-or-later
// The menus work from the keyboard alone (menubar, menus, submenus, radio
// items), the way the window's and every desktop menu bar's do.
import assert from 'node:assert/strict';

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
const expanded = (page, id) =>
    page.$eval(`#${id}`, (element) => element.getAttribute('aria-expanded'));
const visibleMenus = (page) =>
    page.$$eval('[role="menu"]', (menus) => menus.filter((m) => !m.hidden).map((m) => m.id));

export const tests = [
    {
        name: 'menus: Alt and the access letter, arrows, Escape',
        async run(t) {
            const page = await t.open();
            await page.keyboard.down('Alt');
            await page.keyboard.press('KeyZ'); // S&zimuláció
            await page.keyboard.up('Alt');
            assert.equal(await expanded(page, 'Szimulacio'), 'true');
            assert.equal(await focused(page), 'Start');

            await page.keyboard.press('ArrowDown');
            assert.equal(await focused(page), 'Stop');
            await page.keyboard.press('ArrowUp');
            await page.keyboard.press('ArrowUp'); // wraps to the last item
            assert.equal(await focused(page), 'PontosModusok');
            await page.keyboard.press('ArrowUp');
            assert.equal(await focused(page), 'Megutes');
            await page.keyboard.press('ArrowUp');
            assert.equal(await focused(page), 'ModusokKeverese');
            await page.keyboard.press('ArrowUp'); // over the separator
            assert.equal(await focused(page), 'Sebesseg');
            await page.keyboard.press('ArrowRight'); // opens the submenu
            assert.equal(await focused(page), 'NegyedSebesseg');
            assert.deepEqual(await visibleMenus(page), ['SzimulacioMenu', 'SebessegMenu']);
            await page.keyboard.press('Escape'); // back to its item
            assert.equal(await focused(page), 'Sebesseg');
            assert.deepEqual(await visibleMenus(page), ['SzimulacioMenu']);

            await page.keyboard.press('ArrowRight'); // a submenu item opens its menu
            await page.keyboard.press('ArrowLeft');
            assert.equal(await focused(page), 'Sebesseg');
            await page.keyboard.press('ArrowLeft'); // the menu to the left: File
            assert.equal(await expanded(page, 'FileMenu'), 'true');
            assert.equal(await expanded(page, 'Szimulacio'), 'false');
            assert.equal(await focused(page), 'KepMentese');

            await page.keyboard.press('Escape');
            assert.deepEqual(await visibleMenus(page), []);
            assert.equal(await focused(page), 'FileMenu');
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowRight');
            assert.equal(await focused(page), 'Nezet');
            await page.keyboard.press('Enter');
            assert.equal(await focused(page), 'Objektum');
            await page.keyboard.press('Escape');
            await page.keyboard.press('Escape');
            assert.deepEqual(await visibleMenus(page), []);
        },
    },
    {
        name: 'menus: Tab reaches the menu bar once; roles and names are there',
        async run(t) {
            const page = await t.open();
            await page.keyboard.press('Tab');
            assert.equal(await focused(page), 'FileMenu');
            const tabbable = await page.$$eval('.menubar-title, .menu-item', (items) =>
                items.filter((i) => i.tabIndex >= 0).map((i) => i.id));
            assert.deepEqual(tabbable, ['FileMenu']);
            const roles = await page.$$eval('.menu-item', (items) =>
                Object.fromEntries(items.map((i) => [i.id, i.getAttribute('role')])));
            assert.equal(roles.Hur, 'menuitemradio');
            assert.equal(roles.Drotvaz, 'menuitemradio');
            assert.equal(roles.Start, 'menuitemradio');
            assert.equal(roles.TeljesKepernyo, 'menuitemcheckbox');
            assert.equal(roles.ModusokKeverese, 'menuitemcheckbox');
            assert.equal(roles.Megutes, 'menuitemcheckbox');
            assert.equal(roles.Alapnezet, 'menuitem');
            const keys = await page.$$eval('[aria-keyshortcuts]', (items) =>
                Object.fromEntries(items.map((i) => [i.id, i.getAttribute('aria-keyshortcuts')])));
            assert.deepEqual(keys, {
                KepMentese: 'Control+S', LeptetesElore: 'F6', LeptetesVissza: 'F5',
                ModusokKeverese: 'Control+M', Megutes: 'Control+B',
                Hur: 'Control+H', Kor: 'Control+K', Teglalap: 'Control+T',
                Drotvaz: 'Control+D', Kitoltott: 'Control+F', Kitoltottdrotvaz: 'Control+V',
                Alapnezet: 'Control+0', TeljesKepernyo: 'F11',
            });
        },
    },
    {
        name: 'menus: Enter and Space choose; a disabled item does nothing',
        async run(t) {
            const page = await t.open();
            // Nézet › Megjelenítés › Kitöltött is disabled for the string.
            await page.keyboard.down('Alt');
            await page.keyboard.press('KeyN');
            await page.keyboard.up('Alt');
            await page.keyboard.press('ArrowDown'); // Megjelenítés
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowDown'); // Kitöltött
            assert.equal(await focused(page), 'Kitoltott');
            assert.equal(await page.$eval('#Kitoltott', (e) => e.getAttribute('aria-disabled')), 'true');
            await page.keyboard.press('Enter');
            assert.deepEqual(await visibleMenus(page), ['NezetMenu', 'MegjelenitMenu']);
            // Objektum › Kör with Space: the menus close and the circle is chosen.
            await page.keyboard.press('Escape');
            await page.keyboard.press('ArrowUp'); // Objektum
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowDown');
            assert.equal(await focused(page), 'Kor');
            await page.keyboard.press('Space');
            assert.deepEqual(await visibleMenus(page), []);
            assert.equal(await page.$eval('#KorGomb', (e) => e.getAttribute('aria-pressed')), 'true');
            assert.equal(await page.$eval('#Kor', (e) => e.getAttribute('aria-checked')), 'true');
        },
    },
    {
        name: 'menus: the mouse opens, moves between and closes menus',
        async run(t) {
            const page = await t.open();
            await page.click('#Nezet');
            assert.deepEqual(await visibleMenus(page), ['NezetMenu']);
            await page.hover('#Sugo'); // an open menu follows the mouse along the bar
            assert.deepEqual(await visibleMenus(page), ['SugoMenu']);
            await page.hover('#Nezet');
            await page.hover('#Objektum');
            assert.deepEqual(await visibleMenus(page), ['NezetMenu', 'ObjektumMenu']);
            await page.mouse.click(200, 300); // elsewhere: all close
            assert.deepEqual(await visibleMenus(page), []);
        },
    },
];
