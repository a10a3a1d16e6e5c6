// Size and start-up of the browser build beside a bare SDL canvas build.
//
//   node bench/web_page/measure.mjs GAME_SITE BARE_SITE [ROUNDS]
//
// Size: the bytes a first visit transfers, each file once, as a server that
// sends the gzip or the brotli copies beside the files would send them (a
// file without a copy goes as it is).
//
// Start-up, in headless Chromium (Debian's), from navigation start to the
// bare build's first presented frame (window.__bareFirstFrameMs) and, for the
// game, to three moments:
//   - menu: the page's menu is in sight and usable (__larnivoMenuReadyMs):
//     the page shows it once the face's part with the page's own characters
//     has arrived, before the module runs,
//     and carries out a press on 시작하기 or 게임 안내 made before then as
//     soon as the game runs;
//   - game: the game runs and has handed over its first state
//     (__larnivoFirstPayloadMs);
//   - question: 시작하기 pressed the moment the menu shows, the first
//     question's state has arrived (what a player who presses at once waits);
// both sites served with their brotli copies:
//   - cold: a fresh browser context (nothing cached), unthrottled and on
//     slow 4G (1.6 Mbps down, 750 kbps up, 150 ms round trip, through CDP
//     Network.emulateNetworkConditions);
//   - the game's second visit from its service worker, with no network at
//     all (the server stopped answering and the browser offline).
// The builds are loaded in turn, ROUNDS times each (default 5) on slow 4G,
// where a load takes a second or two and varies by a few per cent; the short
// loads (unthrottled, and the second visit), whose times swing by half from
// one load to the next, SHORT_LOADS times as often. Medians are reported,
// and the ratios to the bare build's cold first frame on the same network,
// each goal (GOALS) printed as met or MISSED.
import { readdir, readFile } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { RECORDER, launch, launchBrowser, serve } from '../../tests/web/harness.js';

const [gameSite, bareSite, roundsArg] = process.argv.slice(2);
if (!gameSite || !bareSite) {
  console.error('usage: measure.mjs GAME_SITE BARE_SITE [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsArg || 5);
const SHORT_LOADS = 3;
const SIZE_GOAL = 450 * 1024;
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
// On slow 4G, beside the bare build's first frame: the menu usable first,
// the game running and the first question after an immediate 시작하기 not
// much later; from the service worker with no network, beside the bare
// build unthrottled, the menu and the game about as soon.
const GOALS = {
  slow4g: { menu: 0.8, game: 1.5, question: 1.5 },
  offline: { menu: 1.2, game: 1.2 },
};

async function files(dir) {
  const out = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) out.push(...await files(path));
    else if (entry.isFile()) out.push(path);
  }
  return out.sort();
}

async function sizeOf(path) {
  try {
    return (await readFile(path)).length;
  } catch {
    return null;
  }
}

// Every file of the site once (not its .gz/.br copies), raw, gzip, brotli.
async function siteSize(dir) {
  const list = [];
  for (const path of await files(dir)) {
    if (/\.(gz|br)$/.test(path)) continue;
    const raw = await sizeOf(path);
    list.push({
      name: relative(dir, path), raw,
      gzip: (await sizeOf(path + '.gz')) ?? raw,
      brotli: (await sizeOf(path + '.br')) ?? raw,
    });
  }
  const sum = (key) => list.reduce((s, f) => s + f[key], 0);
  return { list, raw: sum('raw'), gzip: sum('gzip'), brotli: sum('brotli') };
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
};
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

const game = await siteSize(gameSite);
const bare = await siteSize(bareSite);
console.log('Bytes a first visit transfers (each file once):');
console.log(`  ${'file'.padEnd(44)} ${'raw'.padStart(9)} ${'gzip'.padStart(9)} ${'brotli'.padStart(9)}`);
for (const [which, site] of [['game', game], ['bare', bare]]) {
  for (const f of site.list) {
    console.log(`  ${which}  ${f.name.padEnd(38)} ${String(f.raw).padStart(9)} ${String(f.gzip).padStart(9)} ${String(f.brotli).padStart(9)}`);
  }
}
console.log(`  game site: ${kib(game.raw)} raw, ${kib(game.gzip)} gzip, ${kib(game.brotli)} brotli; `
  + `goal at most ${kib(SIZE_GOAL)} brotli: ${game.brotli <= SIZE_GOAL ? 'met' : 'MISSED'}`);
console.log(`  bare site: ${kib(bare.raw)} raw, ${kib(bare.gzip)} gzip, ${kib(bare.brotli)} brotli; `
  + `game / bare = ${(game.gzip / bare.gzip).toFixed(2)} gzip, ${(game.brotli / bare.brotli).toFixed(2)} brotli`);

const gameServer = await serve(gameSite, { encoded: true });
const bareServer = await serve(bareSite, { encoded: true });
const targets = {
  game: { url: gameServer.url, flag: '__larnivoMenuReadyMs' },
  bare: { url: bareServer.url + 'bare.html', flag: '__bareFirstFrameMs' },
};

async function waitFlag(page, flag) {
  const handle = await page.waitForFunction((name) => window[name], flag, { timeout: 120000, polling: 10 });
  return handle.jsonValue();
}

