// page.js - the page that lists the programs and runs one on the virtual PC.
//
// Each program is its own WebAssembly module (<name>.js and <name>.wasm).
// Running one makes the module with a `page` object whose methods the web
// frontend calls: frames for the canvas, samples for the audio worklet,
// console text, printed pages, key waits and the end of the run. Key presses
// on the page go to the module, which turns them into the PC's key words.
//
// With ?record in the address the page keeps every sample it hands to the
// audio worklet and every key wait, for the browser test (window.talvane).
import { programs } from "./programs.js";

const frameWidth = 704, frameHeight = 464;
const sampleRate = 48000;
const recording = new URLSearchParams(location.search).has("record");

const $ = (id) => document.getElementById(id);
const screen = $("screen");
const frame = document.createElement("canvas");
frame.width = frameWidth;
frame.height = frameHeight;
const prescaled = document.createElement("canvas");

// The PC character set's upper half, for console text.
const upperCodePage =
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" +
  "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

// What the browser test reads.
const state = {
  program: null,
  running: false,
  waiting: false,
  waits: [],        // {index, seconds} of every key wait
  consoleBytes: [],
  pages: [],        // canvases of the printed sheets
  ended: null,      // {status, seconds, how}
  samples: [],      // Int16Array blocks handed to the worklet (with ?record)
  sampleCount: 0,
};
window.talvane = {
  state,
  // What Save screen downloads, as base64.
  async screenPngBase64() {
    const bytes = new Uint8Array(await (await screenPng()).arrayBuffer());
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  },
  // The audio worklet: its context's state, samples handed to it and played by it.
  audio: () => ({ state: audio.context ? audio.context.state : "none", handed: audio.handed, played: audio.played }),
  // Recorded samples from..from+count as base64 of little-endian 16-bit words.
  samplesBase64(from, count) {
    const all = new Int16Array(state.sampleCount);
    let at = 0;
    for (const block of state.samples) { all.set(block, at); at += block.length; }
    const bytes = new Uint8Array(all.buffer, from * 2, Math.max(0, Math.min(count, all.length - from)) * 2);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  },
};

// ---- Sound -----------------------------------------------------------------

const audio = { context: null, ready: null, node: null, handed: 0, played: 0, muted: false };

// Made on a person's click, as browsers let a page play sound only then.
function startAudio() {
  if (!audio.context) {
    try {
      audio.context = new AudioContext({ sampleRate, latencyHint: "interactive" });
      audio.ready = audio.context.audioWorklet.addModule("speaker-worklet.js").catch(() => { audio.context = null; });
    } catch (error) {
      audio.context = null;
      return Promise.resolve();
    }
  }
  audio.context.resume();
  return audio.ready;
}

