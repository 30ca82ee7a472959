// SPDX-License-Identifier: GPL-3.0-or-later
// The page's one door to Kvelmar's core, compiled to WebAssembly. The page
// calls only what this file exports; this file alone knows the module.
//
// The module
// ----------
// kvelmar-core.mjs beside this file, an ES module whose default export is
// emscripten's factory (MODULARIZE, EXPORT_ES6): createKvelmarCore(settings)
// resolves to the module object M. Its files (kvelmar-core.wasm and any
// preloaded data) lie beside it; the meshes are inside or preloaded, read by
// the core's own reader. It is built without dynamic code (no eval, no new
// Function), so the page's Content-Security-Policy needs only
// 'wasm-unsafe-eval'. M provides (embind):
//
//   new M.Kvelmar()          the view (480 x 406, black, wireframe, light
//                            strength 0.75) and the simulation after its
//                            set-up: the meshes loaded, the string current.
//     .loadProblem()         "" when every mesh loaded, else the reader's
//                            message and the file, for the page to show.
//   Commands, as the menus and buttons give them (no result; read
//   controlState() after each):
//     .selectObject(k)       k: 0 string, 1 circle, 2 square
//     .setDisplay(d)         d: 0 wireframe, 1 filled, 2 filled wireframe
//     .startPause()  .stop()  .showFullField()
//     .setSpeed(s)           s: 0 quarter, 1 half, 2 normal, 3 double
//     .stepForward()  .stepBack()
//     .turnView(yawDegrees, pitchDegrees)  .zoomView(notches)  .resetView()
//   The inputs' change handlers, with the value the input now holds (the
//   node inputs never hold a value outside their range; the size input may,
//   while the user types):
//     .setSize(value)  .setNodes(n)  .setNodesV(n)  .setNodesF(n)
//   The control state, a plain object of facts, no sentences:
//     .controlState() -> {
//         checkedItem:      0 none, 1 Start, 2 Stop, 3 full wave field (menu)
//         downButton:       the same for the three simulation buttons
//         object:           0 string, 1 circle, 2 square
//         display:          0 wireframe, 1 filled, 2 filled wireframe
//         running:          bool: the animation runs
//         filledEnabled, nodeCountEnabled, nodeLinesEnabled, stepEnabled: bool
//         startShowsPause:  bool: the Start item and button read "Szünet"
//         nodeCaption:      0 "Csomópontok száma:", 1 "Csomókörök száma:"
//         size:             number (a single), as the core last wrote it
//         sizeWrites:       integer, grows with every write of the size
//         nodes, nodesV, nodesF: integers
//         wavelength:       number in nm; NaN when there is none
//         speed:            0 quarter, 1 half, 2 normal, 3 double
//     }
//   The scene in the address, by the command line's rules (address.js
//   stands in while the module has no parseAddress):
//     .parseAddress(query)   query: the address's query string, "?" and all.
//         -> { ok: true, scene, lang: "hu"|"en"|"", frames: integer (0: none) }
//         -> { ok: false, name, value, problem }  the first bad parameter;
//            problem: "unknown-name", "bad-value", "not-for-object",
//            "display-for-membranes"
//         scene: { object, display, state: 0 still|1 running|2 full field,
//                  nodes, nodesV, nodesF (-1: not given), size (NaN: not
//                  given), speed (0..3), yaw, pitch, zoom }
//     .applyScene(scene)     what --render does with the same options
//   Frames:
//     .setViewSize(width, height, ratio)  the view's logical size in CSS
//                            pixels and the device pixel ratio: the frames
//                            get the device pixels and the fitted scene
//                            scale of the window's view at that ratio.
//     .frameChanged() -> bool   a frame drawn now could differ from the last
//     .renderFrame()         draws one frame (a running mode advances)
//     .frameWidth()  .frameHeight()
//     .frame() -> Uint16Array   the last presented frame, 5-5-5 words (red in
//                            bits 10..14), top row first, frameWidth() words
//                            a row; a view into the module's memory, valid
//                            until the next call into the module.
//   Rules of the inputs and the read-out (free functions):
//     M.limits() -> { minSize, maxSize, sizeIncrement, sizeDecimals,
//                     maxNodes, maxNodeLines, minZoom, maxZoom, maxPitch,
//                     maxYaw, maxFrames }
//     M.sizeFromText(text, separator) -> the value the size input holds for
//                            that text: minSize when it is no number
//     M.sizeText(value, separator) -> the text the size input shows when
//                            the value is written: clamped, 2 decimals
//     M.sizeStep(value, direction) -> value +/- the increment, in single
//                            precision, clamped (direction +1 or -1)
//     M.sizeChecked(value) -> the value held within the range
//     M.wavelengthText(value, separator) -> the read-out's number
//
// What this file gives the page (class TCore below): the same, with names
// for the numbers ("string", "wireframe", "full-field", 0.25 ...), each
// command returning the control state, and the frame as RGBA pixels,
// converted exactly as the desktop shows 5-5-5 colours.