// The game's three moments on one page: the menu, the game running, and the
// first question after a press on 시작하기 as soon as the menu shows.
async function gameMoments(page) {
  const menu = await waitFlag(page, '__larnivoMenuReadyMs');
  await page.evaluate(() => document.getElementById('start-button').click());
  const handle = await page.waitForFunction(() => {
    const i = (window.__payloads || []).findIndex((p) => p.hudVisible);
    return i >= 0 && window.__payloadMs[i];
  }, null, { timeout: 120000, polling: 10 });
  const question = await handle.jsonValue();
  const game = await waitFlag(page, '__larnivoFirstPayloadMs');
  return { menu, game, question };
}

// One cold load in a fresh context, on the given network (null: as it is).
async function cold(browser, which, network) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  if (which === 'game') await page.addInitScript(RECORDER);
  if (network) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  await page.goto(targets[which].url);
  const ms = which === 'game' ? await gameMoments(page) : await waitFlag(page, targets[which].flag);
  await context.close();
  return ms;
}

// The game's second visit, served by its service worker with no network.
async function fromWorker() {
  const own = await launch({ serviceWorkers: 'allow' });
  try {
    const page = await own.context.newPage();
    await page.goto(targets.game.url);
    await waitFlag(page, targets.game.flag);
    await page.evaluate(() => navigator.serviceWorker.ready);
    if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
      await page.reload();
      await waitFlag(page, targets.game.flag);
    }
    gameServer.intercept((path, body, req, res) => { res.socket.destroy(); return true; });
    await own.context.setOffline(true);
    await page.addInitScript(RECORDER);
    await page.reload();
    const ms = await gameMoments(page);
    gameServer.intercept(null);
    return ms;
  } finally {
    gameServer.intercept(null);
    await own.close();
  }
}

const browser = await launchBrowser();
const times = { fast: { game: [], bare: [] }, slow4g: { game: [], bare: [] }, offline: { game: [] } };
try {
  // One load of each first, not counted: the browser's own start-up.
  await cold(browser, 'game', null);
  await cold(browser, 'bare', null);
  for (let i = 0; i < rounds; i++) {
    const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
    for (const which of order) {
      for (let k = 0; k < SHORT_LOADS; k++) times.fast[which].push(await cold(browser, which, null));
      times.slow4g[which].push(await cold(browser, which, SLOW_4G));
    }
    for (let k = 0; k < SHORT_LOADS; k++) times.offline.game.push(await fromWorker());
  }
} finally {
  await browser.close();
  await gameServer.close();
  await bareServer.close();
}

const list = (values) => values.map((t) => t.toFixed(0)).join(', ');
const row = (label, values) => console.log(`  ${label.padEnd(52)} median ${median(values).toFixed(0).padStart(6)} ms  (${list(values)})`);
const pick = (loads, key) => loads.map((l) => l[key]);
console.log(`Start-up, from navigation start, ${rounds} loads each on slow 4G and ${rounds * SHORT_LOADS} `
  + 'each unthrottled and from the service worker (game: menu usable / game running / '
  + 'first question after 시작하기 pressed as the menu shows; bare: first frame):');
for (const [label, loads, bare] of [['unthrottled, cold', times.fast.game, times.fast.bare],
  ['slow 4G, cold', times.slow4g.game, times.slow4g.bare]]) {
  row(`${label}: game menu`, pick(loads, 'menu'));
  row(`${label}: game running`, pick(loads, 'game'));
  row(`${label}: game first question`, pick(loads, 'question'));
  row(`${label}: bare first frame`, bare);
}
for (const [key, label] of [['menu', 'menu'], ['game', 'running'], ['question', 'first question']]) {
  row(`second visit, service worker, no network: game ${label}`, pick(times.offline.game, key));
}
const ratio = (a, b) => median(a) / median(b);
const verdict = (r, goal) => `${r.toFixed(2)}, goal at most ${goal}: ${r <= goal ? 'met' : 'MISSED'}`;
const NAMES = { menu: 'menu usable', game: 'game running', question: 'first question' };
console.log(`  unthrottled: menu / bare = ${ratio(pick(times.fast.game, 'menu'), times.fast.bare).toFixed(2)}, `
  + `game running ${ratio(pick(times.fast.game, 'game'), times.fast.bare).toFixed(2)}, `
  + `first question ${ratio(pick(times.fast.game, 'question'), times.fast.bare).toFixed(2)}`);
for (const [key, goal] of Object.entries(GOALS.slow4g)) {
  console.log(`  slow 4G: ${NAMES[key]} / bare first frame = ${verdict(ratio(pick(times.slow4g.game, key), times.slow4g.bare), goal)}`);
}
for (const [key, goal] of Object.entries(GOALS.offline)) {
  console.log(`  service worker, no network: ${NAMES[key]} / bare unthrottled cold = `
    + `${verdict(ratio(pick(times.offline.game, key), times.fast.bare), goal)}`);
}
console.log('  service worker, no network, / bare on slow 4G cold: '
  + ['menu', 'game', 'question'].map((k) => `${NAMES[k]} ${ratio(pick(times.offline.game, k), times.slow4g.bare).toFixed(2)}`).join(', '));
