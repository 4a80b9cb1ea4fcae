// Runs the WebAssembly module in node as the page runs it: the files of a
// host directory put into drive A: (/A), keys typed through kxcv_keys, and
// when the program ends every file of /A written back to the directory.
// Prints the frames seen, the waits and the exit code; exits with the code.
//
//   node run_module.js BUILD_WEB_DIR DRIVE_DIR KEYS [PROGRAM_ARGS...]
//
// KEYS: key-script tokens, all typed at once (they wait in the queue until
// the program asks); '' for none. The run ends when the program ends, or
// with exit code 3 when it waits for a key and none is left to type.
'use strict';
const fs = require('fs');
const path = require('path');

const [moduleDir, driveDir, keys, ...args] = process.argv.slice(2);
const createKxcv = require(path.resolve(moduleDir, 'kxcv.js'));

let frames = 0, waits = 0, buzzes = 0, keysSent = false, kx = null;
const started = Date.now();

function writeBack(code) {
  for (const name of kx.FS.readdir('/A')) {
    if (name === '.' || name === '..') continue;
    const stat = kx.FS.stat('/A/' + name);
    if (kx.FS.isFile(stat.mode)) fs.writeFileSync(path.join(driveDir, name), kx.FS.readFile('/A/' + name));
  }
  const ms = Date.now() - started;
  console.log(`frames=${frames} waits=${waits} buzzes=${buzzes} exit=${code} ms=${ms}`);
  process.exit(code);
}

// A wait with no frame and no exit after it for this long: no key is left.
const kIdleMs = 3000;
let idleTimer = null;
function noteActivity() {
  if (idleTimer) clearTimeout(idleTimer);
  idleTimer = null;
}
createKxcv({
  // Node has fetch, but this Emscripten's fetch of a file path fails.
  wasmBinary: fs.readFileSync(path.resolve(moduleDir, 'kxcv.wasm')),
  onFrame(rgba) {
    if (rgba.length !== 640 * 400 * 4) throw new Error('frame of ' + rgba.length + ' bytes');
    frames++;
    noteActivity();
  },
  onWait() {
    waits++;
    noteActivity();
    idleTimer = setTimeout(() => {
      console.error('run_module: the program waits for a key and none is left');
      writeBack(3);
    }, kIdleMs);
  },
  onBuzzer(on) { if (on) buzzes++; },
  onExit(code) { writeBack(code); },
  print(line) { console.log(line); },
  printErr(line) { console.error(line); },
}).then((module) => {
  kx = module;
  for (const name of fs.readdirSync(driveDir)) {
    const file = path.join(driveDir, name);
    if (fs.statSync(file).isFile()) kx.FS.writeFile('/A/' + name, fs.readFileSync(file));
  }
  if (keys && kx.ccall('kxcv_keys', 'number', ['string'], [keys]) !== 0) {
    console.error('run_module: malformed keys: ' + keys);
    process.exit(2);
  }
  kx.callMain(args);
});
