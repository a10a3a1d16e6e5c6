// "모두의 기록" built in headless Chromium (Debian's) from 30 players with 730
// games each (a game a day for two years), beside a frame's 16.7 ms:
//
//   node bench/web_page/overview.mjs WEB_BUILD_DIR [ROUNDS]
//
// Two sources, each ROUNDS times (default 7; the median and the slowest are
// reported, the first opening apart):
//   - memory: the rows handed over from arrays: the figures, the table and
//     the trends alone;
//   - store: the page's own player store (player_store.js on IndexedDB),
//     seeded once: what the care worker waits for on a device.
// The time runs from open() until its table is laid out (the promise open()
// gives, then a forced layout). Goal: 150 ms or less (MET / MISSED). The
// store's reading alone is reported too.
import { readFile } from 'node:fs/promises';
import { basename, join, resolve } from 'node:path';
import { launch, serve } from '../../tests/web/harness.js';

const [buildArg, roundsArg] = process.argv.slice(2);
if (!buildArg) {
  console.error('usage: overview.mjs WEB_BUILD_DIR [ROUNDS]');
  process.exit(2);
}
const build = resolve(buildArg);
const site = join(build, 'site');
const pageDir = join(build, 'page');
const rounds = Math.max(3, Number(roundsArg || 7));
const PLAYERS = 30;
const GAMES = 730;
const GOAL_MS = 150;
const FRAME_MS = 1000 / 60;

// The page's style sheets as the site names them (hashed).
const index = await readFile(join(site, 'index.html'), 'utf-8');
const sheets = [...index.matchAll(/<link rel="stylesheet" href="([^"]+)">/g)].map((m) => m[1]);
const BENCH_PAGE = `<!doctype html><html lang="ko"><head><meta charset="utf-8"><title>overview</title>
${sheets.map((href) => `<link rel="stylesheet" href="/${href}">`).join('\n')}</head><body></body></html>`;

const server = await serve(site);
const browser = await launch({ viewport: { width: 1440, height: 900 } });
try {
  const page = await browser.context.newPage();
  await page.route('**/__bench.html', (route) => route.fulfill({ body: BENCH_PAGE, contentType: 'text/html; charset=utf-8' }));
  await page.route('**/__page/*.js', (route) => route.fulfill({
    path: join(pageDir, basename(new URL(route.request().url()).pathname)),
    contentType: 'text/javascript; charset=utf-8',
  }));
  page.on('pageerror', (e) => console.error('page error: ' + e.message));
  await page.goto(server.url + '__bench.html');
  await page.evaluate(async ({ players, games }) => {
    const { createOverviewView } = await import('/__page/overview_view.js');
    const { openPlayerStore } = await import('/__page/player_store.js');
    const { TITLES, CSV_COLUMNS } = await import('/__page/facts.js');
    const title = TITLES[0];
    const pad = (n) => String(n).padStart(2, '0');
    const stamp = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}:00`;
    const now = new Date(2026, 11, 16, 15, 0, 0);
    let seed = 12345;
    const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
    const list = [];
    const rows = new Map();
    for (let p = 0; p < players; p++) {
      const id = 'b' + String(p).padStart(7, '0');
      list.push({ id, name: '사람' + (p + 1) });
      const own = [];
      for (let g = 0; g < games; g++) {
        const start = new Date(now.getTime() - (games - g) * 86400000 + Math.floor(random() * 36000) * 1000);
        const seconds = 60 + Math.floor(random() * 900);
        const given = 6 + Math.floor(random() * 20);
        const right = Math.floor(random() * (given + 1));
        const values = {
          game: title.session_key, status: random() < 0.1 ? 'stopped' : 'completed', started_at: stamp(start),
          ended_at: stamp(new Date(start.getTime() + seconds * 1000)), duration_seconds: String(seconds), language: 'ko',
          levels_cleared: '1', correct_actions: String(right), wrong_actions: String(given - right), hints_used: '0',
          restarts: '0', score: String(right),
        };
        own.push(CSV_COLUMNS.map((c) => values[c]));
      }
      rows.set(id, own);
    }
    const memory = {
      players: async () => list,
      rows: async (id, file) => (id && file === title.session_file ? rows.get(id) : []),
    };
    const store = await openPlayerStore(indexedDB, { name: 'larnivo-bench' });
    for (const p of list) {
      const added = await store.add(p.name);
      await store.appendRows(added.id, title.session_file, rows.get(p.id));
    }
    const make = (source) => createOverviewView({
      document, texts: title.texts, titles: TITLES, source, now: () => now, bounceMs: 0,
    });
    // Each view makes its own dialog; the ids are the same, one is open at a time.
    // The guest's rows are no player's: the page keeps them apart (none here).
    const stored = { players: () => store.players(), rows: (id, file) => (id ? store.rows(id, file) : Promise.resolve([])) };
    const views = { memory: make(memory), store: make(stored) };
    // The store's reading alone: every player's rows of the title, as the
    // overview asks for them.
    window.__readStore = async () => {
      const t0 = performance.now();
      const found = await Promise.all((await stored.players()).map((p) => stored.rows(p.id, title.session_file)));
      return { ms: performance.now() - t0, rows: found.reduce((n, r) => n + r.length, 0) };
    };
    window.__openOnce = async (which) => {
      const view = views[which];
      const t0 = performance.now();
      await view.open(title.id);
      void document.body.offsetHeight;  // the table laid out
      const ms = performance.now() - t0;
      const rowsShown = view.dialog.querySelectorAll("tbody tr").length;
      view.close();
      return { ms, rowsShown };
    };
  }, { players: PLAYERS, games: GAMES });

  const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
  console.log(`모두의 기록 in Chromium: ${PLAYERS} players x ${GAMES} games (${PLAYERS * GAMES} rows), ${rounds} openings each`);
  let allMet = true;
  for (const which of ['memory', 'store']) {
    const times = [];
    let shown = 0;
    for (let i = 0; i < rounds + 1; i++) {
      const { ms, rowsShown } = await page.evaluate((w) => window.__openOnce(w), which);
      shown = rowsShown;
      times.push(ms);
      await page.waitForTimeout(50);
    }
    if (shown !== PLAYERS) throw new Error(`the table shows ${shown} lines, not ${PLAYERS}`);
    const [first, ...rest] = times;
    const m = median(rest);
    const met = m <= GOAL_MS;
    allMet = allMet && met;
    console.log(`  ${which.padEnd(6)}  first ${first.toFixed(1)} ms, median ${m.toFixed(1)} ms, slowest ${Math.max(...rest).toFixed(1)} ms` +
      ` (${(m / FRAME_MS).toFixed(1)} frames of ${FRAME_MS.toFixed(1)} ms); goal <= ${GOAL_MS} ms: ${met ? 'MET' : 'MISSED'}`);
  }
  const reads = [];
  for (let i = 0; i < rounds; i++) {
    const { ms, rows } = await page.evaluate(() => window.__readStore());
    if (rows !== PLAYERS * GAMES) throw new Error(`the store gave ${rows} rows`);
    reads.push(ms);
  }
  console.log(`  of which the store's reading alone (IndexedDB, ${PLAYERS} players' rows): median ${median(reads).toFixed(1)} ms`);
  if (!allMet) console.log('  (a goal MISSED)');
} finally {
  await browser.close();
  await server.close();
}
