// speaker-worklet.js - plays the PC speaker's samples as the page hands them over.
//
// The page posts Int16Array blocks of 48 kHz samples in time order; the
// worklet plays them back to back and reports how many it has played, which
// paces the virtual PC. When the blocks run out it plays silence (the
// program waits for a key, or the page fell behind).
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;       // into blocks[0]
    this.played = 0;       // samples of the blocks played so far
    this.quanta = 0;
    this.muted = false;
    this.port.onmessage = (event) => {
      if (event.data instanceof Int16Array) {
        this.blocks.push(event.data);
      } else if ("muted" in event.data) {
        this.muted = event.data.muted;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const count = Math.min(out.length - filled, block.length - this.offset);
      for (let i = 0; i < count; i++) out[filled + i] = this.muted ? 0 : block[this.offset + i] / 32768;
      filled += count;
      this.offset += count;
      this.played += count;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, filled);
    // About every 10 ms, and at once when the blocks ran out.
    if (++this.quanta >= 4 || (filled < out.length && this.quanta > 0)) {
      this.port.postMessage(this.played);
      this.quanta = 0;
    }
    return true;
  }
}

registerProcessor("speaker", SpeakerProcessor);
