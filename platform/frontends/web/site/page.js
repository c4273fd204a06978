// page.js - the page that lists the programs and runs one on the virtual PC.
//
// Each program is its own WebAssembly module (<name>.js and <name>.wasm).
// Running one makes the module with a `page` object whose methods the web
// frontend calls: frames for the canvas (one per display frame at most),
// samples for the audio worklet, console text, printed pages, key waits and
// the end of the run; the module sleeps on `news()` until a key, a resume or
// a stop comes. Keys typed while the screen has the focus go to the module,
// which turns them into the PC's key words.
//
// The address says what runs: `#cgademo` names the program, the query its
// host options in their command-line spelling (`?fast&keys=space,enter`),
// except the page's own parameters (pageParameters).
//
// The Monitor menu and the CRT look button are the host options --monitor
// and --crt, kept in the address as ?monitor=composite and ?crt; they change
// the running program's screen at once. Record video saves what the page
// shows and plays as a WebM file (the browser's MediaRecorder).
//
// With ?record in the address the page keeps every sample it hands to the
// audio worklet, what the worklet played and every key wait, for the browser
// test (window.talvane).
import { programs } from "./programs.js";

const frameWidth = 704, frameHeight = 464;
const sampleRate = 48000;
const address = new URLSearchParams(location.search);
const recording = address.has("record");
// Parameters the page reads itself; every other one is a host option.
const pageParameters = new Set(["record"]);

const $ = (id) => document.getElementById(id);
const screen = $("screen");
const frame = document.createElement("canvas");
frame.width = frameWidth;
frame.height = frameHeight;

// What the browser test reads.
const state = {
  program: null,
  running: false,
  waiting: false,
  paused: false,
  waits: [],        // {index, seconds} of every key wait
  consoleBytes: [],
  pages: [],        // canvases of the printed sheets
  ended: null,      // {status, seconds, how, wallSeconds}
  samples: [],      // Int16Array blocks handed to the worklet (with ?record)
  sampleCount: 0,
  output: [],       // Int16Array blocks the worklet played (with ?record)
  frames: 0,        // frames drawn on the canvas
  videos: [],       // {size, type} of each video recorded
};
window.talvane = {
  state,
  // What Save screen downloads, as base64.
  async screenPngBase64() {
    return base64(new Uint8Array(await (await screenPng()).arrayBuffer()));
  },
  // The audio worklet: its context's state, samples handed to it and played by it.
  audio: () => ({ state: audio.context ? audio.context.state : "none", handed: audio.handed, played: audio.played,
    volume: audio.volume ? audio.volume.gain.value : null, clock: audio.context ? audio.context.currentTime : null }),
  // The running program's virtual time in seconds, negative when none runs.
  seconds: () => (running ? module._talvane_seconds() : -1),
  // Recorded samples from..from+count as base64 of little-endian 16-bit words.
  samplesBase64(from, count) { return samplesBase64(state.samples, from, count); },
  // What the worklet played (after asking the tap for what it still holds).
  async outputBase64(from, count) {
    if (from === 0 && audio.tap) {
      const flushed = new Promise((resolve) => { audio.tapFlushed = resolve; });
      audio.tap.port.postMessage("flush");
      await flushed;
    }
    return samplesBase64(state.output, from, count);
  },
  outputCount: () => state.output.reduce((sum, block) => sum + block.length, 0),
};