import { parseAddress as parseAddressHere } from './address.js';

const ObjectNames = ['string', 'circle', 'square'];
const DisplayNames = ['wireframe', 'filled', 'filled-wireframe'];
const StateNames = ['still', 'running', 'full-field'];
const SimItemNames = [null, 'start', 'stop', 'full-field'];
const Speeds = [0.25, 0.5, 1, 2];

// Every 5-5-5 word as 8-bit red, green and blue, as Qt converts it for the
// window: each 5-bit channel v becomes (v << 3) | (v >> 2). One RGBA word
// a colour, laid out for the little-endian bytes of ImageData.
const Rgba555 = (() => {
    const table = new Uint32Array(0x8000);
    const widen = (v) => (v << 3) | (v >> 2);
    for (let word = 0; word < 0x8000; ++word) {
        const red = widen((word >> 10) & 31);
        const green = widen((word >> 5) & 31);
        const blue = widen(word & 31);
        table[word] = (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0;
    }
    return table;
})();

// The RGBA of one 5-5-5 word (bit 15 is ignored, as the desktop ignores it).
export function rgbaOf555(word) {
    const rgba = Rgba555[word & 0x7fff];
    return [rgba & 0xff, (rgba >> 8) & 0xff, (rgba >> 16) & 0xff, rgba >>> 24];
}

export class TCore {
    constructor(module, kvelmar) {
        this.module = module;
        this.kvelmar = kvelmar;
        this.limits = module.limits();
        // A development stand-in says so; the tests refuse to count on it.
        this.isStub = module.isStub === true;
    }

    loadProblem() {
        return this.kvelmar.loadProblem();
    }

    state() {
        const s = this.kvelmar.controlState();
        return {
            checkedItem: SimItemNames[s.checkedItem],
            downButton: SimItemNames[s.downButton],
            object: ObjectNames[s.object],
            display: DisplayNames[s.display],
            running: Boolean(s.running),
            filledEnabled: Boolean(s.filledEnabled),
            nodeCountEnabled: Boolean(s.nodeCountEnabled),
            nodeLinesEnabled: Boolean(s.nodeLinesEnabled),
            stepEnabled: Boolean(s.stepEnabled),
            startShowsPause: Boolean(s.startShowsPause),
            nodeCaption: s.nodeCaption === 1 ? 'circles' : 'nodes',
            size: s.size,
            sizeWrites: s.sizeWrites,
            nodes: s.nodes,
            nodesV: s.nodesV,
            nodesF: s.nodesF,
            wavelength: s.wavelength,
            speed: Speeds[s.speed],
        };
    }

    // Commands: each returns the control state it leaves.
    selectObject(name) {
        return this.run(() => this.kvelmar.selectObject(indexOf(ObjectNames, name)));
    }
    setDisplay(name) {
        return this.run(() => this.kvelmar.setDisplay(indexOf(DisplayNames, name)));
    }
    startPause() {
        return this.run(() => this.kvelmar.startPause());
    }
    stop() {
        return this.run(() => this.kvelmar.stop());
    }
    showFullField() {
        return this.run(() => this.kvelmar.showFullField());
    }
    setSpeed(factor) {
        return this.run(() => this.kvelmar.setSpeed(indexOf(Speeds, factor)));
    }
    stepForward() {
        return this.run(() => this.kvelmar.stepForward());
    }
    stepBack() {
        return this.run(() => this.kvelmar.stepBack());
    }
    turnView(yaw, pitch) {
        return this.run(() => this.kvelmar.turnView(yaw, pitch));
    }
    zoomView(notches) {
        return this.run(() => this.kvelmar.zoomView(notches));
    }
    resetView() {
        return this.run(() => this.kvelmar.resetView());
    }
    setSize(value) {
        return this.run(() => this.kvelmar.setSize(value));
    }
    setNodes(n) {
        return this.run(() => this.kvelmar.setNodes(n));
    }
    setNodesV(n) {
        return this.run(() => this.kvelmar.setNodesV(n));
    }
    setNodesF(n) {
        return this.run(() => this.kvelmar.setNodesF(n));
    }

    // The rules of the size input and of the read-out.
    sizeFromText(text, separator) {
        return this.module.sizeFromText(text, separator);
    }
    sizeText(value, separator) {
        return this.module.sizeText(value, separator);
    }
    sizeStep(value, direction) {
        return this.module.sizeStep(value, direction);
    }
    sizeChecked(value) {
        return this.module.sizeChecked(value);
    }
    wavelengthText(value, separator) {
        return this.module.wavelengthText(value, separator);
    }

    // The address: { ok: true, scene, lang, frames } with names for the
    // scene's numbers, or { ok: false, name, value, problem }. Until the
    // module reads addresses itself, address.js holds the command line's
    // rules.
    parseAddress(query) {
        if (typeof this.kvelmar.parseAddress !== 'function') {
            return parseAddressHere(query, this.limits);
        }
        const parsed = this.kvelmar.parseAddress(query);
        if (!parsed.ok) {
            return {
                ok: false,
                name: parsed.name,
                value: parsed.value,
                problem: parsed.problem,
            };
        }
        const s = parsed.scene;
        return {
            ok: true,
            lang: parsed.lang,
            frames: parsed.frames,
            scene: {
                object: ObjectNames[s.object],
                display: DisplayNames[s.display],
                state: StateNames[s.state],
                nodes: s.nodes < 0 ? null : s.nodes,
                nodesV: s.nodesV < 0 ? null : s.nodesV,
                nodesF: s.nodesF < 0 ? null : s.nodesF,
                size: Number.isNaN(s.size) ? null : s.size,
                speed: Speeds[s.speed],
                yaw: s.yaw,
                pitch: s.pitch,
                zoom: s.zoom,
            },
        };
    }

    applyScene(scene) {
        return this.run(() =>
            this.kvelmar.applyScene({
                object: indexOf(ObjectNames, scene.object),
                display: indexOf(DisplayNames, scene.display),
                state: indexOf(StateNames, scene.state),
                nodes: scene.nodes ?? -1,
                nodesV: scene.nodesV ?? -1,
                nodesF: scene.nodesF ?? -1,
                size: scene.size ?? NaN,
                speed: indexOf(Speeds, scene.speed),
                yaw: scene.yaw,
                pitch: scene.pitch,
                zoom: scene.zoom,
            }),
        );
    }

    // Frames. setViewSize gives the frame's size in device pixels.
    setViewSize(width, height, ratio) {
        this.kvelmar.setViewSize(width, height, ratio);
        return { width: this.kvelmar.frameWidth(), height: this.kvelmar.frameHeight() };
    }
    frameChanged() {
        return this.kvelmar.frameChanged();
    }
    renderFrame() {
        this.kvelmar.renderFrame();
    }

    // Writes the last presented frame into `image` (an ImageData of the
    // frame's size) as RGBA.
    drawInto(image) {
        const words = this.kvelmar.frame();
        const count = image.width * image.height;
        if (words.length < count) {
            throw new Error(`the frame has ${words.length} pixels, the image ${count}`);
        }
        const rgba = new Uint32Array(image.data.buffer, image.data.byteOffset, count);
        for (let i = 0; i < count; ++i) {
            rgba[i] = Rgba555[words[i] & 0x7fff];
        }
    }

    run(command) {
        command();
        return this.state();
    }
}

function indexOf(names, name) {
    const index = names.indexOf(name);
    if (index < 0) {
        throw new RangeError(`unknown value ${name}`);
    }
    return index;
}

// Loads the module beside this file and sets up the simulation.
export async function loadCore(moduleUrl = new URL('./kvelmar-core.mjs', import.meta.url)) {
    const { default: createKvelmarCore } = await import(moduleUrl.href);
    const module = await createKvelmarCore({
        locateFile: (file) => new URL(file, moduleUrl).href,
    });
    return new TCore(module, new module.Kvelmar());
}
