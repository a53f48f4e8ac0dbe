'use strict';
// Opens the sample book's launching page in headless Chromium with the open-source SWF emulator
// added, plays the book's movie, shows that its counter survives a reload and a restart, and shows
// where and in what form the emulator keeps the movie's shared object, compared with the player's
// stored-file format. Usage:
//   node proof.js --book DIR --emulator DIR --out DIR --screenshot FILE [--chromium PATH]

const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');
const sol = require('./sol');

const CHROMIUM_FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const EMULATOR_PATH = '/_emulator/';
const COUNTER = 'opened';
const WAIT_MS = 30000;

function parseArgs(argv) {
  const args = { chromium: '/usr/bin/chromium' };
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const needed of ['book', 'emulator', 'out', 'screenshot']) {
    if (!args[needed]) throw new Error(`--${needed} is missing`);
  }
  return args;
}

const args = parseArgs(process.argv.slice(2));
let passed = 0;
let failed = 0;

function check(ok, text) {
  if (ok) passed++; else failed++;
  console.log(`  ${ok ? 'ok  ' : 'FAIL'}  ${text}`);
  return ok;
}

function heading(text) { console.log(`\n== ${text}`); }

// The book identity, as the launcher reads it: the bookid attribute of drm_enabled.
function bookIdentity(bookDir) {
  const opf = fs.readdirSync(bookDir).find((f) => f.endsWith('.opf'));
  const match = /<drm_enabled\b[^>]*\bbookid="([^"]*)"/.exec(fs.readFileSync(path.join(bookDir, opf), 'utf8'));
  if (!match) throw new Error(`no bookid in ${opf}`);
  return match[1];
}

// ---- A static server for the book folder, with the emulator's files under /_emulator/ ----------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.swf': 'application/x-shockwave-flash', '.txt': 'text/plain', '.pdf': 'application/pdf', '.opf': 'application/xml' };

