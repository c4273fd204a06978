// change_one_pixel.mjs - a picture with one pixel changed, for the check
// that a capture test catches it.
//
//   node tests/install/change_one_pixel.mjs FILE.png [X Y]
//
// Inverts the red, green and blue of pixel (X, Y) (default: the middle) in
// place. Uses pngjs from tests/web (npm ci there first).
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";

const require = createRequire(new URL("../web/package.json", import.meta.url));
const { PNG } = require("pngjs");

const [file, x, y] = process.argv.slice(2);
if (!file) {
  console.error("usage: node change_one_pixel.mjs FILE.png [X Y]");
  process.exit(2);
}
const picture = PNG.sync.read(readFileSync(file));
const column = x === undefined ? picture.width >> 1 : Number(x);
const row = y === undefined ? picture.height >> 1 : Number(y);
const at = (row * picture.width + column) * 4;
for (let channel = 0; channel < 3; channel++) picture.data[at + channel] ^= 0xff;
writeFileSync(file, PNG.sync.write(picture));
console.log(`${file}: pixel (${column}, ${row}) changed`);
