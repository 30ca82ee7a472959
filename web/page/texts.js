// SPDX-License-Identifier: GPL-3.0-or-later
// The page's texts in its language. The Hungarian texts are the source
// texts, each written in the page's scripts as a call of qsTranslate with
// its context and text, both string literals in double quotes; their
// English comes from texts.json, which the build writes from
// translations/kvelmar_en.ts. Every text written so is found by the build,
// and a new one must be translated there.

import { retranslateAll } from './register.js';
import { followScene } from './links.js';
import { chooseManifest } from './offline.js';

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

// The language for this visit (the stored one, or the address's).
function setLanguage(code) {
    language = code;
}

// The document's own language, for the browser and screen readers.
function retranslateDocument() {
    document.documentElement.lang = language;
}

// Nézet › Nyelv: the language chosen, remembered, and every text written
// again in it.
function chooseLanguage(code) {
    storeLanguage(code);
    language = code;
    retranslateAll();
    followScene();
    chooseManifest();
}

export {
    language, qsTranslate, fill, storedLanguage, loadEnglish, decimalSeparator, setLanguage,
    retranslateDocument, chooseLanguage,
};
