// SPDX-License-Identifier: GPL-3.0-or-later
// Kvelmar's window in the browser. Like the desktop window it is glue: each
// menu item and speed button runs one command of the core (core.js), each
// input passes its value to it, and the control state the core gives back
// is shown in the controls. The page keeps no state of the simulation.
//
// Texts: the Hungarian texts are the source texts, each written here as a
// call of qsTranslate with its context and text, both string literals in
// double quotes; their English comes from texts.json,
// which the build writes from translations/kvelmar_en.ts. Every text
// written so is found by the build, and a new one must be translated there.

import { loadCore } from './core.js';

// ---------------------------------------------------------------------------
// Languages

const LanguageKey = 'kvelmar.language';
let language = 'hu';
let english = {};

function qsTranslate(context, source) {
    if (language !== 'en') {
        return source;
    }
    return english[context]?.[source] ?? source;
}

// "%1", "%2" ... replaced by the arguments, as Qt's QString::arg does.
function fill(text, ...values) {
    return text.replace(/%(\d)/g, (mark, n) => String(values[Number(n) - 1] ?? mark));
}

function storedLanguage() {
    try {
        const stored = window.localStorage.getItem(LanguageKey);
        return stored === 'en' || stored === 'hu' ? stored : null;
    } catch {
        return null; // storage refused (private mode, settings)
    }
}

function storeLanguage(code) {
    try {
        window.localStorage.setItem(LanguageKey, code);
    } catch {
        // Not remembered, but still in force for this visit.
    }
}

async function loadEnglish() {
    const response = await fetch(new URL('./texts.json', import.meta.url));
    if (!response.ok) {
        throw new Error(`texts.json: ${response.status}`);
    }
    const table = await response.json();
    english = table.en ?? {};
}

// The decimal separator of the user's locale, as the window takes the
// system's: the size input and the read-out write numbers with it.
const decimalSeparator = (() => {
    try {
        const parts = new Intl.NumberFormat().formatToParts(1.5);
        return parts.find((part) => part.type === 'decimal')?.value ?? '.';
    } catch {
        return '.';
    }
})();

// ---------------------------------------------------------------------------
// Elements

const byId = (id) => document.getElementById(id);

const view = byId('view');
const viewContext = view.getContext('2d', { alpha: false });
const statusBar = byId('StatusBar1');
const meretEdit = byId('MeretEdit');
const nodeSpins = {
    NodeSpin: byId('NodeSpin'),
    NodeSpinV: byId('NodeSpinV'),
    NodeSpinF: byId('NodeSpinF'),
};

const speedButtons = {
    HurGomb: { hint: () => qsTranslate("TControlPanel", "Húr kiválasztása") },
    KorGomb: { hint: () => qsTranslate("TControlPanel", "Körmembrán kiválasztása") },
    TeglaGomb: {
        hint: () => qsTranslate("TControlPanel", "Négyzet alakú membrán kiválasztása"),
    },
    DrotvazGomb: { hint: () => qsTranslate("TControlPanel", "Drótvázas megjelenítés") },
    // The window shows no hint for this button; its name is the menu item's.
    KitoltottGomb: { hint: () => '', name: () => qsTranslate("TFoForm", "Kitöltött") },
    KitoltottDrotvazGomb: { hint: () => qsTranslate("TControlPanel", "Kitöltött megjelenítés") },
    StartGomb: { hint: () => startCaption() },
    StopGomb: { hint: () => qsTranslate("TControlPanel", "Stop") },
    MerevGomb: { hint: () => qsTranslate("TControlPanel", "Teljes Hullámtér") },
};

// ---------------------------------------------------------------------------
// The core and the control state

let core = null;
let shown = null; // the control state the controls show

function startCaption() {
    return shown?.startLabel === 'pause'
        ? qsTranslate("TFoForm", "Szünet")
        : qsTranslate("TFoForm", "Start");
}

function nodeCaption() {
    return shown?.nodeLabel === 'nodal-circles'
        ? qsTranslate("TControlPanel", "Csomókörök száma:")
        : qsTranslate("TControlPanel", "Csomópontok száma:");
}

function wavelengthCaption() {
    const number = shown ? core.wavelengthText(decimalSeparator) : '';
    return qsTranslate("TControlPanel", "Hullámhossz:") + number + ' nm';
}

// Runs a command of the core (a function of the core returning the control
// state) and shows the state it leaves.
function run(command) {
    if (!core) {
        return;
    }
    applyState(command(core));
    reportMeshFaults();
}

function applyState(state, force = false) {
    const previous = shown;
    shown = state;
    const changed = (field) => force || previous?.[field] !== state[field];

    setPressed('StartGomb', state.downButton === 'start');
    setPressed('StopGomb', state.downButton === 'stop');
    setPressed('MerevGomb', state.downButton === 'full-field');
    setPressed('HurGomb', state.object === 'string');
    setPressed('KorGomb', state.object === 'circle');
    setPressed('TeglaGomb', state.object === 'square');
    setPressed('DrotvazGomb', state.display === 'wireframe');
    setPressed('KitoltottGomb', state.display === 'filled');
    setPressed('KitoltottDrotvazGomb', state.display === 'filled-wireframe');
    for (const id of Object.keys(speedButtons)) {
        const filledOnly = id === 'KitoltottGomb' || id === 'KitoltottDrotvazGomb';
        byId(id).disabled = filledOnly && !state.filledEnabled;
    }

    setEnabled([byId('NodeText'), nodeSpins.NodeSpin], state.nodeCountEnabled);
    setEnabled(
        [byId('NodeLineText'), byId('VisszText'), byId('FuggText'), nodeSpins.NodeSpinV,
            nodeSpins.NodeSpinF],
        state.nodeLinesEnabled,
    );
    byId('NodeLines').setAttribute('aria-disabled', String(!state.nodeLinesEnabled));
    meretEdit.disabled = false;
    setSpinButtons(meretEdit, true);

    if (changed('startLabel')) {
        setSpeedButtonTexts('StartGomb');
    }
    if (changed('nodeLabel')) {
        setText(byId('NodeText'), nodeCaption(), 106);
    }
    if (changed('sizeWrites')) {
        meretEdit.value = core.sizeText(state.size, decimalSeparator);
        describeSize();
    }
    writeSpin(nodeSpins.NodeSpin, state.nodes, changed('nodes'));
    writeSpin(nodeSpins.NodeSpinV, state.nodesV, changed('nodesV'));
    writeSpin(nodeSpins.NodeSpinF, state.nodesF, changed('nodesF'));
    const caption = wavelengthCaption();
    if (force || byId('LambdaCimke').textContent !== caption) {
        setText(byId('LambdaCimke'), caption, 150);
    }
    applyExactModes(state, changed, force);
    applyMenuState();
    describeViewSoon();
    followScene();
}

function setPressed(id, down) {
    const button = byId(id);
    button.classList.toggle('down', down);
    button.setAttribute('aria-pressed', String(down));
}

function setEnabled(elements, enabled) {
    for (const element of elements) {
        if (element instanceof HTMLInputElement) {
            element.disabled = !enabled;
            setSpinButtons(element, enabled);
        } else {
            element.classList.toggle('disabled', !enabled);
        }
    }
}

function setSpinButtons(input, enabled) {
    for (const button of input.parentElement.querySelectorAll('.spin-buttons button')) {
        button.disabled = !enabled;
    }
}

// A text of the panel at its place; one that runs past its room (up to the
// next control or the panel's edge) is narrowed to fit, as the window
// condenses its font.
function setText(element, text, room) {
    element.textContent = text;
    element.style.transform = '';
    const width = element.getBoundingClientRect().width;
    if (width > room) {
        element.style.transform = `scaleX(${room / width})`;
    }
}

function setSpeedButtonTexts(id) {
    const button = byId(id);
    const { hint, name } = speedButtons[id];
    const text = hint();
    button.setAttribute('aria-label', name ? name() : text);
    if (text) {
        button.title = text;
    } else {
        button.removeAttribute('title');
    }
    if (hintShownFor === button) {
        showHint(button);
    }
}

// ---------------------------------------------------------------------------
// Menus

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

// Open menus, outermost first.
let openMenus = [];
let focusBeforeMenus = null;

