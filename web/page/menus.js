// SPDX-License-Identifier: GPL-3.0-or-later
// The menus: the menu tree, the menu bar built from it, the captions in the
// language in force, and the control state in the items' checks and
// enabling. Moving through them with the mouse and the keys: menukeys.js.

import { chooseLanguage, language, qsTranslate } from './texts.js';
import { byId } from './elements.js';
import { run, shown, startCaption } from './state.js';
import {
    activateItem, closeMenus, closeMenusAfter, menuKey, menubarKey, openMenus, openSubmenu,
    openTopMenu,
} from './menukeys.js';
import { toggleFullScreen } from './layouts.js';
import { gifSaving, saveAnimation, savePicture } from './saving.js';
import { copyLink } from './links.js';
import { openHelp } from './help.js';
import { exactModesItem } from './exactmodes.js';
import { mixerItem } from './mixer.js';
import { strikeItem } from './strike.js';

// The menu tree: each item's caption, shortcut, command, and the part of
// the control state that checks or enables it.
const sim = (command) => () => run(command);
const Menus = [
    {
        id: 'FileMenu',
        title: () => qsTranslate("TFoForm", "&File"),
        items: [
            {
                id: 'KepMentese',
                text: () => qsTranslate("TViewExporter", "Kép mentése"),
                keys: 'Ctrl+S',
                run: () => savePicture(),
            },
            {
                id: 'AnimacioMentese',
                text: () => qsTranslate("TViewExporter", "Animáció mentése"),
                enabled: () => !gifSaving,
                run: () => saveAnimation(),
            },
        ],
    },
    {
        id: 'Szimulacio',
        title: () => qsTranslate("TFoForm", "S&zimuláció"),
        items: [
            {
                id: 'Start',
                text: () => startCaption(),
                checked: (s) => s.checkedItem === 'start',
                run: sim((c) => c.startPause()),
            },
            {
                id: 'Stop',
                text: () => qsTranslate("TFoForm", "Stop"),
                checked: (s) => s.checkedItem === 'stop',
                run: sim((c) => c.stop()),
            },
            {
                id: 'Merev',
                text: () => qsTranslate("TFoForm", "Teljes hullámtér"),
                checked: (s) => s.checkedItem === 'full-field',
                run: sim((c) => c.showFullField()),
            },
            'separator',
            {
                id: 'LeptetesElore',
                text: () => qsTranslate("TFoForm", "Léptetés előre"),
                keys: 'F6',
                enabled: (s) => s.stepEnabled,
                run: sim((c) => c.stepForward()),
            },
            {
                id: 'LeptetesVissza',
                text: () => qsTranslate("TFoForm", "Léptetés vissza"),
                keys: 'F5',
                enabled: (s) => s.stepEnabled,
                run: sim((c) => c.stepBack()),
            },
            'separator',
            {
                id: 'Sebesseg',
                text: () => qsTranslate("TFoForm", "Sebesség"),
                items: [
                    speedItem('NegyedSebesseg', 0.25, () => qsTranslate("TFoForm", "Negyed sebesség")),
                    speedItem('FelSebesseg', 0.5, () => qsTranslate("TFoForm", "Fél sebesség")),
                    speedItem('NormalSebesseg', 1, () => qsTranslate("TFoForm", "Normál sebesség")),
                    speedItem('DuplaSebesseg', 2, () => qsTranslate("TFoForm", "Dupla sebesség")),
                ],
            },
            'separator',
            mixerItem(),
            strikeItem(),
            exactModesItem(),
        ],
    },
    {
        id: 'Nezet',
        title: () => qsTranslate("TFoForm", "&Nézet"),
        items: [
            {
                id: 'Objektum',
                text: () => qsTranslate("TFoForm", "Objektum"),
                items: [
                    objectItem('Hur', 'string', 'Ctrl+H', () => qsTranslate("TFoForm", "Húr")),
                    objectItem('Kor', 'circle', 'Ctrl+K', () => qsTranslate("TFoForm", "Kör")),
                    objectItem('Teglalap', 'square', 'Ctrl+T', () => qsTranslate("TFoForm", "Téglalap")),
                ],
            },
            {
                id: 'Megjelenit',
                text: () => qsTranslate("TFoForm", "Megjelenítés"),
                items: [
                    displayItem('Drotvaz', 'wireframe', 'Ctrl+D', () => qsTranslate("TFoForm", "Drótváz")),
                    displayItem('Kitoltott', 'filled', 'Ctrl+F', () => qsTranslate("TFoForm", "Kitöltött")),
                    displayItem('Kitoltottdrotvaz', 'filled-wireframe', 'Ctrl+V', () =>
                        qsTranslate("TFoForm", "Kitöltött drótváz")),
                ],
            },
            'separator',
            {
                id: 'Alapnezet',
                text: () => qsTranslate("TFoForm", "Alapnézet"),
                keys: 'Ctrl+0',
                run: sim((c) => c.resetView()),
            },
            {
                id: 'TeljesKepernyo',
                text: () => qsTranslate("TFoForm", "Teljes képernyő"),
                keys: 'F11',
                toggle: () => Boolean(document.fullscreenElement),
                always: true,
                run: () => toggleFullScreen(),
            },
            {
                id: 'HivatkozasMasolasa',
                text: () => qsTranslate("TWebPage", "Hivatkozás másolása"),
                run: () => copyLink(),
            },
            'separator',
            {
                id: 'Nyelv',
                text: () => qsTranslate("TFoForm", "Nyelv"),
                items: [
                    // The languages' names are their own, in either language.
                    languageItem('Magyar', 'hu', () => 'Magyar'),
                    languageItem('English', 'en', () => 'English'),
                ],
            },
        ],
    },
    {
        id: 'Sugo',
        title: () => qsTranslate("TFoForm", "&Súgó"),
        items: [
            {
                id: 'Tartalom',
                text: () => qsTranslate("TFoForm", "Tartalom"),
                always: true,
                run: () => openHelp(),
            },
        ],
    },
];

