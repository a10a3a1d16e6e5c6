// Playing with a finger on a tablet-sized touch screen: page buttons by tap,
// answers by tap where the boxes are, and one tap acting once although the
// browser would also make a mouse press of it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  BOUNCE_MS, hudNumber, launchBrowser, lastPayload, openGame, readBoard, serve, settle, waitForPayload,
} from './harness.js';

let server;
let browser;
let page;

before(async () => {
  server = await serve();
  browser = await launchBrowser();
  const context = await browser.newContext({
    hasTouch: true, viewport: { width: 1024, height: 768 }, serviceWorkers: 'block',
  });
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
  await settle(page);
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

// A double tap on a page button: the second tap lands where the first did,
// then once more on the right answer, all within the bounce time. Neither
// answers anything.
async function doubleTap(selector, firstQuestion) {
  const box = await page.locator(selector).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.touchscreen.tap(x, y);
  await page.touchscreen.tap(x, y);
  await waitForPayload(page, firstQuestion);
  const board = await readBoard(page);
  await page.touchscreen.tap(board.right.x, board.right.y);
  await page.waitForTimeout(BOUNCE_MS + 300);
  const p = await lastPayload(page);
  assert.equal(p.toastText, '', 'the second tap answered');
  assert.equal(p.leftLines[1], '문항 1 / 6');
  // After the bounce time a tap answers again.
  await page.touchscreen.tap(board.right.x, board.right.y);
  assert.equal(hudNumber(await waitForPayload(page, 'p.toastText !== ""'), '점수'), 1);
}

test('a double tap on 다음 단계 goes on to the next level and answers nothing', async () => {
  for (;;) {
    const p = await waitForPayload(page, '(p.hudVisible && p.toastText === "") || (p.modalVisible && p.primaryAction === "next")', 5000);
    if (p.modalVisible) break;
    const board = await readBoard(page);
    await page.touchscreen.tap(board.right.x, board.right.y);
    await waitForPayload(page, 'p.toastText !== ""');
  }
  await doubleTap('#modal-primary', 'p.hudVisible && p.leftLines[0] === "단계 2" && p.leftLines[1] === "문항 1 / 6"');
});

test('a double tap on the start button starts one game and answers nothing', async () => {
  await waitForPayload(page, 'p.toastText === ""', 5000);
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  await settle(page);
  await doubleTap('#start-button', 'p.hudVisible && p.leftLines[0] === "단계 1" && p.leftLines[1] === "문항 1 / 6"');
});
