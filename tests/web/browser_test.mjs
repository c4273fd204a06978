// browser_test.mjs - the web site's programs in headless Chromium, held to
// the native headless capture.
//
//   node browser_test.mjs --site http://127.0.0.1:8000/ --captures DIR [program...]
//
// DIR/<program>/ holds `<program> --headless --quiet --out DIR/<program>`;
// without program names, every program captured in DIR is run.
// For each program the page runs it with sound, as a person would start it
// (a click), and at every wait for a key checks that the canvas, captured by
// the browser at 704 x 464, equals the capture's NNN-key.png pixel for pixel
// and that the wait comes at the capture's virtual time; then a real Enter
// key event moves it on (the capture's runs press Enter at every wait). At
// the end: the last screen (also as Save screen saves it), every sample the page handed to the audio
// worklet against sound.wav, the console bytes against console.txt and the
// printed sheets against page-N.png.
import { readFileSync, readdirSync, existsSync } from "node:fs";
import { join } from "node:path";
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
const programs = args.length ? args : readdirSync(captures).filter((name) => existsSync(join(captures, name, "console.txt"))).sort();
const viewport = { width: 1400, height: 1000 };
const enter = { key: "Enter", code: "Enter", keyCode: 13, text: "\r" };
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
  results.check(program, "no script error on the page", tab.errors.join("; ") || null);
  results.note(`${program}: ${((Date.now() - started) / 1000).toFixed(1)} s in the browser, ` +
    `${ended.seconds.toFixed(1)} s of virtual time`);
  await tab.send("Page.close");
}

// The programs run side by side, each in a tab of its own, each paced by its
// own audio clock.
const browser = await Chromium.launch();
const outcomes = [];
try {
  await Promise.all(programs.map(async (program) => {
    const results = new Results();
    outcomes.push([program, results]);
    try {
      if (!existsSync(join(captures, program))) throw new Error(`no capture of ${program} in ${captures}`);
      await runProgram(browser, program, results);
    } catch (error) {
      results.check(program, "the run in the browser", error.message);
    }
  }));
} finally {
  await browser.close();
}
let passed = 0, failed = 0;
for (const program of programs) {
  const results = outcomes.find(([name]) => name === program)[1];
  for (const line of results.lines) console.log(line);
  passed += results.passed;
  failed += results.failed;
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