function openTopMenu(title, focusWhich, fromKeyboard) {
    const list = menuItems.get(title.id).menu;
    if (openMenus.length === 0) {
        const active = document.activeElement;
        focusBeforeMenus = active && !menubar.contains(active) ? active : null;
    }
    closeMenus(false);
    list.hidden = false;
    title.setAttribute('aria-expanded', 'true');
    openMenus = [list];
    setMenubarFocus(title);
    if (focusWhich) {
        focusItem(list, focusWhich);
    } else if (!fromKeyboard) {
        title.focus();
    }
}

function openSubmenu(record, focusWhich) {
    record.menu.hidden = false;
    record.element.setAttribute('aria-expanded', 'true');
    record.element.classList.add('open');
    openMenus.push(record.menu);
    if (focusWhich) {
        focusItem(record.menu, focusWhich);
    }
}

// Closes the menus opened inside `list`.
function closeMenusAfter(list) {
    const at = openMenus.indexOf(list);
    if (at < 0) {
        return;
    }
    for (const menu of openMenus.splice(at + 1)) {
        hideMenu(menu);
    }
}

function hideMenu(list) {
    list.hidden = true;
    const owner = byId(list.getAttribute('aria-labelledby'));
    owner.setAttribute('aria-expanded', 'false');
    owner.classList.remove('open');
}

function closeMenus(restoreFocus) {
    for (const menu of openMenus.reverse()) {
        hideMenu(menu);
    }
    openMenus = [];
    if (restoreFocus) {
        if (focusBeforeMenus && document.contains(focusBeforeMenus)) {
            focusBeforeMenus.focus();
        } else if (menubar.contains(document.activeElement)) {
            document.activeElement.blur();
        }
        focusBeforeMenus = null;
    }
}

function menuEntries(list) {
    return [...list.children]
        .map((entry) => entry.querySelector(':scope > .menu-item'))
        .filter(Boolean);
}

function focusItem(list, which) {
    const entries = menuEntries(list);
    if (entries.length === 0) {
        return;
    }
    let index = 0;
    if (which === 'last') {
        index = entries.length - 1;
    } else if (typeof which === 'number') {
        index = (which + entries.length) % entries.length;
    }
    entries[index].focus();
}

function setMenubarFocus(title) {
    for (const other of menubar.querySelectorAll('.menubar-title')) {
        other.tabIndex = other === title ? 0 : -1;
    }
    title.focus();
}

function neighbourTitle(title, step) {
    const titles = [...menubar.querySelectorAll('.menubar-title')];
    const index = titles.indexOf(title);
    return titles[(index + step + titles.length) % titles.length];
}

