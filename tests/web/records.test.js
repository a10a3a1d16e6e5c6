// The session rows in the browser: kept across a reload, a game cut off by
// a reload or a closed tab recorded as "stopped", and the whole file offered
// as a download, byte for byte as the game wrote it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import {
  facts, openGame, parseCsv, readBoard, settle, storedRecords, useGamePage, waitForPayload,
} from './harness.js';

// The session file's header record, as the game writes it.
const HEADER = facts.CSV_HEADER + facts.CSV_LINE_END;

let server;
let browser;
let page;
useGamePage((opened) => ({ server, browser, page } = opened));

async function startAndAnswerOnce(target) {
  await target.locator('#start-button').click();
  await waitForPayload(target, 'p.hudVisible && p.leftLines[1] === "문항 1 / 6"');
  await settle(target);
  const board = await readBoard(target);
  await target.mouse.click(board.right.x, board.right.y);
  await waitForPayload(target, 'p.toastText !== ""');
}

// The session file in the module's file system, as text.
const fileInGame = (target) => target.evaluate(() => {
  const path = Module.UTF8ToString(Module._larnivo_session_log_path());
  return new TextDecoder().decode(Module.FS.readFile(path));
});

test('a game cut off by a reload is recorded as stopped, and its row survives the reload', async () => {
  assert.equal(await storedRecords(page), null);
  assert.equal(await page.locator('#records-note').textContent(), '아직 저장된 기록이 없습니다.');
  await startAndAnswerOnce(page);

  await page.reload();
  await openGame(page, server.url);
  const text = await storedRecords(page);
  assert.ok(text.startsWith(HEADER), 'one header, as in the desktop file');
  const rows = parseCsv(text);
  assert.equal(rows.length, 1);
  assert.equal(rows[0].status, 'stopped');
  assert.equal(rows[0].correct_actions, '1');
  assert.equal(rows[0].score, '1');
  assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 1건');
  // Written back before the game started, so the game appends to it.
  assert.equal(await fileInGame(page), text);
});

test('new rows follow the kept ones under the one header', async () => {
  await startAndAnswerOnce(page);
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  const text = await storedRecords(page);
  assert.equal(text.split(HEADER).length - 1, 1);
  assert.deepEqual(parseCsv(text).map((r) => r.status), ['stopped', 'stopped']);
  assert.equal(await fileInGame(page), text);
});

test('closing the tab mid-game records the game as stopped', async () => {
  const other = await browser.context.newPage();
  await openGame(other, server.url);
  await startAndAnswerOnce(other);
  await other.close({ runBeforeUnload: true });
  await page.reload();
  await openGame(page, server.url);
  const rows = parseCsv(await storedRecords(page));
  assert.equal(rows.length, 3);
  assert.equal(rows[2].status, 'stopped');
  assert.equal(rows[2].correct_actions, '1');
});

test('the records download as the CSV file, byte for byte', async () => {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('#download-button').click(),
  ]);
  assert.equal(download.suggestedFilename(), 'mirdal_59_antonym_sessions.csv');
  const bytes = await readFile(await download.path());
  const inGame = await page.evaluate(() => Array.from(Module.FS.readFile(
    Module.UTF8ToString(Module._larnivo_session_log_path()))));
  assert.deepEqual([...bytes], inGame);
  assert.equal(bytes.toString('utf-8'), await storedRecords(page));
  assert.ok(bytes.toString('utf-8').startsWith(HEADER));
  assert.equal(parseCsv(bytes.toString('utf-8')).length, 3);
});

test('rows of two tabs open at the same time are all kept', async () => {
  const tabs = [await browser.context.newPage(), await browser.context.newPage()];
  for (const tab of tabs) await openGame(tab, server.url);
  for (const tab of tabs) {
    await startAndAnswerOnce(tab);
    await tab.keyboard.press('Escape');
    await waitForPayload(tab, 'p.menuVisible');
  }
  const text = await storedRecords(page);
  assert.equal(text.split(HEADER).length - 1, 1);
  assert.equal(parseCsv(text).length, 5);
  for (const tab of tabs) await tab.close();
});
