// SPDX-License-Identifier: GPL-3.0-or-later
// The page's one door to Kvelmar's core, compiled to WebAssembly. The page
// calls only what this file exports; this file alone knows the module.
//
// The module
// ----------
// kvelmar-core.mjs beside this file: an ES module whose default export is
// emscripten's factory (MODULARIZE, EXPORT_ES6). createKvelmarCore(settings)
// resolves to the module object M once kvelmar-core.wasm is compiled and
// kvelmar-core.data (the three mesh files, read by the core's own reader)
// is in its file system. It is built without dynamic code (no eval, no new
// Function), so the page's Content-Security-Policy needs only
// 'wasm-unsafe-eval'. Its bindings are web/bindings.cpp (embind). M gives:
//
//   new M.Kvelmar()          a view of 480 x 406 at ratio 1 (black,
//                            wireframe, light 0.75) and the simulation as
//                            at start: the meshes loaded, the string current.
//   new M.Kvelmar(shown)     the same with only the string's mesh and that
//                            of object `shown` (as selectObject numbers
//                            it) read; the others when their object is
//                            selected or .loadRemainingMeshes() is called
//     .takeErrors()          the mesh files that failed to load since the
//                            last call (a list: size(), get(i), delete()),
//                            each { code, path, line, value, limit,
//                            systemError }: code is the reader's
//                            TMeshErrorCode (0 not found, 1 unreadable,
//                            2 invalid number, 3 not a mesh, 4 too many
//                            vertices, 5 too many polygons, 6 bad vertex
//                            index, 7 no vertices), systemError the C
//                            library's words for 1.
//   Commands, in the program's terms (TSimulation's). Each draws at once
//   the frame it wants (FrameWanted), as the window's commands do:
//     .startPause()  .stop()  .showFullField()  .stepForward()  .stepBack()
//     .selectObject(k)       k: 0 string, 1 circle, 2 square
//     .setDisplay(d)         d: 0 wireframe, 1 filled, 2 filled wireframe
//     .setSpeed(s)           s: 0 quarter, 1 half, 2 normal, 3 double
//     .setSize(value)        the value the size input holds, typed or stepped
//     .setNodes(input, n)    input: 0 nodes, 1 nodes-v, 2 nodes-f, 3 diameters
//     .setModes(m)           m: 0 classic, 1 exact
//     .turnView(yawDegrees, pitchDegrees)  .zoomView(notches)  .resetView()
//   The control state (TControlState): facts as numbers, no words:
//     .controlState() -> {
//         checkedItem, downButton: 0 none, 1 Start, 2 Stop, 3 full wave field
//         startLabel:       0 "Start", 1 "Szünet"
//         object, display:  as the commands number them
//         filledEnabled, nodeCountEnabled, nodeLinesEnabled, stepEnabled
//         nodeLabel:        0 the nodes, 1 the nodal circles
//         size:             a single, as the core last wrote it
//         sizeWrites:       grows with every write of the size
//         nodes, nodesV, nodesF
//         wavelength:       nm, NaN when there is none
//         speed:            as setSpeed numbers it
//         running:          the animation runs
//         fullField:        the full wave field is shown
//         modes:            0 classic, 1 exact (the menu item checked)
//         diametersShown:   the nodal diameters' input shown and enabled
//                           (the circle in the exact modes)
//         diameters:        the circle's nodal diameters
//         frequencyRatio:   f / f1, the read-out's second line (exact modes)
//         timeStepScale:    the time rule: how fast the picture runs against
//                           the speed chosen, 1 when nothing is slowed (no
//                           mode shown moves beyond a quarter of pi a frame)
//         mixShown:         a mix of modes is shown in place of the node
//                           inputs' mode (the current object's)
//         mixTerms:         its number of terms
//         mixWrites:        grows whenever the mix shown changes: read
//                           .mixTerms() again then
//     }
//     .wavelengthText(separator)  the read-out's number (wave/readout)
//     .frequencyRatioText(separator)  f / f1's number, three decimals
//     .timeScaleText(separator)  timeStepScale's number, two decimals
//   The mix of modes, the current object's (sim/simulation.h): a mode is
//   { nodes, nodes2, diameters, partner }: the string's nodes (N); the
//   circle's diameters (m), nodes (N) and partner (its sin(m theta) mode,
//   m >= 1); the rectangle's nodes (N) and nodes2 (M). Each command shows
//   the mix and switches the exact modes on:
//     .setMixTerm(nodes, nodes2, diameters, partner, amplitude, phaseDeg)
//                            -> false for a mode or value it cannot take
//     .removeMixTerm(nodes, nodes2, diameters, partner) -> false: none
//     .clearMix()            an empty mix: the object at rest
//     .showSingleMode()      back to the node inputs' mode
//     .mixTerms()            the terms in the modes' order (a list), each
//                            a mode's fields and amplitude, phaseDeg,
//                            frequencyRatio
//     .mixText()             the mix as mix= writes it ("" when none):
//                            text the address reads back to the same terms
//   Strikes and plucks (wave/blow, sim/picking): a point of the object at
//   rest in its own terms (the string's x, 0..1 of its length; the
//   circle's x, y in fractions of its radius; the rectangle's x along its
//   long side and y along its short side, 0..1):
//     .pickPoint(column, row) -> { hit, x, y }  the point under a pixel of
//                            the frame (device pixels); hit false: none
//     .projectPoint(x, y) -> { hit, x, y }  the other way: the pixel
//                            (x its column, y its row, device pixels) that
//                            shows the point; hit false: behind the camera
//     .insideObject(x, y)    the point lies inside the current object, not
//                            on its ends, rim or edges
//     .blow(kind, x, y, damping) -> false for a blow the object cannot take
//                            (kind 0 a strike, 1 a pluck: the string's)
//     .setDamping(d) -> false outside 0..0.2 or with no mix shown
//     .damping()             the shown mix's damping
//     .blowText() -> { name, point, damping }  the blow as strike= or
//                            pluck= writes it (name "" for none), damping=
//                            ("" for none): text that reads back the same
//   The scene in the address, read by the command line's rules (the core's
//   sim/sceneoptions, the reader of kvelmar --render's options):
//     .giveOption(name, text) -> false when the address takes no option of
//                            that name (scale and view-size are the
//                            browser's); the last text given counts
//     .setUpScene() -> { problem, option, other, frames }: problem 0 and
//                            the scene set up as --render sets it up (the
//                            frame loop draws its frames), frames the
//                            frames=K asked for (0: none); or the fault
//                            (TOptionProblem: 1 bad value, 2 not for the
//                            object, 3 display not offered, 4 conflict,
//                            5 the exact modes' only, asked in the classic)
//                            with the option's name, and nothing changed
//   Frames:
//     .setViewSize(width, height, ratio)  the view's size in CSS pixels and
//                            the device pixel ratio: the frames get the
//                            device pixels, the scene the window view's
//                            scale (sim/viewgeometry)
//     .frameChanged()        a frame drawn now could differ from the last
//     .renderFrame()         draws one frame (a running animation moves on)
//     .framesPresented()     grows with every frame presented
//     .frameWidth()  .frameHeight()
//     .frame()               the last frame presented: a Uint16Array of
//                            5-5-5 words (red in bits 10..14), top row
//                            first, a view into the module's memory, valid
//                            until the next call into the module
//     .viewTurn() -> { yaw, pitch, zoom }  the camera, as --turn and --zoom
//                            take it
//     .pitchParameter()      the sound's pitch as pitch= writes it; empty
//                            at the default
//   The sound of the scene (wave/soundsynth, sim/scenesound: the synthesis
//   of kvelmar --sound), made a block at a time:
//     .setPitch(hz) -> false outside 20..4000 Hz (the sound keeps its time)
//     .pitch()               f1 in Hz
//     .setUpSound(rate) -> gain  the scene's sound from t = 0 at `rate`
//                            samples a second, scaled by the bound gain
//                            (0.5 / the sum of the amplitudes)
//     .soundGain()           that gain
//     .renderSound(n)        the next n samples (at most 8192): a
//                            Float32Array view into the module's memory,
//                            valid until the next call into the module
//   One period saved as a GIF (web/gifexport.h, TGifExport's contract):
//     .beginGif() -> bool    the snapshot of the scene as the view draws it
//     .addGifFrames(n) -> bool  up to n frames more; false: failed, cancelled
//     .gifFramesDone()  .gifFrameCount()
//     .finishGif() -> bool   the file complete; .gifBytes() a Uint8Array
//                            view of it (valid until the next call), freed
//                            by .releaseGif()
//     .cancelGif()           stops; nothing is left
//     .gifFailure() -> { step (TSaveStep), outOfMemory }
//   Free functions:
//     M.isSceneOption(name)  M.sceneOptionNames()  M.optionChoices(name)
//     M.optionInfo(name) -> { name, form (TOptionForm: 0 choice, 1 whole
//                            number, 2 number, 3 speed, 4 turn, 5 view
//                            size, 6 mix, 7 point), min, max, secondMin,
//                            secondMax,
//                            example, objects (bits 1 << object) }
//     M.limits() -> { minSize, maxSize, sizeIncrement, sizeDecimals,
//                     maxNodes, maxNodeLines, zoomStepsPerDoubling (the
//                     wheel notches from one zoom to twice as near),
//                     maxDiameters }
//     M.sizeFromText(text, separator)  the value the size input holds for
//                            its text: minSize when it is no number
//     M.sizeText(value, separator)  the text written for a value: held to
//                            the range, two decimals
//     M.sizeStep(value, direction)  one step of 0.01 up or down, as a single
//     M.sizeChecked(value)   the value held to the range
//
// What this file gives the page (TCore): the same with names for the
// numbers ("circle", "filled-wireframe", 0.25, "pause"), each command
// returning the control state it leaves, and frames as RGBA pixels,
// converted as the desktop converts 5-5-5 colours.

