// Size and start-up of the browser build beside a bare SDL canvas build.
//
//   node bench/web_page/measure.mjs GAME_SITE BARE_SITE [ROUNDS]
//
// Size: the bytes a first visit transfers, each file once, as a server that
// sends the gzip or the brotli copies beside the files would send them (a
// file without a copy goes as it is).
//
// Start-up, in headless Chromium (Debian's), from navigation start to the
// game's usable menu (its first state: window.__larnivoFirstPayloadMs, set by
// the page when it shows the menu) and to the bare build's first presented
// frame (window.__bareFirstFrameMs), both sites served with their brotli
// copies:
//   - cold: a fresh browser context (nothing cached), unthrottled and on
//     slow 4G (1.6 Mbps down, 750 kbps up, 150 ms round trip, through CDP
//     Network.emulateNetworkConditions);
//   - the game's second visit from its service worker, with no network at
//     all (the server stopped answering and the browser offline).
// The builds are loaded in turn, ROUNDS times each (default 5); medians are
// reported, and the ratios to the bare build's cold first frame on the same
// network.
import { readdir, readFile } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { launch, launchBrowser, serve } from '../../tests/web/harness.js';

const [gameSite, bareSite, roundsArg] = process.argv.slice(2);
if (!gameSite || !bareSite) {
  console.error('usage: measure.mjs GAME_SITE BARE_SITE [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsArg || 5);
const SIZE_GOAL = 450 * 1024;
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const GOALS = { slow4g: 1.3, offline: 1.2 };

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
  game: { url: gameServer.url, flag: '__larnivoFirstPayloadMs' },
  bare: { url: bareServer.url + 'bare.html', flag: '__bareFirstFrameMs' },
};

async function waitFlag(page, flag) {
  const handle = await page.waitForFunction((name) => window[name], flag, { timeout: 120000, polling: 10 });
  return handle.jsonValue();
}

// One cold load in a fresh context, on the given network (null: as it is).
async function cold(browser, which, network) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  if (network) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  await page.goto(targets[which].url);
  const ms = await waitFlag(page, targets[which].flag);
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
    await page.reload();
    const ms = await waitFlag(page, targets.game.flag);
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
      times.fast[which].push(await cold(browser, which, null));
      times.slow4g[which].push(await cold(browser, which, SLOW_4G));
    }
    times.offline.game.push(await fromWorker());
  }
} finally {
  await browser.close();
  await gameServer.close();
  await bareServer.close();
}

const list = (values) => values.map((t) => t.toFixed(0)).join(', ');
const row = (label, values) => console.log(`  ${label.padEnd(44)} median ${median(values).toFixed(0).padStart(6)} ms  (${list(values)})`);
console.log(`Time to a usable menu (game) and to the first frame (bare), ${rounds} loads each, from navigation start:`);
row('unthrottled, cold: game', times.fast.game);
row('unthrottled, cold: bare', times.fast.bare);
row('slow 4G, cold: game', times.slow4g.game);
row('slow 4G, cold: bare', times.slow4g.bare);
row('second visit, service worker, no network: game', times.offline.game);
const ratio = (a, b) => median(a) / median(b);
const verdict = (r, goal) => `${r.toFixed(2)}, goal at most ${goal}: ${r <= goal ? 'met' : 'MISSED'}`;
console.log(`  unthrottled game / bare = ${ratio(times.fast.game, times.fast.bare).toFixed(2)}`);
console.log(`  slow 4G game / bare = ${verdict(ratio(times.slow4g.game, times.slow4g.bare), GOALS.slow4g)}`);
console.log(`  service worker, no network, game / bare unthrottled cold = `
  + `${verdict(ratio(times.offline.game, times.fast.bare), GOALS.offline)}`);
console.log(`  service worker, no network, game / bare on slow 4G cold = `
  + `${ratio(times.offline.game, times.slow4g.bare).toFixed(2)}`);
