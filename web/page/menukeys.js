// SPDX-License-Identifier: GPL-3.0-or-later
// Moving through the menus: opening and closing them, the keys within the
// menu bar and the menus, the access letters, the shortcuts, and where the
// focus goes after an item chosen with the keys.

import { byId } from './elements.js';
import { Menus, accessLetter, itemEnabled, menuItems, menubar } from './menus.js';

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

export {
    openMenus, openTopMenu, openSubmenu, closeMenusAfter, closeMenus, menubarKey, menuKey,
    activateItem, wireKeyboardFocus,
};