function menubarKey(event, title) {
    switch (event.key) {
    case 'ArrowRight':
    case 'ArrowLeft': {
        const next = neighbourTitle(title, event.key === 'ArrowRight' ? 1 : -1);
        if (openMenus.length > 0) {
            openTopMenu(next, 'first', true);
        } else {
            setMenubarFocus(next);
        }
        break;
    }
    case 'ArrowDown':
    case 'Enter':
    case ' ':
        openTopMenu(title, 'first', true);
        break;
    case 'ArrowUp':
        openTopMenu(title, 'last', true);
        break;
    case 'Escape':
        closeMenus(true);
        break;
    default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
}

function menuKey(event, record, list) {
    const entries = menuEntries(list);
    const index = entries.indexOf(record.element);
    const level = openMenus.indexOf(list);
    const topTitle = byId(openMenus[0]?.getAttribute('aria-labelledby'));
    switch (event.key) {
    case 'ArrowDown':
        focusItem(list, index + 1);
        break;
    case 'ArrowUp':
        focusItem(list, index - 1);
        break;
    case 'Home':
        focusItem(list, 'first');
        break;
    case 'End':
        focusItem(list, 'last');
        break;
    case 'ArrowRight':
        if (record.menu) {
            closeMenusAfter(list);
            openSubmenu(record, 'first');
        } else if (topTitle) {
            openTopMenu(neighbourTitle(topTitle, 1), 'first', true);
        }
        break;
    case 'ArrowLeft':
        if (level > 0) {
            closeMenusAfter(openMenus[level - 1]);
            byId(list.getAttribute('aria-labelledby')).focus();
        } else if (topTitle) {
            openTopMenu(neighbourTitle(topTitle, -1), 'first', true);
        }
        break;
    case 'Enter':
    case ' ':
        activateItem(record, true);
        keepKeyboardFocus(topTitle);
        break;
    case 'Escape':
        if (level > 0) {
            closeMenusAfter(openMenus[level - 1]);
            byId(list.getAttribute('aria-labelledby')).focus();
        } else {
            closeMenus(false);
            if (topTitle) {
                setMenubarFocus(topTitle);
            }
        }
        break;
    case 'Tab':
        closeMenus(false);
        return; // the focus moves on as usual
    default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
}

function activateItem(record, fromKeyboard = false) {
    const list = record.element.closest('.menu');
    if (record.menu) {
        closeMenusAfter(list);
        openSubmenu(record, fromKeyboard ? 'first' : null);
        return;
    }
    if (!itemEnabled(record.item)) {
        return;
    }
    closeMenus(true);
    record.item.run();
}

// Alt and the access letter opens a menu.
function openMenuByLetter(letter) {
    for (const menu of Menus) {
        if (accessLetter(menu.title()) === letter) {
            openTopMenu(byId(menu.id), 'first', true);
            return true;
        }
    }
    return false;
}

document.addEventListener('pointerdown', (event) => {
    if (openMenus.length > 0 && !menubar.contains(event.target)) {
        closeMenus(false);
    }
});

// ---------------------------------------------------------------------------
// Shortcuts: the menu keys win wherever the focus is, the inputs included,
// as in the window; a key whose item is disabled does nothing at all.

function pressedKeys(event) {
    let key = event.key;
    if (key.length === 1) {
        key = key.toUpperCase();
    }
    const parts = [];
    if (event.ctrlKey || event.metaKey) {
        parts.push('Ctrl');
    }
    if (event.altKey) {
        parts.push('Alt');
    }
    if (event.shiftKey && key.length > 1) {
        parts.push('Shift');
    }
    parts.push(key);
    return parts.join('+');
}

document.addEventListener(
    'keydown',
    (event) => {
        if (byId('HelpWindow').open || event.isComposing) {
            return;
        }
        if (event.altKey && !event.ctrlKey && event.key.length === 1) {
            if (openMenuByLetter(event.key.toLowerCase())) {
                event.preventDefault();
                event.stopPropagation();
            }
            return;
        }
        const keys = pressedKeys(event);
        for (const record of menuItems.values()) {
            if (record.item.keys !== keys) {
                continue;
            }
            event.preventDefault();
            event.stopPropagation();
            // A held key repeats its command, as the window's shortcuts do;
            // full screen only switches once.
            if (itemEnabled(record.item) && !(event.repeat && record.item.toggle)) {
                closeMenus(false);
                record.item.run();
            }
            return;
        }
    },
    true,
);

// ---------------------------------------------------------------------------
// The status line: the hint of the control under the mouse or in focus,
// and how to turn the view while the view has the focus.

let hintShownFor = null;

function navigatorHint() {
    return qsTranslate("TFoForm",
        "Forgatás: húzás vagy nyilak – nagyítás: görgő, + és − – alapnézet: dupla kattintás vagy Ctrl+0");
}

function showHint(element) {
    hintShownFor = element;
    statusBar.textContent = element === view ? navigatorHint() : (element.title ?? '');
}

function clearHint(element) {
    if (hintShownFor !== element) {
        return;
    }
    hintShownFor = null;
    if (document.activeElement === view) {
        showHint(view);
    } else {
        statusBar.textContent = '';
    }
}

function wireSpeedButtons() {
    const commands = {
        HurGomb: (c) => c.selectObject('string'),
        KorGomb: (c) => c.selectObject('circle'),
        TeglaGomb: (c) => c.selectObject('square'),
        DrotvazGomb: (c) => c.setDisplay('wireframe'),
        KitoltottGomb: (c) => c.setDisplay('filled'),
        KitoltottDrotvazGomb: (c) => c.setDisplay('filled-wireframe'),
        StartGomb: (c) => c.startPause(),
        StopGomb: (c) => c.stop(),
        MerevGomb: (c) => c.showFullField(),
    };
    for (const [id, command] of Object.entries(commands)) {
        const button = byId(id);
        button.addEventListener('click', () => run(command));
        for (const [show, hide] of [['pointerenter', 'pointerleave'], ['focus', 'blur']]) {
            button.addEventListener(show, () => showHint(button));
            button.addEventListener(hide, () => clearHint(button));
        }
    }
}

// ---------------------------------------------------------------------------
// The size input: the spin edit's rules come from the core; here only which
// keys it takes and when it writes.

const SizeTypedLength = 3; // what the user may type, as "0.5"

function sizeValue() {
    return core.sizeFromText(meretEdit.value, decimalSeparator);
}

function describeSize() {
    const value = sizeValue();
    meretEdit.setAttribute('aria-valuenow', String(value));
    meretEdit.setAttribute('aria-valuetext', `${meretEdit.value} nm`);
}

// The text changed: the size input's change handler runs with its value.
function sizeTextChanged() {
    describeSize();
    run((c) => c.setSize(sizeValue()));
}

function writeSizeText(text) {
    if (text === meretEdit.value) {
        return; // the same text is not written again: no change
    }
    meretEdit.value = text;
    sizeTextChanged();
}

function stepSize(direction) {
    if (!core || meretEdit.disabled) {
        return;
    }
    const next = core.sizeStep(sizeValue(), direction);
    writeSizeText(core.sizeText(next, decimalSeparator));
}

// Signs, digits, the locale's separator; nothing that would make the typed
// text longer than three characters.
function typedTextAllowed(input, inserted, pattern, longest) {
    if (!pattern.test(inserted)) {
        return false;
    }
    const selected = (input.selectionEnd ?? 0) - (input.selectionStart ?? 0);
    return input.value.length - selected + inserted.length <= longest;
}

function wireSizeInput() {
    const separator = decimalSeparator.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const allowed = new RegExp(`^[-+0-9${separator}]*$`);
    meretEdit.setAttribute('role', 'spinbutton');
    meretEdit.addEventListener('beforeinput', (event) => {
        if (event.inputType.startsWith('insert') && event.inputType !== 'insertLineBreak') {
            const inserted = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
            if (!typedTextAllowed(meretEdit, inserted, allowed, SizeTypedLength)) {
                event.preventDefault();
            }
        } else if (event.inputType === 'insertLineBreak') {
            event.preventDefault();
        }
    });
    meretEdit.addEventListener('input', () => sizeTextChanged());
    meretEdit.addEventListener('keydown', (event) => {
        if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
            event.preventDefault();
            stepSize(event.key === 'ArrowUp' ? 1 : -1);
        } else if (event.key === 'Enter') {
            event.preventDefault();
        }
    });
    meretEdit.addEventListener('paste', (event) => {
        const pasted = event.clipboardData?.getData('text/plain') ?? '';
        if (!typedTextAllowed(meretEdit, pasted, allowed, SizeTypedLength)) {
            event.preventDefault();
        }
    });
    wireFocusSelection(meretEdit);
    // Leaving the input writes a value outside the range back within it;
    // text inside the range stays as typed.
    meretEdit.addEventListener('blur', () => {
        if (!core) {
            return;
        }
        const value = sizeValue();
        if (core.sizeChecked(value) !== value) {
            writeSizeText(core.sizeText(value, decimalSeparator));
        }
    });
    wireSpinButtons(meretEdit, stepSize);
}

// Entering an input by keyboard selects its text, ready to be typed over;
// a click places the cursor.
function wireFocusSelection(input) {
    let byPointer = false;
    input.addEventListener('pointerdown', () => {
        byPointer = true;
    });
    input.addEventListener('focus', () => {
        if (!byPointer) {
            input.select();
        }
        byPointer = false;
    });
}

// The arrow pair beside an input, repeating while held, and the wheel over
// the input.
function wireSpinButtons(input, step) {
    const box = input.parentElement;
    for (const [selector, direction] of [['.spin-up', 1], ['.spin-down', -1]]) {
        const button = box.querySelector(selector);
        let timer = null;
        const stopRepeat = () => {
            clearTimeout(timer);
            timer = null;
        };
        button.addEventListener('pointerdown', (event) => {
            if (event.button !== 0 || button.disabled) {
                return;
            }
            event.preventDefault();
            input.focus({ preventScroll: true });
            step(direction);
            const repeat = (delay) => {
                timer = setTimeout(() => {
                    step(direction);
                    repeat(50);
                }, delay);
            };
            repeat(400);
        });
        for (const type of ['pointerup', 'pointerleave', 'pointercancel']) {
            button.addEventListener(type, stopRepeat);
        }
    }
    box.addEventListener(
        'wheel',
        (event) => {
            if (input.disabled || event.deltaY === 0) {
                return;
            }
            event.preventDefault();
            step(event.deltaY < 0 ? 1 : -1);
        },
        { passive: false },
    );
}

// ---------------------------------------------------------------------------
// The node inputs: whole numbers from 0 to their maximum, as integer spin
// boxes take them: a keystroke that would leave something else is refused.

const nodeCommands = {
    NodeSpin: { field: 'nodes', run: (c, n) => c.setNodes('nodes', n), longest: 2 },
    NodeSpinV: { field: 'nodesV', run: (c, n) => c.setNodes('nodes-v', n), longest: 1 },
    NodeSpinF: { field: 'nodesF', run: (c, n) => c.setNodes('nodes-f', n), longest: 1 },
};

function nodeMaximum(id) {
    if (nodeCommands[id].maximum) {
        return nodeCommands[id].maximum();
    }
    return id === 'NodeSpin' ? core.limits.maxNodes : core.limits.maxNodeLines;
}

// The core wrote the input's value; the text follows unless it says so.
function writeSpin(input, value, changed) {
    if (changed && input.value !== String(value)) {
        input.value = String(value);
    }
    input.setAttribute('aria-valuenow', String(value));
}

function nodeValueChanged(id, value) {
    const command = nodeCommands[id];
    if (shown && shown[command.field] === value) {
        return; // the value did not change: no change handler
    }
    run((c) => command.run(c, value));
}

function stepNodes(id, direction) {
    const input = nodeSpins[id];
    if (!core || input.disabled) {
        return;
    }
    const current = input.value === '' ? shown[nodeCommands[id].field] : Number(input.value);
    const next = Math.min(nodeMaximum(id), Math.max(0, current + direction));
    input.value = String(next);
    nodeValueChanged(id, next);
}

function wireNodeInputs() {
    for (const [id, input] of Object.entries(nodeSpins)) {
        input.setAttribute('aria-valuemin', '0');
        input.addEventListener('beforeinput', (event) => {
            if (!event.inputType.startsWith('insert')) {
                return;
            }
            const inserted = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
            const start = input.selectionStart ?? input.value.length;
            const end = input.selectionEnd ?? input.value.length;
            const text = input.value.slice(0, start) + inserted + input.value.slice(end);
            const { longest } = nodeCommands[id];
            if (
                !/^\d*$/.test(text) ||
                text.length > longest ||
                (text !== '' && Number(text) > nodeMaximum(id))
            ) {
                event.preventDefault();
            }
        });
        input.addEventListener('input', () => {
            if (/^\d+$/.test(input.value) && Number(input.value) <= nodeMaximum(id)) {
                nodeValueChanged(id, Number(input.value));
            } else if (input.value !== '') {
                input.value = String(shown[nodeCommands[id].field]);
            }
        });
        input.addEventListener('keydown', (event) => {
            const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 };
            if (event.key in steps) {
                event.preventDefault();
                stepNodes(id, steps[event.key]);
            } else if (event.key === 'Enter') {
                restoreEmptySpin(id);
            }
        });
        input.addEventListener('blur', () => restoreEmptySpin(id));
        wireFocusSelection(input);
        wireSpinButtons(input, (direction) => stepNodes(id, direction));
    }
}