const ObjectNames = ['string', 'circle', 'square'];
const BlowNames = ['strike', 'pluck'];
const DisplayNames = ['wireframe', 'filled', 'filled-wireframe'];
const SimItemNames = [null, 'start', 'stop', 'full-field'];
const StartLabels = ['start', 'pause'];
const NodeLabels = ['nodes', 'nodal-circles'];
const NodeInputs = ['nodes', 'nodes-v', 'nodes-f', 'diameters'];
const ModesNames = ['classic', 'exact'];
const Speeds = [0.25, 0.5, 1, 2];
const MeshErrorNames = [
    'not-found',
    'unreadable',
    'invalid-number',
    'not-mesh',
    'too-many-vertices',
    'too-many-polygons',
    'bad-vertex-index',
    'no-vertices',
];
const OptionProblems = [
    null,
    'bad-value',
    'not-for-object',
    'display-not-offered',
    'conflict',
    'not-in-modes',
];
const SaveSteps = [null, 'create', 'write', 'replace', 'encode', 'frame-size', 'no-frames'];
// The most samples the module makes in one call.
const SoundBlock = 8192;
const OptionForms = ['choice', 'whole-number', 'number', 'speed', 'turn', 'view-size', 'mix',
    'point'];

// The page's own parameter of the address, beside the scene's options.
const Languages = ['hu', 'en'];