function base64(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function samplesBase64(blocks, from, count) {
  const all = new Int16Array(blocks.reduce((sum, block) => sum + block.length, 0));
  let at = 0;
  for (const block of blocks) { all.set(block, at); at += block.length; }
  return base64(new Uint8Array(all.buffer, from * 2, Math.max(0, Math.min(count, all.length - from)) * 2));
}

// ---- Sound -----------------------------------------------------------------

// speaker (worklet) -> [tap, with ?record] -> volume -> the loudspeakers
const audio = { context: null, ready: null, node: null, tap: null, volume: null,
  handed: 0, played: 0, muted: false, tapFlushed: null };

// Browsers let a page play sound only after a person has clicked, tapped or
// typed on it; before that the context is not even made (a blocked one
// makes the browser complain).
function mayPlay() {
  return !navigator.userActivation || navigator.userActivation.hasBeenActive;
}

function startAudio() {
  if (!mayPlay()) return Promise.resolve();
  if (!audio.context) {
    try {
      audio.context = new AudioContext({ sampleRate, latencyHint: "interactive" });
    } catch {
      audio.context = null;
      return Promise.resolve();
    }
    audio.volume = audio.context.createGain();
    audio.volume.connect(audio.context.destination);
    setVolume();
    audio.context.addEventListener("statechange", showSound);
    audio.ready = audio.context.audioWorklet.addModule("speaker-worklet.js").catch(() => {
      audio.context = null;
      showSound();
    });
  }
  if (audio.context.state === "suspended") audio.context.resume();
  return audio.ready;
}

// A click or tap anywhere starts sound the browser held back, for the
// program that runs.
async function unblockSound() {
  if (audio.node || !mayPlay()) return;
  await startAudio();
  if (running && !audio.node && audio.context) newSpeaker();
  showSound();
}

function newSpeaker() {
  if (audio.node) audio.node.disconnect();
  if (audio.tap) audio.tap.disconnect();
  audio.node = audio.tap = null;
  audio.handed = 0;
  audio.played = 0;
  if (!audio.context) return;
  audio.node = new AudioWorkletNode(audio.context, "speaker",
    { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
  audio.node.port.onmessage = (event) => { audio.played = event.data; };
  audio.node.port.postMessage({ rate: speedCode() === 1 ? 2 : 1 });
  let last = audio.node;
  if (recording) {
    audio.tap = new AudioWorkletNode(audio.context, "speaker-tap",
      { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1] });
    audio.tap.port.onmessage = (event) => {
      state.output.push(event.data);
      if (event.data.length < 4800 && audio.tapFlushed) { audio.tapFlushed(); audio.tapFlushed = null; }
    };
    audio.node.connect(audio.tap);
    last = audio.tap;
  }
  last.connect(audio.volume);
}

function setVolume() {
  if (audio.volume) audio.volume.gain.value = audio.muted ? 0 : $("volume").value / 100;
}

// The sound button says what a person hears: on, muted, none (fast), or
// held back by the browser until a click.
function showSound() {
  const button = $("sound");
  const heard = audio.context && audio.context.state === "running" && (audio.node || !running);
  let text;
  if (speedCode() === 2) text = "No sound when fast";
  else if (!heard && (running || !mayPlay())) text = "Sound blocked: click to start";
  else text = audio.muted ? "Sound off" : "Sound on";
  button.textContent = text;
  button.classList.toggle("blocked", text.startsWith("Sound blocked"));
  button.setAttribute("aria-pressed", String(text === "Sound on"));
  button.disabled = speedCode() === 2;
}

// ---- The screen ------------------------------------------------------------

// The screen keeps the size the page's layout gives it, whatever the program
// shows: the largest 4:3 box (or 704 x 464) in whole device pixels that fits
// the monitor's place.
// It is placed on whole device pixels too, or the browser would resample it.
function layoutScreen() {
  const pixels = $("size").value === "pixels";
  $("pc").classList.toggle("pixels", pixels);
  const ratio = window.devicePixelRatio || 1;
  const monitor = $("monitor");
  const filled = document.fullscreenElement === monitor || matchMedia("(min-width: 761px)").matches;
  // Room for the focus ring on every side, unless the screen may overflow.
  const ring = pixels ? 0 : parseFloat(getComputedStyle(monitor).getPropertyValue("--ring")) || 0;
  let width, height;
  if (pixels) {
    width = Math.round(frameWidth * ratio);
    height = Math.round(frameHeight * ratio);
  } else {
    const availableHeight = (filled ? monitor.clientHeight : window.innerHeight * 0.75) - 2 * ring;
    width = Math.floor(Math.min(monitor.clientWidth - 2 * ring, availableHeight * 4 / 3) * ratio / 4) * 4;
    width = Math.max(4, width);
    height = width * 3 / 4;
  }
  const cssWidth = width / ratio, cssHeight = height / ratio;
  monitor.style.height = filled ? "" : `${cssHeight + 2 * ring}px`;
  screen.style.width = `${cssWidth}px`;
  screen.style.height = `${cssHeight}px`;
  if (screen.width !== width || screen.height !== height) {
    screen.width = width;
    screen.height = height;
  }
  const box = monitor.getBoundingClientRect();
  // Across, the screen is centred in its place; down, it sits just under the
  // status line, where the eye looks for it.
  const snap = (start, offset) => Math.max(0, Math.round((start + offset) * ratio) / ratio - start);
  screen.style.left = `${snap(box.left + monitor.clientLeft, Math.max(ring, (monitor.clientWidth - cssWidth) / 2))}px`;
  screen.style.top = `${snap(box.top + monitor.clientTop, ring)}px`;
  drawScreen();
}

// Sharp pixels: at the frame's size or larger each of the canvas's pixels is
// one of the frame's (nearest, no blending); smaller, as on a phone, the
// frame is scaled down smoothly, as no pixel can then keep its own.
function drawScreen() {
  const context = screen.getContext("2d");
  const enlarging = screen.width >= frameWidth && screen.height >= frameHeight;
  context.imageSmoothingEnabled = !enlarging;
  if (!enlarging) context.imageSmoothingQuality = "high";
  context.drawImage(frame, 0, 0, screen.width, screen.height);
}

// The frame exactly as the headless capture saves it, as a PNG file.
function screenPng() {
  return new Promise((resolve) => frame.toBlob(resolve, "image/png"));
}

// ---- Console and printer ---------------------------------------------------

// The PC character set's upper half, for console text.
const upperCodePage =
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" +
  "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

// An 80-column terminal: lines wrap at 80, a carriage return goes back to
// the line's start, a backspace one column back; the latest lines are kept.
const terminal = { columns: 80, keep: 2000, lines: [[]], column: 0, shown: true };

function terminalWrite(bytes) {
  const lines = terminal.lines;
  for (const byte of bytes) {
    if (byte === 10) {
      lines.push([]);
      terminal.column = 0;
    } else if (byte === 13) {
      terminal.column = 0;
    } else if (byte === 8) {
      terminal.column = Math.max(0, terminal.column - 1);
    } else if (byte >= 32 && byte !== 127) {
      if (terminal.column === terminal.columns) {
        lines.push([]);
        terminal.column = 0;
      }
      const line = lines[lines.length - 1];
      while (line.length < terminal.column) line.push(" ");
      line[terminal.column++] = byte < 128 ? String.fromCharCode(byte) : upperCodePage[byte - 128];
    }
  }
  if (lines.length > terminal.keep) lines.splice(0, lines.length - terminal.keep);
  terminal.shown = false;
}

// Drawn at most once per display frame, following the latest line unless
// the person scrolled back.
function showTerminal() {
  if (terminal.shown) return;
  terminal.shown = true;
  const view = $("console");
  const following = view.scrollTop + view.clientHeight >= view.scrollHeight - 4;
  view.textContent = terminal.lines.map((line) => line.join("")).join("\n");
  if (following) view.scrollTop = view.scrollHeight;
}

function showTab(which) {
  for (const name of ["console", "printout"]) {
    $(`${name}-tab`).setAttribute("aria-selected", String(name === which));
    $(`${name}-panel`).hidden = name !== which;
  }
}

function clearOutput() {
  for (const sheet of state.pages) URL.revokeObjectURL(sheet.dataset.png || "");
  state.consoleBytes = [];
  state.pages = [];
  Object.assign(terminal, { lines: [[]], column: 0, shown: false });
  showTerminal();
  $("printout").replaceChildren();
  $("printer-log").textContent = "";
  $("printer-log").hidden = true;
  $("no-pages").hidden = false;
  $("page-count").textContent = "";
  showTab("console");
}

// A sheet as it left the printer: a picture the size of the panel, and a
// click opens it to read at full size and save.
function addSheet(index, canvas) {
  const figure = document.createElement("figure");
  const open = document.createElement("button");
  open.className = "sheet";
  open.setAttribute("aria-label", `Printed page ${index + 1}: open to read and save`);
  open.append(canvas);
  const caption = document.createElement("figcaption");
  const link = document.createElement("a");
  link.textContent = "Save (PNG)";
  link.download = `${state.program}-page-${index + 1}.png`;
  caption.append(`Page ${index + 1} — click to read · `, link);
  figure.append(open, caption);
  canvas.toBlob((png) => {
    canvas.dataset.png = URL.createObjectURL(png);
    link.href = canvas.dataset.png;
  }, "image/png");
  open.addEventListener("click", () => {
    $("sheet-title").textContent = `${state.program}: printed page ${index + 1}`;
    $("sheet-image").src = canvas.dataset.png || canvas.toDataURL("image/png");
    $("sheet-image").alt = `Printed page ${index + 1}`;
    $("sheet-save").href = $("sheet-image").src;
    $("sheet-save").download = link.download;
    $("sheet-view").showModal();
  });
  $("printout").append(figure);
  $("no-pages").hidden = true;
  $("page-count").textContent = `(${state.pages.length})`;
  if (state.pages.length === 1) showTab("printout");
}

// ---- The status line -------------------------------------------------------

const words = { text: "Choose a program to run.", time: "" };

function say(text, seconds = null) {
  words.text = text;
  words.time = seconds === null ? "" : `PC time since it started: ${seconds.toFixed(1)} s`;
  $("status-text").textContent = words.text;
  $("pc-time").textContent = words.time;
}

// While the program works, what it does: read from the module every few
// display frames.
const activity = { lastFrames: 0, checked: 0 };

function sayWhatItDoes(now) {
  if (!running || state.waiting || now - activity.checked < 250) return;
  activity.checked = now;
  const seconds = module._talvane_seconds();
  if (seconds < 0) return;
  const bits = module._talvane_activity();
  const name = state.program;
  let doing;
  if (state.paused) doing = `${name} is paused: press Resume to go on`;
  else if (bits & 2) doing = `${name} is printing`;
  else if (bits & 1) doing = `${name} is playing a tune`;
  else if (state.frames !== activity.lastFrames) doing = `${name} is drawing`;
  else doing = `${name} is working`;
  activity.lastFrames = state.frames;
  say(doing, seconds);
}

// ---- What the web frontend calls -------------------------------------------

const display = { due: true, requested: false };
const breathing = new MessageChannel();
let news = null;  // resolves the module's wait for the page

function tellNews() {
  if (news) {
    const wake = news;
    news = null;
    wake();
  }
}

function everyDisplayFrame(now) {
  display.due = true;
  display.requested = false;
  showTerminal();
  sayWhatItDoes(now);
  if (running) requestDisplayFrame();
}

function requestDisplayFrame() {
  if (!display.requested) {
    display.requested = true;
    requestAnimationFrame(everyDisplayFrame);
  }
}

const page = {
  // A display frame has come since the last look: the next look waits for the next one.
  frameDue() {
    const due = display.due;
    display.due = false;
    requestDisplayFrame();
    return due;
  },
  showFrame(rgba, width, height) {
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    frame.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
    drawScreen();
    state.frames++;
    display.due = false;
    requestDisplayFrame();
  },
  news() { return new Promise((resolve) => { news = resolve; }); },
  // A task of its own, after those waiting (a timer's would come 4 ms late).
  breathe() {
    return new Promise((resolve) => {
      breathing.port1.onmessage = resolve;
      breathing.port2.postMessage(null);
    });
  },
  keyWait(index, seconds) {
    state.waits.push({ index, seconds });
    state.waiting = true;
    say(`${state.program} is waiting for a key — press any key or tap the screen`, seconds);
  },
  keyTaken() {
    state.waiting = false;
    say(`${state.program} runs`);
    activity.checked = 0;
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
    terminalWrite(bytes);
    requestDisplayFrame();
  },
  printedPage(index, rgba, width, height) {
    const sheet = document.createElement("canvas");
    sheet.width = width;
    sheet.height = height;
    sheet.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    state.pages.push(sheet);
    addSheet(index, sheet);
  },
  printerLog(text) {
    $("printer-log").textContent = text;
    $("printer-log").hidden = false;
  },
  runEnded(status, seconds, how) {
    state.ended = { status, seconds, how, wallSeconds: (performance.now() - state.startedAt) / 1000 };
    state.running = false;
    state.waiting = false;
    showTerminal();
    // how: "to the end", "to its exit with status n", "stopped early at...", "stopped: why", "help" or what was wrong with the options.
    const name = state.program;
    if (how === "to the end") say(`${name} ran to its end${status ? ` (exit status ${status})` : ""}.`, seconds);
    else if (how.startsWith("to its exit")) say(`${name} ended early, with exit status ${status}.`, seconds);
    else if (how.startsWith("stopped early")) say(`${name} was stopped.`, seconds);
    else if (how.startsWith("stopped: ")) say(`${name} stopped: ${how.slice(9)}`, seconds);
    else if (how.startsWith("stopped at ")) say(`${name} ${how}.`, seconds);
    else if (how === "help") say(`${name}'s options are in the Console panel.`);
    else say(`${name} did not start: ${how}. Check the options in the address${optionsText()}.`);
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
      script.onerror = () => {
        delete factories[name];
        reject(new Error(`cannot load ${name}.js`));
      };
      document.head.append(script);
    });
  }
  return factories[name];
}

