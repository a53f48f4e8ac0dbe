'use strict';
// Checks a book folder laid out for the engine road (the emulator in
// PagewickVantroSystem/emulator/) in headless Chromium, served over http as the virtual host
// serves it:
//   - the whiteboard page plays WhiteBoard.swf over the whole page, and a mouse drag draws on it;
//   - the sample book opens, its first page movie shows, flipToPage(3) turns to page 3's movie and
//     the next-page arrow to page 4's;
//   - the book's ActionScript 3 movie (notes3.swf) plays: it shows its text, the notes, bookmarks
//     and count it keeps (its first opening), and flipToPage reaches its callback.
// A movie "shows" when the screen holds its own pixels: its background, its filled polygon and
// its dark text, as scripts/make-sample-movie.py draws them. Usage:
//   node pages.js --book DIR [--chromium PATH] [--screenshots DIR]

const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const CHROMIUM_FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required'];
const WAIT_MS = 30000;
// As make-sample-movie.py draws the page movies (480 x 200).
const PAGE_BACKGROUNDS = [[0xfd, 0xf6, 0xe3], [0xe3, 0xf2, 0xfd], [0xe8, 0xf5, 0xe0], [0xf6, 0xe6, 0xf4]];
const PAGE_FILL = [0xd0, 0x78, 0x28];
const INK = [0x20, 0x30, 0x60];
// As scripts/make-sample-as3.sh makes the ActionScript 3 movie (640 x 44), its background not the page's.
const AS3_BACKGROUND = [0xf3, 0xef, 0xe4];
const AS3_FIRST_TEXT = /^AS3: opened 1 times; 2 typed notes: p\.1 "Welcome to the sample book", p\.3 "Requests"; bookmarks 1,4; first opened \d{4}-\d\d-\d\d; page 1$/;

function parseArgs(argv) {
  const args = { chromium: '/usr/bin/chromium' };
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  if (!args.book) throw new Error('--book is missing');
  return args;
}

const args = parseArgs(process.argv.slice(2));
let failed = 0;
let passed = 0;

