// No game lost: a tab that dies mid-game leaves its game recorded once, as
// "stopped", at the next start; storage that refuses to store keeps a warning
// in sight and every row in the download; damaged stored records are
// repaired, never appended to, and kept aside.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  axeViolations, facts, launchBrowser, pageModule, launchProfile, openGame, parseCsv, readBoard, serve, settle, storedRecords, waitForPayload,
} from './harness.js';

// Where the page keeps the rows, the open games and damaged texts set aside.
const { DAMAGED_PREFIX, STORAGE_PREFIX } = await pageModule('session_store.js');
const { OPEN_GAME_PREFIX } = await pageModule('open_game.js');
const STORAGE_KEY = STORAGE_PREFIX + facts.SESSION_FILE;

const HEADER = facts.CSV_HEADER;
const ROW1 = 'mirdal_59_antonym,completed,2026-12-01T10:00:00,2026-12-01T10:20:00,1200,ko,0,118,2,0,0,118';
const ROW2 = 'mirdal_59_antonym,stopped,2026-12-02T09:00:00,2026-12-02T09:01:05,65,ko,0,3,1,0,0,3';
const TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/;

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function freshPage(init) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block', acceptDownloads: true });
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  return page;
}

// Starts a game from the menu and answers `answers` (true: right) by click.
async function play(page, answers) {
  await page.locator('#start-button').click();
  await waitForPayload(page, 'p.hudVisible && p.leftLines[1] === "문항 1 / 6"');
  await settle(page);
  for (const [i, right] of answers.entries()) {
    await waitForPayload(page, `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${i + 1} / 6"`, 5000);
    const board = await readBoard(page);
    const target = right ? board.right : board.wrong;
    await page.mouse.click(target.x, target.y);
    await waitForPayload(page, 'p.toastText !== ""');
  }
}

const storageKeys = (page, prefix) => page.evaluate(
  (p) => Object.keys(localStorage).filter((k) => k.startsWith(p)).map((k) => [k, localStorage.getItem(k)]), prefix);

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.locator('#download-button').click()]);
  return readFile(await file.path(), 'utf-8');
}

test('a tab that crashes mid-game leaves exactly one stopped row with its counts, at the next start', async () => {
  const profile = await mkdtemp(join(tmpdir(), 'larnivo-crash-'));
  try {
    let context = await launchProfile(profile);
    let page = await context.newPage();
    await openGame(page, server.url);
    await play(page, [true, false, true]);
    // The third answer's message is up: three answers are kept.
    const kept = await storageKeys(page, OPEN_GAME_PREFIX);
    assert.equal(kept.length, 1);
    assert.deepEqual([JSON.parse(kept[0][1]).correct, JSON.parse(kept[0][1]).wrong], [2, 1]);
    const cdp = await context.newCDPSession(page);
    const crashed = page.waitForEvent('crash');
    cdp.send('Page.crash').catch(() => {});
    await crashed;
    await context.close();

    // The browser comes back on the same profile.
    context = await launchProfile(profile);
    page = await context.newPage();
    await openGame(page, server.url);
    const rows = parseCsv(await storedRecords(page));
    assert.equal(rows.length, 1);
    const [row] = rows;
    assert.equal(row.game, 'mirdal_59_antonym');
    assert.equal(row.status, 'stopped');
    assert.deepEqual([row.levels_cleared, row.correct_actions, row.wrong_actions, row.hints_used, row.restarts, row.score],
      ['0', '2', '1', '0', '0', '2']);
    assert.match(row.started_at, TIME);
    assert.match(row.ended_at, TIME);
    assert.ok(Number(row.duration_seconds) >= 1 && Number(row.duration_seconds) < 120, row.duration_seconds);
    assert.equal(row.language, 'ko');
    assert.deepEqual(await storageKeys(page, OPEN_GAME_PREFIX), []);
    assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 1건');

    // Never twice: neither a reload nor a second tab records it again.
    await page.reload();
    await openGame(page, server.url);
    const second = await context.newPage();
    await openGame(second, server.url);
    assert.equal(parseCsv(await storedRecords(second)).length, 1);
    await context.close();
  } finally {
    await rm(profile, { recursive: true, force: true });
  }
});

test('the game of a tab still open is not taken for a dead one', async () => {
  const page = await freshPage();
  await openGame(page, server.url);
  await play(page, [true]);
  const other = await page.context().newPage();
  await openGame(other, server.url);
  assert.equal(await storedRecords(other), null);
  assert.equal((await storageKeys(other, OPEN_GAME_PREFIX)).length, 1);
  await page.context().close();
});

