// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound on the audio thread: plays the blocks of samples that
// sound.js makes with the core, in the order they come, and hands each
// block back once played so that it can be filled again. Messages:
//   in   { samples: Float32Array, stream }  a block of the stream `stream`
//        { fade: stream }    the stream ends: what is left of it fades out
//                            over 10 ms and the rest of it is dropped
//   out  { done: Float32Array }  a block played (or dropped)
//        { underrun: true }  the blocks ran out while a stream played:
//                            silence until the next one comes
// A stream's samples are played as they are, each block after the last,
// but for its first 10 ms, which rise from silence (as do the first 10 ms
// after the blocks ran out), so that no start clicks.

const FadeSeconds = 0.01;

class TSoundPlayer extends AudioWorkletProcessor {
    constructor() {
        super();
        this.blocks = []; // { samples, stream }, the first being played
        this.at = 0; // the next sample of the first block
        this.fading = -1; // the stream fading out (-1: none)
        this.fadeLeft = 0; // its samples left to fade
        this.fadeLength = Math.max(1, Math.round(FadeSeconds * sampleRate));
        this.stream = -1; // the stream played last
        this.risen = 0; // samples of it played since it started or ran dry
        this.playing = false; // a stream plays: running out is an underrun
        this.starved = false; // an underrun reported, not yet ended
        this.port.onmessage = (event) => this.receive(event.data);
    }

    receive(message) {
        if (message.samples) {
            this.blocks.push({ samples: message.samples, stream: message.stream });
        } else if (message.fade !== undefined) {
            this.fading = message.fade;
            this.fadeLeft = this.fadeLength;
        }
    }

    // The first block is done with: back to the page.
    handBack() {
        const { samples } = this.blocks.shift();
        this.at = 0;
        this.port.postMessage({ done: samples }, [samples.buffer]);
    }

    // The blocks of the faded stream, played or not.
    dropFaded() {
        while (this.blocks.length > 0 && this.blocks[0].stream <= this.fading) {
            this.handBack();
        }
        this.fading = -1;
        this.playing = false;
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        let n = 0;
        while (n < out.length) {
            const block = this.blocks[0];
            if (!block) {
                break;
            }
            if (block.stream <= this.fading && this.fadeLeft <= 0) {
                this.dropFaded();
                continue;
            }
            if (block.stream !== this.stream || this.starved) {
                this.stream = block.stream;
                this.risen = 0;
            }
            this.playing = true;
            this.starved = false;
            const { samples } = block;
            const fades = block.stream <= this.fading;
            while (n < out.length && this.at < samples.length && (!fades || this.fadeLeft > 0)) {
                let sample = samples[this.at++];
                if (this.risen < this.fadeLength) {
                    sample *= ++this.risen / this.fadeLength;
                }
                if (fades) {
                    sample *= --this.fadeLeft / this.fadeLength;
                }
                out[n++] = sample;
            }
            if (this.at >= samples.length) {
                this.handBack();
            }
        }
        if (this.fading >= 0 && (this.fadeLeft <= 0 || this.blocks.length === 0)) {
            this.dropFaded();
        }
        if (n < out.length) {
            out.fill(0, n);
            if (this.playing && !this.starved) {
                this.starved = true;
                this.port.postMessage({ underrun: true });
            }
        }
        return true;
    }
}

registerProcessor('kvelmar-sound', TSoundPlayer);