// The host options the address gives, as the program's arguments; the
// speed chosen on the page decides --fast.
function hostArguments() {
  const args = speedCode() === 2 ? ["--fast"] : [];
  for (const [name, value] of address) {
    if (pageParameters.has(name) || name === "fast") continue;
    args.push(`--${name}`);
    if (value !== "") args.push(value);
  }
  return args;
}

function optionsText() {
  const shown = [...address].filter(([name]) => !pageParameters.has(name));
  return shown.length ? ` (${shown.map(([n, v]) => (v === "" ? n : `${n}=${v}`)).join("&")})` : "";
}

// 0 at the PC's pace, 1 twice it, 2 fast: as the module takes it.
function speedCode() {
  return { pc: 0, double: 1, fast: 2 }[$("speed").value];
}

let module = null;     // the running program's, or the last one's
let running = null;    // {finished, end} of the program between callMain and its end
let generation = 0;    // of the latest start: a later one wins over one still loading

async function stopProgram() {
  if (!running) return;
  module._talvane_stop();
  tellNews();
  await running.finished;
}

function setPaused(paused) {
  state.paused = paused;
  $("pause").textContent = paused ? "Resume" : "Pause";
  $("pause").setAttribute("aria-pressed", String(paused));
  if (!running) return;
  module._talvane_pause(paused ? 1 : 0);
  if (paused) say(`${state.program} is paused: press Resume to go on`, module._talvane_seconds());
  else {
    tellNews();
    activity.checked = 0;
  }
}