test('storage that refuses: the warning stays until storing works, the count is what is kept, the download has every row', async () => {
  const page = await freshPage(() => {
    const real = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (window.__refuseStorage) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return real.call(this, key, value);
    };
  });
  await openGame(page, server.url);
  await page.evaluate(() => { window.__refuseStorage = true; });
  const warning = page.locator('#storage-warning');

  await play(page, [true]);
  await waitForPayload(page, 'p.toastText === ""', 5000);
  assert.equal(await warning.isVisible(), true, 'warned while the game cannot be kept');
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  assert.match(await warning.textContent(), /기록 1건을 이 브라우저에 저장하지 못했습니다/);
  assert.equal(await page.locator('#records-note').textContent(), '아직 저장된 기록이 없습니다.');
  assert.deepEqual(await axeViolations(page), []);

  await settle(page);
  await play(page, [false]);
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  assert.equal(await warning.isVisible(), true, 'the warning stays through later states');
  assert.match(await warning.textContent(), /기록 2건/);
  const text = await download(page);
  assert.ok(text.startsWith(HEADER + '\r\n'));
  const rows = parseCsv(text);
  assert.deepEqual(rows.map((r) => [r.status, r.correct_actions, r.wrong_actions]), [['stopped', '1', '0'], ['stopped', '0', '1']]);
  assert.equal(await storedRecords(page), null);

  // Storing works again: the next save stores both rows, and the warning goes.
  await page.evaluate(() => { window.__refuseStorage = false; });
  await settle(page);
  await page.locator('#start-button').click();
  await waitForPayload(page, 'p.hudVisible');
  await page.waitForFunction(() => document.getElementById('storage-warning').hidden);
  assert.equal(parseCsv(await storedRecords(page)).length, 2);
  await page.context().close();
});

// Damaged stored texts: what is kept of each, and what the menu says once.
const DAMAGED = [
  { name: 'junk', text: '\u0000{]garbage\u00ff', good: [] },
  { name: 'a half row at the end', text: `${HEADER}\r\n${ROW1}\r\nmirdal_59_antonym,stopped,2026-12-0`, good: [ROW1] },
  { name: 'a header without CR LF', text: HEADER, good: [] },
  { name: 'a row glued onto the header', text: HEADER + ROW1 + '\r\n' + ROW2 + '\r\n', good: [ROW2] },
  { name: 'LF-only line ends', text: `${HEADER}\n${ROW1}\n${ROW2}\n`, good: [ROW1, ROW2] },
];

for (const kind of DAMAGED) {
  test(`damaged stored records (${kind.name}): good rows kept, the text set aside, the player told once`, async () => {
    const page = await freshPage();
    await page.goto(server.url + 'licenses/NanumGothic-OFL.txt');
    await page.evaluate(([key, text]) => localStorage.setItem(key, text), [STORAGE_KEY, kind.text]);
    await openGame(page, server.url);

    const expected = kind.good.length ? `${HEADER}\r\n${kind.good.map((r) => r + '\r\n').join('')}` : '';
    assert.equal(await storedRecords(page), expected);
    const aside = await storageKeys(page, DAMAGED_PREFIX);
    assert.deepEqual(aside.map(([, text]) => text), [kind.text]);
    const note = page.locator('#records-note');
    assert.match(await note.textContent(), new RegExp(`읽을 수 있는 기록 ${kind.good.length}건은 살렸고`));

    await page.reload();
    await openGame(page, server.url);
    assert.doesNotMatch(await note.textContent(), /읽을 수 없는/);
    assert.equal((await storageKeys(page, DAMAGED_PREFIX)).length, 1);

    // A new game's row follows the good ones under one header.
    await play(page, [true]);
    await page.keyboard.press('Escape');
    await waitForPayload(page, 'p.menuVisible');
    const text = await storedRecords(page);
    assert.ok(text.startsWith(`${HEADER}\r\n${kind.good.map((r) => r + '\r\n').join('')}`));
    const rows = parseCsv(text);
    assert.equal(rows.length, kind.good.length + 1);
    assert.equal(rows.at(-1).status, 'stopped');
    assert.equal(await note.textContent(), `저장된 기록: ${kind.good.length + 1}건`);
    await page.context().close();
  });
}