function speedItem(id, factor, text) {
    return { id, text, checked: (s) => s.speed === factor, run: sim((c) => c.setSpeed(factor)) };
}

function objectItem(id, object, keys, text) {
    return {
        id,
        text,
        keys,
        checked: (s) => s.object === object,
        run: sim((c) => c.selectObject(object)),
    };
}

function displayItem(id, display, keys, text) {
    return {
        id,
        text,
        keys,
        checked: (s) => s.display === display,
        enabled: display === 'wireframe' ? undefined : (s) => s.filledEnabled,
        run: sim((c) => c.setDisplay(display)),
    };
}

function languageItem(id, code, text) {
    return {
        id,
        text,
        always: true,
        checkedHere: () => language === code,
        run: () => chooseLanguage(code),
    };
}

const menuItems = new Map(); // id -> { item, element }
const menubar = byId('MainMenu1');

function buildMenus() {
    for (const [index, menu] of Menus.entries()) {
        const entry = document.createElement('div');
        entry.className = 'menubar-item';
        const title = document.createElement('div');
        title.id = menu.id;
        title.className = 'menubar-title';
        title.setAttribute('role', 'menuitem');
        title.setAttribute('aria-haspopup', 'menu');
        title.setAttribute('aria-expanded', 'false');
        title.tabIndex = index === 0 ? 0 : -1;
        const list = buildMenu(menu.items, `${menu.id}Menu`, menu.id);
        entry.append(title, list);
        menubar.append(entry);
        menuItems.set(menu.id, { item: menu, element: title, menu: list, top: true });

        title.addEventListener('click', () => {
            if (openMenus.length > 0 && openMenus[0] === list) {
                closeMenus(true);
            } else {
                openTopMenu(title, 'first', false);
            }
        });
        title.addEventListener('pointerenter', () => {
            if (openMenus.length > 0 && openMenus[0] !== list) {
                openTopMenu(title, null, false);
            }
        });
        title.addEventListener('keydown', (event) => menubarKey(event, title));
    }
}

