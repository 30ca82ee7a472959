// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's inputs: the size, and the node counts below it.
//
// The size input: the spin edit's rules come from the core; here only which
// keys it takes and when it writes.

import { decimalSeparator } from './texts.js';
import { meretEdit, nodeSpins } from './elements.js';
import { core, run, shown } from './state.js';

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

export { describeSize, wireSizeInput, nodeCommands, writeSpin, wireNodeInputs };
