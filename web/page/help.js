// SPDX-License-Identifier: GPL-3.0-or-later
// Help: the help file of the page's language, shown in a dialog. It is our
// own HTML, but it is still taken apart and only its plain text elements
// are kept, so nothing in it can run or load anything.

import { language, qsTranslate } from './texts.js';
import { byId } from './elements.js';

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

function retranslateHelp() {
    byId('HelpClose').textContent = qsTranslate("TWebPage", "Bezárás");
    byId('HelpTitle').textContent = qsTranslate("THelpWindow", "Kvelmar – Súgó");
    if (byId('HelpWindow').open) {
        showHelpText();
    }
}

export { openHelp, wireHelp, retranslateHelp };
