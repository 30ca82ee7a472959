// SPDX-License-Identifier: GPL-3.0-or-later
// A development stand-in for the core's WebAssembly module: NOT the core.
//
// It answers the calls of web/page/core.js with the same names and kinds
// of values as the module, so the page can be worked on and its tests run
// before the module is built. Its commands follow the window's control
// states roughly and its frames are a plain test picture (a sine line in
// the object's colour), not the renderer's. tools/web.sh --stub-core puts
// it in the site in place of the module; it is never shipped, and the
// tests that need the real core count as pending while it is in place.

const f = Math.fround;

const Limits = {
    minSize: f(0.02),
    maxSize: f(1),
    sizeIncrement: f(0.01),
    sizeDecimals: 2,
    maxNodes: 10,
    maxNodeLines: 5,
    minZoom: 0.5,
    maxZoom: 2,
    maxPitch: 85,
    maxYaw: 180,
    maxFrames: 1000000,
};
const PhaseSteps = [0.025, 0.05, 0.1, 0.2];
const None = 0;
const StartItem = 1;
const StopItem = 2;
const FullFieldItem = 3;

function sizeChecked(value) {
    return Math.min(Limits.maxSize, Math.max(Limits.minSize, f(value)));
}

function escapeForPattern(text) {
    return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

function sizeFromText(text, separator) {
    const pattern = new RegExp(`^[+-]?(\\d+(${escapeForPattern(separator)}\\d*)?|${escapeForPattern(separator)}\\d+)$`);
    if (!pattern.test(text)) {
        return Limits.minSize;
    }
    return f(Number(text.replace(separator, '.')));
}

function sizeText(value, separator) {
    return sizeChecked(value).toFixed(2).replace('.', separator);
}

function sizeStep(value, direction) {
    return sizeChecked(f(f(value) + direction * Limits.sizeIncrement));
}

function wavelengthText(value, separator) {
    if (!Number.isFinite(value)) {
        return '–';
    }
    return value.toFixed(2).replace('.', separator);
}

function startObjects() {
    return [
        { size: f(1), nodes: 0, nodes2: 0 },
        { size: f(1), nodes: 0, nodes2: 0 },
        { size: f(1), nodes: 0, nodes2: 0 },
    ];
}

class Kvelmar {
    constructor() {
        this.objects = startObjects();
        this.kind = 0;
        this.running = false;
        this.fullField = false;
        this.shapeShown = false;
        this.display = 0;
        this.filledEnabled = false;
        this.checkedItem = None;
        this.downButton = None;
        this.startShowsPause = false;
        this.nodeCaption = 0;
        this.sizeWrites = 1;
        this.speed = 2;
        this.phase = 0;
        this.yaw = 0;
        this.pitch = 0;
        this.zoom = 1;
        this.version = 1;
        this.drawnVersion = 0;
        this.setViewSize(480, 406, 1);
    }

    loadProblem() {
        return '';
    }

    changed() {
        ++this.version;
    }

    current() {
        return this.objects[this.kind];
    }

    selectObject(kind) {
        this.kind = kind;
        if (kind === 0) {
            this.nodeCaption = 0;
            if (!this.running) {
                this.filledEnabled = false;
                this.display = 0;
            }
        } else {
            this.filledEnabled = true;
            if (kind === 1) {
                this.nodeCaption = 1;
            }
        }
        ++this.sizeWrites;
        this.changed();
    }

    setDisplay(display) {
        if (display !== 0 && !this.filledEnabled) {
            return;
        }
        this.display = display;
        this.changed();
    }

    startPause() {
        this.fullField = false;
        this.checkedItem = StartItem;
        this.running = !this.running;
        this.startShowsPause = this.running;
        this.downButton = this.running ? StartItem : None;
        this.shapeShown = true;
        this.changed();
    }

    stop() {
        this.running = false;
        this.fullField = false;
        this.shapeShown = false;
        this.checkedItem = StopItem;
        this.downButton = StopItem;
        if (this.kind === 0) {
            this.display = 0;
        }
        this.objects[this.kind] = startObjects()[this.kind];
        ++this.sizeWrites;
        this.changed();
    }

    showFullField() {
        this.running = false;
        this.fullField = true;
        this.shapeShown = false;
        this.checkedItem = FullFieldItem;
        this.downButton = FullFieldItem;
        this.changed();
    }

    setSpeed(speed) {
        this.speed = speed;
        this.changed();
    }

    stepForward() {
        if (this.stepEnabled()) {
            this.phase += PhaseSteps[this.speed];
            this.changed();
        }
    }

    stepBack() {
        if (this.stepEnabled()) {
            this.phase -= PhaseSteps[this.speed];
            this.changed();
        }
    }

    stepEnabled() {
        return !this.running && this.shapeShown;
    }

    turnView(yaw, pitch) {
        this.yaw = ((((this.yaw + yaw + 180) % 360) + 360) % 360) - 180;
        this.pitch = Math.min(Limits.maxPitch, Math.max(-Limits.maxPitch, this.pitch + pitch));
        this.changed();
    }

    zoomView(notches) {
        this.zoom = Math.min(Limits.maxZoom, Math.max(Limits.minZoom, this.zoom * 2 ** (notches / 8)));
        this.changed();
    }

    resetView() {
        this.yaw = 0;
        this.pitch = 0;
        this.zoom = 1;
        this.changed();
    }

    setSize(value) {
        this.current().size = f(value);
        this.changed();
    }

    setNodes(n) {
        if (this.kind !== 2) {
            this.current().nodes = n;
            this.changed();
        }
    }

    setNodesV(n) {
        if (this.kind === 2) {
            this.current().nodes = n;
            this.changed();
        }
    }

    setNodesF(n) {
        if (this.kind === 2) {
            this.current().nodes2 = n;
            this.changed();
        }
    }

    wavelength() {
        const o = this.current();
        if (this.kind !== 2) {
            return (2 * o.size) / (o.nodes + 1);
        }
        return 1 / Math.sqrt(((o.nodes + 1) / (2 * o.size)) ** 2 + ((o.nodes2 + 1) / o.size) ** 2);
    }

    controlState() {
        const o = this.current();
        return {
            checkedItem: this.checkedItem,
            downButton: this.downButton,
            object: this.kind,
            display: this.display,
            running: this.running,
            filledEnabled: this.filledEnabled,
            nodeCountEnabled: this.kind !== 2,
            nodeLinesEnabled: this.kind === 2,
            stepEnabled: this.stepEnabled(),
            startShowsPause: this.startShowsPause,
            nodeCaption: this.nodeCaption,
            size: o.size,
            sizeWrites: this.sizeWrites,
            nodes: this.kind !== 2 ? o.nodes : this.objects[0].nodes,
            nodesV: this.objects[2].nodes,
            nodesF: this.objects[2].nodes2,
            wavelength: this.wavelength(),
            speed: this.speed,
        };
    }

    applyScene(scene) {
        this.selectObject(scene.object);
        if (!Number.isNaN(scene.size)) {
            this.setSize(f(Number(sizeChecked(scene.size).toFixed(2))));
            ++this.sizeWrites;
        }
        const clamp = (n, most) => Math.min(most, Math.max(0, n));
        if (scene.nodes >= 0) {
            this.setNodes(clamp(scene.nodes, Limits.maxNodes));
        }
        if (scene.nodesV >= 0) {
            this.setNodesV(clamp(scene.nodesV, Limits.maxNodeLines));
        }
        if (scene.nodesF >= 0) {
            this.setNodesF(clamp(scene.nodesF, Limits.maxNodeLines));
        }
        this.setDisplay(scene.display);
        this.setSpeed(scene.speed);
        this.yaw = scene.yaw;
        this.pitch = scene.pitch;
        this.zoom = scene.zoom;
        if (scene.state === 1) {
            this.startPause();
        } else if (scene.state === 2) {
            this.showFullField();
        }
    }

    setViewSize(width, height, ratio) {
        this.width = Math.round(width * ratio);
        this.height = Math.round(height * ratio);
        this.pixels = new Uint16Array(this.width * this.height);
        this.changed();
    }

    frameWidth() {
        return this.width;
    }

    frameHeight() {
        return this.height;
    }

    frameChanged() {
        return this.running || this.version !== this.drawnVersion;
    }

    // The test picture: a sine line of the mode across the view.
    renderFrame() {
        const colours = [0x03e8, 0x7c40, 0x021f]; // green, red, blue in 5-5-5
        const colour = colours[this.kind];
        const { width, height, pixels } = this;
        pixels.fill(0);
        const o = this.current();
        const swing = this.fullField ? 1 : this.running || this.shapeShown ? Math.sin(this.phase) : 0;
        const middle = height / 2 + this.pitch;
        const amplitude = (height / 4) * this.zoom * o.size;
        for (let x = 0; x < width; ++x) {
            const along = (x / width) * Math.PI * (o.nodes + 1);
            const y = Math.round(middle - amplitude * swing * Math.sin(along));
            const from = this.display === 0 ? y : Math.min(y, Math.round(middle));
            const to = this.display === 0 ? y : Math.max(y, Math.round(middle));
            for (let row = Math.max(0, from); row <= Math.min(height - 1, to); ++row) {
                pixels[row * width + x] = colour;
            }
        }
        this.drawnVersion = this.version;
        if (this.running) {
            this.phase += PhaseSteps[this.speed];
        }
    }

    frame() {
        return this.pixels;
    }
}

export default async function createKvelmarCore() {
    return {
        isStub: true,
        Kvelmar,
        limits: () => ({ ...Limits }),
        sizeFromText,
        sizeText,
        sizeStep,
        sizeChecked,
        wavelengthText,
    };
}