async function run(name) {
  const mine = ++generation;
  const sound = startAudio();
  await stopProgram();
  if (mine !== generation) return;
  for (const button of document.querySelectorAll("#programs button")) {
    button.classList.toggle("current", button.dataset.program === name);
    button.setAttribute("aria-current", String(button.dataset.program === name));
  }
  say(`Loading ${name}…`);
  $("loading-text").textContent = `loading ${name}`;
  $("loading").hidden = false;
  clearOutput();
  Object.assign(state, { program: name, running: false, waiting: false, waits: [], ended: null,
    samples: [], sampleCount: 0, output: [], frames: 0 });
  setPaused(false);
  let loaded;
  const printed = [];
  try {
    await sound;
    const factory = await loadFactory(name);
    loaded = await factory({
      page,
      noInitialRun: true,
      print: (line) => printed.push(line),
      printErr: (line) => console.info(`${name}: ${line}`),
    });
  } catch (error) {
    if (mine === generation) {
      $("loading").hidden = true;
      say(`Cannot run ${name}: ${error.message || error}. The site's files must all be served from one folder.`);
    }
    return;
  }
  if (mine !== generation) return;
  $("loading").hidden = true;
  if (audio.context) newSpeaker();
  module = loaded;
  let ended;
  running = { finished: new Promise((done) => { ended = done; }) };
  running.end = () => {
    running = null;
    for (const id of ["stop", "pause"]) $(id).disabled = true;
    stopVideo();
    showVideo();
    if (printed.length) {
      terminalWrite(new TextEncoder().encode(printed.join("\n") + "\n"));
      showTerminal();
    }
    showSound();
    ended();
  };
  state.running = true;
  for (const id of ["stop", "pause", "screenshot", "share"]) $(id).disabled = false;
  showSound();
  showVideo();
  say(`${name} runs`);
  screen.focus({ preventScroll: true });
  requestDisplayFrame();
  state.startedAt = performance.now();
  module.callMain(hostArguments());
  if (speedCode() === 1 && running) module._talvane_set_speed(1);
}

