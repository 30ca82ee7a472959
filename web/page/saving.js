// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the view: its picture, and one period as an animation.
//
// File › Kép mentése: the view's frame as a PNG file.

import { fill, qsTranslate } from './texts.js';
import { byId, view } from './elements.js';
import { core } from './state.js';
import { applyMenuState } from './menus.js';
import { addMessage } from './messages.js';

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

export { savePicture, gifSaving, saveAnimation, retranslateAnimationSaving, wireAnimationSaving };