// An input left empty shows its value again.
function restoreEmptySpin(id) {
    const input = nodeSpins[id];
    if (input.value === '' && shown) {
        input.value = String(shown[nodeCommands[id].field]);
    }
}

// ---------------------------------------------------------------------------
// The view: frames, pacing, and turning and zooming with mouse and keys.

const PassesPerSecond = 60;
const PassMs = 1000 / PassesPerSecond;
const MostPassesAtOnce = 4; // behind by more (a slow frame): no burst to catch up
const DegreesPerPixel = 0.5;
const DegreesPerKey = 5;
const WheelNotch = 120;

let frameImage = null;
let framesShown = 0; // the core's count of frames presented, when the canvas took the last
let logicalView = { width: 480, height: 406 };
let nextPassDue = 0;
let passesDrawn = 0;
let framesWanted = 0; // frames=K: after K passes the animation pauses
let wheelRemainder = 0;

function sizeView() {
    const ratio = window.devicePixelRatio || 1;
    const { width, height } = logicalView;
    const frame = core.setViewSize(width, height, ratio);
    view.width = frame.width;
    view.height = frame.height;
    view.style.width = `${width}px`;
    view.style.height = `${height}px`;
    frameImage = viewContext.createImageData(frame.width, frame.height);
    watchPixelRatio(ratio);
}

// A new device pixel ratio (browser zoom, another screen) sizes the frames
// again, so the view stays sharp.
let ratioQuery = null;
function watchPixelRatio(ratio) {
    ratioQuery?.removeEventListener('change', pixelRatioChanged);
    ratioQuery = window.matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', pixelRatioChanged);
}

function pixelRatioChanged() {
    sizeView();
}

// The core's last frame onto the canvas, when there is one the canvas has
// not shown: drawn by a pass, or at once by a command.
function showFrame() {
    const presented = core.framesPresented();
    if (presented === framesShown) {
        return;
    }
    core.drawInto(frameImage);
    viewContext.putImageData(frameImage, 0, 0);
    if (framesShown === 0) {
        // How long the first frame took from the page's request, for anyone
        // who asks the browser (the tests do).
        performance.mark('kvelmar-first-frame');
    }
    framesShown = presented;
}

// One pass of the frame loop: a frame is drawn when it would differ from
// the one shown. After frames=K's last pass its frame is shown, the canvas
// says so, and a running animation pauses.
function framePass() {
    if (core.frameChanged()) {
        core.renderFrame();
    }
    ++passesDrawn;
    if (framesWanted > 0 && passesDrawn === framesWanted) {
        showFrame();
        view.dataset.framesDrawn = String(framesWanted);
        if (shown.running) {
            run((c) => c.startPause());
        }
    }
}

// Passes at 60 a second whatever the display's rate, as the window's frame
// loop with --fps 60: as many as are due (a few at most) each time the
// browser paints, then the last frame onto the canvas. The browser paints
// no hidden tab, so no pass runs there; back again, the passes start
// afresh instead of catching up.
function animate(now) {
    requestAnimationFrame(animate);
    if (nextPassDue === 0 || now - nextPassDue > MostPassesAtOnce * PassMs) {
        nextPassDue = now;
    }
    for (let passes = 0; now + 1 >= nextPassDue && passes < MostPassesAtOnce; ++passes) {
        framePass();
        nextPassDue += PassMs;
    }
    showFrame();
}

function wireView() {
    let dragging = false;
    let last = null;
    view.addEventListener('pointerdown', (event) => {
        if (event.button !== 0 || event.pointerType === 'touch') {
            return; // fingers: wireTouch
        }
        dragging = true;
        last = { x: event.clientX, y: event.clientY };
        view.setPointerCapture(event.pointerId);
        view.focus({ preventScroll: true });
    });
    view.addEventListener('pointermove', (event) => {
        if (!dragging || (event.buttons & 1) === 0) {
            return;
        }
        const dx = event.clientX - last.x;
        const dy = event.clientY - last.y;
        last = { x: event.clientX, y: event.clientY };
        if (dx !== 0 || dy !== 0) {
            // Dragging right turns the object right: the camera goes left.
            run((c) => c.turnView(-DegreesPerPixel * dx, DegreesPerPixel * dy));
        }
    });
    const endDrag = () => {
        dragging = false;
    };
    view.addEventListener('pointerup', endDrag);
    view.addEventListener('pointercancel', endDrag);
    view.addEventListener('dblclick', () => run((c) => c.resetView()));
    view.addEventListener(
        'wheel',
        (event) => {
            event.preventDefault();
            // In the wheel's own units (120 a notch) where the browser gives
            // them, else from the scrolled distance. Forward comes nearer.
            let angle = event.wheelDeltaY;
            if (!angle) {
                const perNotch = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : 100;
                angle = (-event.deltaY / perNotch) * WheelNotch;
            }
            wheelRemainder += angle;
            const notches = Math.trunc(wheelRemainder / WheelNotch);
            wheelRemainder -= notches * WheelNotch;
            if (notches !== 0) {
                run((c) => c.zoomView(notches));
            }
        },
        { passive: false },
    );
    view.addEventListener('keydown', (event) => {
        const turns = {
            ArrowLeft: [DegreesPerKey, 0],
            ArrowRight: [-DegreesPerKey, 0],
            ArrowUp: [0, -DegreesPerKey],
            ArrowDown: [0, DegreesPerKey],
        };
        if (event.key in turns) {
            run((c) => c.turnView(...turns[event.key]));
        } else if (event.key === '+' || event.key === '=') {
            run((c) => c.zoomView(1));
        } else if (event.key === '-' || event.key === '−') {
            run((c) => c.zoomView(-1));
        } else {
            return;
        }
        event.preventDefault();
    });
    view.addEventListener('focus', () => showHint(view));
    view.addEventListener('blur', () => clearHint(view));
}

// ---------------------------------------------------------------------------
// Touch: one finger turns the view as the mouse's drag does, two fingers
// pinch to zoom in the wheel's notches (the core holds the zoom within its
// limits), and a double tap resets the view as a double-click does. Only
// the canvas takes the fingers (touch-action: none there); the page around
// it scrolls and zooms as the browser likes.

const DoubleTapMs = 300; // the second tap within this time of the first
const TapSlop = 10; // CSS pixels a tap may move and still be a tap
const DoubleTapSlop = 30; // CSS pixels between the two taps of a double tap

function wireTouch() {
    const fingers = new Map(); // pointerId -> { x, y } where it was last
    let pinchBase = 0; // the fingers' distance at the zoom shown
    let tap = null; // the one finger down: where and when, and whether it stayed put
    let lastTap = null; // the last tap: where and when it ended

    const distance = () => {
        const [a, b] = [...fingers.values()];
        return Math.hypot(a.x - b.x, a.y - b.y);
    };

    view.addEventListener('pointerdown', (event) => {
        if (event.pointerType !== 'touch') {
            return;
        }
        fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
        view.setPointerCapture(event.pointerId);
        if (fingers.size === 1) {
            tap = { x: event.clientX, y: event.clientY, time: event.timeStamp, still: true };
            view.focus({ preventScroll: true });
        } else {
            tap = null; // two fingers make no tap, nor half of a double tap
            lastTap = null;
            if (fingers.size === 2) {
                pinchBase = distance();
            }
        }
    });

    view.addEventListener('pointermove', (event) => {
        const finger = fingers.get(event.pointerId);
        if (!finger) {
            return;
        }
        const dx = event.clientX - finger.x;
        const dy = event.clientY - finger.y;
        finger.x = event.clientX;
        finger.y = event.clientY;
        if (tap && Math.hypot(event.clientX - tap.x, event.clientY - tap.y) > TapSlop) {
            tap.still = false;
        }
        if (fingers.size === 1 && (dx !== 0 || dy !== 0)) {
            // As the mouse's drag: the object follows the finger.
            run((c) => c.turnView(-DegreesPerPixel * dx, DegreesPerPixel * dy));
        } else if (fingers.size === 2) {
            pinch();
        }
    });

    // The fingers' distance against the one at the zoom shown, in notches:
    // twice as far apart is ZoomStepsPerDoubling notches, as the wheel's
    // eight notches are twice as near. The zoom follows to the nearest notch.
    function pinch() {
        const perDoubling = core?.limits.zoomStepsPerDoubling;
        if (!perDoubling || pinchBase <= 0) {
            return;
        }
        const now = distance();
        const notches = Math.round(perDoubling * Math.log2(now / pinchBase));
        if (notches !== 0 && Number.isFinite(notches)) {
            pinchBase *= 2 ** (notches / perDoubling);
            run((c) => c.zoomView(notches));
        }
    }

    const fingerUp = (event) => {
        if (!fingers.delete(event.pointerId)) {
            return;
        }
        if (fingers.size === 2) {
            pinchBase = distance(); // a third finger lifted: these two pinch on
        } else if (fingers.size === 1) {
            pinchBase = 0; // one finger left turns again, from where it is
        }
        if (event.type !== 'pointerup' || !tap || !tap.still || fingers.size > 0) {
            tap = null;
            return;
        }
        const here = { x: event.clientX, y: event.clientY, time: event.timeStamp };
        if (lastTap && here.time - lastTap.time <= DoubleTapMs &&
            Math.hypot(here.x - lastTap.x, here.y - lastTap.y) <= DoubleTapSlop) {
            lastTap = null;
            run((c) => c.resetView());
        } else {
            lastTap = here;
        }
        tap = null;
    };
    view.addEventListener('pointerup', fingerUp);
    view.addEventListener('pointercancel', fingerUp);
}