// The program the address names.
function runFromAddress() {
  const name = decodeURIComponent(location.hash.slice(1));
  if (programs.some((program) => program.name === name)) run(name);
  else if (name) say(`There is no program “${name}” here: choose one of the list.`);
}

// ---- Monitor and video ----------------------------------------------------

const monitors = ["rgb", "composite", "green", "amber", "white"];

// The menu and the button as the address sets them.
function showMonitor() {
  const named = address.get("monitor");
  $("monitor-kind").value = monitors.includes(named) ? named : "rgb";
  $("crt").setAttribute("aria-pressed", String(address.has("crt")));
}

// A choice on the page goes into the address (so the Share link keeps it)
// and to the running program.
function chooseMonitor(name, crt) {
  if (name === "rgb") address.delete("monitor");
  else address.set("monitor", name);
  if (crt) address.set("crt", "");
  else address.delete("crt");
  const link = new URL(location.href);
  link.search = address.toString().replace(/=(&|$)/g, "$1");
  history.replaceState(null, "", link);
  showMonitor();
  if (running) callProgram("talvane_set_monitor", name, crt ? 1 : 0);
}

const video = { recorder: null, chunks: [], sound: null };

function videoType() {
  if (!window.MediaRecorder) return null;
  return ["video/webm;codecs=vp9,opus", "video/webm;codecs=vp8,opus", "video/webm"]
    .find((type) => MediaRecorder.isTypeSupported(type)) || null;
}