// Every 5-5-5 word as 8-bit red, green and blue, as Qt converts it for the
// window and for --render's pictures: each 5-bit channel v becomes
// (v << 3) | (v >> 2). One RGBA word a colour, laid out for the
// little-endian bytes of ImageData.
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

// The red, green and blue of one 5-5-5 word (bit 15 is ignored, as the
// desktop ignores it).
export function rgbOf555(word) {
    const rgba = Rgba555[word & 0x7fff];
    return [rgba & 0xff, (rgba >> 8) & 0xff, (rgba >> 16) & 0xff];
}

// A list the module made (embind's vector), as an array; the list is freed.
function arrayOf(list, convert = (item) => item) {
    try {
        const items = [];
        for (let i = 0; i < list.size(); ++i) {
            items.push(convert(list.get(i)));
        }
        return items;
    } finally {
        list.delete();
    }
}

export class TCore {
    // shown: the object the start will show ('circle'), when known: only its
    // mesh and the string's are read now, the others after the first frame
    // (or when their object is chosen). null: every mesh now.
    constructor(module, shown = null) {
        this.module = module;
        const first = ObjectNames.indexOf(shown);
        this.kvelmar = first >= 0 ? new module.Kvelmar(first) : new module.Kvelmar();
        this.meshesLeft = first >= 0;
        this.limits = module.limits();
    }

    // The mesh files that could not be loaded since the last call: { code
    // (a name), path, line, value, limit, systemError }.
    takeErrors() {
        return arrayOf(this.kvelmar.takeErrors(), (fault) => ({
            ...fault,
            code: MeshErrorNames[fault.code],
        }));
    }