// ---------------------------------------------------------------------------
// Narrow screens (a phone in portrait): the panel goes below the view and
// its controls grow to a finger's size (kvelmar.css); the view takes the
// screen's width, drawn at that size (its scene fitted by the core, as in
// full screen), so it stays sharp. Wide screens keep the window's layout
// and its 480 x 406 view.

const NarrowLayout = window.matchMedia('(max-width: 700px)');

// The view's size for the layout in force; true when it changed.
function fitViewToNarrowScreen() {
    if (document.fullscreenElement) {
        return false; // full screen sizes the view itself
    }
    let wanted = { width: 480, height: 406 };
    if (NarrowLayout.matches) {
        const width = Math.max(1, Math.floor(byId('FoForm').clientWidth));
        wanted = { width, height: Math.max(1, Math.round((width * 406) / 480)) };
    }
    if (wanted.width === logicalView.width && wanted.height === logicalView.height) {
        return false;
    }
    logicalView = wanted;
    const viewArea = byId('ViewArea');
    viewArea.style.width = `${wanted.width}px`;
    viewArea.style.height = `${wanted.height}px`;
    return true;
}

function narrowScreenChanged() {
    if (fitViewToNarrowScreen() && core) {
        sizeView();
    }
}

function wireNarrowLayout() {
    NarrowLayout.addEventListener('change', narrowScreenChanged);
    window.addEventListener('resize', narrowScreenChanged);
    document.addEventListener('fullscreenchange', narrowScreenChanged);
}

// ---------------------------------------------------------------------------
// The view in words, for screen readers: a live region (NezetLeiras) that
// says what the view shows, written again only when that changes, a moment
// after the last change (not every frame, not every step of a held key).
// Each part of the sentence is a row of the table below, worded from the
// control state's facts; a row with nothing to say gives ''.

const DescriptionDelayMs = 500;

const ObjectWords = {
    string: () => qsTranslate("TWebPage", "Húr"),
    circle: () => qsTranslate("TWebPage", "Körmembrán"),
    square: () => qsTranslate("TWebPage", "Négyzet alakú membrán"),
};

// Counts: one and more are separate texts, for the English plural.
const CountWords = {
    string: (s) => (s.nodes === 1
        ? qsTranslate("TWebPage", "1 csomópont")
        : fill(qsTranslate("TWebPage", "%1 csomópont"), s.nodes)),
    circle: (s) => (s.nodes === 1
        ? qsTranslate("TWebPage", "1 csomókör")
        : fill(qsTranslate("TWebPage", "%1 csomókör"), s.nodes)),
    square: (s) => fill(qsTranslate("TWebPage", "csomóvonalak: vízszintesen %1, függőlegesen %2"),
        s.nodesV, s.nodesF),
};

// The circle's nodal diameters, in the exact modes.
function diameterWords(count) {
    return count === 1
        ? qsTranslate("TWebPage", "1 csomóátmérő")
        : fill(qsTranslate("TWebPage", "%1 csomóátmérő"), count);
}

const RunningWords = {
    0.25: () => qsTranslate("TWebPage", "negyed sebességgel fut"),
    0.5: () => qsTranslate("TWebPage", "fél sebességgel fut"),
    1: () => qsTranslate("TWebPage", "normál sebességgel fut"),
    2: () => qsTranslate("TWebPage", "dupla sebességgel fut"),
};

const MotionWords = {
    running: (s) => RunningWords[s.speed](),
    paused: () => qsTranslate("TWebPage", "szünetel"),
    stopped: () => qsTranslate("TWebPage", "áll"),
    'full-field': () => qsTranslate("TWebPage", "a teljes hullámteret mutatja"),
};

function motionOf(s) {
    if (s.fullField) {
        return 'full-field';
    }
    if (s.running) {
        return 'running';
    }
    return s.stepEnabled ? 'paused' : 'stopped';
}

const DescriptionParts = [
    { part: 'object', words: (s) => ObjectWords[s.object]() },
    { part: 'counts', words: (s) => CountWords[s.object](s) },
    { part: 'diameters', words: (s) => (s.diametersShown ? diameterWords(s.diameters) : '') },
    { part: 'motion', words: (s) => MotionWords[motionOf(s)](s) },
    {
        part: 'wavelength',
        words: (s) => (Number.isFinite(s.wavelength)
            ? fill(qsTranslate("TWebPage", "hullámhossz %1 nm"), core.wavelengthText(decimalSeparator))
            : ''),
    },
    { part: 'frequency', words: (s) => (s.modes === 'exact' ? frequencyCaption() : '') },
];

function viewDescription(s) {
    return DescriptionParts.map((row) => row.words(s)).filter((words) => words !== '').join(', ');
}

let descriptionTimer = null;

function describeViewSoon() {
    if (!shown) {
        return;
    }
    clearTimeout(descriptionTimer);
    descriptionTimer = setTimeout(() => {
        const text = viewDescription(shown);
        const region = byId('NezetLeiras');
        if (region.textContent !== text) {
            region.textContent = text;
        }
    }, DescriptionDelayMs);
}

// A menu item chosen with the keys closes the menus; where the focus had
// nowhere to go back to, it stays on the menu bar, so the keys go on from
// there. The help, opened so, gives the focus back to the menu bar when it
// closes (the browser gives it back to where it was: nowhere).
let helpReturnTitle = null;

function focusIsNowhere() {
    return document.activeElement === document.body || !document.activeElement;
}

function keepKeyboardFocus(title) {
    if (!title) {
        return;
    }
    if (byId('HelpWindow').open) {
        helpReturnTitle = title;
    } else if (focusIsNowhere()) {
        setMenubarFocus(title);
    }
}

function wireKeyboardFocus() {
    byId('HelpWindow').addEventListener('close', () => {
        // The focus may still be inside the closed dialog here.
        if (helpReturnTitle && (focusIsNowhere() || byId('HelpWindow').contains(document.activeElement))) {
            setMenubarFocus(helpReturnTitle);
        }
        helpReturnTitle = null;
    });
}

// ---------------------------------------------------------------------------
// Full screen: the window fills the screen, the panel keeps its place at the
// right, the status bar the bottom, and the view takes the rest; its scene
// is fitted into it by the core.

const PanelWidth = 155;
const StatusBarHeight = 34;

function toggleFullScreen() {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    } else {
        byId('FoForm').requestFullscreen?.().catch(() => {});
    }
}

function fullScreenChanged() {
    const client = byId('Client');
    if (document.fullscreenElement) {
        const area = client.getBoundingClientRect();
        logicalView = {
            width: Math.max(1, Math.floor(area.width) - PanelWidth + 1),
            height: Math.max(1, Math.floor(area.height) - StatusBarHeight),
        };
    } else {
        logicalView = { width: 480, height: 406 };
    }
    const viewArea = byId('ViewArea');
    viewArea.style.width = `${logicalView.width}px`;
    viewArea.style.height = `${logicalView.height}px`;
    if (core) {
        sizeView();
    }
    applyMenuState();
}

