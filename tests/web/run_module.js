// Runs the WebAssembly module in node as the page runs it: the files of a
// host directory put into drive A: (/A), keys typed through kxcv_keys, and
// when the program ends every file of /A written back to the directory.
// Prints the frames seen, the waits and the exit code; exits with the code.
//
//   node run_module.js [--frames=DIR] [--live] BUILD_WEB_DIR DRIVE_DIR KEYS [PROGRAM_ARGS...]
//
// --frames=DIR: every frame also written as DIR/N.rgba (N from 1; 640 x 400
// RGBA bytes).
// --live: KEYS are groups separated by " | ", each typed while the program
// waits (at an onWait), as a person at the page types; a call that does not
// answer 0 ends the run with exit code 4.
// KEYS: key-script tokens, all typed at once (they wait in the queue until
// the program asks); '' for none. The run ends when the program ends, or
// with exit code 3 when it waits for a key and none is left to type.
'use strict';
const fs = require('fs');
const path = require('path');

let argv = process.argv.slice(2);
let framesDir = null, live = false;
for (;;) {
  if (argv.length && argv[0].startsWith('--frames=')) framesDir = argv.shift().slice('--frames='.length);
  else if (argv[0] === '--live') live = argv.shift();
  else break;
}
const [moduleDir, driveDir, keys, ...args] = argv;
const createKxcv = require(path.resolve(moduleDir, 'kxcv.js'));

let frames = 0, waits = 0, buzzes = 0, kx = null;
let buzzOn = null, shortestBuzz = null;  // the shortest sound, in ms
let started = 0;  // when main starts: the run's time leaves out loading and copying

function writeBack(code) {
  const ms = Date.now() - started;
  for (const name of kx.FS.readdir('/A')) {
    if (name === '.' || name === '..') continue;
    const stat = kx.FS.stat('/A/' + name);
    if (kx.FS.isFile(stat.mode)) fs.writeFileSync(path.join(driveDir, name), kx.FS.readFile('/A/' + name));
  }
  console.log(`frames=${frames} waits=${waits} buzzes=${buzzes} shortest=${shortestBuzz} exit=${code} ms=${ms}`);
  process.exit(code);
}

let liveGroups = [];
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
    if (framesDir) fs.writeFileSync(path.join(framesDir, frames + '.rgba'), rgba);
    noteActivity();
  },
  onWait() {
    waits++;
    noteActivity();
    if (live && liveGroups.length) {
      const group = liveGroups.shift();
      setTimeout(() => {
        const answer = kx.ccall('kxcv_keys', 'number', ['string'], [group]);
        if (answer !== 0) {
          console.error('run_module: kxcv_keys answered ' + answer + ' for ' + group);
          writeBack(4);
        }
      }, 10);
      return;
    }
    idleTimer = setTimeout(() => {
      console.error('run_module: the program waits for a key and none is left');
      writeBack(3);
    }, kIdleMs);
  },
  onBuzzer(on) {
    if (on) {
      buzzes++;
      buzzOn = Date.now();
    } else if (buzzOn !== null) {
      const length = Date.now() - buzzOn;
      if (shortestBuzz === null || length < shortestBuzz) shortestBuzz = length;
      buzzOn = null;
    }
  },
  onExit(code) { writeBack(code); },
  print(line) { console.log(line); },
  printErr(line) { console.error(line); },
}).then((module) => {
  kx = module;
  for (const name of fs.readdirSync(driveDir)) {
    const file = path.join(driveDir, name);
    if (fs.statSync(file).isFile()) kx.FS.writeFile('/A/' + name, fs.readFileSync(file));
  }
  if (live) liveGroups = keys.split(' | ');
  else if (keys && kx.ccall('kxcv_keys', 'number', ['string'], [keys]) !== 0) {
    console.error('run_module: malformed keys: ' + keys);
    process.exit(2);
  }
  started = Date.now();
  kx.callMain(args);
});