    state() {
        const s = this.kvelmar.controlState();
        return {
            checkedItem: SimItemNames[s.checkedItem],
            downButton: SimItemNames[s.downButton],
            startLabel: StartLabels[s.startLabel],
            object: ObjectNames[s.object],
            display: DisplayNames[s.display],
            filledEnabled: s.filledEnabled,
            nodeCountEnabled: s.nodeCountEnabled,
            nodeLinesEnabled: s.nodeLinesEnabled,
            nodeLabel: NodeLabels[s.nodeLabel],
            size: s.size,
            sizeWrites: s.sizeWrites,
            nodes: s.nodes,
            nodesV: s.nodesV,
            nodesF: s.nodesF,
            wavelength: s.wavelength,
            speed: Speeds[s.speed],
            stepEnabled: s.stepEnabled,
            running: s.running,
            fullField: s.fullField,
            modes: ModesNames[s.modes],
            diametersShown: s.diametersShown,
            diameters: s.diameters,
            frequencyRatio: s.frequencyRatio,
            timeStepScale: s.timeStepScale,
            mixShown: s.mixShown,
            mixTerms: s.mixTerms,
            mixWrites: s.mixWrites,
        };
    }

    // The mix of modes: a mode is { nodes, nodes2, diameters, partner }
    // (the fields its object does not use 0 or false).
    setMixTerm(mode, amplitude, phaseDeg) {
        return this.run(() => this.kvelmar.setMixTerm(mode.nodes ?? 0, mode.nodes2 ?? 0,
            mode.diameters ?? 0, mode.partner ?? false, amplitude, phaseDeg));
    }
    removeMixTerm(mode) {
        return this.run(() => this.kvelmar.removeMixTerm(mode.nodes ?? 0, mode.nodes2 ?? 0,
            mode.diameters ?? 0, mode.partner ?? false));
    }
    clearMix() {
        return this.run(() => this.kvelmar.clearMix());
    }
    showSingleMode() {
        return this.run(() => this.kvelmar.showSingleMode());
    }
    mixTerms() {
        return arrayOf(this.kvelmar.mixTerms());
    }
    mixText() {
        return this.kvelmar.mixText();
    }

    // Strikes and plucks: the point under a pixel of the frame (device
    // pixels) or null; a blow ('strike' or 'pluck') there, returning the
    // control state or null when the object cannot take it.
    pickPoint(column, row) {
        const point = this.kvelmar.pickPoint(column, row);
        return point.hit ? { x: point.x, y: point.y } : null;
    }
    // The pixel of the frame (device pixels) showing a point of the object
    // at rest, or null; whether a point lies inside the object.
    projectPoint(point) {
        const pixel = this.kvelmar.projectPoint(point.x, point.y ?? 0);
        return pixel.hit ? { column: pixel.x, row: pixel.y } : null;
    }
    insideObject(point) {
        return this.kvelmar.insideObject(point.x, point.y ?? 0);
    }
    blow(kind, point, damping = 0) {
        const done = this.kvelmar.blow(indexOf(BlowNames, kind), point.x, point.y ?? 0, damping);
        return done ? this.state() : null;
    }
    setDamping(damping) {
        return this.run(() => this.kvelmar.setDamping(damping));
    }
    damping() {
        return this.kvelmar.damping();
    }
    blowText() {
        return this.kvelmar.blowText();
    }