// Esc leaves full screen, as the browser's own key does where it has one,
// unless a menu, the help or a box of the page takes it first.
document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && document.fullscreenElement && !event.defaultPrevented &&
        openMenus.length === 0 && !byId('HelpWindow').open) {
        event.preventDefault();
        document.exitFullscreen().catch(() => {});
    }
});

// ---------------------------------------------------------------------------
// File › Kép mentése: the view's frame as a PNG file.

function savePicture() {
    view.toBlob((blob) => {
        if (!blob) {
            return;
        }
        const link = byId('Letoltes');
        const url = URL.createObjectURL(blob);
        link.href = url;
        link.download = 'kvelmar.png';
        link.click();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
    }, 'image/png');
}

// ---------------------------------------------------------------------------
// Links to the scene: the scene written as the address's parameters, so
// that the link opens the same picture. The address bar follows the scene
// (a bookmark keeps it), and Nézet › Hivatkozás másolása and the panel's
// button put the link on the clipboard. A link holds the scene, not the
// moment: a running animation starts from its beginning, a paused one is
// still.

// The link's parameters, each one row: its name and its value in the
// control state shown (undefined: not written). A parameter the core does
// not take, or one that belongs to other objects, is left out, so a row
// for a parameter the core may lack costs nothing.
const LinkParameters = [
    { name: 'object', value: (s) => s.object },
    // The string is drawn as a wireframe whatever the membranes' display.
    { name: 'display', value: (s) => (s.object === 'string' ? 'wireframe' : s.display) },
    { name: 'state', value: (s) => linkState(s) },
    { name: 'nodes', value: (s) => s.nodes },
    { name: 'nodes-v', value: (s) => s.nodesV },
    { name: 'nodes-f', value: (s) => s.nodesF },
    { name: 'size', value: (s) => core.sizeText(s.size, '.') },
    { name: 'speed', value: (s) => s.speed },
    { name: 'modes', value: (s) => s.modes },
    // The count is the exact modes' only: the classic circle keeps it hidden,
    // and the address refuses it there.
    { name: 'diameters', value: (s) => (s.diametersShown ? s.diameters : undefined) },
    // Numbers as JavaScript writes them: the shortest text that reads back
    // as the same double, so the view is the same to the last bit.
    { name: 'turn', value: () => `${core.viewTurn().yaw},${core.viewTurn().pitch}` },
    { name: 'zoom', value: () => core.viewTurn().zoom },
    // The sound's pitch, kept from the address; left out at the default.
    { name: 'pitch', value: () => core.pitchParameter() },
    { name: 'lang', value: () => language, ownParameter: true },
];
const LinkDelayMs = 300; // the address bar follows once a drag or a typed value rests

let linkObjects = new Map(); // parameter -> the objects it belongs to
let linkShown = null; // the link the address bar stands for; null: not following yet
let linkTimer = 0;

function linkState(s) {
    if (s.checkedItem === 'full-field') {
        return 'full-field';
    }
    return s.running ? 'running' : 'still';
}

function linkTakes(row) {
    if (row.ownParameter) {
        return true;
    }
    if (!linkObjects.has(row.name)) {
        linkObjects.set(row.name,
            core.module.isSceneOption(row.name) ? core.optionInfo(row.name).objects : []);
    }
    return linkObjects.get(row.name).includes(shown.object);
}

function sceneLink() {
    const parts = [];
    for (const row of LinkParameters) {
        const value = linkTakes(row) ? row.value(shown) : undefined;
        if (value !== undefined && value !== null) {
            parts.push(`${row.name}=${encodeURIComponent(String(value)).replace(/%2C/g, ',')}`);
        }
    }
    const link = new URL(window.location.href);
    link.search = parts.join('&');
    link.hash = '';
    return link.href;
}

// The address bar as the scene is now. At start it keeps what was asked
// for (a bad address stays to be read) until the scene changes.
function startFollowingScene() {
    linkShown = sceneLink();
}

function followScene() {
    if (linkShown === null || !core) {
        return;
    }
    clearTimeout(linkTimer);
    linkTimer = setTimeout(writeAddress, LinkDelayMs);
}

function writeAddress() {
    clearTimeout(linkTimer);
    const link = sceneLink();
    if (link !== linkShown) {
        window.history.replaceState(window.history.state, '', link);
        linkShown = link;
    }
}

async function copyLink() {
    if (!core) {
        return;
    }
    // The address bar shows the link copied.
    const link = sceneLink();
    if (linkShown !== null) {
        clearTimeout(linkTimer);
        window.history.replaceState(window.history.state, '', link);
        linkShown = link;
    }
    try {
        await navigator.clipboard.writeText(link);
        byId('LinkBox').hidden = true;
        statusBar.textContent = qsTranslate("TWebPage", "A hivatkozás a vágólapra került.");
    } catch {
        // No clipboard (refused, or not offered here): the link is shown
        // selected, to be copied by hand.
        showLinkBox(link);
    }
}

function showLinkBox(link) {
    const field = byId('LinkBoxField');
    field.value = link;
    byId('LinkBox').hidden = false;
    field.focus();
    field.select();
}

function linkHint() {
    return qsTranslate("TWebPage", "A jelenet hivatkozásának másolása a vágólapra");
}

function retranslateLinks() {
    const button = byId('LinkGomb');
    button.title = linkHint();
    button.setAttribute('aria-label', linkHint());
    byId('LinkBoxText').textContent = qsTranslate("TWebPage",
        "A böngésző nem engedte a vágólapra írni. A hivatkozás ki van jelölve: másolja ki (Ctrl+C).");
    byId('LinkBoxClose').textContent = qsTranslate("TWebPage", "Bezárás");
    if (hintShownFor === button) {
        showHint(button);
    }
}

function wireLinks() {
    const button = byId('LinkGomb');
    button.addEventListener('click', () => copyLink());
    for (const [show, hide] of [['pointerenter', 'pointerleave'], ['focus', 'blur']]) {
        button.addEventListener(show, () => showHint(button));
        button.addEventListener(hide, () => clearHint(button));
    }
    byId('LinkBoxClose').addEventListener('click', () => {
        byId('LinkBox').hidden = true;
    });
    byId('LinkBox').addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            byId('LinkBox').hidden = true;
        }
    });
}

// ---------------------------------------------------------------------------
// File › Animáció mentése: one period of the scene as a looping GIF, by the
// module's TGifExport (the desktop's file, byte for byte). A slice of
// frames is written each time the browser paints, so the page stays
// responsive; a progress bar shows how far it is, and Cancel leaves
// nothing behind: no download, and the module's buffers freed.

const GifSliceMs = 10; // the time a slice may take within one paint
const GifFile = 'kvelmar.gif';

let gifSaving = false;
let gifRequest = 0; // the next slice's animation frame

function saveAnimation() {
    if (!core || gifSaving) {
        return;
    }
    if (!core.beginGif()) {
        gifFailed();
        return;
    }
    gifSaving = true;
    const progress = core.addGifFrames(0);
    showGifProgress(progress.done, progress.count);
    byId('GifProgress').hidden = false;
    byId('GifCancel').focus();
    gifRequest = requestAnimationFrame(addGifSlice);
    applyMenuState();
}

function addGifSlice() {
    gifRequest = 0;
    const until = performance.now() + GifSliceMs;
    let progress;
    do {
        progress = core.addGifFrames(1);
    } while (progress && progress.done < progress.count && performance.now() < until);
    if (!progress) {
        endGifSaving();
        gifFailed();
        return;
    }
    showGifProgress(progress.done, progress.count);
    if (progress.done < progress.count) {
        gifRequest = requestAnimationFrame(addGifSlice);
        return;
    }
    const bytes = core.finishGif();
    endGifSaving();
    if (!bytes) {
        gifFailed();
        return;
    }
    offerDownload(new Blob([bytes], { type: 'image/gif' }), GifFile);
}

function cancelAnimationSaving() {
    if (!gifSaving) {
        return;
    }
    cancelAnimationFrame(gifRequest);
    gifRequest = 0;
    core.cancelGif();
    endGifSaving();
}

