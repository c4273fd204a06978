// video_plays.mjs - a run's video in the form to share plays in Chromium.
//
//   node tests/web/video_plays.mjs out/sysinfo/run.webm
//
// Serves the file on a port of its own, loads it into a <video> in headless
// Chromium and plays it: the test passes when frames were decoded at the
// video's size and its time moved on. Exit status 0 or 1.
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { Chromium } from "./chromium.mjs";

const file = process.argv[2];
if (!file) {
  console.error("usage: node video_plays.mjs VIDEO.webm");
  process.exit(2);
}
const bytes = readFileSync(file);
const server = createServer((request, response) => {
  if (request.url === "/") {
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end("<!DOCTYPE html><title>video</title><body></body>");
  } else {
    response.writeHead(200, { "Content-Type": "video/webm", "Content-Length": bytes.length });
    response.end(bytes);
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const site = `http://127.0.0.1:${server.address().port}/`;

const browser = await Chromium.launch();
let failed = true;
try {
  const tab = await browser.newTab({ width: 800, height: 600 });
  await tab.navigate(site);
  const result = await tab.evaluate(`new Promise((resolve) => {
    const video = document.createElement("video");
    video.muted = true;
    video.src = "video.webm";
    document.body.appendChild(video);
    const give = (what) => resolve({ what, width: video.videoWidth, height: video.videoHeight,
      duration: video.duration, time: video.currentTime,
      frames: video.getVideoPlaybackQuality ? video.getVideoPlaybackQuality().totalVideoFrames : 0 });
    video.onerror = () => give("error " + (video.error ? video.error.code + " " + video.error.message : ""));
    video.onloadedmetadata = () => video.play().then(() => setTimeout(() => give("played"), 700),
                                                     (error) => give("play refused: " + error));
    video.onended = () => give("played");
    setTimeout(() => give("no answer in 15 s"), 15000);
  })`);
  console.log(`${file}: ${result.what}, ${result.width}x${result.height}, ${result.frames} frames decoded, ` +
              `at ${result.time.toFixed(2)} s of ${Number(result.duration).toFixed(2)} s`);
  failed = result.what !== "played" || result.width !== 704 || result.height !== 464 || result.frames < 1 ||
           !(result.time > 0);
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