function buildMenu(items, id, labelledBy) {
    const list = document.createElement('div');
    list.id = id;
    list.className = 'menu';
    list.setAttribute('role', 'menu');
    list.setAttribute('aria-labelledby', labelledBy);
    list.hidden = true;
    for (const item of items) {
        if (item === 'separator') {
            const line = document.createElement('div');
            line.className = 'menu-separator';
            line.setAttribute('role', 'separator');
            list.append(line);
            continue;
        }
        const entry = document.createElement('div');
        entry.className = 'menu-entry';
        entry.setAttribute('role', 'none');
        const element = document.createElement('div');
        element.id = item.id;
        element.className = 'menu-item';
        element.tabIndex = -1;
        const radio = item.checked || item.checkedHere;
        element.setAttribute(
            'role',
            radio ? 'menuitemradio' : item.toggle ? 'menuitemcheckbox' : 'menuitem',
        );
        const mark = document.createElement('span');
        mark.className = 'menu-mark';
        mark.setAttribute('aria-hidden', 'true');
        const text = document.createElement('span');
        text.className = 'menu-text';
        const keys = document.createElement('span');
        keys.className = 'menu-keys';
        keys.textContent = item.keys ?? '';
        if (item.keys) {
            element.setAttribute('aria-keyshortcuts', item.keys.replace('Ctrl', 'Control'));
        }
        const arrow = document.createElement('span');
        arrow.className = 'menu-arrow';
        arrow.setAttribute('aria-hidden', 'true');
        element.append(mark, text, keys, arrow);
        entry.append(element);
        const record = { item, element, mark, text };
        if (item.items) {
            arrow.textContent = '▸';
            element.setAttribute('aria-haspopup', 'menu');
            element.setAttribute('aria-expanded', 'false');
            record.menu = buildMenu(item.items, `${item.id}Menu`, item.id);
            entry.append(record.menu);
        }
        menuItems.set(item.id, record);
        list.append(entry);

        element.addEventListener('click', (event) => {
            event.stopPropagation();
            activateItem(record);
        });
        element.addEventListener('pointerenter', () => {
            element.focus();
            closeMenusAfter(list);
            if (record.menu) {
                openSubmenu(record, null);
            }
        });
        element.addEventListener('keydown', (event) => menuKey(event, record, list));
    }
    return list;
}

// Captions with "&": the letter after it is the access letter, underlined.
function setCaption(element, caption) {
    element.replaceChildren();
    const at = caption.indexOf('&');
    if (at < 0 || at === caption.length - 1) {
        element.textContent = caption.replace('&', '');
        return;
    }
    const letter = document.createElement('span');
    letter.className = 'accel';
    letter.textContent = caption[at + 1];
    element.append(caption.slice(0, at), letter, caption.slice(at + 2));
}

function accessLetter(caption) {
    const at = caption.indexOf('&');
    return at >= 0 ? caption[at + 1]?.toLowerCase() : null;
}

function retranslateMenus() {
    for (const menu of Menus) {
        setCaption(byId(menu.id), menu.title());
    }
    for (const record of menuItems.values()) {
        if (!record.top) {
            record.text.textContent = record.item.text();
        }
    }
}

function itemEnabled(item) {
    if (item.always) {
        return true;
    }
    if (!shown) {
        return false;
    }
    return item.enabled ? Boolean(item.enabled(shown)) : true;
}

function applyMenuState() {
    for (const record of menuItems.values()) {
        if (record.top) {
            continue;
        }
        const { item, element, mark } = record;
        if (item.items) {
            continue;
        }
        element.setAttribute('aria-disabled', String(!itemEnabled(item)));
        if (item.checked || item.checkedHere) {
            const checked = item.checkedHere
                ? item.checkedHere()
                : Boolean(shown && item.checked(shown));
            element.setAttribute('aria-checked', String(checked));
            mark.textContent = checked ? '●' : '';
        } else if (item.toggle) {
            const on = item.toggle();
            element.setAttribute('aria-checked', String(on));
            mark.textContent = on ? '✓' : '';
        }
    }
    byId('Start').querySelector('.menu-text').textContent = startCaption();
}

export {
    sim, Menus, menuItems, menubar, buildMenus, accessLetter, retranslateMenus, itemEnabled,
    applyMenuState,
};
