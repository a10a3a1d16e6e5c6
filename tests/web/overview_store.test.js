// "모두의 기록" through the page's own player store, in Chromium: the shared
// fixture (tests/fixtures/overview: players.csv, each player's session
// files, the guest's) put into the page's storage as the page keeps it
// (IndexedDB "larnivo", the guest's rows in localStorage), the page started
// again, the guest chosen, the care worker's screen opened with Ctrl+Alt+M
// and its 모두의 기록 pressed: the table holds what expected.json says, for
// every title; Escape closes the overview alone, then the care worker's
// screen; the merged download is expected_merged.csv byte for byte.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import {
  axeViolations, facts, launch, openGame, repoRoot, serve, settle,
} from './harness.js';

const FIXTURE = join(repoRoot, 'tests', 'fixtures', 'overview');
const expected = JSON.parse(await readFile(join(FIXTURE, 'expected.json'), 'utf-8'));
const folder = join(FIXTURE, expected.folder);
const { TITLES } = facts;
const STORAGE_PREFIX = 'larnivo.sessions.';

const readText = async (path) => {
  try {
    return await readFile(path, 'utf-8');
  } catch (error) {
    if (error.code === 'ENOENT') return null;
    throw error;
  }
};

// The fixture's players (players.csv, simple enough to split by hand: the
// one quoted name is taken apart as RFC 4180 says) and their rows.
function parsePlayers(text) {
  const players = [];
  for (const line of text.split('\r\n').slice(1).filter(Boolean)) {
    const m = /^([a-z0-9]{8}),("(?:[^"]|"")*"|[^,]*),(.*)$/.exec(line);
    if (!m) continue;
    const name = m[2].startsWith('"') ? m[2].slice(1, -1).replace(/""/g, '"') : m[2];
    players.push({ id: m[1], name, created_at: m[3] });
  }
  return players;
}
const players = parsePlayers(await readText(join(folder, 'players.csv')));
// A session file's sound rows as fields (the fixture's damaged line left out,
// as the page would never have stored it).
// The store keeps a title's rows of a player as their lines (fields joined
// by commas; these rows need no quotes).
const recordLine = (fields) => fields.join(',');
const rowsOf = (text) => (text || '').split('\r\n').slice(1).filter((l) => l.split(',').length === 12).map((l) => l.split(','));

let server;
let browser;
let page;
before(async () => {
  server = await serve();
  browser = await launch();
  page = await browser.context.newPage();
  // The fixture's moment, in the browser's own clock.
  await page.clock.setFixedTime(new Date(expected.now));
  await openGame(page, server.url);
  const seed = { players, files: [], guest: {} };
  for (const p of players) {
    for (const t of TITLES) {
      const lines = rowsOf(await readText(join(folder, 'players', p.id, t.session_file))).map(recordLine);
      if (lines.length) seed.files.push({ player: p.id, file: t.session_file, lines });
    }
  }
  for (const t of TITLES) {
    const text = await readText(join(folder, t.session_file));
    if (text) seed.guest[STORAGE_PREFIX + t.session_file] = text;
  }
  // Into the store the page opened at start, as the page keeps players.
  await page.waitForFunction(() => indexedDB.databases().then((list) => list.some((d) => d.name === 'larnivo')));
  await page.evaluate(async (s) => {
    const db = await new Promise((ok, fail) => {
      const req = indexedDB.open('larnivo');
      req.onsuccess = () => ok(req.result);
      req.onerror = () => fail(req.error);
    });
    await new Promise((ok, fail) => {
      const tx = db.transaction(['players', 'files'], 'readwrite');
      for (const p of s.players) tx.objectStore('players').put(p);
      for (const r of s.files) tx.objectStore('files').put(r);
      tx.oncomplete = ok;
      tx.onerror = () => fail(tx.error);
    });
    db.close();
    for (const [key, text] of Object.entries(s.guest)) localStorage.setItem(key, text);
  }, seed);
  await page.reload();
  await openGame(page, server.url);
  // The picker comes up: the guest plays.
  await page.locator('#players-dialog[open]').waitFor();
  await settle(page);
  await page.locator('.players-choice.is-guest').click();
  await page.locator('#players-dialog').waitFor({ state: 'hidden' });
  await settle(page);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const readTable = () => page.$$eval('#overview-table tbody tr', (rows) => rows.map((tr) => ({
  name: tr.querySelector('th').textContent,
  cells: [...tr.querySelectorAll('td')].map((td) => (td.dataset.cell === 'trend' ? td.dataset.trend : td.textContent)),
})));
const TEXTS = TITLES[0].texts;
const week = (w) => TEXTS.overview_week_cell.replace('{games}', w.games).replace('{minutes}', w.minutes);

test('the care worker\'s screen opens the overview of the stored players, as expected.json has it', async () => {
  await page.keyboard.press('Control+Alt+KeyM');
  await page.locator('#admin-dialog[open]').waitFor();
  await settle(page);
  await page.locator('#admin-overview').click();
  await page.locator('#overview-dialog[open]').waitFor();
  await page.locator('#overview-table tbody tr').first().waitFor();
  await settle(page);
  for (const t of TITLES) {
    await page.locator(`.overview-title-choice[data-title="${t.id}"]`).click();
    await page.waitForFunction((name) => document.querySelector('#overview-table caption')?.textContent === name, t.name);
    await settle(page);
    const want = expected.titles[t.session_key].map((line) => ({
      name: line.name,
      cells: [week(line.this_week), week(line.last_week), line.recent_text, line.last_played_text, line.trend.join(' ')],
    }));
    assert.deepEqual(await readTable(), want, t.id);
  }
  assert.deepEqual(await axeViolations(page), []);
});

test('the merged download is the fixture\'s merged file, byte for byte', async () => {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#overview-download').click()]);
  assert.equal(download.suggestedFilename(), expected.merged_file_name);
  const got = await readFile(await download.path());
  assert.deepEqual(got, await readFile(join(FIXTURE, expected.merged_file)));
  await settle(page);
});

test('Escape closes the overview alone, back on the care worker\'s screen; again, that screen', async () => {
  await page.keyboard.press('Escape');
  await page.locator('#overview-dialog').waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#admin-dialog').getAttribute('open'), '');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'admin-overview');
  await settle(page);
  await page.keyboard.press('Escape');
  await page.locator('#admin-dialog').waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#menu').isVisible(), true);
});
