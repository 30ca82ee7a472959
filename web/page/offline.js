// SPDX-License-Identifier: GPL-3.0-or-later
// Offline: a service worker (sw.js, written by the build with the list of
// the site's files and their hash) keeps the whole site, so the page loads
// and works with the network off; the web app manifest of the page's
// language lets the browser install it as an app.

import { language } from './texts.js';
import { byId } from './elements.js';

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

export { registerOffline, chooseManifest };
