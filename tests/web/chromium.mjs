// chromium.mjs - headless Chromium driven over the DevTools protocol.
//
//   const browser = await Chromium.launch();
//   const tab = await browser.newTab({width: 1280, height: 960});   // {..., touch: true} as a phone
//   await tab.navigate("http://127.0.0.1:8000/");
//   await tab.evaluate("document.title");
//   await browser.close();
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import WebSocket from "ws";

const chromiumFlags = [
  "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync",
  // Colours exactly as the page gives them.
  "--force-color-profile=srgb",
  // Pages in tabs the test is not looking at run at full speed.
  "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
  "--disable-backgrounding-occluded-windows",
];

export class Chromium {
  // With `autoplay`, pages may play sound before a click (as the browser
  // test's runs need); without it, sound waits for one, as browsers have it.
  static async launch({ autoplay = true, executable = process.env.CHROMIUM || "chromium" } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "talvane-chromium-"));
    const flags = [...chromiumFlags, `--user-data-dir=${profile}`, "--remote-debugging-port=0", "about:blank",
      `--autoplay-policy=${autoplay ? "no-user-gesture-required" : "document-user-activation-required"}`];
    // Chromium's sandbox needs user namespaces a root process does not get.
    if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
    const child = spawn(executable, flags, { stdio: ["ignore", "ignore", "pipe"] });
    const url = await new Promise((resolve, reject) => {
      let text = "";
      const timer = setTimeout(() => reject(new Error(`chromium did not start:\n${text}`)), 30000);
      child.stderr.on("data", (chunk) => {
        text += chunk;
        const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (found) {
          clearTimeout(timer);
          resolve(found[1]);
        }
      });
      child.on("exit", (code) => reject(new Error(`chromium exited with ${code}:\n${text}`)));
    });
    child.stderr.resume();
    const browser = new Chromium(child, profile, new WebSocket(url, { perMessageDeflate: false, maxPayload: 1 << 30 }));
    await new Promise((resolve, reject) => {
      browser.socket.once("open", resolve);
      browser.socket.once("error", reject);
    });
    return browser;
  }

  constructor(child, profile, socket) {
    this.child = child;
    this.profile = profile;
    this.socket = socket;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.on("message", (data) => {
      const message = JSON.parse(data);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  async newTab({ width, height, touch = false }) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank", newWindow: true });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const tab = new Tab(this, sessionId);
    await tab.send("Page.enable");
    await tab.send("Runtime.enable");
    await tab.send("Log.enable");
    // --window-size alone leaves a shorter viewport: set it exactly.
    await tab.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: touch });
    if (touch) await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return tab;
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((resolve) => setTimeout(resolve, 3000))]);
    } catch { /* gone already */ }
    this.socket.close();
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) resolve();
      else this.child.once("exit", resolve);
    });
    const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
    await exited;
    clearTimeout(timer);
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 3 });
  }
}

class Tab {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    // Script errors, and errors and warnings on the page's console (the
    // page's own and the browser's: a missing file, a blocked feature).
    this.errors = [];
    this.loads = 0;
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      const { method, params } = message;
      if (method === "Runtime.exceptionThrown") {
        this.errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
      } else if (method === "Runtime.consoleAPICalled" && ["error", "warning", "assert"].includes(params.type)) {
        this.errors.push(`console ${params.type}: ${params.args.map((arg) => arg.value ?? arg.description).join(" ")}`);
      } else if (method === "Log.entryAdded" && ["error", "warning"].includes(params.entry.level)) {
        this.errors.push(`${params.entry.level}: ${params.entry.text}${params.entry.url ? ` (${params.entry.url})` : ""}`);
      } else if (method === "Page.loadEventFired") {
        this.loads++;
        if (this.loaded) this.loaded();
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async navigate(url) {
    const loaded = new Promise((resolve) => { this.loaded = resolve; });
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async click(x, y) {
    for (const type of ["mousePressed", "mouseReleased"]) {
      await this.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
    }
  }

  // A finger's tap (the tab made with `touch`).
  async tap(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // A key pressed and released as a person's would be; modifiers as bits
  // (1 Alt, 2 Ctrl, 4 Meta, 8 Shift).
  async press({ key, code, keyCode, text, modifiers = 0 }) {
    await this.send("Input.dispatchKeyEvent",
      { type: text ? "keyDown" : "rawKeyDown", key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
        text, modifiers });
    await this.send("Input.dispatchKeyEvent",
      { type: "keyUp", key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers });
  }

  // The page's pixels in `clip` as the browser shows them, as PNG bytes.
  async screenshot(clip) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png", clip: { ...clip, scale: 1 } });
    return Buffer.from(data, "base64");
  }
}