function newSpeaker() {
  if (audio.node) audio.node.disconnect();
  audio.node = null;
  audio.handed = 0;
  audio.played = 0;
  if (!audio.context) return;
  audio.node = new AudioWorkletNode(audio.context, "speaker",
    { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
  audio.node.port.onmessage = (event) => { audio.played = event.data; };
  audio.node.port.postMessage({ muted: audio.muted });
  audio.node.connect(audio.context.destination);
}

// ---- The screen ------------------------------------------------------------

// The canvas takes its size from the page (style.css); its pixels follow
// that size on the display's own pixels.
function layoutScreen() {
  $("pc").classList.toggle("pixels", $("size").value === "pixels");
  const ratio = window.devicePixelRatio || 1;
  const box = screen.getBoundingClientRect();
  const width = Math.max(1, Math.round(box.width * ratio)), height = Math.max(1, Math.round(box.height * ratio));
  if (screen.width !== width || screen.height !== height) {
    screen.width = width;
    screen.height = height;
  }
  drawScreen();
}

// Sharp pixels at any size: the frame is enlarged by whole factors without
// smoothing, then scaled smoothly to the canvas, so no row or column comes
// out thicker than its neighbours.
function drawScreen() {
  const context = screen.getContext("2d");
  const fx = Math.min(8, Math.max(1, Math.ceil(screen.width / frameWidth)));
  const fy = Math.min(8, Math.max(1, Math.ceil(screen.height / frameHeight)));
  let source = frame;
  if (screen.width % frameWidth !== 0 || screen.height % frameHeight !== 0) {
    prescaled.width = frameWidth * fx;
    prescaled.height = frameHeight * fy;
    const enlarge = prescaled.getContext("2d");
    enlarge.imageSmoothingEnabled = false;
    enlarge.drawImage(frame, 0, 0, prescaled.width, prescaled.height);
    source = prescaled;
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
  } else {
    context.imageSmoothingEnabled = false;
  }
  context.drawImage(source, 0, 0, screen.width, screen.height);
}

// The frame exactly as the headless capture saves it, as a PNG file.
function screenPng() {
  return new Promise((resolve) => frame.toBlob(resolve, "image/png"));
}

// ---- Console and printer ---------------------------------------------------

function showConsole() {
  let text = "";
  for (const byte of state.consoleBytes) {
    if (byte === 10) text += "\n";
    else if (byte === 8) text = text.slice(0, -1);
    else if (byte >= 32 && byte < 127) text += String.fromCharCode(byte);
    else if (byte >= 128) text += upperCodePage[byte - 128];
  }
  $("console").textContent = text;
  $("console-section").hidden = text.length === 0;
  $("output").hidden = $("console-section").hidden && $("printout-section").hidden;
}

function clearOutput() {
  state.consoleBytes = [];
  state.pages = [];
  $("console").textContent = "";
  $("printout").replaceChildren();
  $("printer-log").textContent = "";
  $("printer-log").hidden = true;
  $("console-section").hidden = true;
  $("printout-section").hidden = true;
  $("output").hidden = true;
}

// ---- What the web frontend calls -------------------------------------------

function setStatus(text) { $("status").textContent = text; }

const page = {
  showFrame(rgba, width, height) {
    frame.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    drawScreen();
  },
  keyWait(index, seconds) {
    state.waits.push({ index, seconds });
    state.waiting = true;
    setStatus(`${state.program} waits for a key (${seconds.toFixed(1)} s): press one on the screen`);
  },
  keyTaken() {
    state.waiting = false;
    setStatus(`${state.program} runs`);
  },
  play(samples) {
    const block = new Int16Array(samples);
    if (recording) {
      state.samples.push(block.slice());
      state.sampleCount += block.length;
    }
    // While the page may not play sound the wall clock paces, and what
    // cannot be heard now is not kept for later.
    if (audio.node && audio.context.state === "running") {
      audio.node.port.postMessage(block, [block.buffer]);
      audio.handed += samples.length;
    }
  },
  audioQueued() {
    if (!audio.node || audio.context.state !== "running") return -1;
    return audio.handed - audio.played;
  },
  console(bytes) {
    for (const byte of bytes) state.consoleBytes.push(byte);
    showConsole();
  },
  printedPage(index, rgba, width, height) {
    const sheet = document.createElement("canvas");
    sheet.width = width;
    sheet.height = height;
    sheet.title = `page ${index + 1}: click to see it at full size`;
    sheet.addEventListener("click", () => sheet.toBlob((png) => window.open(URL.createObjectURL(png), "_blank")));
    sheet.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    state.pages.push(sheet);
    $("printout").append(sheet);
    $("printout-section").hidden = false;
    $("output").hidden = false;
  },
  printerLog(text) {
    $("printer-log").textContent = text;
    $("printer-log").hidden = false;
  },
  runEnded(status, seconds, how) {
    state.ended = { status, seconds, how, wallSeconds: (performance.now() - state.startedAt) / 1000 };
    state.running = false;
    state.waiting = false;
    // how: "to the end", "stopped early" or "stopped: why".
    const ran = how === "to the end" ? "ran to the end" : how;
    setStatus(`${state.program} ${ran} after ${seconds.toFixed(1)} s` + (status ? ` (status ${status})` : ""));
    $("stop").disabled = true;
    if (running) running.end();
  },
};

// ---- Running a program -----------------------------------------------------

const factories = {};

function loadFactory(name) {
  if (!factories[name]) {
    factories[name] = new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = `${name}.js`;
      script.onload = () => resolve(window[`talvane_${name}`]);
      script.onerror = () => reject(new Error(`cannot load ${name}.js`));
      document.head.append(script);
    });
  }
  return factories[name];
}

