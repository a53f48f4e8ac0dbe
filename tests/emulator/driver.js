'use strict';
// Runs each stored file of the emulator forms table through the pinned emulator in Chromium and
// keeps what the emulator wrote. For each case of CASES/cases.tsv ("name<TAB>era<TAB>mode", era
// as2 or as3, mode read, change or reopen), it seeds the page's local storage with the stored file
// CASES/<name>.stored.sol under the emulator's key, plays the era's movie of that mode
// (MOVIES/<era>/<mode>.swf; reopen plays read.swf twice), waits for the movie's report, leaves the
// page (the emulator writes the object again then) and writes:
//   CASES/<name>.engine.sol  the bytes the emulator holds afterwards (absent when it holds none)
//   CASES/<name>.read.txt    what the movie reported: "members<TAB>count", or "no report"
// Usage: node driver.js --cases DIR --movies DIR --emulator DIR [--chromium PATH] [--only NAME_START]

const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const CHROMIUM_FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const OBJECT_NAME = 'pwvforms';
const KEY = `localhost//${OBJECT_NAME}`;
// Long enough for the emulator's first start on a loaded machine; the wait ends at the report.
const REPORT_WAIT_MS = 60000;

function parseArgs(argv) {
  const args = { chromium: '/usr/bin/chromium' };
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const needed of ['cases', 'movies', 'emulator']) if (!args[needed]) throw new Error(`--${needed} is missing`);
  return args;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.swf': 'application/x-shockwave-flash' };

const BLANK_PAGE = '<!doctype html><title>blank</title>';
// The movie fills the page; its report lands in window.pwvReport.
function playPage(movie) {
  return `<!doctype html><title>play</title><body style="margin:0">
<script>
window.pwvRead = function (members, count) { window.pwvReport = { members: String(members), count: String(count) }; };
window.RufflePlayer = { config: { autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false,
  allowScriptAccess: true, logLevel: 'warn' } };
</script>
<script src="/emulator/ruffle.js"></script>
<script>
const player = window.RufflePlayer.newest().createPlayer();
player.style.width = '200px'; player.style.height = '100px';
document.body.appendChild(player);
player.load({ url: ${JSON.stringify(movie)}, allowScriptAccess: true });
</script></body>`;
}

function startServer(roots) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const send = (type, data) => { res.writeHead(200, { 'Content-Type': type }); res.end(data); };
    if (url.pathname === '/blank.html') return send('text/html', BLANK_PAGE);
    if (url.pathname === '/play.html') return send('text/html', playPage(url.searchParams.get('movie')));
    let file = null;
    for (const [prefix, dir] of Object.entries(roots)) {
      if (!url.pathname.startsWith(prefix)) continue;
      const candidate = path.resolve(dir, `.${decodeURIComponent(url.pathname.slice(prefix.length - 1))}`);
      if (candidate.startsWith(path.resolve(dir) + path.sep)) file = candidate;
    }
    if (!file) { res.writeHead(404); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      send(TYPES[path.extname(file)] || 'application/octet-stream', data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function runCase(page, origin, dir, { name, era, mode }, log) {
  const stored = fs.readFileSync(path.join(dir, `${name}.stored.sol`));
  await page.goto(`${origin}/blank.html`);
  await page.evaluate(([key, value]) => { localStorage.clear(); localStorage.setItem(key, value); },
    [KEY, stored.toString('base64')]);
  // reopen: the reading movie a second time, on what the emulator wrote the first time.
  const plays = mode === 'reopen' ? ['read', 'read'] : [mode];
  let report = null;
  for (const movie of plays) {
    log.length = 0;
    report = null;
    await page.goto(`${origin}/play.html?movie=/movies/${era}/${movie}.swf`);
    try {
      await page.waitForFunction(() => window.pwvReport !== undefined, null, { timeout: REPORT_WAIT_MS, polling: 100 });
      report = await page.evaluate(() => window.pwvReport);
    } catch (e) { /* the movie could not read the object, or stopped: told as "no report" */ }
    // Leaving the page makes the emulator write the object again; the blank page of the same
    // origin comes after the old page's unload, so its storage holds that write.
    await page.goto(`${origin}/blank.html`);
  }
  const written = await page.evaluate((key) => localStorage.getItem(key), KEY);
  const engineFile = path.join(dir, `${name}.engine.sol`);
  fs.rmSync(engineFile, { force: true });
  if (written !== null) fs.writeFileSync(engineFile, Buffer.from(written, 'base64'));
  fs.writeFileSync(path.join(dir, `${name}.read.txt`),
    report ? `${report.members}\t${report.count}\n` : `no report\n${log.join('\n')}\n`);
  return report;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const cases = fs.readFileSync(path.join(args.cases, 'cases.tsv'), 'utf8').split('\n').filter(Boolean)
    .map((line) => { const [name, era, mode] = line.split('\t'); return { name, era, mode }; })
    .filter((c) => !args.only || c.name.startsWith(args.only));
  const server = await startServer({ '/emulator/': args.emulator, '/movies/': args.movies });
  const origin = `http://localhost:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: args.chromium, headless: true, args: CHROMIUM_FLAGS });
  let missing = 0;
  try {
    const page = await browser.newPage();
    const log = [];
    page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
    for (const c of cases) {
      const report = await runCase(page, origin, args.cases, c, log);
      if (!report) missing++;
      console.log(`  ${c.name} (${c.era}, ${c.mode}): ${report ? `read ${report.members} count ${report.count}` : 'no report'}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`emulator forms: ${cases.length} cases run, ${missing} without the movie's report`);
}

main().catch((e) => { console.error(`emulator forms driver stopped: ${e.stack || e.message}`); process.exit(1); });