function endGifSaving() {
    gifSaving = false;
    byId('GifProgress').hidden = true;
    if (byId('GifProgress').contains(document.activeElement)) {
        view.focus({ preventScroll: true });
    }
    applyMenuState();
}

function showGifProgress(done, count) {
    const bar = byId('GifProgressBar');
    bar.max = count;
    bar.value = done;
    // Qt's progress format: %v the value, %m the maximum.
    byId('GifProgressText').textContent = qsTranslate("TViewExporter", "%v / %m képkocka")
        .replace('%v', String(done))
        .replace('%m', String(count));
}

// Why it failed, in the desktop's words.
function gifFailed() {
    const failure = core.gifFailure();
    const reason = failure.outOfMemory
        ? () => qsTranslate("TImageSaver", "Elfogyott a memória.")
        : failure.step === 'encode'
            ? () => qsTranslate("TImageSaver", "Az animáció kódolása nem sikerült.")
            : failure.step === 'no-frames'
                ? () => qsTranslate("TImageSaver", "Nincs egyetlen képkocka sem.")
                : () => qsTranslate("TImageSaver", "Írási hiba.");
    addMessage(() => [qsTranslate("TImageSaver", "Az animáció nem menthető: ") + reason()]);
}

function offerDownload(blob, name) {
    const link = byId('Letoltes');
    const url = URL.createObjectURL(blob);
    link.href = url;
    link.download = name;
    link.click();
    link.removeAttribute('href');
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function retranslateAnimationSaving() {
    byId('GifProgressTitle').textContent = fill(
        qsTranslate("TViewExporter", "Animáció mentése: %1"), GifFile);
    byId('GifCancel').textContent = qsTranslate("TViewExporter", "Mégse");
    if (gifSaving) {
        const bar = byId('GifProgressBar');
        showGifProgress(bar.value, bar.max);
    }
}

function wireAnimationSaving() {
    byId('GifCancel').addEventListener('click', () => cancelAnimationSaving());
    byId('GifProgress').addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            cancelAnimationSaving();
        }
    });
}

// ---------------------------------------------------------------------------
// Offline: a service worker (sw.js, written by the build with the list of
// the site's files and their hash) keeps the whole site, so the page loads
// and works with the network off; the web app manifest of the page's
// language lets the browser install it as an app.

function registerOffline() {
    chooseManifest();
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
        return;
    }
    navigator.serviceWorker.register('sw.js').catch(() => {
        // Without it the page works as before, only not offline.
    });
}

function chooseManifest() {
    byId('Manifest').href = `manifest-${language}.webmanifest`;
}

// ---------------------------------------------------------------------------
// Help: the help file of the page's language, shown in a dialog. It is our
// own HTML, but it is still taken apart and only its plain text elements
// are kept, so nothing in it can run or load anything.

const HelpElements = new Set([
    'H1', 'H2', 'H3', 'P', 'UL', 'OL', 'LI', 'B', 'I', 'EM', 'STRONG', 'CODE', 'TABLE',
    'THEAD', 'TBODY', 'TR', 'TD', 'TH', 'A', 'BR', 'SPAN', 'DIV',
]);
const DroppedElements = new Set(['SCRIPT', 'STYLE', 'IFRAME', 'OBJECT', 'EMBED', 'TEMPLATE']);

function cleanHelpNode(node) {
    if (node.nodeType === Node.TEXT_NODE) {
        return document.createTextNode(node.textContent);
    }
    if (node.nodeType !== Node.ELEMENT_NODE || DroppedElements.has(node.tagName)) {
        return null;
    }
    const children = [...node.childNodes].map(cleanHelpNode).filter(Boolean);
    if (!HelpElements.has(node.tagName)) {
        const fragment = document.createDocumentFragment();
        fragment.append(...children);
        return fragment;
    }
    const copy = document.createElement(node.tagName.toLowerCase());
    if (node.tagName === 'A') {
        const href = node.getAttribute('href');
        if (href && href.startsWith('#')) {
            copy.setAttribute('href', href);
        }
        const name = node.getAttribute('name');
        if (name) {
            copy.dataset.anchor = name;
        }
    }
    copy.append(...children);
    return copy;
}

function helpFile() {
    return `help/${language}.html`;
}

async function showHelpText() {
    const target = byId('HelpText');
    const file = helpFile();
    let text;
    try {
        const response = await fetch(new URL(file, document.baseURI));
        if (!response.ok) {
            target.textContent = qsTranslate("THelpWindow", "A súgófájl nem található: ") + file;
            return;
        }
        text = await response.text();
    } catch {
        target.textContent = qsTranslate("THelpWindow", "A súgófájl nem olvasható: ") + file;
        return;
    }
    const parsed = new DOMParser().parseFromString(text, 'text/html');
    target.replaceChildren(...[...parsed.body.childNodes].map(cleanHelpNode).filter(Boolean));
    target.scrollTop = 0;
}

function openHelp() {
    const dialog = byId('HelpWindow');
    showHelpText();
    if (!dialog.open) {
        dialog.showModal();
    }
    byId('HelpText').focus();
}

function wireHelp() {
    byId('HelpClose').addEventListener('click', () => byId('HelpWindow').close());
    // Links jump within the help text only.
    byId('HelpText').addEventListener('click', (event) => {
        const link = event.target.closest('a[href]');
        if (!link) {
            return;
        }
        event.preventDefault();
        const name = link.getAttribute('href').slice(1);
        const anchor = [...byId('HelpText').querySelectorAll('[data-anchor]')].find(
            (element) => element.dataset.anchor === name,
        );
        anchor?.scrollIntoView();
    });
}

// ---------------------------------------------------------------------------
// The exact modes: Szimuláció › Pontos módusok (checkable), the circle's
// nodal diameters' input in the node lines' place (shown and enabled for
// the circle in the exact modes only), the read-out's second line
// "f / f₁ = …" (exact modes only), with "× 0.35" while the time rule slows
// the picture. All of it follows the control state.

const diametersSpin = byId('AtmeroSpin');
nodeSpins.AtmeroSpin = diametersSpin;
nodeCommands.AtmeroSpin = {
    field: 'diameters',
    run: (c, n) => c.setNodes('diameters', n),
    longest: 1,
    maximum: () => core.limits.maxDiameters,
};

function exactModesItem() {
    return {
        id: 'PontosModusok',
        text: () => qsTranslate("TFoForm", "Pontos módusok"),
        toggle: () => shown?.modes === 'exact',
        run: sim((c) => c.setModes(shown?.modes === 'exact' ? 'classic' : 'exact')),
    };
}

// "f / f₁ = 2.295", and "  × 0.35" while the time rule slows the picture.
function frequencyCaption() {
    const number = shown ? core.frequencyRatioText(decimalSeparator) : '';
    const slowed = shown && shown.timeStepScale < 1
        ? `  × ${core.timeScaleText(decimalSeparator)}` : '';
    return qsTranslate("TControlPanel", "f / f₁ = ") + number + slowed;
}

function applyExactModes(state, changed, force) {
    const diameters = state.diametersShown;
    byId('NodeLines').hidden = diameters;
    byId('AtmeroSor').hidden = !diameters;
    setEnabled([byId('AtmeroText'), diametersSpin], diameters);
    writeSpin(diametersSpin, state.diameters, changed('diameters'));
    const ratioLine = byId('FrekvenciaCimke');
    ratioLine.hidden = state.modes !== 'exact';
    const caption = frequencyCaption();
    if (force || ratioLine.textContent !== caption) {
        setText(ratioLine, caption, 150);
    }
}

function retranslateExactModes() {
    setText(byId('AtmeroText'), qsTranslate("TControlPanel", "Csomóátmérők száma:"), 106);
    setText(byId('FrekvenciaCimke'), core ? frequencyCaption() : '', 150);
}

// ---------------------------------------------------------------------------
// Messages: a bad address, parameters the page ignores, mesh files that
// could not be loaded, a core that cannot start. Each is a list of lines,
// written again in another language; they are set as text, never as HTML.