// The screen as the page shows it and the sound after the volume, until
// stopped or the program ends; then saved as <program>.webm.
function startVideo() {
  const type = videoType();
  if (!type) {
    say("This browser cannot record a video of the page.");
    return;
  }
  const stream = screen.captureStream(60);
  if (audio.context && audio.volume) {
    video.sound = audio.context.createMediaStreamDestination();
    audio.volume.connect(video.sound);
    for (const track of video.sound.stream.getAudioTracks()) stream.addTrack(track);
  }
  const recorder = new MediaRecorder(stream, { mimeType: type });
  const program = state.program || "run";
  video.chunks = [];
  recorder.ondataavailable = (event) => { if (event.data.size) video.chunks.push(event.data); };
  recorder.onstop = () => {
    const file = new Blob(video.chunks, { type: "video/webm" });
    state.videos.push({ size: file.size, type: recorder.mimeType });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(file);
    link.download = `${program}.webm`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    for (const track of stream.getTracks()) track.stop();
    if (video.sound) audio.volume.disconnect(video.sound);
    video.sound = null;
    video.recorder = null;
    showVideo();
  };
  recorder.start(1000);
  video.recorder = recorder;
  drawScreen();  // the screen as it stands is the video's first frame
  showVideo();
}

function stopVideo() {
  if (video.recorder && video.recorder.state !== "inactive") video.recorder.stop();
}

function showVideo() {
  const on = video.recorder !== null;
  $("record-video").textContent = on ? "Stop recording" : "Record video";
  $("record-video").setAttribute("aria-pressed", String(on));
  $("record-video").disabled = !on && !running;
}

// ---- Keys ------------------------------------------------------------------