let module = null;     // the running program's, or the last one's
let running = null;    // {finished} of the program between callMain and its end
let generation = 0;    // of the latest click: a later click wins over one still loading

async function stopProgram() {
  if (!running) return;
  module._talvane_stop();
  await running.finished;
}

async function run(name) {
  const mine = ++generation;
  const fast = $("fast").checked;
  const sound = fast ? Promise.resolve() : startAudio();  // inside the click
  await stopProgram();
  if (mine !== generation) return;
  for (const button of document.querySelectorAll("nav button")) button.classList.toggle("current", button.dataset.program === name);
  setStatus(`loading ${name}...`);
  clearOutput();
  Object.assign(state, { program: name, running: false, waiting: false, waits: [], ended: null, samples: [], sampleCount: 0 });
  let loaded;
  try {
    await sound;
    const factory = await loadFactory(name);
    loaded = await factory({
      page,
      noInitialRun: true,
      print: (line) => console.log(`${name}: ${line}`),
      printErr: (line) => console.warn(`${name}: ${line}`),
    });
  } catch (error) {
    // Opened from a file rather than a web server, or the files are not all there.
    if (mine === generation) setStatus(`cannot run ${name}: ${error.message || error} (serve the folder with a web server)`);
    return;
  }
  if (mine !== generation) return;
  if (!fast) newSpeaker(); else if (audio.node) { audio.node.disconnect(); audio.node = null; }
  module = loaded;
  let ended;
  running = { finished: new Promise((done) => { ended = done; }) };
  running.end = () => { running = null; ended(); };
  state.running = true;
  $("stop").disabled = false;
  $("screenshot").disabled = false;
  $("mute").disabled = fast;
  setStatus(`${name} runs`);
  screen.focus();
  state.startedAt = performance.now();
  module.callMain(fast ? ["--fast"] : []);
}

// ---- The page --------------------------------------------------------------

for (const program of programs) {
  const item = document.createElement("li");
  const button = document.createElement("button");
  button.dataset.program = program.name;
  const title = document.createElement("b");
  title.textContent = program.name;
  const summary = document.createElement("span");
  summary.textContent = program.summary;
  button.append(title, summary);
  button.addEventListener("click", () => run(program.name));
  item.append(button);
  $("programs").append(item);
}

$("stop").addEventListener("click", () => stopProgram());
$("mute").addEventListener("click", () => {
  audio.muted = !audio.muted;
  if (audio.node) audio.node.port.postMessage({ muted: audio.muted });
  $("mute").textContent = audio.muted ? "Sound on" : "Sound off";
});
$("screenshot").addEventListener("click", async () => {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(await screenPng());
  link.download = `${state.program || "screen"}-screen.png`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
});
$("size").addEventListener("change", layoutScreen);
new ResizeObserver(layoutScreen).observe(screen);

// Keys typed on the page go to the PC while a program runs, except in the
// page's own controls.
document.addEventListener("keydown", (event) => {
  if (!running) return;
  if (event.target instanceof HTMLSelectElement || event.target instanceof HTMLInputElement) return;
  const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
    (event.getModifierState("CapsLock") ? 8 : 0) | (event.getModifierState("NumLock") ? 16 : 0);
  if (module.ccall("talvane_key_down", "number", ["string", "string", "number"], [event.key, event.code, modifiers])) {
    event.preventDefault();
  }
});

frame.getContext("2d").fillRect(0, 0, frameWidth, frameHeight);
layoutScreen();