function showMessage(lines) {
    const text = byId('UzenetSzoveg');
    text.replaceChildren(
        ...lines.map((line) => {
            const paragraph = document.createElement('p');
            paragraph.textContent = line;
            return paragraph;
        }),
    );
    byId('Uzenet').hidden = lines.length === 0;
}

let messages = []; // functions giving each message's lines in the current language

function addMessage(lines) {
    messages.push(lines);
    showMessage(messages.flatMap((message) => message()));
}

// The objects a parameter belongs to, in words.
function objectsText(objects) {
    const names = {
        string: () => qsTranslate("TWebPage", "a húr"),
        circle: () => qsTranslate("TWebPage", "a körmembrán"),
        square: () => qsTranslate("TWebPage", "a négyzet alakú membrán"),
    };
    return objects.map((object) => names[object]()).join(qsTranslate("TWebPage", " és "));
}

// A range's end as the command line writes it: six significant digits at
// most ("0.02", not the single's 0.0199999995...).
function rangeNumber(value) {
    return String(Number(value.toPrecision(6)));
}

// What a parameter takes, from the core's facts about it.
function parameterRule(fault) {
    switch (fault.problem) {
    case 'not-for-object':
        return fill(qsTranslate("TWebPage", "Ez %1 paramétere."), objectsText(fault.objects));
    case 'display-not-offered':
        return qsTranslate("TWebPage",
            "A húr mindig drótvázként látszik; a kitöltött megjelenítés a membránoké.");
    case 'not-in-modes':
        return qsTranslate("TWebPage", "Csak a pontos módusokban érvényes: modes=exact kell hozzá.");
    default:
        break;
    }
    switch (fault.form) {
    case 'choice':
    case 'speed':
        return fill(qsTranslate("TWebPage", "Lehetséges értékek: %1."), fault.choices.join(', '));
    case 'whole-number':
        return fill(qsTranslate("TWebPage", "%1 és %2 közötti egész számot vár."),
            rangeNumber(fault.min), rangeNumber(fault.max));
    case 'number':
        return fill(qsTranslate("TWebPage", "%1 és %2 közötti számot vár, például %3."),
            rangeNumber(fault.min), rangeNumber(fault.max), fault.example);
    case 'turn':
        return fill(qsTranslate("TWebPage",
            "YAW,PITCH alakú értéket vár fokokban, tizedesponttal: YAW %1 és %2, PITCH %3 és %4 között, például %5."),
        rangeNumber(fault.min), rangeNumber(fault.max), rangeNumber(fault.secondMin),
        rangeNumber(fault.secondMax), fault.example);
    default:
        return '';
    }
}

function addressFaultLines(fault) {
    return () => [
        fill(qsTranslate("TWebPage", "Hibás paraméter a címben: „%1”."),
            `${fault.name}=${fault.value}`),
        parameterRule(fault),
        qsTranslate("TWebPage", "A kezdő jelenet látható."),
    ].filter((line) => line !== '');
}

function ignoredLines(names) {
    return () => [
        fill(qsTranslate("TWebPage", "A cím ismeretlen paramétereit a Kvelmar figyelmen kívül hagyja: %1."),
            names.join(', ')),
    ];
}

// A mesh file that could not be loaded, in the window's words (its error
// box says the same).
function meshFaultLines(fault) {
    return () => {
        const texts = {
            'not-found': () => qsTranslate("TMeshReader", "File not found"),
            'unreadable': () => fill(qsTranslate("TMeshReader", "A fájl nem olvasható: %1"),
                fault.systemError),
            'invalid-number': () => qsTranslate("TMeshReader", "Invalid numeric input"),
            'not-mesh': () => qsTranslate("TMeshReader",
                "A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)"),
            'too-many-vertices': () => fill(qsTranslate("TMeshReader",
                "Túl sok csúcspont a hálófájlban: %1 (legfeljebb %2)"), fault.value, fault.limit),
            'too-many-polygons': () => fill(qsTranslate("TMeshReader",
                "Túl sok sokszög a hálófájlban (legfeljebb %1)"), fault.limit),
            'bad-vertex-index': () => fill(qsTranslate("TMeshReader",
                "Érvénytelen csúcspontindex a hálófájlban: %1 (csak 0 és %2 között lehet)"),
            fault.value, fault.limit),
            'no-vertices': () => fill(qsTranslate("TMeshReader",
                "Érvénytelen csúcspontindex a hálófájlban: %1 (a fájlban nincs csúcspont)"),
            fault.value),
        };
        return [`${texts[fault.code]()}: ${fault.path}`];
    };
}

function reportMeshFaults() {
    for (const fault of core.takeErrors()) {
        addMessage(meshFaultLines(fault));
    }
}

// ---------------------------------------------------------------------------
// Texts of the whole page in the current language

function retranslate() {
    document.documentElement.lang = language;
    retranslateMenus();
    for (const id of Object.keys(speedButtons)) {
        setSpeedButtonTexts(id);
    }
    setText(byId('MeretText'), qsTranslate("TControlPanel", "Méret:"), 32);
    setText(byId('NodeText'), nodeCaption(), 106);
    setText(byId('NodeLineText'), qsTranslate("TControlPanel", "Csomóvonalak száma:"), 151);
    setText(byId('VisszText'), qsTranslate("TControlPanel", "Visszintesen:"), 68);
    setText(byId('FuggText'), qsTranslate("TControlPanel", "Függőlegesen:"), 80);
    setText(byId('LambdaCimke'), core ? wavelengthCaption() : '', 150);
    retranslateExactModes();
    view.setAttribute('aria-label', qsTranslate("TWebPage", "A hullám háromdimenziós képe"));
    byId('UzenetBezaras').textContent = qsTranslate("TWebPage", "Bezárás");
    byId('HelpClose').textContent = qsTranslate("TWebPage", "Bezárás");
    byId('HelpTitle').textContent = qsTranslate("THelpWindow", "Kvelmar – Súgó");
    showMessage(messages.flatMap((message) => message()));
    if (hintShownFor) {
        showHint(hintShownFor);
    }
    applyMenuState();
    if (byId('HelpWindow').open) {
        showHelpText();
    }
    describeViewSoon();
    retranslateLinks();
    retranslateAnimationSaving();
}

function chooseLanguage(code) {
    storeLanguage(code);
    language = code;
    retranslate();
    followScene();
    chooseManifest();
}

// ---------------------------------------------------------------------------
// Start

async function start() {
    // The module and the English texts load while the page is built.
    const coreLoading = loadCore();
    coreLoading.catch(() => {}); // its failure is reported below, once awaited
    const englishLoading = loadEnglish();
    buildMenus();
    wireSpeedButtons();
    wireSizeInput();
    wireNodeInputs();
    wireView();
    wireHelp();
    wireLinks();
    wireAnimationSaving();
    byId('UzenetBezaras').addEventListener('click', () => {
        messages = [];
        showMessage([]);
    });
    document.addEventListener('fullscreenchange', fullScreenChanged);
    wireTouch();
    wireKeyboardFocus();
    wireNarrowLayout(); // after fullScreenChanged: it sizes the view again
    language = storedLanguage() ?? 'hu';

    try {
        await englishLoading;
    } catch {
        language = 'hu'; // without the table the page speaks its own texts
    }
    retranslate();

    try {
        core = await coreLoading;
    } catch (error) {
        coreFailed(String(error?.message ?? error));
        return;
    }
    reportMeshFaults();

    // The scene in the address; a bad value leaves the start scene.
    const address = core.readAddress(window.location.search);
    if (address.lang) {
        language = address.lang; // for this visit: not remembered
    }
    if (address.fault) {
        addMessage(addressFaultLines(address.fault));
    }
    if (address.ignored.length > 0) {
        addMessage(ignoredLines(address.ignored));
    }
    framesWanted = address.frames;
    fitViewToNarrowScreen();
    sizeView();
    applyState(core.state(), true);
    retranslate();
    document.documentElement.dataset.ready = 'true';
    requestAnimationFrame(animate);
    startFollowingScene();
    registerOffline();
}

function coreFailed(detail) {
    addMessage(() => [fill(qsTranslate("TWebPage", "A Kvelmar magja nem tölthető be: %1"), detail)]);
    document.documentElement.dataset.ready = 'failed';
}

start();
