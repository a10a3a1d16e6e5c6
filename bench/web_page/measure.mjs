// Size and start-up of the browser build beside a bare SDL canvas build.
//
//   node bench/web_page/measure.mjs GAME_SITE BARE_SITE [ROUNDS]
//
// Size: every file of each site compressed with gzip at level 9, summed (what
// a server that compresses would send).
// Start-up: in headless Chromium (Debian's), a fresh browser context per load
// (nothing cached), the time from navigation start to the game's first state
// payload (window.__larnivoFirstPayloadMs, set by the page's setState) and to
// the bare build's first presented frame (window.__bareFirstFrameMs). The two
// are loaded in turn, ROUNDS times each (default 7); medians are reported.
import { readdir, readFile } from 'node:fs/promises';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, serve } from '../../tests/web/harness.js';

const [gameSite, bareSite, roundsArg] = process.argv.slice(2);
if (!gameSite || !bareSite) {
  console.error('usage: measure.mjs GAME_SITE BARE_SITE [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsArg || 7);
const SIZE_GOAL = 1024 * 1024;
const START_GOAL = 1.5;

async function files(dir) {
  const out = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) out.push(...await files(path));
    else if (entry.isFile()) out.push(path);
  }
  return out.sort();
}

async function siteSize(dir) {
  const list = [];
  for (const path of await files(dir)) {
    const body = await readFile(path);
    list.push({ name: relative(dir, path), raw: body.length, gzip: gzipSync(body, { level: 9 }).length });
  }
  return { list, raw: list.reduce((s, f) => s + f.raw, 0), gzip: list.reduce((s, f) => s + f.gzip, 0) };
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
};
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

const game = await siteSize(gameSite);
const bare = await siteSize(bareSite);
console.log('Transfer size, every file gzip -9:');
for (const f of game.list) console.log(`  game  ${f.name.padEnd(34)} ${String(f.raw).padStart(9)} B  ${String(f.gzip).padStart(8)} B gzipped`);
for (const f of bare.list) console.log(`  bare  ${f.name.padEnd(34)} ${String(f.raw).padStart(9)} B  ${String(f.gzip).padStart(8)} B gzipped`);
console.log(`  game site: ${kib(game.gzip)} gzipped (${kib(game.raw)} raw), goal at most ${kib(SIZE_GOAL)}: `
  + (game.gzip <= SIZE_GOAL ? 'met' : 'MISSED'));
console.log(`  bare site: ${kib(bare.gzip)} gzipped (${kib(bare.raw)} raw); game / bare = ${(game.gzip / bare.gzip).toFixed(2)}`);

const gameServer = await serve(gameSite);
const bareServer = await serve(bareSite);
const browser = await launchBrowser();
const times = { game: [], bare: [] };
try {
  async function load(url, flag) {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.goto(url);
    const ms = await page.waitForFunction((name) => window[name], flag, { timeout: 60000, polling: 10 });
    const value = await ms.jsonValue();
    await context.close();
    return value;
  }
  // One load of each first, not counted: the browser's own start-up.
  await load(gameServer.url, '__larnivoFirstPayloadMs');
  await load(bareServer.url + 'bare.html', '__bareFirstFrameMs');
  for (let i = 0; i < rounds; i++) {
    const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
    for (const which of order) {
      times[which].push(which === 'game'
        ? await load(gameServer.url, '__larnivoFirstPayloadMs')
        : await load(bareServer.url + 'bare.html', '__bareFirstFrameMs'));
    }
  }
} finally {
  await browser.close();
  await gameServer.close();
  await bareServer.close();
}

const g = median(times.game);
const b = median(times.bare);
console.log(`Start-up in headless Chromium, ${rounds} loads each, from navigation start:`);
console.log(`  game, first payload:     median ${g.toFixed(0)} ms  (${times.game.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`  bare, first frame:       median ${b.toFixed(0)} ms  (${times.bare.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`  game / bare = ${(g / b).toFixed(2)}, goal at most ${START_GOAL}: ${g / b <= START_GOAL ? 'met' : 'MISSED'}`);