function startServer(bookDir, emulatorDir, fetched) {
  const roots = [{ prefix: EMULATOR_PATH, dir: path.resolve(emulatorDir) }, { prefix: '/', dir: path.resolve(bookDir) }];
  const server = http.createServer((req, res) => {
    let file = null;
    try {
      const urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      const root = roots.find((r) => urlPath.startsWith(r.prefix));
      const candidate = path.resolve(root.dir, `.${urlPath.slice(root.prefix.length - 1)}`);
      // Nothing outside the two folders is served, whatever the address says.
      if (candidate.startsWith(root.dir + path.sep)) file = candidate;
    } catch (e) { /* a malformed address is answered 404 */ }
    if (req.method !== 'GET' || !file) { res.writeHead(404); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      fetched.add(file);
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- The browser, as the launcher would drive the engine ----------------------------------------

// Runs in every document before its own scripts; acts in the top page only: the emulator's
// settings, the readers' data to restore (once per opening), and the emulator itself, added once
// the page is parsed. The emulator loads itself into the page's same-origin frames (the book
// frame with the page movies), but only into those without a RufflePlayer object of their own.
function documentCreatedScript({ emulatorSrc, restore }) {
  if (window.top !== window) return;
  window.RufflePlayer = { config: { autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false, logLevel: 'info' } };
  if (restore && !sessionStorage.getItem('pwv-restored')) {
    for (const [key, value] of Object.entries(restore)) localStorage.setItem(key, value);
    sessionStorage.setItem('pwv-restored', '1');
  }
  document.addEventListener('DOMContentLoaded', () => {
    const script = document.createElement('script');
    script.src = emulatorSrc;
    document.head.appendChild(script);
  });
}

async function openBrowser(profileDir, emulatorSrc, restore, log) {
  const context = await chromium.launchPersistentContext(profileDir, {
    executablePath: args.chromium, headless: true, args: CHROMIUM_FLAGS, viewport: { width: 1280, height: 720 },
  });
  await context.addInitScript(documentCreatedScript, { emulatorSrc, restore: restore || null });
  const page = context.pages()[0] || await context.newPage();
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  return { context, page };
}

// The page's stored items whose keys hold the book identity.
function bookItems(page, bookId) {
  return page.evaluate((id) => {
    const items = {};
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key.includes(id)) items[key] = localStorage.getItem(key);
    }
    return items;
  }, bookId);
}

function counterOf(base64) {
  const parsed = sol.parse(Buffer.from(base64, 'base64'));
  const entry = parsed.entries.find((e) => e.name === COUNTER);
  return entry && entry.value.type === 'number' ? entry.value.value : undefined;
}

// Waits until the movie has stored the expected counter; returns the items, or null.
async function waitForCounter(page, bookId, expected) {
  const end = Date.now() + WAIT_MS;
  for (;;) {
    const items = await bookItems(page, bookId);
    const values = Object.values(items);
    try {
      if (values.length === 1 && counterOf(values[0]) === expected) return items;
    } catch (e) { /* not a complete stored file yet */ }
    if (Date.now() > end) return null;
    await page.waitForTimeout(200);
  }
}

function emulatorNotes(log) {
  const version = log.map((l) => /New Ruffle instance created \(Version: ([^ |]+)/.exec(l)).find(Boolean);
  const movie = log.map((l) => /Loaded SWF version (\d+), resolution (\S+) @ (\S+) FPS/.exec(l)).find(Boolean);
  return { version: version && version[1], movie: movie && `SWF version ${movie[1]}, ${movie[2]} at ${movie[3]} frames a second` };
}

async function screenshot(page, file) {
  await page.waitForTimeout(500); // a few frames at the movie's 12 frames a second
  await page.screenshot({ path: file, clip: { x: 0, y: 0, width: 1280, height: 320 } });
}

// Where Chromium keeps the origin's local storage on disk, and the files that hold the key.
function findOnDisk(profileDir, key, value) {
  const dir = path.join(profileDir, 'Default', 'Local Storage', 'leveldb');
  const hits = [];
  if (!fs.existsSync(dir)) return { dir, hits };
  for (const f of fs.readdirSync(dir)) {
    const bytes = fs.readFileSync(path.join(dir, f));
    const k = bytes.indexOf(Buffer.from(key, 'latin1'));
    const v = bytes.indexOf(Buffer.from(value, 'latin1'));
    if (k >= 0) hits.push({ file: f, keyAt: k, valueAt: v, bytes });
  }
  return { dir, hits };
}

function printable(bytes) {
  return Array.from(bytes, (b) => (b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : `\\x${b.toString(16).padStart(2, '0')}`)).join('');
}

// ---- The steps -----------------------------------------------------------------------------------

async function fileUrlAttempt(pageFile) {
  heading('1. Why the page is served on localhost: the same page opened from file://');
  const log = [];
  const emulatorSrc = `file://${path.resolve(args.emulator)}/ruffle.js`;
  const { context, page } = await openBrowser(path.join(args.out, 'profile-file-url'), emulatorSrc, null, log);
  await page.goto(`file://${pageFile}?pn=1`);
  await page.waitForTimeout(5000);
  await context.close();
  const wasm = log.map((l) => /Access to fetch at '([^']+)' from origin '([^']+)' has been blocked by CORS policy/.exec(l)).find(Boolean);
  const frame = log.find((l) => /Blocked a frame with origin "null"/.test(l));
  const failedLoad = log.find((l) => /Failed to load Ruffle WASM/.test(l));
  console.log(`  emulator: ${failedLoad ? 'did not start' : 'started'}`);
  if (wasm) console.log(`    its WebAssembly ${path.basename(wasm[1])}: fetch from origin "${wasm[2]}" blocked by CORS policy`);
  if (frame) console.log(`  the page and its own frame: ${frame.replace(/^pageerror: /, '')}`);
  console.log('  (observations, not checks: on file:// Chromium fetches no file and gives every file its own opaque origin)');
}

// One read of the page's request variables, as the launcher would send it through the engine: the
// engine answers with JSON, which has no undefined, so each value comes with its type and a name
// the page lacks is told apart from an undefined value.
const READ_REQUEST = `(function (names) {
  var out = {};
  for (var i = 0; i < names.length; i++) {
    var n = names[i];
    if (!(n in window)) { out[n] = { missing: true }; continue; }
    var v = window[n];
    out[n] = { type: typeof v, value: v === undefined || typeof v === 'function' ? null
      : typeof v === 'object' && v !== null ? String(v) : v };
  }
  return out;
})(['ActionId', 'ActionParam1', 'ActionParam2', 'ActionParam3', 'ActionParam4'])`;

async function pageProtocol(profileDir, emulatorSrc, address) {
  heading('7. The page protocol through the engine: statements run in the page, reads of its globals');
  const log = [];
  const { context, page } = await openBrowser(profileDir, emulatorSrc, null, log);
  await page.goto(address);
  await page.waitForFunction(() => document.readyState === 'complete');
  await page.evaluate('flipToPage(3)');
  check(await page.evaluate('currentPage') === 3, 'the statement flipToPage(3) ran: the page shows page 3');
  await page.evaluate('handleKeyboard("39|0")');
  const status = await page.evaluate('document.getElementById("status").textContent');
  check(await page.evaluate('currentPage') === 4 && status === 'Key 39 released.',
    `the statement handleKeyboard("39|0") ran: page 4, status "${status}"`);
  let request = await page.evaluate(READ_REQUEST);
  check(request.ActionId.type === 'number' && request.ActionId.value === 0, 'no request: ActionId reads 0');
  await page.click('text=Open notes.txt');
  request = await page.evaluate(READ_REQUEST);
  console.log(`  after a click on "Open notes.txt": ${JSON.stringify(request)}`);
  check(request.ActionId.value === 1 && request.ActionParam1.value === '2', 'the request reads as ActionId 1, kind "2"');
  const param2 = request.ActionParam2.value;
  check(param2.startsWith(`file:///${new URL(address).origin}/`),
    `its path is built from the page's address: "${param2}" (a file path only when the page is a file)`);
  await page.evaluate('requireTakeAction(0, "0", 0, "0", "0")');
  request = await page.evaluate(READ_REQUEST);
  check(request.ActionId.value === 0, 'requireTakeAction(0, "0", 0, "0", "0") cleared it: ActionId reads 0');
  const missing = await page.evaluate(READ_REQUEST.replace("'ActionParam4']", "'ActionParam4', 'NoSuchVariable']"));
  check(missing.NoSuchVariable && missing.NoSuchVariable.missing === true, 'a variable the page lacks is told apart');
  await context.close();
}

async function main() {
  fs.mkdirSync(args.out, { recursive: true });
  const bookDir = path.resolve(args.book);
  const pageFile = path.join(bookDir, 'pagewickvantro.html');
  const bookId = bookIdentity(bookDir);
  const emulatorPackage = JSON.parse(fs.readFileSync(path.join(args.emulator, 'package.json'), 'utf8'));
  console.log(`book: ${bookDir}, identity "${bookId}"`);
  console.log(`emulator: ${emulatorPackage.name} ${emulatorPackage.version}; browser: ${args.chromium}`);

  await fileUrlAttempt(pageFile);

  const fetched = new Set();
  const server = await startServer(bookDir, args.emulator, fetched);
  const origin = `http://localhost:${server.address().port}`;
  const emulatorSrc = `${EMULATOR_PATH}ruffle.js`;
  const address = `${origin}/pagewickvantro.html?pn=1`;
  const movieFile = path.join(bookDir, 'sample_opf_files', 'reader-data.swf');
  const profileA = path.join(args.out, 'profile-a');
  try {
    heading(`2. First opening: ${address}, a new empty profile`);
    let log = [];
    let { context, page } = await openBrowser(profileA, emulatorSrc, null, log);
    await page.goto(address);
    let items = await waitForCounter(page, bookId, 1);
    const notes = emulatorNotes(log);
    check(fetched.has(movieFile), 'the emulator fetched sample_opf_files/reader-data.swf');
    check(Boolean(notes.movie), `the emulator ${notes.version || ''} loaded the movie: ${notes.movie || 'no report'}`);
    if (!check(items !== null, `the movie stored its counter: ${COUNTER} = 1`)) {
      console.log(log.map((l) => `    ${l}`).join('\n'));
      throw new Error('the movie did not play');
    }
    await screenshot(page, path.join(args.out, 'first-opening.png'));

    heading('3. The page reloaded');
    await page.reload();
    items = await waitForCounter(page, bookId, 2);
    check(items !== null, `the movie read its stored counter and stored the next: ${COUNTER} = 2`);
    await screenshot(page, path.join(args.out, 'after-reload.png'));
    fs.copyFileSync(path.join(args.out, 'after-reload.png'), args.screenshot);
    console.log(`  screenshot: ${args.screenshot}`);
    await context.close();

    heading('4. The browser closed and started again on the same profile');
    log = [];
    ({ context, page } = await openBrowser(profileA, emulatorSrc, null, log));
    await page.goto(address);
    items = await waitForCounter(page, bookId, 3);
    check(items !== null, `the counter came back from disk: ${COUNTER} = 3`);
    await context.close();
    if (!items) throw new Error('no stored counter after the restart');

    heading('5. Where and in what form the emulator keeps it');
    const [key, value] = Object.entries(items)[0];
    const bytes = Buffer.from(value, 'base64');
    console.log(`  in the page's window.localStorage, origin ${origin}`);
    console.log(`  key   "${key}": the movie's host, its local path "/" and the object's name`);
    console.log(`  value ${value.length} characters of base64 text: ${value}`);
    check(bytes.toString('base64') === value, `the value is plain base64 of ${bytes.length} bytes`);
    const disk = findOnDisk(profileA, key, value);
    console.log(`  on disk: ${disk.dir} (Chromium's LevelDB database of local storage)`);
    for (const hit of disk.hits) {
      const from = Math.max(0, hit.keyAt - origin.length - 4);
      console.log(`    ${hit.file} at ${hit.keyAt}: ${printable(hit.bytes.subarray(from, hit.keyAt + key.length + 12))}...`);
    }
    check(disk.hits.some((h) => h.valueAt >= 0), 'the key and its base64 value lie in a file of that database');

    let parsed = null;
    try { parsed = sol.parse(bytes); } catch (e) { console.log(`  not the player's format: ${e.message}`); }
    check(parsed !== null, 'the decoded bytes read as a stored file in the player\'s format, field by field:');
    if (parsed) {
      console.log(sol.listing(parsed.notes));
      const fresh = sol.encode(parsed);
      const diff = sol.firstDifference(bytes, fresh);
      check(diff < 0, `the same content written afresh in the player's format gives the same ${fresh.length} bytes`
        + (diff < 0 ? '' : ` (they differ from offset ${diff})`));
      const exported = path.join(args.out, 'localhost', `${parsed.name}.sol`);
      fs.mkdirSync(path.dirname(exported), { recursive: true });
      fs.writeFileSync(exported, bytes);
      console.log(`  written as the player would keep it: ${exported}`);
      check(key === `localhost//${parsed.name}`, `the key names the file: "localhost//${parsed.name}" is localhost\\${parsed.name}.sol`);
    }

    heading('6. And back: a stored file in the player\'s format, restored on another machine');
    const soName = parsed ? parsed.name : `${bookId}_reader`;
    const stored = sol.encode({ name: soName, entries: [{ name: COUNTER, value: { type: 'number', value: 41 } }] });
    const dataFolder = path.join(args.out, 'machine-b', 'resources', '_mydata_');
    fs.mkdirSync(dataFolder, { recursive: true });
    fs.writeFileSync(path.join(dataFolder, `${soName}.sol`), stored);
    console.log(`  book data folder: ${dataFolder}${path.sep}${soName}.sol, ${stored.length} bytes, ${COUNTER} = 41`);
    const restore = { [`localhost//${soName}`]: stored.toString('base64') };
    log = [];
    ({ context, page } = await openBrowser(path.join(args.out, 'profile-b'), emulatorSrc, restore, log));
    await page.goto(address);
    items = await waitForCounter(page, bookId, 42);
    check(items !== null, `restored into the emulator's store before the page ran, the movie counted on: ${COUNTER} = 42`);
    if (items) {
      const back = Buffer.from(Object.values(items)[0], 'base64');
      const expected = sol.encode({ name: soName, entries: [{ name: COUNTER, value: { type: 'number', value: 42 } }] });
      const diff = sol.firstDifference(back, expected);
      check(diff < 0, `taken out again, its ${back.length} bytes equal the player's format for ${COUNTER} = 42`
        + (diff < 0 ? '' : ` (they differ from offset ${diff})`));
      fs.writeFileSync(path.join(dataFolder, `${soName}.sol`), back);
    }
    await context.close();

    await pageProtocol(path.join(args.out, 'profile-protocol'), emulatorSrc, address);
  } finally {
    server.close();
  }
}

main().then(() => {
  console.log(`\nproof: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}, (e) => {
  console.log(`\nproof stopped: ${e.message}`);
  console.log(`proof: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
