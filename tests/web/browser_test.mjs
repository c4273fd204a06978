// browser_test.mjs - the web site's programs in headless Chromium, held to
// the native headless capture.
//
//   node browser_test.mjs --site http://127.0.0.1:8000/ --captures DIR [--native BIN] [--folder SITE] [program...]
//
// DIR/<program>/ holds `<program> --headless --quiet --out DIR/<program>`;
// without program names, every program captured in DIR is run. BIN holds
// the native programs, whose headless run the page's fast mode is timed
// against; SITE is the served folder, opened from the disk as well.
// For each program the page runs it with sound, as a person would start it
// (a click), and at every wait for a key checks that the canvas, captured by
// the browser at 704 x 464, equals the capture's NNN-key.png pixel for pixel
// and that the wait comes at the capture's virtual time; then a real Enter
// key event moves it on (the capture's runs press Enter at every wait). At
// the end: the last screen (also as Save screen saves it), every sample the page handed to the audio
// worklet against sound.wav, the console bytes against console.txt and the
// printed sheets against page-N.png, and what the worklet played against
// what it was handed.
//
// Then the page as people meet it: at desktop sizes (the page fits the
// window, the 4:3 screen keeps its shape, size and sharp pixels through a
// run), on a phone with touch (the address alone starts a program, taps move
// it on), with autoplay blocked, from the keyboard alone (the browser keeps
// its keys), and with host options in the address. Any error or warning on
// the page's console fails. Last, cgademo's fast run in the page is timed
// against the native headless run.
import { readFileSync, readdirSync, existsSync, mkdtempSync, rmSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { PNG } from "pngjs";
import { Chromium } from "./chromium.mjs";

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  if (at < 0 || at + 1 >= args.length) throw new Error(`${name} is needed`);
  const value = args[at + 1];
  args.splice(at, 2);
  return value;
};
const site = option("--site");
const captures = option("--captures");
const native = args.includes("--native") ? option("--native") : null;
const folder = args.includes("--folder") ? option("--folder") : null;
const programs = args.length ? args : readdirSync(captures).filter((name) => existsSync(join(captures, name, "console.txt"))).sort();
const viewport = { width: 1400, height: 1000 };
const enter = { key: "Enter", code: "Enter", keyCode: 13, text: "\r" };
const tabKey = { key: "Tab", code: "Tab", keyCode: 9 };
const shiftTab = { ...tabKey, modifiers: 8 };
const f5 = { key: "F5", code: "F5", keyCode: 116 };
const menuKey = { key: "ContextMenu", code: "ContextMenu", keyCode: 93 };  // the PC has none
const longestWaitMs = 10 * 60 * 1000;
const keyLimitMs = 10 * 1000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first pixel where two images differ, and how many do.
function compareImages(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `${actual.width} x ${actual.height}, not ${expected.width} x ${expected.height}`;
  }
  let differing = 0, first = null;
  for (let i = 0; i < actual.data.length; i += 4) {
    if (actual.data[i] !== expected.data[i] || actual.data[i + 1] !== expected.data[i + 1] ||
        actual.data[i + 2] !== expected.data[i + 2]) {
      if (!first) {
        const pixel = i / 4;
        const rgb = (data) => `#${[0, 1, 2].map((c) => data[i + c].toString(16).padStart(2, "0")).join("")}`;
        first = `(${pixel % actual.width}, ${Math.floor(pixel / actual.width)}) is ${rgb(actual.data)}, not ${rgb(expected.data)}`;
      }
      differing++;
    }
  }
  return differing ? `${differing} pixels differ; first ${first}` : null;
}