    // Commands: each returns the control state it leaves.
    startPause() {
        return this.run(() => this.kvelmar.startPause());
    }
    stop() {
        return this.run(() => this.kvelmar.stop());
    }
    showFullField() {
        return this.run(() => this.kvelmar.showFullField());
    }
    stepForward() {
        return this.run(() => this.kvelmar.stepForward());
    }
    stepBack() {
        return this.run(() => this.kvelmar.stepBack());
    }
    selectObject(name) {
        return this.run(() => this.kvelmar.selectObject(indexOf(ObjectNames, name)));
    }
    setDisplay(name) {
        return this.run(() => this.kvelmar.setDisplay(indexOf(DisplayNames, name)));
    }
    setSpeed(factor) {
        return this.run(() => this.kvelmar.setSpeed(indexOf(Speeds, factor)));
    }
    setSize(value) {
        return this.run(() => this.kvelmar.setSize(value));
    }
    setModes(name) {
        return this.run(() => this.kvelmar.setModes(indexOf(ModesNames, name)));
    }
    setNodes(input, count) {
        return this.run(() => this.kvelmar.setNodes(indexOf(NodeInputs, input), count));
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

    run(command) {
        command();
        return this.state();
    }

    wavelengthText(separator) {
        return this.kvelmar.wavelengthText(separator);
    }
    frequencyRatioText(separator) {
        return this.kvelmar.frequencyRatioText(separator);
    }
    timeScaleText(separator) {
        return this.kvelmar.timeScaleText(separator);
    }

    // The size input's rules.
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

    // The scene in the address (the query string, "?" and all), set up on
    // the simulation as loaded. The page splits the query; the core reads
    // the values. Returns { lang, frames, ignored, fault }:
    //   lang     "hu", "en" or "" (not given): the page's own parameter
    //   frames   frames=K (0: not given)
    //   ignored  the names that are no parameters of the page, in order
    //   fault    null, or the first bad parameter: { problem, name, value,
    //            other, form, min, max, secondMin, secondMax, example,
    //            objects, choices } (the start scene is kept)
    readAddress(query) {
        const result = { lang: '', frames: 0, ignored: [], fault: null };
        const pairs = [...new URLSearchParams(query)];
        const last = (name) => pairs.filter(([given]) => given === name).pop()?.[1];
        for (const [name] of pairs) {
            const known = name === 'lang' || this.module.isSceneOption(name);
            if (!known && !result.ignored.includes(name)) {
                result.ignored.push(name);
            }
        }
        // The language first, as the command line checks --lang first; a
        // bad one leaves the scene as it starts.
        const lang = last('lang');
        if (lang !== undefined && !Languages.includes(lang)) {
            result.fault = { problem: 'bad-value', name: 'lang', value: lang, form: 'choice',
                choices: Languages };
            return result;
        }
        result.lang = lang ?? '';
        for (const [name, value] of pairs) {
            this.kvelmar.giveOption(name, value); // the others: ignored, as said
        }
        const setUp = this.kvelmar.setUpScene();
        if (setUp.problem !== 0) {
            result.fault = {
                ...this.optionInfo(setUp.option),
                problem: OptionProblems[setUp.problem],
                value: last(setUp.option) ?? '',
                other: setUp.other,
            };
            return result;
        }
        result.frames = setUp.frames;
        return result;
    }

    // Whether `name` is a parameter of the scene.
    isSceneOption(name) {
        return this.module.isSceneOption(name);
    }

    // The names of the scene's parameters, in the core's order.
    sceneParameterNames() {
        return arrayOf(this.module.sceneOptionNames());
    }

    optionInfo(name) {
        const info = this.module.optionInfo(name);
        return {
            ...info,
            form: OptionForms[info.form],
            choices: arrayOf(this.module.optionChoices(name)),
            objects: ObjectNames.filter((object, index) => (info.objects & (1 << index)) !== 0),
        };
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
    framesPresented() {
        return this.kvelmar.framesPresented();
    }

    // Writes the last presented frame into `image` (an ImageData of the
    // frame's size) as RGBA.
    drawInto(image) {
        const words = this.kvelmar.frame();
        const count = image.width * image.height;
        if (words.length !== count) {
            throw new Error(`the frame has ${words.length} pixels, the image ${count}`);
        }
        const rgba = new Uint32Array(image.data.buffer, image.data.byteOffset, count);
        for (let i = 0; i < count; ++i) {
            rgba[i] = Rgba555[words[i] & 0x7fff];
        }
        if (this.meshesLeft) {
            // The meshes the start left out, once this frame is on its way
            // to the screen. Their faults come with the next takeErrors().
            this.meshesLeft = false;
            setTimeout(() => this.kvelmar.loadRemainingMeshes(), 0);
        }
    }

    // The camera, as a link to the scene writes it: { yaw, pitch, zoom }.
    viewTurn() {
        return this.kvelmar.viewTurn();
    }

    // The sound's pitch as a link writes it, or undefined at the default
    // (left out of the link).
    pitchParameter() {
        return this.kvelmar.pitchParameter() || undefined;
    }

    // The sound's pitch, f1 in Hz: setPitch returns the control state, or
    // null for a pitch outside 20..4000 Hz.
    setPitch(hz) {
        return this.kvelmar.setPitch(hz) ? this.state() : null;
    }
    pitch() {
        return this.kvelmar.pitch();
    }

    // The scene's sound at `rate` samples a second, from t = 0; returns the
    // gain its samples carry. renderSound(into) fills a Float32Array with
    // the next samples (in slices of the module's block).
    setUpSound(rate) {
        return this.kvelmar.setUpSound(rate);
    }
    soundGain() {
        return this.kvelmar.soundGain();
    }
    renderSound(into) {
        for (let at = 0; at < into.length; at += SoundBlock) {
            const count = Math.min(SoundBlock, into.length - at);
            into.set(this.kvelmar.renderSound(count), at);
        }
    }

    // One period of the scene saved as a GIF (TGifExport), a slice at a
    // time: beginGif() takes the snapshot (false: gifFailure() says why);
    // addGifFrames(n) adds up to n frames and returns { done, count } or
    // null on a failure; finishGif() completes the file and returns its
    // bytes (a copy, the module's freed) or null; cancelGif() leaves
    // nothing. gifFailure(): { step (TSaveStep: 'create', 'write',
    // 'replace', 'encode', 'frame-size', 'no-frames'), outOfMemory }.
    beginGif() {
        return this.kvelmar.beginGif();
    }
    addGifFrames(count) {
        if (!this.kvelmar.addGifFrames(count)) {
            return null;
        }
        return { done: this.kvelmar.gifFramesDone(), count: this.kvelmar.gifFrameCount() };
    }
    finishGif() {
        if (!this.kvelmar.finishGif()) {
            return null;
        }
        const bytes = this.kvelmar.gifBytes().slice();
        this.kvelmar.releaseGif();
        return bytes;
    }
    cancelGif() {
        this.kvelmar.cancelGif();
    }
    gifFailure() {
        const failure = this.kvelmar.gifFailure();
        return { step: SaveSteps[failure.step], outOfMemory: failure.outOfMemory };
    }
}

function indexOf(names, name) {
    const index = names.indexOf(name);
    if (index < 0) {
        throw new RangeError(`unknown value ${name}`);
    }
    return index;
}

// The object a page's address asks for (object=, the last one counting),
// 'string' without one, null outside a page.
function objectInAddress() {
    if (typeof location === 'undefined') {
        return null;
    }
    return new URLSearchParams(location.search).getAll('object').pop() ?? 'string';
}

// In a page, the module's code compiled as it arrives, from the moment
// the page asks for the core rather than once the module's script has
// loaded and run: settings for the module's factory that instantiate it
// from that compilation, and a promise that fails as the compilation does.
function compilingSettings(settings) {
    if (typeof document === 'undefined') {
        return { settings, failure: new Promise(() => {}) };
    }
    // A server that does not call it application/wasm gets it compiled
    // once it has all arrived, as the module itself would do.
    const url = settings.locateFile('kvelmar-core.wasm');
    const compiled = WebAssembly.compileStreaming(fetch(url)).catch(() =>
        fetch(url).then((response) => response.arrayBuffer()).then((code) => WebAssembly.compile(code)));
    let fail;
    const failure = new Promise((resolve, reject) => {
        fail = reject;
    });
    const instantiateWasm = (imports, receiveInstance) => {
        compiled
            .then((code) => WebAssembly.instantiate(code, imports))
            .then((instance) => receiveInstance(instance))
            .catch(fail);
        return {}; // the exports come through receiveInstance
    };
    return { settings: { ...settings, instantiateWasm }, failure };
}

// Loads the module beside this file and sets up the simulation. `settings`
// go to the module's factory (node passes a locateFile of its own); `shown`
// is the object the start shows, whose mesh is read first (TCore).
export async function loadCore(
    moduleUrl = new URL('./kvelmar-core.mjs', import.meta.url),
    settings = { locateFile: (file) => new URL(file, moduleUrl).href },
    shown = objectInAddress(),
) {
    const compiling = compilingSettings(settings);
    compiling.failure.catch(() => {}); // reported below, if the factory waits for it
    // The marks say where a visit's first frame waits (web/tests/firstframe.mjs).
    const { default: createKvelmarCore } = await import(moduleUrl.href);
    performance.mark('kvelmar-module-script');
    const module = await Promise.race([createKvelmarCore(compiling.settings), compiling.failure]);
    performance.mark('kvelmar-module-ready');
    const core = new TCore(module, shown);
    performance.mark('kvelmar-meshes-read');
    return core;
}
