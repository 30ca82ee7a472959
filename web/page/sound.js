// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of what the view shows, through Web Audio: the panel's Hang
// button switches it on and off (the page always starts silent: a browser
// plays sound only after the user asked), and the mixer's pitch input sets
// f1. The core makes the samples (its synthesizer, the one kvelmar --sound
// uses) a block at a time on this thread; the blocks go to the audio
// thread's player (soundworklet.js) over its port, each block handed over,
// not copied, and handed back once played. About BlocksAhead blocks are
// on their way at any time.
//
// The sound follows the control state: it plays while the animation runs,
// and fades out over 10 ms when it pauses or stops. A change of what moves
// (the object, the modes, the mode, the mix, a blow) starts the new sound
// from its beginning, as a Start after Stop does; a Start after a pause
// goes on from where the sound was. A new pitch holds from the next block.

import { fill, qsTranslate } from './texts.js';
import { byId } from './elements.js';
import { core, run, shown } from './state.js';
import { clearHint, hintShownFor, showHint } from './buttons.js';
import { addMessage } from './messages.js';

const SampleRate = 48000; // asked of the browser: the rate of kvelmar --sound's files
const BlockSamples = 2048; // about 43 ms at 48 kHz
const BlocksAhead = 6; // about a quarter of a second: a busy page thread does not starve the sound
const RestDelayMs = 100; // from switching off to suspending the audio context
const MinPitch = 20;
const MaxPitch = 4000;

const soundButton = byId('HangGomb');
const pitchInput = byId('HangmagassagEdit');

let audio = null; // the AudioContext, made at the first switching on
let player = null; // its AudioWorkletNode
let starting = null; // the promise of the set-up under way
let switchedOn = false;
let stream = 0; // the number of the stream of blocks playing (0: none)
let playing = false;
let onTheirWay = 0; // blocks posted and not yet handed back
const pool = []; // empty blocks
let soundKey = null; // what the sound is made of, as last set up
let fromStart = true; // the next start begins the sound again
let underruns = 0;
let blocksPosted = 0;

// What the sound is made of, as the control state shows it.
function keyOf(state) {
    return [state.object, state.modes, state.nodes, state.nodesV, state.nodesF, state.diameters,
        state.mixShown, state.mixWrites].join(' ');
}

function nextBlock() {
    const block = pool.pop() ?? new Float32Array(BlockSamples);
    core.renderSound(block);
    ++onTheirWay;
    ++blocksPosted;
    player.port.postMessage({ samples: block, stream }, [block.buffer]);
}

function fillAhead() {
    while (playing && onTheirWay < BlocksAhead) {
        nextBlock();
    }
}

function received({ data }) {
    if (data.done) {
        --onTheirWay;
        pool.push(data.done);
        fillAhead();
    } else if (data.underrun) {
        ++underruns;
    }
}

function play() {
    if (playing) {
        return;
    }
    if (fromStart) {
        core.setUpSound(audio.sampleRate);
        fromStart = false;
    }
    ++stream;
    playing = true;
    fillAhead();
}

function fadeOut() {
    if (!playing) {
        return;
    }
    playing = false;
    player.port.postMessage({ fade: stream });
}

// The sound as the control state asks: the new sound from its beginning
// when what moves changed, playing while the animation runs.
function applySound(state) {
    const key = keyOf(state);
    if (key !== soundKey || state.downButton === 'stop') {
        soundKey = key;
        fromStart = true;
        fadeOut();
    }
    showPitch();
    if (!switchedOn || !player) {
        return;
    }
    if (state.running) {
        play();
    } else {
        fadeOut();
    }
}

async function startAudio() {
    try {
        audio = new AudioContext({ sampleRate: SampleRate });
    } catch {
        audio = new AudioContext(); // a browser that cannot run at that rate
    }
    await audio.audioWorklet.addModule(new URL('./soundworklet.js', import.meta.url));
    player = new AudioWorkletNode(audio, 'kvelmar-sound',
        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
    player.port.onmessage = received;
    player.connect(audio.destination);
}

async function switchSound() {
    switchedOn = !switchedOn;
    showButton();
    if (!switchedOn) {
        fadeOut();
        // The audio thread rests once the fade is over.
        setTimeout(() => {
            if (!switchedOn) {
                audio?.suspend();
            }
        }, RestDelayMs);
        return;
    }
    try {
        if (!player) {
            starting ??= startAudio();
            await starting;
        }
        await audio.resume();
    } catch (error) {
        switchedOn = false;
        showButton();
        const detail = String(error?.message ?? error);
        addMessage(() => [fill(qsTranslate("TWebPage", "A hang nem indítható: %1"), detail)]);
        return;
    }
    if (switchedOn && shown) {
        applySound(shown);
    }
}

function showButton() {
    soundButton.setAttribute('aria-pressed', String(switchedOn));
    soundButton.classList.toggle('down', switchedOn);
}

// The pitch input shows the core's pitch unless it is being typed in.
function showPitch() {
    if (core && document.activeElement !== pitchInput) {
        pitchInput.value = String(core.pitch());
    }
}

function setPitch() {
    const hz = Number(pitchInput.value.replace(',', '.'));
    if (pitchInput.value.trim() !== '' && hz >= MinPitch && hz <= MaxPitch) {
        run((c) => c.setPitch(hz) ?? c.state());
    } else {
        pitchInput.value = String(core.pitch());
    }
}

function soundHint() {
    return qsTranslate("TFoForm", "Hang");
}

function wireSound() {
    soundButton.addEventListener('click', () => switchSound());
    for (const [show, hide] of [['pointerenter', 'pointerleave'], ['focus', 'blur']]) {
        soundButton.addEventListener(show, () => showHint(soundButton));
        soundButton.addEventListener(hide, () => clearHint(soundButton));
    }
    showButton();
    pitchInput.min = String(MinPitch);
    pitchInput.max = String(MaxPitch);
    pitchInput.addEventListener('change', setPitch);
    pitchInput.addEventListener('blur', showPitch);
}

function retranslateSound() {
    soundButton.title = soundHint();
    soundButton.setAttribute('aria-label', soundHint());
    byId('HangmagassagText').textContent = qsTranslate("TMixerWindow", "Hangmagasság:");
    if (hintShownFor === soundButton) {
        showHint(soundButton);
    }
}

// How the sound went: the blocks posted and the times they ran out.
function soundReport() {
    return { switchedOn, blocksPosted, underruns, sampleRate: audio?.sampleRate ?? 0,
        gain: core ? core.soundGain() : 0 };
}

export { applySound, retranslateSound, soundReport, wireSound };