function wavSamples(path) {
  const file = readFileSync(path);
  let at = 12;
  while (at + 8 <= file.length) {
    const id = file.toString("latin1", at, at + 4), size = file.readUInt32LE(at + 4);
    if (id === "data") {
      return new Int16Array(file.buffer.slice(file.byteOffset + at + 8, file.byteOffset + at + 8 + size));
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${path} has no data chunk`);
}

// Whether `played` (what the worklet put out) is `handed` (what it was
// given) in order, with nothing but silence between: where the blocks ran
// out, or before the first. Runs in the page, on its own recordings.
function workletOutputFault(handed, played) {
  let i = 0, j = 0;
  for (; j < played.length && i < handed.length; j++) {
    if (played[j] === handed[i]) i++;
    else if (played[j] !== 0) return `output sample ${j} is ${played[j]}, the next handed is ${handed[i]} (sample ${i})`;
  }
  for (; j < played.length; j++) if (played[j] !== 0) return `output sample ${j} is ${played[j]} after all handed ones`;
  return i < handed.length ? `${handed.length - i} of ${handed.length} handed samples never came out` : null;
}

// Whether the screen as shown (`shot`, W x H) is the frame enlarged with
// sharp pixels: each shown pixel one of the frame's pixels at its place or a
// neighbour's (a pixel on the boundary may take either), never a blend.
function sharpnessFault(shot, frame) {
  let faults = 0, first = null;
  const at = (image, x, y) => (y * image.width + x) * 4;
  const same = (a, ia, b, ib) => a.data[ia] === b.data[ib] && a.data[ia + 1] === b.data[ib + 1] && a.data[ia + 2] === b.data[ib + 2];
  for (let y = 0; y < shot.height; y++) {
    const sy = (y + 0.5) * frame.height / shot.height;
    const rows = [...new Set([Math.floor(sy - 0.5), Math.floor(sy), Math.floor(sy + 0.5)])].filter((r) => r >= 0 && r < frame.height);
    for (let x = 0; x < shot.width; x++) {
      const sx = (x + 0.5) * frame.width / shot.width;
      const columns = [...new Set([Math.floor(sx - 0.5), Math.floor(sx), Math.floor(sx + 0.5)])].filter((c) => c >= 0 && c < frame.width);
      const shown = at(shot, x, y);
      if (!rows.some((r) => columns.some((c) => same(shot, shown, frame, at(frame, c, r))))) {
        faults++;
        if (!first) first = `(${x}, ${y})`;
      }
    }
  }
  return faults ? `${faults} shown pixels are no pixel of the frame near them (a blend); first ${first}` : null;
}

class Results {
  constructor() { this.passed = 0; this.failed = 0; this.lines = []; }
  check(program, what, fault) {
    if (fault) this.failed++;
    else this.passed++;
    this.lines.push(fault ? `FAIL ${program}: ${what}: ${fault}` : `ok   ${program}: ${what}`);
  }
  note(line) { this.lines.push(`     ${line}`); }
}

async function runProgram(browser, program, results) {
  const capture = join(captures, program);
  const snapshots = readdirSync(capture).filter((name) => /^\d{3}-\w+\.png$/.test(name)).sort();
  const keyShots = snapshots.filter((name) => name.endsWith("-key.png"));
  const exitShot = snapshots.find((name) => name.endsWith("-exit.png"));
  const started = Date.now();

  const tab = await browser.newTab(viewport);
  await tab.navigate(new URL("index.html?record", site).href);
  await tab.evaluate(`(() => { const size = document.getElementById("size"); size.value = "pixels";
    size.dispatchEvent(new Event("change")); })()`);
  const button = await tab.evaluate(`(() => {
    const r = document.querySelector('nav button[data-program="${program}"]').getBoundingClientRect();
    return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()`);
  await tab.click(button.x, button.y);

  const status = () => tab.evaluate(`({waits: talvane.state.waits.length, waiting: talvane.state.waiting,
    ended: talvane.state.ended, program: talvane.state.program})`);
  const canvas = async () => {
    const r = await tab.evaluate(`(() => { const r = document.getElementById("screen").getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height}; })()`);
    if (r.width !== 704 || r.height !== 464) throw new Error(`the canvas is ${r.width} x ${r.height}, not 704 x 464`);
    // The browser draws the canvas snapped to whole pixels.
    return PNG.sync.read(await tab.screenshot({ x: Math.round(r.x), y: Math.round(r.y), width: 704, height: 464 }));
  };
  const until = async (done, limitMs = longestWaitMs) => {
    const deadline = Date.now() + limitMs;
    for (;;) {
      const now = await status();
      if (done(now)) return now;
      if (Date.now() > deadline) throw new Error(`timed out at ${JSON.stringify(now)}`);
      await sleep(50);
    }
  };

  const screenFaults = [], timeFaults = [];
  let waits = 0;
  for (;;) {
    const now = await until((s) => s.program === program && (s.ended || (s.waiting && s.waits > waits)));
    if (now.ended) break;
    const shot = keyShots[waits];
    const record = await tab.evaluate(`talvane.state.waits[${waits}]`);
    if (!shot) {
      screenFaults.push(`wait ${waits + 1} at ${record.seconds.toFixed(6)} s has no key screen in the capture`);
    } else {
      const fault = compareImages(await canvas(), PNG.sync.read(readFileSync(join(capture, shot))));
      if (fault) screenFaults.push(`${shot}: ${fault}`);
      const expected = JSON.parse(readFileSync(join(capture, shot.replace(".png", ".json")), "utf8")).time;
      if (record.seconds.toFixed(6) !== expected.toFixed(6)) {
        timeFaults.push(`${shot}: the page waited at ${record.seconds.toFixed(6)} s, the capture at ${expected.toFixed(6)} s`);
      }
    }
    waits++;
    await tab.press(enter);
    try {
      await until((s) => s.ended || !s.waiting || s.waits > waits, keyLimitMs);
    } catch {
      throw new Error(`a real Enter key event did not move it on from wait ${waits}`);
    }
  }
  const ended = (await status()).ended;
  results.check(program, `runs to the end, ${waits} real key presses moving it on`,
    ended.status !== 0 || ended.how !== "to the end" ? `ended ${ended.how}, status ${ended.status}` :
    waits !== keyShots.length ? `${waits} key waits, the capture has ${keyShots.length}` : null);
  if (keyShots.length) {
    results.check(program, `${keyShots.length} screens at the key waits equal the capture's`, screenFaults.join("; "));
    results.check(program, "the key waits come at the capture's virtual times", timeFaults.join("; "));
  }
  const exitImage = PNG.sync.read(readFileSync(join(capture, exitShot)));
  results.check(program, `the last screen equals ${exitShot}`, compareImages(await canvas(), exitImage));
  const saved = PNG.sync.read(Buffer.from(await tab.evaluate("talvane.screenPngBase64()"), "base64"));
  results.check(program, "Save screen gives that picture", compareImages(saved, exitImage));

  const expected = wavSamples(join(capture, "sound.wav"));
  const count = await tab.evaluate("talvane.state.sampleCount");
  const handed = new Int16Array(count);
  const chunk = 1 << 20;
  for (let from = 0; from < count; from += chunk) {
    const bytes = Buffer.from(await tab.evaluate(`talvane.samplesBase64(${from}, ${chunk})`), "base64");
    handed.set(new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2), from);
  }
  let soundFault = count !== expected.length ? `${count} samples, sound.wav has ${expected.length}` : null;
  for (let i = 0; i < Math.min(count, expected.length); i++) {
    if (handed[i] !== expected[i]) {
      soundFault = `${soundFault ? soundFault + "; " : ""}sample ${i} (${(i / 48000).toFixed(4)} s) is ${handed[i]}, not ${expected[i]}`;
      break;
    }
  }
  results.check(program, `the ${expected.length} samples handed to WebAudio equal sound.wav`, soundFault);
  // The worklet plays them all, and its clock paced the program: the run
  // took its virtual time, less the sound queued ahead at the end.
  let audio = await tab.evaluate("talvane.audio()");
  for (let i = 0; i < 40 && audio.played < audio.handed; i++) {
    await sleep(50);
    audio = await tab.evaluate("talvane.audio()");
  }
  results.check(program, "the audio worklet played every sample handed to it",
    audio.state !== "running" || audio.handed !== count || audio.played !== audio.handed
      ? `audio ${audio.state}, ${audio.handed} samples handed, ${audio.played} played` : null);
  if (count) {
    const outputFault = await tab.evaluate(`talvane.outputBase64(0, 0).then(() => {
      const joined = (blocks) => {
        const all = new Int16Array(blocks.reduce((sum, block) => sum + block.length, 0));
        let at = 0;
        for (const block of blocks) { all.set(block, at); at += block.length; }
        return all;
      };
      return (${workletOutputFault})(joined(talvane.state.samples), joined(talvane.state.output)); })`);
    results.check(program, "what the worklet played is what it was handed, in order", outputFault);
  }
  results.check(program, `paced to the audio clock (${ended.wallSeconds.toFixed(1)} s for ${ended.seconds.toFixed(1)} s of virtual time)`,
    ended.wallSeconds < ended.seconds - 0.25 ? "ran faster than the PC" : null);

  const consoleBytes = Buffer.from(await tab.evaluate("talvane.state.consoleBytes"));
  const consoleFile = readFileSync(join(capture, "console.txt"));
  results.check(program, "the console text equals console.txt",
    consoleBytes.equals(consoleFile) ? null : `${consoleBytes.length} bytes, console.txt has ${consoleFile.length}`);

  const pageFiles = readdirSync(capture).filter((name) => /^page-\d+\.png$/.test(name))
    .sort((a, b) => parseInt(a.slice(5)) - parseInt(b.slice(5)));
  const sheets = await tab.evaluate("talvane.state.pages.map((sheet) => sheet.toDataURL('image/png'))");
  const pageFaults = [];
  if (sheets.length !== pageFiles.length) pageFaults.push(`${sheets.length} sheets, the capture has ${pageFiles.length}`);
  for (let i = 0; i < Math.min(sheets.length, pageFiles.length); i++) {
    const shown = PNG.sync.read(Buffer.from(sheets[i].split(",")[1], "base64"));
    const fault = compareImages(shown, PNG.sync.read(readFileSync(join(capture, pageFiles[i]))));
    if (fault) pageFaults.push(`${pageFiles[i]}: ${fault}`);
  }
  if (pageFiles.length || sheets.length) {
    results.check(program, `${pageFiles.length} printed pages equal the capture's`, pageFaults.join("; "));
  }
  results.check(program, "no error or warning on the page's console", tab.errors.join("; ") || null);
  results.note(`${program}: ${((Date.now() - started) / 1000).toFixed(1)} s in the browser, ` +
    `${ended.seconds.toFixed(1)} s of virtual time`);
  await tab.send("Page.close");
}

// ---- The page as people meet it ---------------------------------------------

const keyShotsOf = (program) => readdirSync(join(captures, program)).filter((name) => /^\d{3}-key\.png$/.test(name)).sort();
const capturePng = (program, name) => PNG.sync.read(readFileSync(join(captures, program, name)));

// A tab at `url` (relative to the site), with helpers on the page's state.
async function openPage(browser, url, viewport) {
  const tab = await browser.newTab(viewport);
  await tab.navigate(new URL(url, site).href);
  tab.state = () => tab.evaluate(`({waits: talvane.state.waits.length, waiting: talvane.state.waiting,
    ended: talvane.state.ended, program: talvane.state.program, running: talvane.state.running})`);
  tab.until = async (done, limitMs = 20000, what = "the page") => {
    const deadline = Date.now() + limitMs;
    for (;;) {
      const now = await tab.state();
      if (done(now)) return now;
      if (Date.now() > deadline) throw new Error(`${what}: timed out at ${JSON.stringify(now)}`);
      await sleep(30);
    }
  };
  tab.box = (id) => tab.evaluate(`(() => { const r = document.getElementById("${id}").getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height}; })()`);
  tab.frame = async () => PNG.sync.read(Buffer.from(await tab.evaluate("talvane.screenPngBase64()"), "base64"));
  tab.layout = () => tab.evaluate(`({scrollHeight: document.documentElement.scrollHeight, scrollWidth:
    document.documentElement.scrollWidth, innerHeight, innerWidth})`);
  return tab;
}

// The title and the status line show their words whole: wrapped, never cut.
const cutTextFault = async (tab) => (await tab.evaluate(`["header h1", "#status", "#status-text"].filter((query) => {
  const element = document.querySelector(query);
  return element.scrollWidth > element.clientWidth || element.scrollHeight > element.clientHeight;
}).map((query) => \`\${query} is cut: "\${document.querySelector(query).textContent.trim()}"\`)`)).join("; ") || null;

// Just outside the focused screen, on each side, its focus ring (at 2 px) and
// beyond it (at 6 px) the page, not a black band of a box larger than the
// picture.
async function frameFault(tab, screen) {
  const margin = 6;
  const shot = PNG.sync.read(await tab.screenshot({ x: screen.x - margin, y: screen.y - margin,
    width: screen.width + 2 * margin, height: screen.height + 2 * margin }));
  const at = (x, y) => { const i = (y * shot.width + x) * 4; return shot.data.slice(i, i + 3); };
  const midX = Math.floor(shot.width / 2), midY = Math.floor(shot.height / 2);
  const right = shot.width - 1, bottom = shot.height - 1;
  const sides = { top: (d) => at(midX, d), bottom: (d) => at(midX, bottom - d),
    left: (d) => at(d, midY), right: (d) => at(right - d, midY) };
  const faults = [];
  for (const [side, pixel] of Object.entries(sides)) {
    const ring = pixel(margin - 2), beyond = pixel(0);
    if (!(ring[2] > 200 && ring[2] > ring[0] + 40)) faults.push(`no focus ring at the ${side} (${[...ring]})`);
    if (beyond[0] + beyond[1] + beyond[2] === 0) faults.push(`black beyond the ${side} of the picture`);
  }
  return faults.join("; ") || null;
}

async function finish(tab, results, label) {
  results.check(label, "no error or warning on the page's console", tab.errors.join("; ") || null);
  await tab.send("Page.close");
}

// Desktop sizes: the page fits the window; in the monitor's 4:3 shape the
// screen is 4:3 with sharp pixels, and keeps its size through a whole run
// (console text and all) as Enter moves cgademo on.
async function desktopLayout(browser, results, viewport, wholeRun) {
  const label = `page at ${viewport.width}x${viewport.height}`;
  const tab = await openPage(browser, "index.html?record&fast#cgademo", viewport);
  const keyShots = keyShotsOf("cgademo");
  await tab.until((s) => s.waiting && s.waits === 1);
  const first = await tab.box("screen");
  const fits = (layout) => layout.scrollHeight <= layout.innerHeight && layout.scrollWidth <= layout.innerWidth;
  const layout = await tab.layout();
  results.check(label, "the page fits the window without scrolling",
    fits(layout) ? null : `the page is ${layout.scrollWidth} x ${layout.scrollHeight}`);
  const shapeFault = first.width * 3 !== first.height * 4 ? `the screen is ${first.width} x ${first.height}` :
    first.width < 704 ? `the screen is ${first.width} wide, narrower than the frame` :
    first.x !== Math.round(first.x) || first.y !== Math.round(first.y) ? `the screen is at (${first.x}, ${first.y})` : null;
  results.check(label, `the screen in the monitor's shape is 4:3 (${first.width} x ${first.height}), on whole pixels`, shapeFault);
  const shot = PNG.sync.read(await tab.screenshot(first));
  results.check(label, "the 4:3 screen shows the frame with sharp pixels", sharpnessFault(shot, capturePng("cgademo", keyShots[0])));
  results.check(label, "the screen's box is the picture's own, its focus ring shown all round", await frameFault(tab, first));
  results.check(label, "the title and the status (waiting for a key) are shown whole", await cutTextFault(tab));
  if (viewport.width === 1366) {
    const page = await tab.evaluate(`(async () => {
      document.getElementById("help-button").click();
      const help = document.getElementById("help");
      const shown = help.open ? help.textContent : "";
      help.close();
      const icon = await fetch(document.querySelector('link[rel="icon"]').href);
      return {help: shown, icon: icon.ok && (await icon.text()).includes("<svg")};
    })()`);
    results.check(label, "Help says what the keys, Console and Printed pages are",
      ["Tab", "Console", "Printed pages", "tap"].every((word) => page.help.includes(word)) ? null : `Help says "${page.help}"`);
    results.check(label, "the page has its icon", page.icon ? null : "no favicon.svg");
  }
  if (wholeRun) {
    const moved = [];
    for (let wait = 1; ; wait++) {
      await tab.press(enter);
      const now = await tab.until((s) => s.ended || (s.waiting && s.waits > wait));
      const box = await tab.box("screen");
      if (box.width !== first.width || box.height !== first.height || box.x !== first.x || box.y !== first.y) {
        moved.push(`at ${now.ended ? "the end" : `wait ${now.waits}`} the screen is ${box.width} x ${box.height} at (${box.x}, ${box.y})`);
      }
      if (!fits(await tab.layout())) moved.push(`at wait ${now.waits} the page scrolls`);
      if (now.ended) break;
    }
    const consoleBytes = await tab.evaluate("talvane.state.consoleBytes.length");
    results.check(label, `the screen keeps its place and size through the run (${consoleBytes} console bytes shown beside it)`,
      moved.join("; ") || (consoleBytes ? null : "cgademo wrote no console text"));
  }
  await finish(tab, results, label);
}

// A phone: the address alone starts cgademo; the screen comes first and
// fits the width; a tap on it moves the program on, wait by wait, to its end.
async function phone(browser, results) {
  const label = "phone 390x844, touch";
  const tab = await openPage(browser, "index.html?record&fast#cgademo", { width: 390, height: 844, touch: true });
  const keyShots = keyShotsOf("cgademo");
  await tab.until((s) => s.waiting && s.waits === 1, 20000, "the address alone");
  const screen = await tab.box("screen"), programs = await tab.box("programs"), layout = await tab.layout();
  results.check(label, "the address alone starts cgademo", null);
  results.check(label, `the screen comes first and fits the width (${screen.width} x ${screen.height})`,
    screen.x < 0 || screen.x + screen.width > 390 || screen.width < 380 ? `the screen is ${screen.width} wide at ${screen.x}` :
    screen.y + screen.height > programs.y ? "the program list comes before the screen's end" :
    layout.scrollWidth > 390 ? `the page is ${layout.scrollWidth} wide` : null);
  results.check(label, "the title and the status are shown whole", await cutTextFault(tab));
  // The on-screen keys are shown, and their Space reaches the PC (any key
  // moves cgademo on).
  const spaceKey = await tab.evaluate(`(() => { const key = document.querySelector('#touch-keys button[data-key=" "]');
    if (!key || key.offsetParent === null) return null;
    const r = key.getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()`);
  const firstScreen = compareImages(await tab.frame(), capturePng("cgademo", keyShots[0]));
  if (spaceKey) {
    await tab.tap(spaceKey.x, spaceKey.y);
    await tab.until((s) => s.ended || (s.waiting && s.waits > 1), 10000, "the on-screen Space");
  }
  results.check(label, "the on-screen keys are shown, and their Space moves cgademo on", spaceKey ? null : "no on-screen Space");
  const faults = firstScreen ? [`${keyShots[0]}: ${firstScreen}`] : [];
  let taps = 0;
  for (;;) {
    const now = await tab.state();
    if (now.ended) break;
    const shot = keyShots[now.waits - 1];
    const fault = shot ? compareImages(await tab.frame(), capturePng("cgademo", shot)) : "more waits than the capture";
    if (fault) faults.push(`${shot}: ${fault}`);
    await tab.tap(screen.x + screen.width / 2, screen.y + screen.height / 2);
    taps++;
    await tab.until((s) => s.ended || (s.waiting && s.waits > now.waits), 10000, `tap ${taps}`);
  }
  const ended = (await tab.state()).ended;
  results.check(label, `${taps} taps on the screen move cgademo to its end, its screens the capture's`,
    ended.how !== "to the end" ? `ended ${ended.how}` :
    taps + 1 !== keyShots.length ? `${taps} taps after the Space, the capture has ${keyShots.length} waits` :
    faults.join("; ") || null);
  await finish(tab, results, label);
}

// Autoplay blocked: the page says so, and a click on the screen starts the sound.
async function blockedSound(results) {
  const label = "autoplay blocked";
  const browser = await Chromium.launch({ autoplay: false });
  try {
    const tab = await openPage(browser, "index.html?record#cgademo", { width: 1280, height: 800 });
    await tab.until((s) => s.running);
    await sleep(500);
    const before = await tab.evaluate(`({button: document.getElementById("sound").textContent, audio: talvane.audio()})`);
    results.check(label, `the page says the sound is blocked ("${before.button}")`,
      !/blocked/i.test(before.button) || before.audio.state === "running" ? `the sound is ${before.audio.state}` : null);
    const screen = await tab.box("screen");
    await tab.click(screen.x + screen.width / 2, screen.y + screen.height / 2);
    let after = null;
    for (let i = 0; i < 100; i++) {
      after = await tab.evaluate(`({button: document.getElementById("sound").textContent, audio: talvane.audio()})`);
      if (after.audio.state === "running" && after.audio.played > 0) break;
      await sleep(50);
    }
    results.check(label, `a click on the screen starts the sound ("${after.button}")`,
      after.audio.state !== "running" || after.audio.played === 0 || after.button !== "Sound on"
        ? `audio ${after.audio.state}, ${after.audio.played} samples played, the button says "${after.button}"` : null);
    await finish(tab, results, label);
  } finally {
    await browser.close();
  }
}

// Keyboard only: Tab leaves the screen and Shift+Tab comes back, neither
// reaching the PC (the next Enter moves cgademo on by exactly one wait), nor
// the menu key, which the page offers the PC and must then leave to the
// browser; F5 is left to the browser.
async function keyboardOnly(browser, results) {
  const label = "keyboard only";
  const tab = await openPage(browser, "index.html?record&fast#cgademo", { width: 1280, height: 800 });
  const keyShots = keyShotsOf("cgademo");
  await tab.until((s) => s.waiting && s.waits === 1);
  await tab.evaluate(`window.keysSeen = []; window.addEventListener("keydown",
    (event) => keysSeen.push({key: event.key, prevented: event.defaultPrevented}))`);
  const focused = () => tab.evaluate("document.activeElement && document.activeElement.id");
  const startFocus = await focused();
  await tab.press(tabKey);
  const afterTab = await focused();
  await tab.press(shiftTab);
  const afterShiftTab = await focused();
  await tab.press(menuKey);
  results.check(label, "the screen has the focus; Tab leaves it and Shift+Tab comes back",
    startFocus !== "screen" || afterTab === "screen" || afterShiftTab !== "screen"
      ? `the focus was on ${startFocus}, after Tab ${afterTab}, after Shift+Tab ${afterShiftTab}` : null);
  await sleep(300);
  const still = await tab.state();
  await tab.press(enter);
  const next = await tab.until((s) => s.ended || (s.waiting && s.waits > 1));
  await sleep(300);
  const settled = await tab.state();
  const shown = compareImages(await tab.frame(), capturePng("cgademo", keyShots[1]));
  const menuSeen = (await tab.evaluate("keysSeen")).find((key) => key.key === "ContextMenu");
  results.check(label, "the menu key, none of the PC's, is left to the browser",
    !menuSeen ? "the page never saw it" : menuSeen.prevented ? "the page kept it from the browser" : null);
  results.check(label, "Tab, Shift+Tab and the menu key never reach the PC: Enter then moves it on by one wait",
    still.waits !== 1 || !still.waiting ? "one of them moved the program on" :
    next.waits !== 2 || settled.waits !== 2 ? `after Enter the program is at wait ${settled.waits}` :
    shown ? `the screen at wait 2: ${shown}` : null);
  const loadsBefore = tab.loads;
  await tab.press(f5);
  for (let i = 0; i < 40 && tab.loads === loadsBefore; i++) await sleep(50);
  // Headless Chromium has no menu to reload the page with F5: where it does
  // not, the page must at least have left the key to the browser.
  const seen = tab.loads === loadsBefore ? await tab.evaluate("keysSeen") : [];
  const f5Seen = seen.find((key) => key.key === "F5");
  const stillAt = tab.loads === loadsBefore ? await tab.state() : null;
  results.check(label, tab.loads > loadsBefore ? "F5 reloads the page" : "F5 is left to the browser, not given to the PC",
    tab.loads > loadsBefore ? null : !f5Seen ? "the page never saw F5" : f5Seen.prevented ? "the page kept F5 from the browser" :
    stillAt.waits !== 2 || !stillAt.waiting ? "F5 moved the program on" :
    seen.some((key) => key.key === "Tab" && key.prevented) ? "the page kept Tab from the browser" : null);
  await finish(tab, results, label);
}

// Host options in the address, as on the command line.
async function addressOptions(browser, results) {
  const label = "address options";
  const viewport = { width: 1280, height: 800 };
  const keyCount = keyShotsOf("cgademo").length;
  const keys = Array(keyCount).fill("enter").join(",");
  {
    const tab = await openPage(browser, `index.html?record&fast&keys=${keys}#cgademo`, viewport);
    const { ended } = await tab.until((s) => s.ended, 60000);
    const waits = await tab.evaluate("talvane.state.waits.length");
    const samples = await tab.evaluate("talvane.state.sampleCount");
    const last = compareImages(await tab.frame(), capturePng("cgademo", readdirSync(join(captures, "cgademo")).find((n) => n.endsWith("-exit.png"))));
    results.check(label, `?fast&keys=enter,... runs cgademo to its end on its ${keyCount} keys, silent, fast (${ended.wallSeconds.toFixed(2)} s for ${ended.seconds.toFixed(1)} s)`,
      ended.how !== "to the end" ? `ended ${ended.how}` : waits ? `${waits} waits for a real key` : samples ? `${samples} samples of sound` :
      ended.wallSeconds > ended.seconds / 10 ? "not fast" : last);
    await finish(tab, results, label);
  }
  {
    const tab = await openPage(browser, "index.html?record&equipment=0x4461&memory=256&model=0xFE#sysinfo", viewport);
    await tab.until((s) => s.ended);
    const text = Buffer.from(await tab.evaluate("talvane.state.consoleBytes")).toString("latin1");
    results.check(label, "?equipment=0x4461&memory=256&model=0xFE give sysinfo that PC",
      /17505 decimal/.test(text) && /256 Kilobytes/.test(text) && /254 decimal/.test(text) ? null : `sysinfo said: ${text.trim()}`);
    await finish(tab, results, label);
  }
  {
    const tab = await openPage(browser, "index.html?record&memory=640k#sysinfo", viewport);
    const { ended } = await tab.until((s) => s.ended);
    const status = await tab.evaluate(`document.getElementById("status").textContent`);
    results.check(label, "a bad value is said on the page in the program's words, nothing run",
      ended.status !== 2 || !status.includes("'640k' is not") ? `status ${ended.status}: "${status.trim()}"` : null);
    await finish(tab, results, label);
  }
  {
    const tab = await openPage(browser, "index.html?fast&record#tandemo", viewport);
    await tab.until((s) => s.program === "tandemo" && s.waiting);
    const speed = await tab.evaluate(`document.getElementById("speed").value`);
    const { seconds } = await tab.evaluate("talvane.state.waits[0]");
    const { wallSeconds } = await tab.evaluate("({wallSeconds: (performance.now() - talvane.state.startedAt) / 1000})");
    results.check(label, `index.html?fast#tandemo opens tandemo running fast (its first wait, at ${seconds.toFixed(1)} s, after ${wallSeconds.toFixed(2)} s)`,
      speed !== "fast" ? `the speed is ${speed}` : wallSeconds > seconds / 4 ? "not fast" : null);
    const share = await tab.box("share");
    await tab.click(share.x + share.width / 2, share.y + share.height / 2);
    await sleep(200);
    const said = await tab.evaluate(`document.getElementById("status-text").textContent`);
    const link = new URL("index.html?fast#tandemo", site).href;
    results.check(label, "Share link gives the address of what runs", said.endsWith(link) ? null : `it says "${said}"`);
    await finish(tab, results, label);
  }
}

// A program of the kind users write next (userprog, on the site when the
// tests are built): it reads keys through DOS at two waits, then animates
// while it polls the keyboard, reads the shift flags and the moment it
// started, and ends early: exit(3) after Enter, int 21h AH=4Ch with 4 after
// any other key. Run once with ?clock= and Shift+Enter, once with the
// default clock (now) and "a".
async function userProgram(browser, results) {
  const label = "userprog";
  const viewport = { width: 1280, height: 800 };
  const text = async (tab) => Buffer.from(await tab.evaluate("talvane.state.consoleBytes")).toString("latin1");
  const localMinute = (tab) => tab.evaluate(`(() => { const d = new Date(), p = (n) => String(n).padStart(2, "0");
    return d.getFullYear() + "-" + p(d.getMonth() + 1) + "-" + p(d.getDate()) + " " + p(d.getHours()) + ":" + p(d.getMinutes()); })()`);
  const shiftKey = { key: "Shift", code: "ShiftLeft", windowsVirtualKeyCode: 16, nativeVirtualKeyCode: 16, location: 1 };
  const run = async (address, lastKey, shifted) => {
    const tab = await openPage(browser, address, viewport);
    const before = await localMinute(tab);
    for (const [wait, key] of [[1, { key: "x", code: "KeyX", keyCode: 88, text: "x" }], [2, { key: "y", code: "KeyY", keyCode: 89, text: "y" }]]) {
      await tab.until((s) => s.program === "userprog" && (s.ended || (s.waiting && s.waits === wait)), 60000, `userprog's key wait ${wait}`);
      await tab.press(key);
    }
    // The square moves while the program polls: a second of its time, then the key.
    const deadline = Date.now() + 120000;
    let polling = null;
    while (!(await text(tab)).includes("Any key stops the square.")) {
      if (Date.now() > deadline || (await tab.state()).ended) throw new Error(`userprog never polled: ${await text(tab)}`);
      await sleep(50);
    }
    polling = await tab.evaluate("talvane.seconds()");
    while ((await tab.evaluate("talvane.seconds()")) < polling + 1.5) {
      if (Date.now() > deadline) throw new Error("userprog's clock stands still while it polls");
      await sleep(50);
    }
    const waitsBefore = (await tab.state()).waits;
    const pressedAt = await tab.evaluate("talvane.seconds()");
    if (shifted) await tab.send("Input.dispatchKeyEvent", { type: "rawKeyDown", modifiers: 8, ...shiftKey });
    await tab.press({ ...lastKey, modifiers: shifted ? 8 : 0 });
    // Shift is held until the program has read the flags, as a person holds it.
    const { ended } = await tab.until((s) => s.ended, 60000, "userprog's end");
    if (shifted) await tab.send("Input.dispatchKeyEvent", { type: "keyUp", modifiers: 0, ...shiftKey });
    const after = await localMinute(tab);
    const said = await tab.evaluate(`document.getElementById("status").textContent`);
    const outcome = { tab, ended, said, console: await text(tab), before, after, pressedAt,
      pollWaits: (await tab.state()).waits - waitsBefore };
    return outcome;
  };
  const fixed = await run("index.html?record&clock=1984-03-01T09:30:00#userprog", { key: "Enter", code: "Enter", keyCode: 13, text: "\r" }, true);
  results.check(label, "?clock=1984-03-01T09:30:00 starts its clock and calendar there",
    fixed.console.includes("started 1984-03-01 09:30") ? null : `it says: ${fixed.console.trim()}`);
  results.check(label, "the display's retrace paces 60 frames to about a second",
    fixed.console.includes("60 frames in about a second: yes") ? null : `it says: ${fixed.console.trim()}`);
  results.check(label, "a program polling the keyboard gets a real Shift+Enter as it is pressed, the shift flags with it",
    !/50\+ frames, key 0D, shifts 2\b/.test(fixed.console) ? `it says: ${fixed.console.trim()}` :
    fixed.pollWaits ? `the page waited for a key ${fixed.pollWaits} times` :
    fixed.ended.seconds - fixed.pressedAt > 1 ? `it ended ${(fixed.ended.seconds - fixed.pressedAt).toFixed(2)} s after the key` : null);
  results.check(label, "exit(3) ends the run cleanly: the page says it ended with status 3",
    fixed.ended.status !== 3 || fixed.ended.how !== "to its exit with status 3" ? `ended ${fixed.ended.how}, status ${fixed.ended.status}` :
    !fixed.said.includes("ended early, with exit status 3") ? `the page says "${fixed.said.trim()}"` :
    fixed.console.includes("still here") ? "it ran on after exit()" : null);
  await finish(fixed.tab, results, `${label} (exit)`);

  const now = await run("index.html?record#userprog", { key: "a", code: "KeyA", keyCode: 65, text: "a" }, false);
  const started = /started (\d{4}-\d\d-\d\d \d\d:\d\d)/.exec(now.console)?.[1];
  results.check(label, `without ?clock it starts at the moment the page runs it (${now.before})`,
    started === now.before || started === now.after ? null : `it started at ${started}`);
  results.check(label, "int 21h AH=4Ch with AL=4 ends the run cleanly with status 4, no shift flags held",
    now.ended.status !== 4 || now.ended.how !== "to its exit with status 4" ? `ended ${now.ended.how}, status ${now.ended.status}` :
    !now.said.includes("ended early, with exit status 4") ? `the page says "${now.said.trim()}"` :
    !/key 61, shifts 0\b/.test(now.console) ? `it says: ${now.console.trim()}` :
    now.console.includes("still here") ? "it ran on after int 21h AH=4Ch" : null);
  await finish(now.tab, results, `${label} (int 21h AH=4Ch)`);
}

// Pause stops the virtual clock and Resume starts it again; at 2x it runs
// at twice the PC's pace; the volume reaches the sound.
async function pauseAndSpeed(browser, results) {
  const label = "pause and speed";
  const tab = await openPage(browser, "index.html?record#cgademo", { width: 1280, height: 800 });
  await tab.until((s) => s.running);
  await sleep(500);
  const click = async (id) => {
    const box = await tab.box(id);
    await tab.click(box.x + box.width / 2, box.y + box.height / 2);
  };
  await click("pause");
  await sleep(300);
  const pausedAt = await tab.evaluate("talvane.seconds()");
  await sleep(700);
  const stillAt = await tab.evaluate("talvane.seconds()");
  await click("pause");
  await sleep(500);
  const resumedTo = await tab.evaluate("talvane.seconds()");
  results.check(label, `paused, the PC's clock stands still (${pausedAt.toFixed(3)} s), resumed it goes on (${resumedTo.toFixed(3)} s)`,
    stillAt !== pausedAt ? `it moved on to ${stillAt.toFixed(3)} s while paused` : resumedTo <= pausedAt + 0.2 ? "it stood still after Resume" : null);
  const focus = await tab.evaluate("document.activeElement.id");
  results.check(label, "after a control is used the screen has the focus again", focus === "screen" ? null : `the focus is on ${focus}`);
  await tab.evaluate(`(() => { const speed = document.getElementById("speed"); speed.value = "double";
    speed.dispatchEvent(new Event("change")); })()`);
  // Timed by the audio clock, which paces it, over seconds (the PC's clock
  // moves in steps as long as a note); a page starved by a busy machine may
  // fall behind, so a second try counts too.
  const paces = [];
  await sleep(300);
  for (let i = 0; i < 2; i++) {
    const from = await tab.evaluate("[talvane.seconds(), talvane.audio().clock]");
    await sleep(3000);
    const to = await tab.evaluate("[talvane.seconds(), talvane.audio().clock]");
    paces.push((to[0] - from[0]) / (to[1] - from[1]));
    if (paces.at(-1) > 1.6 && paces.at(-1) < 2.4) break;
  }
  results.check(label, `at 2x the PC's clock runs at twice the pace (${paces.map((pace) => pace.toFixed(2)).join(", ")})`,
    paces.some((pace) => pace > 1.6 && pace < 2.4) ? null : "not twice");
  await tab.evaluate(`(() => { const volume = document.getElementById("volume"); volume.value = "25";
    volume.dispatchEvent(new Event("input")); })()`);
  const { volume } = await tab.evaluate("talvane.audio()");
  results.check(label, "the volume sets the sound's gain", Math.abs(volume - 0.25) > 1e-6 ? `the gain is ${volume}` : null);
  await finish(tab, results, label);
}

// Opened from the disk, the page says to serve the folder, and how.
async function fromDisk(browser, results) {
  const label = "opened from disk";
  const tab = await browser.newTab({ width: 1280, height: 800 });
  await tab.navigate(pathToFileURL(resolve(folder, "index.html")).href);
  const notice = await tab.evaluate(`(() => { const p = document.getElementById("from-file");
    return p.getBoundingClientRect().height > 0 ? p.textContent : ""; })()`);
  results.check(label, "the page says to serve the folder, with the command",
    notice.includes("python3 -m http.server") ? null : `it says "${notice}"`);
  await finish(tab, results, label);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// cgademo's fast run in the page (its keys from the address) against the
// native headless run, in turns; printed, never failed on (times move with
// the machine's load).
async function fastTiming(browser, results) {
  const keys = Array(keyShotsOf("cgademo").length).fill("enter").join(",");
  const out = mkdtempSync(join(tmpdir(), "talvane-native-"));
  const page = [], headless = [];
  try {
    const tab = await openPage(browser, "index.html", { width: 1280, height: 800 });
    for (let i = 0; i < 5; i++) {
      await tab.navigate(new URL(`index.html?record=${i}&fast&keys=${keys}#cgademo`, site).href);
      const { ended } = await tab.until((s) => s.ended && s.program === "cgademo", 60000);
      page.push(ended.wallSeconds * 1000);
      if (native) {
        const started = process.hrtime.bigint();
        const run = spawnSync(join(native, "cgademo"), ["--headless", "--quiet", "--out", out]);
        if (run.status !== 0) throw new Error(`the native cgademo ended with ${run.status}`);
        headless.push(Number(process.hrtime.bigint() - started) / 1e6);
      }
    }
    await finish(tab, results, "fast mode");
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
  const inPage = median(page);
  results.note(`fast mode: cgademo in the page ${inPage.toFixed(0)} ms (median of 5: ${page.map((t) => t.toFixed(0)).join(", ")})` +
    (native ? `; natively headless ${median(headless).toFixed(0)} ms; the page takes ${(inPage / median(headless)).toFixed(2)}x (goal: at most 2x)` : ""));
}

// The Monitor menu and ?monitor= show the screen on another monitor, as
// the native capture pictures it (within a step of rounding: the browser's
// arithmetic library is not the host's); CRT look and the menu change the
// running program's screen at once; Record video saves a WebM of the run; a
// monitor that is none is refused in the program's words.
async function monitorAndVideo(browser, results) {
  const label = "monitor and video";
  const viewport = { width: 1280, height: 800 };
  const nearly = (actual, expected) => {
    if (actual.width !== expected.width || actual.height !== expected.height) return "another size";
    let far = 0;
    for (let i = 0; i < actual.data.length; i += 4) {
      for (let c = 0; c < 3; c++) if (Math.abs(actual.data[i + c] - expected.data[i + c]) > 1) { far++; break; }
    }
    return far ? `${far} pixels differ by more than 1` : null;
  };
  const out = mkdtempSync(join(tmpdir(), "talvane-monitor-"));
  try {
    const tab = await openPage(browser, "index.html?record&monitor=composite#cgademo", viewport);
    await tab.until((s) => s.program === "cgademo" && s.waiting, 60000, "cgademo's first wait");
    const composite = await tab.frame();
    if (native) {
      const run = spawnSync(join(native, "cgademo"), ["--headless", "--quiet", "--monitor", "composite", "--out", out]);
      if (run.status !== 0) throw new Error(`the native cgademo ended with ${run.status}`);
      results.check(label, "?monitor=composite shows the native capture's composite picture",
        nearly(composite, PNG.sync.read(readFileSync(join(out, "001-key.composite.png")))));
    }
    results.check(label, "the Monitor menu says composite",
      (await tab.evaluate(`document.getElementById("monitor-kind").value`)) === "composite" ? null : "it does not");
    await tab.evaluate(`(() => { const menu = document.getElementById("monitor-kind"); menu.value = "green";
      menu.dispatchEvent(new Event("change")); })()`);
    const green = await tab.frame();
    let greener = 0;
    for (let i = 0; i < green.data.length; i += 4) if (green.data[i + 1] > green.data[i] && green.data[i + 1] > green.data[i + 2]) greener++;
    results.check(label, "choosing green shows the waiting screen in green at once, and the address keeps it",
      greener < green.data.length / 8 ? `${greener} green pixels` :
        !(await tab.evaluate("location.search")).includes("monitor=green") ? "the address does not say so" : null);

    const pressRecord = async () => {
      const record = await tab.box("record-video");
      await tab.click(record.x + record.width / 2, record.y + record.height / 2);
    };
    await pressRecord();
    await sleep(1200);
    await pressRecord();
    const videos = await tab.evaluate(`new Promise((resolve) => { const look = () => talvane.state.videos.length ?
      resolve(talvane.state.videos) : setTimeout(look, 50); look(); setTimeout(() => resolve([]), 5000); })`);
    results.check(label, "Record video saves a WebM of what the page showed and played",
      videos.length !== 1 ? "nothing was saved" : !videos[0].type.startsWith("video/webm") ? `saved as ${videos[0].type}` :
        videos[0].size < 1000 ? `only ${videos[0].size} bytes` : null);
    await finish(tab, results, label);
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
  {
    const tab = await openPage(browser, "index.html?record&monitor=tv#sysinfo", viewport);
    const { ended } = await tab.until((s) => s.ended);
    const status = await tab.evaluate(`document.getElementById("status").textContent`);
    results.check(label, "?monitor=tv is refused in the program's words",
      ended.status !== 2 || !status.includes("'tv' is not rgb") ? `status ${ended.status}: "${status.trim()}"` : null);
    await finish(tab, results, label);
  }
}

// The programs run side by side, each in a tab of its own, each paced by its
// own audio clock; the page's other checks beside them.
const pageChecks = programs.includes("cgademo") && programs.includes("sysinfo") && programs.includes("tandemo") ? [
  ["page at 1280x800", (browser, results) => desktopLayout(browser, results, { width: 1280, height: 800 }, true)],
  ["page at 1366x768", (browser, results) => desktopLayout(browser, results, { width: 1366, height: 768 }, false)],
  ["page at 1920x1080", (browser, results) => desktopLayout(browser, results, { width: 1920, height: 1080 }, false)],
  ["phone", phone],
  ["autoplay blocked", (browser, results) => blockedSound(results)],
  ["keyboard only", keyboardOnly],
  ["address options", addressOptions],
  ["userprog", userProgram],
  ["monitor and video", monitorAndVideo],
  ...(folder ? [["opened from disk", fromDisk]] : []),
] : [];
const browser = await Chromium.launch();
const outcomes = new Map();
const attempt = async (name, check) => {
  const results = new Results();
  outcomes.set(name, results);
  try {
    await check(results);
  } catch (error) {
    results.check(name, "the run in the browser", error.message);
  }
};
try {
  await Promise.all([
    ...programs.map((program) => attempt(program, async (results) => {
      if (!existsSync(join(captures, program))) throw new Error(`no capture of ${program} in ${captures}`);
      await runProgram(browser, program, results);
    })),
    ...pageChecks.map(([name, check]) => attempt(name, (results) => check(browser, results))),
  ]);
  // Alone, to be timed.
  if (pageChecks.length) await attempt("pause and speed", (results) => pauseAndSpeed(browser, results));
  if (programs.includes("cgademo")) await attempt("fast mode", (results) => fastTiming(browser, results));
} finally {
  await browser.close();
}
let passed = 0, failed = 0;
for (const results of outcomes.values()) {
  for (const line of results.lines) console.log(line);
  passed += results.passed;
  failed += results.failed;
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
