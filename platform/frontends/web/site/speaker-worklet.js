// speaker-worklet.js - plays the PC speaker's samples as the page hands them over.
//
// The page posts Int16Array blocks of 48 kHz samples in time order; the
// worklet plays them back to back and reports how many it has played, which
// paces the virtual PC. When the blocks run out it plays silence (the
// program waits for a key, is paused, or the page fell behind). At twice
// the PC's pace it plays each pair of samples as one, so the pacing doubles
// with it.
//
// "speaker-tap" passes its input through unchanged and posts it back as
// 16-bit samples: the page puts it after the speaker when it records
// (?record), so that what the speaker played can be checked.
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;       // into blocks[0]
    this.played = 0;       // samples of the blocks played so far
    this.quanta = 0;
    this.rate = 1;         // samples taken per sample played: 1 or 2
    this.port.onmessage = (event) => {
      if (event.data instanceof Int16Array) {
        this.blocks.push(event.data);
      } else if ("rate" in event.data) {
        this.rate = event.data.rate;
      }
    };
  }

  // The next sample of the blocks, or undefined when they ran out.
  take() {
    if (this.blocks.length === 0) return undefined;
    const block = this.blocks[0];
    const sample = block[this.offset++];
    this.played++;
    if (this.offset === block.length) {
      this.blocks.shift();
      this.offset = 0;
    }
    return sample;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.blocks.length > 0) {
      let sum = 0, count = 0;
      for (let i = 0; i < this.rate; i++) {
        const sample = this.take();
        if (sample === undefined) break;
        sum += sample;
        count++;
      }
      out[filled++] = sum / count / 32768;
    }
    const ranOut = filled < out.length;
    out.fill(0, filled);
    // About every 10 ms, and at once when the blocks ran out.
    if (++this.quanta >= 4 || (ranOut && this.quanta > 0)) {
      this.port.postMessage(this.played);
      this.quanta = 0;
    }
    return true;
  }
}

class SpeakerTap extends AudioWorkletProcessor {
  constructor() {
    super();
    this.kept = new Int16Array(4800);
    this.count = 0;
    this.port.onmessage = () => this.flush();  // the page asks for what is kept
  }

  flush() {
    this.port.postMessage(this.kept.slice(0, this.count));
    this.count = 0;
  }

  process(inputs, outputs) {
    const input = inputs[0] && inputs[0][0];
    const out = outputs[0][0];
    if (!input) {
      out.fill(0);
      return true;
    }
    out.set(input);
    for (let i = 0; i < input.length; i++) {
      this.kept[this.count++] = Math.round(input[i] * 32768);
      if (this.count === this.kept.length) this.flush();
    }
    return true;
  }
}

registerProcessor("speaker", SpeakerProcessor);
registerProcessor("speaker-tap", SpeakerTap);