// Calls the program's function `name`, the strings among the arguments put on
// its stack. Not through ccall: the page calls while the program sleeps (its
// stack unwound by Asyncify), and ccall takes any call made then for one of
// its own gone asynchronous: it answers a promise, and with assertions (a
// Debug build) aborts the program.
function callProgram(name, ...args) {
  const top = module.stackSave();
  try {
    return module[`_${name}`](...args.map((arg) => (typeof arg === "string" ? module.allocateUTF8OnStack(arg) : arg)));
  } finally {
    module.stackRestore(top);
  }
}

// Keys the browser keeps: they move the focus, reload, close or leave the
// page, or open its tools. They never reach the PC.
function browserKeeps(event) {
  const command = event.ctrlKey || event.metaKey;
  if (event.key === "Tab" || event.key === "F5" || event.key === "F11" || event.key === "F12") return true;
  if (event.metaKey) return true;
  return command && ["r", "l", "w", "t", "n"].includes(event.key.toLowerCase());
}

function sendKey(key, code, modifiers = 0) {
  if (!running || state.paused) return false;
  const taken = callProgram("talvane_key_down", key, code, modifiers);
  if (taken) tellNews();
  return taken;
}

// The shift and lock keys as an event leaves them, for the shift flags the
// PC keeps (40:17): which Shift is held is known only from its own events.
const shiftsHeld = new Set();
let locksOn = 0;
function modifiersOf(event) {
  if (event.code === "ShiftLeft" || event.code === "ShiftRight") {
    if (event.type === "keydown") shiftsHeld.add(event.code);
    else shiftsHeld.delete(event.code);
  }
  if (!event.shiftKey) shiftsHeld.clear();
  locksOn = (event.getModifierState("CapsLock") ? 8 : 0) | (event.getModifierState("NumLock") ? 16 : 0) |
    (event.getModifierState("ScrollLock") ? 32 : 0);
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | locksOn |
    (shiftsHeld.has("ShiftLeft") ? 64 : 0) | (shiftsHeld.has("ShiftRight") ? 128 : 0);
}

function sendShifts(modifiers) {
  if (running && !state.paused) module._talvane_shifts_held(modifiers);
}

screen.addEventListener("keydown", (event) => {
  const modifiers = modifiersOf(event);
  if (!running) return;
  sendShifts(modifiers);
  if (browserKeeps(event)) return;
  if (sendKey(event.key, event.code, modifiers & 31) || state.paused) event.preventDefault();
});
screen.addEventListener("keyup", (event) => sendShifts(modifiersOf(event)));
// Keys let go while the screen has not the focus are let go for the PC too.
screen.addEventListener("blur", () => {
  shiftsHeld.clear();
  sendShifts(locksOn);
});

// A tap on the screen presses Enter; a click gives the screen the focus.
screen.addEventListener("pointerup", (event) => {
  screen.focus({ preventScroll: true });
  if (event.pointerType === "touch" || event.pointerType === "pen") sendKey("Enter", "Enter");
});

// The on-screen keys: [label, key, code].
const touchKeys = [
  ["Enter", "Enter", "Enter"], ["Space", " ", "Space"], ["Esc", "Escape", "Escape"],
  ["Y", "y", "KeyY"], ["N", "n", "KeyN"],
  ["←", "ArrowLeft", "ArrowLeft"], ["↑", "ArrowUp", "ArrowUp"], ["↓", "ArrowDown", "ArrowDown"],
  ["→", "ArrowRight", "ArrowRight"],
  ...Array.from({ length: 10 }, (_, i) => [`F${i + 1}`, `F${i + 1}`, `F${i + 1}`]),
];
for (const [label, key, code] of touchKeys) {
  const button = document.createElement("button");
  button.textContent = label;
  button.dataset.key = key;
  button.setAttribute("aria-label", `PC key ${label === "←" ? "left" : label === "→" ? "right" :
    label === "↑" ? "up" : label === "↓" ? "down" : label}`);
  button.addEventListener("click", () => sendKey(key, code));
  $("touch-keys").append(button);
}

