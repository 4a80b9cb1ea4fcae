// kxcv in a web page: the screen on a canvas, the PC keyboard as the
// PC-9801's, the buzzer through WebAudio, and drive A: as the page's own
// directory of the user's files (or a real folder where the browser lets a
// page write one).
'use strict';

(() => {
  const W = 640, H = 400;
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen'), screenBox = $('screen-box'), field = $('keys');
  const statusLine = $('status'), fileList = $('files'), log = $('log');
  const context = canvas.getContext('2d');
  const picture = context.createImageData(W, H);

  // What a test watches: buzzer switches with their audio time, key waits,
  // frames (and when the first came, when kxcv was started: milliseconds
  // since navigation), bells, exits, and the running module.
  const test = window.kxcvTest = { buzzer: [], waits: 0, frames: 0, bells: 0, exits: [], running: false };

  // ---- Drive A: ----
  // The page's copy of the drive, carried from one run to the next.
  const drive = new Map();          // name -> Uint8Array
  const written = new Set();        // names the program wrote or replaced
  let seen = new Map();             // name -> what /A showed of it last time
  let folder = null;                // a local folder that is drive A:, if any
  let folderWrites = Promise.resolve();
  const links = new Map();          // name -> {bytes, url} of its download
  const byteCount = new Intl.NumberFormat('en');

  let kx = null;                    // the running module
  let started = false;
  let run = null;                   // this run's kxcv: lines and written files

  // ---- Disk images ----
  // A PC-9801 disk image the user gives is a drive of its own: a floppy's
  // is B:, a hard disk's the next fixed drive. It lies in /images, out of
  // drive A:, and is mapped by the command line, so it is taken at a start
  // only; what the program wrote into it is offered once the program has
  // ended, when its journal has been committed and removed.
  const images = new Map();         // name -> 'floppy' or 'fixed'
  let imageSeen = new Map();        // name -> its bytes as the run was given them

  const le32 = (b, at) => (b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24) >>> 0;
  const startsWith = (b, text) => [...text].every((c, i) => b[i] === c.charCodeAt(0));
  const RAW_FLOPPIES = [1261568, 1474560, 737280, 655360];

  // Known by its content as the program knows it: a D88, NFD or NHD
  // header, an FDI or HDI header that matches the size, a raw floppy's
  // size; a raw hard disk only with an image's extension as well.
  function imageKind(name, b) {
    if (b.length >= 0x2B0) {
      const size = le32(b, 0x1C), first = le32(b, 0x20);
      if ([0x00, 0x10, 0x20, 0x30, 0x40].includes(b[0x1B]) && (b[0x1A] === 0x00 || b[0x1A] === 0x10) &&
          size >= 0x2A0 && size <= b.length && (first === 0 || first === 0x2A0 || first === 0x2B0)) return 'floppy';
    }
    if (startsWith(b, 'T98FDDIMAGE.R0\0')) return 'floppy';
    if (startsWith(b, 'T98HDDIMAGE.R0\0')) return 'fixed';
    if (b.length >= 32 && le32(b, 0) === 0) {
      const header = le32(b, 8), data = le32(b, 12), bps = le32(b, 16);
      const spt = le32(b, 20), heads = le32(b, 24), cyl = le32(b, 28);
      if (header >= 32 && header + data === b.length && [256, 512, 1024, 2048].includes(bps) &&
          bps * spt * heads * cyl === data) return heads <= 2 && cyl <= 85 ? 'floppy' : 'fixed';
    }
    if (RAW_FLOPPIES.includes(b.length)) return 'floppy';
    if (/\.(hdd|thd|hdi|nhd|img)$/i.test(name) && b.length % 512 === 0 && b.length >= 4 * 1024 * 1024) return 'fixed';
    return null;
  }

  // The image drives: the first floppy image is B:, the others and the
  // hard disks take C: on, in the order of their names.
  function imageDrives() {
    const names = [...images.keys()].sort();
    const floppies = names.filter((n) => images.get(n) === 'floppy');
    const order = floppies.slice(0, 1).concat(names.filter((n) => n !== floppies[0]));
    let letter = 'C'.charCodeAt(0);
    return order.map((n) => {
      const kind = images.get(n);
      return { letter: n === floppies[0] ? 'B' : String.fromCharCode(letter++), name: n, kind };
    });
  }

  function imageArguments() {
    return imageDrives().map((d) => '--drive=' + d.letter + '=/images/' + d.name + ',' + d.kind);
  }

  function putImages() {
    try { kx.FS.mkdir('/images'); } catch (e) { /* there already */ }
    imageSeen = new Map();
    for (const name of images.keys()) {
      kx.FS.writeFile('/images/' + name, drive.get(name));
      imageSeen.set(name, drive.get(name));
    }
  }

  // After the run: an image the program changed, read back whole.
  function scanImages(thisRun) {
    const changed = [];
    for (const [name, given] of imageSeen) {
      let now;
      try { now = kx.FS.readFile('/images/' + name); } catch (e) { continue; }
      if (now.length === given.length && now.every((byte, i) => byte === given[i])) continue;
      if (drive.get(name) !== given) continue;  // given again by the user meanwhile
      drive.set(name, now);
      written.add(name);
      thisRun.written.add(name);
      changed.push(name);
    }
    imageSeen = new Map();
    if (changed.length) {
      writeBack(changed, []);
      showFiles();
    }
  }

  function signature(st) { return st.ino + ':' + st.size + ':' + st.mtime.getTime(); }

  function listA() {
    const now = new Map();
    for (const name of kx.FS.readdir('/A')) {
      if (name === '.' || name === '..') continue;
      const st = kx.FS.stat('/A/' + name);
      if (kx.FS.isFile(st.mode)) now.set(name, signature(st));
    }
    return now;
  }

  // After the program has worked: which files it wrote, replaced or removed.
  // A replaced file is a new file under the old name (the program writes a
  // temporary and renames it), so its inode changes even when its size and
  // time do not.
  function scanDrive() {
    if (!kx) return;
    const now = listA();
    const changed = [], removed = [];
    for (const [name, sig] of now) {
      if (seen.get(name) === sig) continue;
      drive.set(name, kx.FS.readFile('/A/' + name));
      written.add(name);
      changed.push(name);
      if (run) run.written.add(name);
    }
    for (const name of seen.keys()) {
      if (now.has(name)) continue;
      drive.delete(name);
      written.delete(name);
      removed.push(name);
    }
    seen = now;
    if (changed.length || removed.length) {
      writeBack(changed, removed);
      showFiles();
    }
  }

  // Writes a change of drive A: into the local folder, in the order that
  // keeps the program's rule that no old file is lost before its backup is
  // there: backups first, then the other files, then what was removed. Each
  // file is replaced whole when its writer closes.
  function writeBack(changed, removed) {
    if (!folder) return;
    const dir = folder;
    const isBackup = (name) => /\.bak$/i.test(name);
    const order = changed.filter(isBackup).concat(changed.filter((n) => !isBackup(n)));
    const snapshot = order.map((name) => [name, drive.get(name)]);
    folderWrites = folderWrites.then(async () => {
      for (const [name, bytes] of snapshot) {
        const handle = await dir.getFileHandle(name, { create: true });
        const out = await handle.createWritable();
        await out.write(bytes);
        await out.close();
      }
      for (const name of removed) {
        try { await dir.removeEntry(name); } catch (e) { if (e.name !== 'NotFoundError') throw e; }
      }
    }).catch((e) => report('kxcv: the folder could not be written: ' + e.message));
  }

  // A download's bytes become a blob only when it is clicked: making a blob
  // of each of a thousand pieces at every change would take seconds.
  function downloadUrl(name) {
    const bytes = drive.get(name);
    let link = links.get(name);
    if (!link || link.bytes !== bytes) {
      if (link) URL.revokeObjectURL(link.url);
      link = { bytes, url: URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' })) };
      links.set(name, link);
    }
    return link.url;
  }

  function downloadLink(name, text) {
    const download = document.createElement('a');
    download.href = '#';
    download.download = name;
    download.textContent = text;
    download.addEventListener('click', () => { download.href = downloadUrl(name); });
    return download;
  }

  // ---- Commands on a copy ----
  // A kxcv command line in a module of its own, on copies of files (path
  // in its MEMFS -> bytes), so that the program's run, ended or not, is
  // left as it is. Its kxcv: lines are reported once it has ended; gives
  // the exit code, the lines and the module, whose files hold what it
  // wrote.
  async function runOnCopy(files, args) {
    const lines = [];
    let exited;
    const exit = new Promise((resolve) => { exited = resolve; });
    const module = await window.createKxcv({
      onExit: (code) => exited(code),
      print(line) { console.log(line); },
      printErr(line) {
        console.warn(line);
        if (/^kxcv: /.test(line)) lines.push(line);
      },
    });
    for (const [path, bytes] of files) module.FS.writeFile(path, bytes);
    try {
      module.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
    const code = await exit;
    // The log scrolled to this command's first line, the lines before it
    // (a run's, another command's) above it.
    const first = log.hidden ? 0 : log.scrollHeight;
    for (const line of lines) report(line);
    log.scrollTop = first;
    return { code, lines, module };
  }

  // What a command made of a file ({bytes, url} or more), kept while the
  // drive holds the same bytes under that name.
  function madeOf(made, name) {
    const entry = made.get(name);
    return entry && entry.bytes === drive.get(name) ? entry : null;
  }

  function keepMade(made, name, entry) {
    const old = made.get(name);
    if (old && old.url) URL.revokeObjectURL(old.url);
    made.set(name, entry);
  }

  // A CSV or address data file, known by its first bytes.
  const ADDRESS_END = [...'ADDRES_DAT_END:'].map((c) => c.charCodeAt(0));

  function holdsEntries(name) {
    const bytes = drive.get(name);
    if (backup(name) || images.has(name) || !bytes || !bytes.length) return false;
    return bytes[0] === 0x22 || bytes[0] === 0x3B || ADDRESS_END.every((c, i) => bytes[i] === c);
  }

  // ---- Contacts ----
  // Beside each CSV or address data file kxcv wrote, its entries as
  // contacts: --export-vcard on a copy of the file.
  const contacts = new Map();       // name -> {bytes, url} of its cards

  function offersContacts(name) { return written.has(name) && holdsEntries(name); }

  function contactsName(name) {
    return /\.(dat|k3)$/i.test(name) ? name.replace(/\.[^.]*$/, '.vcf') : name + '.vcf';
  }

  async function exportContacts(name, bytes) {
    const out = contactsName(name);
    const { code, module } = await runOnCopy([['/A/' + name, bytes]], ['--export-vcard=' + name, '--output=' + out]);
    if (code !== 0) throw new Error('the contacts export failed (the reason is above)');
    return module.FS.readFile('/A/' + out);
  }

  function contactsLink(name) {
    const link = document.createElement('a');
    link.href = '#';
    link.className = 'contacts';
    link.download = contactsName(name);
    link.textContent = 'Download as contacts (.vcf)';
    link.addEventListener('click', (event) => {
      const bytes = drive.get(name);
      const made = madeOf(contacts, name);
      if (made) {
        link.href = made.url;
        return;
      }
      event.preventDefault();
      if (link.dataset.busy) return;
      link.dataset.busy = '1';
      exportContacts(name, bytes).then((cards) => {
        const url = URL.createObjectURL(new Blob([cards], { type: 'text/vcard' }));
        keepMade(contacts, name, { bytes, url });
        link.href = url;
        delete link.dataset.busy;
        link.click();
      }).catch((e) => {
        delete link.dataset.busy;
        report('kxcv: ' + name + ': ' + e.message);
      });
    });
    return link;
  }

  // ---- Postal codes ----
  // Beside each file of entries, given or written, a copy of it with the
  // seven-digit postal codes filled in from the addresses: --postal-codes
  // on a copy, with the table served beside the page (fetched once). The
  // copy is offered under the file's own name; the drive's file stays.
  const corrected = new Map();      // name -> {bytes, busy} / {bytes, url} / {bytes, failed: words}
  const TABLE = 'postal-codes.bin';
  let postalTable = null;           // the promise of the table's bytes

  function fetchPostalTable() {
    if (!postalTable) {
      postalTable = fetch(TABLE).then(async (response) => {
        if (!response.ok) throw new Error('the server answered ' + response.status + ' ' + response.statusText);
        return new Uint8Array(await response.arrayBuffer());
      }).catch((e) => {
        postalTable = null;  // tried again at the next click
        const why = fromFile ? 'a page opened from a file cannot fetch it; serve the folder of the build ' +
                               '(scripts/web) and open its address' : 'it could not be fetched (' + e.message + ')';
        throw new Error('Postal codes need the table ' + TABLE + ' beside the page: ' + why + '.');
      });
    }
    return postalTable;
  }

  async function fillPostalCodes(name, bytes) {
    const table = await fetchPostalTable();
    const { code, lines, module } = await runOnCopy([['/' + TABLE, table], ['/A/' + name, bytes]],
      ['--postal-codes=' + name, '--postal-table=/' + TABLE, '--output=/' + name]);
    if (code !== 0) throw new Error('the postal codes were not filled in (the reason is under the screen)');
    // The summary, "N entries: C changed, K kept, D doubtful", the last line.
    const summary = lines.length ? lines[lines.length - 1].replace('kxcv: ' + name + ': ', '') : '';
    return { copy: module.FS.readFile('/' + name), summary };
  }

  function correctPostalCodes(name) {
    const bytes = drive.get(name);
    keepMade(corrected, name, { bytes, busy: true });
    showFiles();
    fillPostalCodes(name, bytes).then(({ copy, summary }) => {
      const url = URL.createObjectURL(new Blob([copy], { type: 'application/octet-stream' }));
      keepMade(corrected, name, { bytes, url, summary });
    }).catch((e) => {
      report('kxcv: ' + name + ': ' + e.message);
      keepMade(corrected, name, { bytes, failed: e.message });
    }).then(showFiles);
  }

  // The button, and under it what its last click made of the file as it
  // is.
  function postalControls(name) {
    const made = madeOf(corrected, name);
    const box = Object.assign(document.createElement('span'), { className: 'postal' });
    const button = Object.assign(document.createElement('button'), { type: 'button', textContent: 'Postal codes',
      title: 'A copy of ' + name + ' with its postal codes filled in from the addresses' });
    button.disabled = !!(made && made.busy);
    button.addEventListener('click', () => correctPostalCodes(name));
    box.append(button);
    if (made) box.append(postalResult(name, made));
    return box;
  }

  // The corrected copy's download, that it is being made, or why there is
  // none.
  function postalResult(name, made) {
    const result = document.createElement('span');
    if (made.url) {
      result.className = 'result';
      const link = Object.assign(document.createElement('a'), { href: made.url, download: name,
        className: 'corrected', textContent: 'Download the corrected copy of ' + name });
      result.append(link, ' (' + (made.summary ? made.summary + '; ' : '') +
                    'each change and doubt is listed under the screen)');
    } else {
      result.className = made.busy ? 'result busy' : 'result failed';
      result.textContent = made.busy ? 'Filling in the postal codes…' : made.failed;
    }
    return result;
  }

  function showFiles() {
    for (const [name, link] of links) {
      if (drive.get(name) !== link.bytes) { URL.revokeObjectURL(link.url); links.delete(name); }
    }
    fileList.replaceChildren(...[...drive.keys()].sort().map((name) => {
      const item = document.createElement('li');
      if (written.has(name)) item.className = 'written';
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = name;
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = byteCount.format(drive.get(name).length) + ' bytes';
      item.append(label, size, downloadLink(name, 'Download'));
      if (offersContacts(name)) item.append(contactsLink(name));
      if (holdsEntries(name)) item.append(postalControls(name));
      return item;
    }));
  }

  function putIntoA(name, bytes) {
    kx.FS.writeFile('/A/' + name, bytes);
    seen.set(name, signature(kx.FS.stat('/A/' + name)));
  }

  // The user's files: into the drive, and into the running program's /A
  // at once (the program sees a file at its next look-up, as on a PC).
  async function addFiles(files) {
    // A dropped folder comes as an entry that cannot be read: passed over.
    const read = (await Promise.all([...files].map(async (f) => {
      try {
        return [f.name, new Uint8Array(await f.arrayBuffer())];
      } catch (e) {
        report('kxcv: ' + f.name + ' could not be read (drop files, or use "Open folder")');
        return null;
      }
    }))).filter((entry) => entry);
    for (const [name, bytes] of read) {
      drive.set(name, bytes);
      written.delete(name);
      const kind = imageKind(name, bytes);
      if (kind) {
        images.set(name, kind);
        if (test.running) report('kxcv: the disk image ' + name + ' becomes a drive when kxcv starts again');
        continue;
      }
      images.delete(name);
      if (kx && test.running) putIntoA(name, bytes);
    }
    if (folder) writeBack(read.map(([name]) => name), []);
    showFiles();
    if (!started && read.length) start();
  }

  async function openFolder() {
    if (test.running) {
      // The folder replaces the drive's files whole: only between runs.
      report('kxcv: open the folder before kxcv starts or after it has ended');
      return;
    }
    let dir;
    try {
      dir = await window.showDirectoryPicker({ mode: 'readwrite' });
    } catch (e) {
      return;  // the user closed the picker
    }
    folder = dir;
    drive.clear();
    written.clear();
    images.clear();
    for await (const [name, handle] of dir.entries()) {
      if (handle.kind !== 'file') continue;
      const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
      drive.set(name, bytes);
      const kind = imageKind(name, bytes);
      if (kind) images.set(name, kind);
    }
    $('drive-kind').textContent = 'Drive A: is the folder "' + dir.name + '": kxcv writes its files there.';
    showFiles();
    start();
  }

  // ---- The program ----
  function report(line) {
    log.hidden = false;
    log.textContent += line + '\n';
    fit();
  }

  // Why the module cannot run here, in words, in the screen's place.
  function cannotRun(words) {
    started = false;
    test.cannotRun = words;
    statusLine.textContent = 'kxcv cannot run as this page was opened.';
    const welcome = $('welcome');
    const problem = Object.assign(document.createElement('p'), { className: 'problem', textContent: words });
    welcome.replaceChildren(problem);
    if (words === NOT_FROM_FILE) {
      const link = Object.assign(document.createElement('a'), { href: 'kxcv.html', className: 'button primary',
                                                               textContent: 'Open kxcv.html' });
      welcome.append(link);
    }
    welcome.hidden = false;
    document.body.classList.remove('running');
    fit();
  }

  const fromFile = location.protocol === 'file:';
  const oneFile = !document.querySelector('script[src]');
  const NOT_FROM_FILE = 'This browser does not load kxcv.wasm beside a page opened from a file. ' +
    'Open kxcv.html instead (the whole page in one file, built beside index.html), ' +
    'or serve this folder (scripts/web) and open its address.';

  const nameIs = (name) => [...drive.keys()].some((n) => n.toLowerCase() === name.toLowerCase());

  // The direction, from what the user gave: the program's default (address
  // data to CSV) unless there is a CSV and no address data, which the
  // user can only mean to convert the other way.
  function programArguments() {
    return !nameIs('KXmadd.DAT') && nameIs('KXmadd.K3') ? ['/M0'] : [];
  }

  // again: the direction of the run before, as "Start again" repeats it
  // (the first run's output is on the drive beside its input by then).
  let lastArguments = [];
  async function start(again) {
    started = true;
    test.started = performance.now();
    $('exit').hidden = true;
    log.hidden = true;
    log.textContent = '';
    $('welcome').hidden = true;
    document.body.classList.add('running');
    document.body.classList.remove('ended');
    fit();
    if (typeof window.createKxcv !== 'function') {
      cannotRun(fromFile ? NOT_FROM_FILE : 'kxcv.js did not load: serve the page from the build (scripts/web).');
      return;
    }
    const args = again ? lastArguments : programArguments();
    lastArguments = args;
    statusLine.textContent = (args.length ? 'CSV to address data (KXmadd.K3 to KXmadd.DAT)'
                                          : 'Address data to CSV (KXmadd.DAT to KXmadd.K3)') +
      ': RETURN and y convert, y again ends. Drive A: holds your ' + (drive.size - images.size) +
      ' file' + (drive.size - images.size === 1 ? '' : 's') + '.' +
      imageDrives().map((d) => ' ' + d.letter + ': is ' + d.name + '.').join('');
    run = { lines: [], written: new Set() };
    const thisRun = run;
    let module;
    try {
      module = await window.createKxcv({
        onFrame(rgba) {
          picture.data.set(rgba);
          context.putImageData(picture, 0, 0);
          if (!test.frames) test.firstFrame = performance.now();
          test.frames++;
        },
        onWait() {
          test.lastWait = performance.now();
          scanDrive();
          test.waits++;
        },
        onBuzzer: buzzer,
        onExit(code) {
          scanDrive();
          scanImages(thisRun);
          test.running = false;
          test.exits.push(code);
          buzzer(false);
          ended(thisRun, code);
        },
        print(line) { console.log(line); },
        // The program's own lines are kxcv: lines; the runtime's notes (a
        // .wasm served with another type than application/wasm, which it
        // then loads another way) stay in the console.
        printErr(line) {
          console.warn(line);
          if (/^kxcv: /.test(line)) {
            thisRun.lines.push(line);
            report(line);
          }
        },
      });
    } catch (e) {
      console.error(e);
      cannotRun(fromFile && !oneFile ? NOT_FROM_FILE : 'kxcv could not start in this browser: ' + e.message);
      return;
    }
    kx = test.module = module;
    seen = new Map();
    for (const [name, bytes] of drive) if (!images.has(name)) putIntoA(name, bytes);
    putImages();
    test.running = true;
    focusField();
    kx.callMain(imageArguments().concat(args));
  }

  // The end, in words: which files this run wrote, or that it wrote
  // nothing, with the program's reasons above.
  function ended(thisRun, code) {
    const made = [...thisRun.written].filter((n) => drive.has(n))
      .sort((a, b) => backup(a) - backup(b) || (a < b ? -1 : 1));
    const exit = $('exit');
    let words;
    if (made.length) {
      const list = made.map((n) => n + ' (' + byteCount.format(drive.get(n).length) + ' bytes)');
      words = 'Done: kxcv wrote ' + list.join(', ') + ', ready to download.';
      if (thisRun.lines.length) words += ' It also reported the lines above.';
    } else if (thisRun.lines.length) {
      words = 'The conversion failed: nothing was written (the reason is above).';
    } else {
      words = 'kxcv has ended without writing a file.';
    }
    if (code !== 255) words += ' (kxcv stopped with code ' + code + '.)';
    exit.className = made.length && !thisRun.lines.length ? 'ok' : made.length ? 'mixed' : 'failed';
    $('exit-text').textContent = words;
    // The written files' downloads at hand (on a phone the list is far below).
    $('exit-files').replaceChildren(...made.filter((n) => !backup(n)).flatMap((n) =>
      offersContacts(n) ? [downloadLink(n, 'Download ' + n), contactsLink(n)] : [downloadLink(n, 'Download ' + n)]));
    statusLine.textContent = 'kxcv has ended. ' +
      (made.length ? 'Its files are in the list, to download.' : 'Nothing was written.');
    exit.hidden = false;
    document.body.classList.add('ended');
    document.body.classList.remove('running');
    fit();
  }

  function backup(name) { return /\.bak$/i.test(name) ? 1 : 0; }

  // ---- Keys ----
  // Keys are typed as key-script tokens; the module queues them and hands
  // each to the keyboard when the program asks for a key.
  function type(tokens) {
    if (!kx || !test.running) return;
    if (kx.ccall('kxcv_keys', 'number', ['string'], [tokens]) !== 0) bell();
  }

  // A key the program cannot take: the visual bell, as a page has no other.
  function bell() {
    test.bells++;
    canvas.classList.add('bell');
    setTimeout(() => canvas.classList.remove('bell'), 150);
  }

  const NAMED = {
    Escape: 'ESC', Enter: 'RETURN', Backspace: 'BS', Tab: 'TAB', ' ': 'SPACE',
    ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT',
    PageDown: 'ROLLUP', PageUp: 'ROLLDOWN', Insert: 'INS', Delete: 'DEL',
    Home: 'HOME', End: 'HELP', F12: 'STOP', Pause: 'STOP',
    F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9', F10: 'F10',
  };

  function textToken(text) { return '"' + text.replace(/[\\"]/g, '\\$&') + '"'; }

  // The key-script token of a keyboard event, or '' for a key the program
  // does not get (modifiers alone, the browser's own shortcuts).
  function keyToken(e) {
    if (e.metaKey) return '';
    const digit = /^Numpad([0-9])$/.exec(e.code);
    if (digit && e.key === digit[1]) return 'KP' + digit[1];
    const name = NAMED[e.key];
    if (name) {
      if (e.ctrlKey || e.altKey) return '';
      return e.shiftKey && name !== 'SPACE' ? 'SHIFT+' + name : name;
    }
    if ([...e.key].length !== 1) return '';
    // AltGr comes as Ctrl and Alt together: the character it makes.
    if (e.ctrlKey && !e.altKey) {
      const c = e.key.toUpperCase();
      return /^[A-Z@[\\\]^_]$/.test(c) ? 'CTRL+' + c : '';
    }
    if (e.altKey && !e.ctrlKey) return '';
    if (e.key === '"') return textToken(e.key);
    if (e.key.charCodeAt(0) > 0x20 && e.key.charCodeAt(0) < 0x7F) return e.key;
    return textToken(e.key);
  }

  let composing = false;

  field.addEventListener('keydown', (e) => {
    wakeAudio();
    if (e.isComposing || composing || e.keyCode === 229) return;  // the input method's own
    const token = keyToken(e);
    if (!token) return;
    e.preventDefault();
    type(token);
  });

  // Text from the input method, or any text put into the field without a
  // key: each character as the input front end delivers it. One token a
  // character, so that one without a Shift-JIS form drops alone.
  function typeText(text) {
    for (const c of text) {
      if (c.codePointAt(0) >= 0x20 && c.codePointAt(0) !== 0x7F) type(textToken(c));
    }
  }

  field.addEventListener('compositionstart', () => { composing = true; });
  field.addEventListener('compositionend', (e) => {
    composing = false;
    typeText(e.data || '');
    field.value = '';
  });
  field.addEventListener('input', (e) => {
    if (composing || e.isComposing) return;
    if (e.inputType === 'insertText' && e.data) typeText(e.data);
    if (e.inputType !== 'insertCompositionText') field.value = '';
  });

  // The field takes the focus by itself only after a mouse or a keyboard:
  // after a finger, it would open the on-screen keyboard over the screen
  // (a tap on the screen opens it, to type a name).
  let touched = window.matchMedia('(pointer: coarse)').matches;
  document.addEventListener('pointerdown', (e) => { touched = e.pointerType === 'touch'; }, true);
  function focusField() { if (!touched) field.focus(); }

  // Keys meant for the program reach it whatever part of the page was
  // clicked last (a Download link, a button), and the field takes the focus
  // back; only a real text field keeps its keys.
  function takesText(element) {
    if (!element || element === field) return false;
    if (element.isContentEditable) return true;
    if (element.tagName === 'TEXTAREA' || element.tagName === 'SELECT') return true;
    return element.tagName === 'INPUT' &&
      !/^(button|submit|reset|checkbox|radio|file|range|color|image)$/.test(element.type);
  }
  window.addEventListener('keydown', (e) => {
    if (e.target === field || takesText(e.target) || !test.running) return;
    if (e.isComposing || e.keyCode === 229) return;
    const token = keyToken(e);
    if (!token) return;
    e.preventDefault();
    wakeAudio();
    field.focus();
    type(token);
  });

  // The field keeps the focus, so that keys and the input method reach it.
  field.addEventListener('focus', () => screenBox.classList.add('focused'));
  field.addEventListener('blur', () => screenBox.classList.remove('focused'));
  screenBox.addEventListener('mousedown', (e) => {
    if (e.target.closest('#welcome')) return;  // its own button and words
    e.preventDefault();
    field.focus();
    wakeAudio();
  });
  window.addEventListener('focus', () => focusField());

  // A key button keeps the focus where it was: on a phone, a focus on the
  // field would open the on-screen keyboard at every tap.
  for (const button of document.querySelectorAll('#pc98-keys button, #touch-keys button')) {
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      wakeAudio();
      type(button.dataset.key);
      if (document.activeElement === button) field.focus();
    });
  }

  // ---- The buzzer ----
  // The PC-9801's buzzer as the window's audio plays it: a square wave of
  // 2000 Hz, half on, at a quarter of full scale. One second of it holds a
  // whole number of periods, so it loops without a seam.
  let audio = null, wave = null, voice = null;

  function audioContext() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      audio = new Context();
      const rate = audio.sampleRate;
      wave = audio.createBuffer(1, rate, rate);
      const samples = wave.getChannelData(0);
      for (let i = 0; i < rate; i++) samples[i] = (i * 2000) % rate < rate / 2 ? 0.25 : -0.25;
      test.wave = wave;
    }
    return audio;
  }

  // Browsers start audio only after the user did something on the page.
  function wakeAudio() {
    const a = audioContext();
    if (a && a.state === 'suspended') a.resume();
  }

  function buzzer(on) {
    const a = audioContext();
    if (!a) return;
    const time = a.currentTime;
    if (on && !voice) {
      voice = a.createBufferSource();
      voice.buffer = wave;
      voice.loop = true;
      voice.connect(a.destination);
      voice.start(time);
    } else if (!on && voice) {
      voice.stop(time);
      voice = null;
    } else {
      return;
    }
    test.buzzer.push({ on, time, state: a.state });
  }

  // ---- The screen's size ----
  // The largest whole number of device pixels per PC-9801 pixel that fits
  // beside the drive's list and above the key row. On a narrow screen the
  // page is one column and the screen takes its whole width instead, at
  // whatever scale that is.
  const machine = $('machine');
  const narrow = window.matchMedia('(max-width: 700px)');
  function fit() {
    if (narrow.matches) {
      canvas.style.width = canvas.style.height = '';
      $('welcome').style.minHeight = '';
      sharpness(canvas.clientWidth * (window.devicePixelRatio || 1) / W);
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    let height = machine.clientHeight;
    for (const part of machine.children) {
      if (part !== screenBox && part.offsetHeight) height -= part.offsetHeight + 8;
    }
    // A column narrower than the screen itself (a window between a phone's
    // and a laptop's) shrinks it to the column's width rather than spill
    // it over the drive's list; a short window lets the page scroll.
    const across = machine.clientWidth * ratio / W;
    const whole = Math.floor(Math.min(across, height * ratio / H));
    const scale = whole >= 1 ? whole : Math.min(1, across);
    canvas.style.width = (W * scale / ratio) + 'px';
    canvas.style.height = (H * scale / ratio) + 'px';
    sharpness(scale);
    $('welcome').style.minHeight = canvas.style.height;
  }
  narrow.addEventListener('change', fit);

  // Hard-edged pixels down to one device pixel each; below that a smoothed
  // picture keeps thin lines that dropped rows and columns would lose.
  function sharpness(devicePixels) {
    canvas.style.imageRendering = devicePixels >= 1 || !devicePixels ? '' : 'auto';
  }
  new ResizeObserver(fit).observe(machine);
  window.addEventListener('resize', fit);
  fit();

  // ---- Choosing files ----
  $('pick').addEventListener('change', (e) => { addFiles(e.target.files); e.target.value = ''; focusField(); });
  let dragDepth = 0;
  document.addEventListener('dragenter', (e) => { e.preventDefault(); dragDepth++; document.body.classList.add('dragging'); });
  document.addEventListener('dragleave', () => { if (--dragDepth <= 0) { dragDepth = 0; document.body.classList.remove('dragging'); } });
  document.addEventListener('dragover', (e) => { e.preventDefault(); e.dataTransfer.dropEffect = 'copy'; });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    dragDepth = 0;
    document.body.classList.remove('dragging');
    wakeAudio();
    addFiles(e.dataTransfer.files);
    focusField();
  });
  if (typeof window.showDirectoryPicker === 'function') {
    $('folder').hidden = false;
    $('folder').addEventListener('click', openFolder);
  }
  $('again').addEventListener('click', () => start(true));

  // Opened from a file, the served form runs only where the browser lets a
  // page read the file beside it, as the module does: asked at once, so that
  // the words come before the user gives a file.
  if (fromFile && !oneFile) {
    if (typeof window.createKxcv !== 'function') {
      cannotRun(NOT_FROM_FILE);
    } else {
      const probe = new XMLHttpRequest();
      probe.open('GET', 'kxcv.wasm');
      probe.responseType = 'arraybuffer';
      probe.onerror = () => { if (!test.running) cannotRun(NOT_FROM_FILE); };
      try { probe.send(); } catch (e) { cannotRun(NOT_FROM_FILE); }
    }
  }
  focusField();
})();
