// Playing with a finger on a tablet-sized touch screen: page buttons by tap,
// answers by tap where the boxes are, and one tap acting once although the
// browser would also make a mouse press of it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { hudNumber, launchBrowser, lastPayload, openGame, readBoard, serve, settle, waitForPayload } from './harness.js';

let server;
let browser;
let page;

before(async () => {
  server = await serve();
  browser = await launchBrowser();
  const context = await browser.newContext({ hasTouch: true, viewport: { width: 1024, height: 768 } });
  page = await context.newPage();
  await openGame(page, server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const canvasEvents = () => page.evaluate(() => ({ ...window.__canvasEvents }));
const resetCanvasEvents = () => page.evaluate(() => { window.__canvasEvents = {}; });

test('the guide opens and closes by tap', async () => {
  await page.locator('#guide-button').tap();
  await waitForPayload(page, 'p.modalVisible && p.modalKicker === "GUIDE"');
  await page.locator('#modal-primary').tap();
  await waitForPayload(page, 'p.menuVisible');
  await settle(page);
});

test('a tap on an answer reaches the game once and is placed by the canvas metrics', async () => {
  await page.locator('#start-button').tap();
  await waitForPayload(page, 'p.hudVisible && p.leftLines[1] === "문항 1 / 6"');
  await settle(page);

  // The canvas is shown letterboxed at 16:10, scaled down from 1440x900.
  const box = await page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(box.width / box.height - 1.6) < 0.01);
  assert.equal(Math.round(box.width), 1024);

  for (const [n, pick] of [[1, 'right'], [2, 'wrong']]) {
    const before = await lastPayload(page);
    const board = await readBoard(page);
    await resetCanvasEvents();
    await page.touchscreen.tap(board[pick].x, board[pick].y);
    const p = await waitForPayload(page, 'p.toastText !== ""');
    assert.equal(hudNumber(p, '점수'), hudNumber(before, '점수') + (pick === 'right' ? 1 : 0));

    // The finger press is the only press: no mouse press follows the tap.
    const events = await canvasEvents();
    assert.equal(events.touchstart, 1);
    assert.equal(events.mousedown ?? 0, 0, 'the browser made a mouse press of the tap');

    const metrics = await page.evaluate(() => window.__viltaCanvasMetrics);
    assert.deepEqual(
      [metrics.left, metrics.top, metrics.width, metrics.height].map(Math.round),
      [box.x, box.y, box.width, box.height].map(Math.round),
    );
    assert.ok(Math.abs(metrics.clientX - board[pick].x) < 1 && Math.abs(metrics.clientY - board[pick].y) < 1);
    assert.equal(metrics.viewportWidth, 1024);
    assert.equal(metrics.viewportHeight, 768);

    // One question further, not two.
    await waitForPayload(page, `p.toastText === "" && p.leftLines[1] === "문항 ${n + 1} / 6"`, 5000);
  }
});

test('a tap beside the answers does nothing', async () => {
  const board = await readBoard(page);
  await page.touchscreen.tap(board.prompt.x, board.prompt.y);
  await page.waitForTimeout(300);
  const p = await lastPayload(page);
  assert.equal(p.toastText, '');
  assert.equal(p.leftLines[1], '문항 3 / 6');
});