function check(ok, text) {
  if (ok) passed++; else failed++;
  console.log(`  ${ok ? 'ok  ' : 'FAIL'}  ${text}`);
  return ok;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.swf': 'application/x-shockwave-flash', '.json': 'application/json' };

// The book folder over http; nothing outside it is served.
function startServer(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let file = null;
    try {
      const candidate = path.resolve(root, `.${decodeURIComponent(new URL(req.url, 'http://localhost').pathname)}`);
      if (candidate.startsWith(root + path.sep)) file = candidate;
    } catch (e) { /* a malformed address is answered 404 */ }
    if (!file) { res.writeHead(404); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The launcher's document-created script keeps the emulator's hint about hardware acceleration
// hidden in every document (the book's and the whiteboard's): where the engine draws on the CPU,
// as headless Chromium does, the emulator opens it over the movie at the first mouseover, and it
// takes every mouse event until a click closes it.
function hintOffScript() {
  const attach = Element.prototype.attachShadow;
  Element.prototype.attachShadow = function (init) {
    const root = attach.call(this, init);
    if (/^ruffle-/.test(this.localName)) {
      const style = document.createElement('style');
      style.textContent = '#hardware-acceleration-modal { display: none !important; }';
      root.appendChild(style);
    }
    return root;
  };
}

// The engine road's document-created script, as far as the movies need it: the emulator's
// settings in the top document, and the emulator added to the top page once it is parsed. The
// emulator itself loads into the page's same-origin frames (the book frame), where no
// RufflePlayer object of their own may stand in its way.
function documentCreatedScript(emulatorSrc) {
  if (window.top !== window) return;
  window.RufflePlayer = { config: { autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false } };
  document.addEventListener('DOMContentLoaded', () => {
    const script = document.createElement('script');
    script.src = emulatorSrc;
    document.head.appendChild(script);
  });
}

function watch(page, errors) {
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
  // The browser's own asking for a favicon is no fault of the book.
  const ours = (url) => !url.endsWith('/favicon.ico');
  page.on('console', (m) => { if (m.type() === 'error' && ours(m.location().url || '')) errors.push(`console: ${m.text()}`); });
  page.on('requestfailed', (r) => { if (ours(r.url())) errors.push(`request failed: ${r.url()}`); });
  page.on('response', (r) => { if (r.status() >= 400 && ours(r.url())) errors.push(`${r.status()}: ${r.url()}`); });
}

// Polls fn until it gives a truthy value or the wait ends; gives the last value.
async function waitFor(fn, ms = WAIT_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await fn();
    if (value || Date.now() > end) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The element's pixels as the screen shows them: { width, height, at(x, y) -> [r, g, b] }, x and y
// in the movie's own units (the element is scaled to the movie's size).
async function pixelsOf(page, locator, movieWidth, movieHeight) {
  const png = await locator.screenshot({ type: 'png', animations: 'allow' });
  const decoded = await page.evaluate(async (b64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, data: Array.from(context.getImageData(0, 0, image.width, image.height).data) };
  }, png.toString('base64'));
  const sx = decoded.width / movieWidth;
  const sy = decoded.height / movieHeight;
  return {
    png,
    at(x, y) {
      const i = (Math.floor(y * sy) * decoded.width + Math.floor(x * sx)) * 4;
      return decoded.data.slice(i, i + 3);
    },
  };
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 12);

function countNear(pixels, colour, x0, y0, x1, y1) {
  let count = 0;
  for (let y = y0; y < y1; y += 2) for (let x = x0; x < x1; x += 2) if (near(pixels.at(x, y), colour)) count++;
  return count;
}

// Which page movie is drawn in the element: its number when the screen shows page n's background,
// the polygon's fill at its centre and the page number's dark text, else 0.
async function shownPage(page, locator) {
  let pixels;
  try {
    pixels = await pixelsOf(page, locator, 480, 200);
  } catch (e) {
    return 0; // the emulator is replacing the page's <object> by its own element
  }
  const background = pixels.at(470, 8);
  const n = PAGE_BACKGROUNDS.findIndex((c) => near(background, c)) + 1;
  if (!n || !near(pixels.at(380, 100), PAGE_FILL)) return 0;
  return countNear(pixels, INK, 16, 24, 260, 100) >= 20 ? n : 0;
}

async function screenshot(page, name) {
  if (!args.screenshots) return;
  fs.mkdirSync(args.screenshots, { recursive: true });
  await page.screenshot({ path: path.join(args.screenshots, name) });
}

async function whiteboard(context, origin) {
  console.log('\n== The whiteboard page plays WhiteBoard.swf');
  const page = await context.newPage();
  const errors = [];
  watch(page, errors);
  await page.addInitScript(hintOffScript);
  await page.goto(`${origin}/PagewickVantroSystem/emulator/whiteboard.html`);
  const player = page.locator('#player');
  const metadata = await waitFor(() => page.evaluate(() => {
    const p = document.getElementById('player');
    return p && p.ruffle && p.ruffle().readyState === 2 ? p.ruffle().metadata : null;
  }));
  if (!check(metadata, 'the emulator loaded ../WhiteBoard.swf')) { console.log(errors.join('\n')); return; }
  check(metadata.swfVersion === 6 && metadata.width === 1344 && metadata.height === 768,
    `the movie is SWF ${metadata.swfVersion}, ${metadata.width} x ${metadata.height}`);
  const box = await player.boundingBox();
  const viewport = page.viewportSize();
  check(box.width === viewport.width && box.height === viewport.height,
    `the player covers the whole page (${box.width} x ${box.height})`);
  const coveredBy = () => page.evaluate(() => {
    const e = document.getElementById('player').shadowRoot.elementFromPoint(300, 400);
    return e && e.tagName !== 'CANVAS' ? (e.id || e.className || e.tagName) : null;
  });
  await page.mouse.move(300, 400);
  await page.waitForTimeout(300);
  const cover = await coveredBy();
  check(!cover, `nothing of the emulator's covers the movie after the first mouseover${cover ? ` (${cover})` : ''}`);
  // At how many of the points (screen pixels) the screen shows ink, looking 3 pixels up and down.
  const inkAt = async (points) => {
    const pixels = await pixelsOf(page, player, box.width, box.height);
    return points.filter(([x, y]) => [-3, -2, -1, 0, 1, 2, 3].some((dy) => near(pixels.at(x, y + dy), INK))).length;
  };
  const row = (y, x0, x1) => Array.from({ length: (x1 - x0) / 10 + 1 }, (_, i) => [x0 + 10 * i, y]);
  const path = row(400, 300, 900);
  check(await inkAt(path) === 0, 'no ink on the board before the drag');
  await page.mouse.down();
  await page.mouse.move(900, 400, { steps: 30 });
  await page.mouse.up();
  // The pointer moves on with the button up: that draws nothing.
  await page.mouse.move(900, 600, { steps: 10 });
  const inked = await waitFor(async () => { const n = await inkAt(path); return n === path.length ? n : 0; }, 5000) ||
    await inkAt(path);
  check(inked === path.length, `a drag from (300, 400) to (900, 400) leaves ink along its whole path (at ${inked} of ${path.length} points)`);
  const off = [...row(400, 930, 1100), [900, 450], [900, 500], [900, 550], [900, 600]];
  check(await inkAt(off) === 0, 'no ink beyond the release point nor where the pointer moved on with the button up');
  await screenshot(page, 'whiteboard.png');
  check(errors.length === 0, `no script error, failed request or error message${errors.length ? `: ${errors.join('; ')}` : ''}`);
  await page.close();
}

async function sampleBook(context, origin) {
  console.log('\n== The sample book\'s page movies, turned by flipToPage and by the arrow');
  const page = await context.newPage();
  const errors = [];
  watch(page, errors);
  await page.addInitScript(hintOffScript);
  await page.addInitScript(documentCreatedScript, `${origin}/PagewickVantroSystem/emulator/ruffle.js`);
  await page.goto(`${origin}/pagewickvantro.html?pn=1&nopdf=1`);
  const frame = await waitFor(async () => {
    const f = page.frame({ name: 'book' });
    return f && await f.evaluate(() => typeof showPage === 'function' && document.readyState === 'complete') ? f : null;
  });
  if (!check(frame, 'the book frame loaded')) return;
  const movieOf = (n) => frame.locator(`#p${n} > :nth-child(2)`);
  const label = () => page.locator('#pageLabel').innerText();
  const expectPage = async (n, how) => {
    const shown = await waitFor(async () => {
      const visible = await frame.evaluate((k) => getComputedStyle(document.getElementById(`p${k}`)).display !== 'none', n);
      return visible && await shownPage(page, movieOf(n)) === n;
    });
    check(shown && await label() === `Page ${n}`, `${how}: "${await label()}", page ${n}'s movie is shown`);
    await screenshot(page, `page-${n}.png`);
  };
  await expectPage(1, 'opened');
  const tag = await movieOf(1).evaluate((e) => e.tagName.toLowerCase());
  check(tag.startsWith('ruffle-'), `the emulator plays the page's <object> (${tag})`);
  const shownText = () => page.evaluate(() => {
    const m = document.getElementById('notes3');
    return m && typeof m.shownText === 'function' ? m.shownText() : '';
  });
  const first = await waitFor(async () => { const t = await shownText(); return AS3_FIRST_TEXT.test(t) ? t : ''; }) ||
    await shownText();
  check(AS3_FIRST_TEXT.test(first), `the ActionScript 3 movie read and kept its data: "${first}"`);
  const as3 = await page.evaluate(() => {
    const m = document.getElementById('notes3').ruffle().metadata;
    return { version: m.swfVersion, as3: m.isActionScript3 };
  });
  check(as3.version === 10 && as3.as3 === true, `notes3.swf is SWF ${as3.version}, ActionScript 3: ${as3.as3}`);
  const inked = await waitFor(async () => {
    const pixels = await pixelsOf(page, page.locator('#notes3'), 640, 44);
    return near(pixels.at(636, 42), AS3_BACKGROUND) && countNear(pixels, INK, 4, 2, 636, 40) >= 20;
  });
  check(inked, 'the ActionScript 3 movie shows its text on its background');
  await page.evaluate(() => flipToPage(3));
  await expectPage(3, 'flipToPage(3)');
  const turned = await waitFor(async () => (await shownText()).endsWith('; page 3'));
  check(turned, `flipToPage(3) reaches the ActionScript 3 movie's callback: "${await shownText()}"`);
  await page.locator('button[title="Next page"]').click();
  await expectPage(4, 'the next-page arrow');
  await page.locator('button[title="Previous page"]').click();
  await expectPage(3, 'the previous-page arrow');
  check(errors.length === 0, `no script error, failed request or error message${errors.length ? `: ${errors.join('; ')}` : ''}`);
  await page.close();
}

async function main() {
  const server = await startServer(args.book);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: args.chromium, headless: true, args: CHROMIUM_FLAGS });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    await whiteboard(context, origin);
    await sampleBook(context, origin);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`\npages: ${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => { console.error(e); process.exitCode = 1; });