function showTouchKeys(shown) {
  $("touch-keys").hidden = !shown;
  $("keys-button").setAttribute("aria-pressed", String(shown));
  layoutScreen();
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
  button.addEventListener("click", () => {
    startAudio();  // inside the click, as browsers want
    if (location.hash === `#${program.name}`) run(program.name);
    else location.hash = program.name;
  });
  item.append(button);
  $("programs").append(item);
}
window.addEventListener("hashchange", runFromAddress);

$("stop").addEventListener("click", () => stopProgram());
$("pause").addEventListener("click", () => setPaused(!state.paused));
$("speed").addEventListener("change", () => {
  const speed = speedCode();
  if (audio.node) audio.node.port.postMessage({ rate: speed === 1 ? 2 : 1 });
  if (running) module._talvane_set_speed(speed);
  showSound();
});
$("sound").addEventListener("click", () => {
  if (audio.node && audio.context.state === "running") audio.muted = !audio.muted;
  else audio.muted = false;
  setVolume();
  showSound();
});
$("volume").addEventListener("input", () => {
  audio.muted = false;
  setVolume();
  showSound();
});
$("size").addEventListener("change", layoutScreen);
$("fullscreen").addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else $("monitor").requestFullscreen().catch(() => say("This browser does not allow full screen here."));
});
document.addEventListener("fullscreenchange", () => {
  $("fullscreen").textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
  layoutScreen();
  screen.focus({ preventScroll: true });
});
$("screenshot").addEventListener("click", async () => {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(await screenPng());
  link.download = `${state.program || "screen"}-screen.png`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
});
$("keys-button").addEventListener("click", () => showTouchKeys($("touch-keys").hidden));
$("monitor-kind").addEventListener("change", () => chooseMonitor($("monitor-kind").value, address.has("crt")));
$("crt").addEventListener("click", () => chooseMonitor($("monitor-kind").value, !address.has("crt")));
$("record-video").addEventListener("click", () => (video.recorder ? stopVideo() : startVideo()));
// Used, they give the screen the focus back, as the toolbar does.
for (const control of document.querySelectorAll("#display-tools button, #display-tools select")) {
  control.addEventListener(control instanceof HTMLSelectElement ? "change" : "click",
    () => screen.focus({ preventScroll: true }));
}
$("share").addEventListener("click", async () => {
  const link = new URL(location.href);
  link.searchParams.delete("record");
  if (speedCode() === 2) link.searchParams.set("fast", "");
  else link.searchParams.delete("fast");
  link.search = link.searchParams.toString().replace(/=(&|$)/g, "$1");
  link.hash = state.program || "";
  try {
    await navigator.clipboard.writeText(link.href);
    say(`Copied the link: ${link.href}`);
  } catch {
    say(`The link to share: ${link.href}`);
  }
});
$("help-button").addEventListener("click", () => $("help").showModal());
for (const dialog of document.querySelectorAll("dialog")) {
  dialog.addEventListener("close", () => screen.focus({ preventScroll: true }));
}
for (const tab of ["console", "printout"]) $(`${tab}-tab`).addEventListener("click", () => showTab(tab));

// After a control is used the screen takes the focus back, so that keys go
// to the PC again (the dialogs give it back when they close).
for (const control of document.querySelectorAll("#toolbar button, #toolbar select, #touch-keys, #output-tabs")) {
  control.addEventListener(control instanceof HTMLSelectElement ? "change" : "click", () => {
    if (!document.querySelector("dialog[open]")) screen.focus({ preventScroll: true });
  });
}
$("volume").addEventListener("pointerup", () => screen.focus({ preventScroll: true }));

// Any click, tap or key on the page lets held-back sound start.
for (const type of ["pointerdown", "pointerup", "keydown", "click"]) document.addEventListener(type, unblockSound, true);

if (address.has("fast")) $("speed").value = "fast";
showMonitor();
if (matchMedia("(pointer: coarse)").matches) showTouchKeys(true);
new ResizeObserver(layoutScreen).observe($("monitor"));
window.addEventListener("resize", layoutScreen);
frame.getContext("2d").fillRect(0, 0, frameWidth, frameHeight);
layoutScreen();
showSound();
if (location.hash) runFromAddress();
