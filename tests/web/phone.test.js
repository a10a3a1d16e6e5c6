// Phones: held upright, the window is too narrow for answers big enough to
// press, and the page asks in large Korean text to turn it; turned, the game
// plays at once. At every size from 390x844 up nothing runs out of its box.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  axeViolations, hudNumber, lastPayload, launchBrowser, openGame, readBoard, serve, settle, spilledTexts, waitForPayload,
} from './harness.js';

const UPRIGHT = { width: 390, height: 844 };
const TURNED = { width: 844, height: 390 };
// 505 px wide: the narrowest canvas that still plays (answers 44 px tall).
const SIZES = [UPRIGHT, TURNED, { width: 505, height: 700 }, { width: 820, height: 1180 }, { width: 1024, height: 768 }, { width: 1440, height: 900 }];

let server;
let browser;
let page;

before(async () => {
  server = await serve();
  browser = await launchBrowser();
  const context = await browser.newContext({
    viewport: UPRIGHT, hasTouch: true, isMobile: true, deviceScaleFactor: 2, serviceWorkers: 'block',
  });
  page = await context.newPage();
  await openGame(page, server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const rotate = () => page.locator('#rotate');

async function spillsAtEverySize(what) {
  for (const size of SIZES) {
    await page.setViewportSize(size);
    await page.waitForTimeout(50);
    assert.deepEqual(await spilledTexts(page), [], `${what} at ${size.width}x${size.height}`);
  }
}

test('held upright, the page asks to turn the phone, in large text, and nothing else can be pressed', async () => {
  await rotate().waitFor({ state: 'visible' });
  const title = page.getByText('화면을 가로로 돌려 주세요');
  assert.equal(await title.isVisible(), true);
  assert.ok(parseFloat(await title.evaluate((el) => getComputedStyle(el).fontSize)) >= 32);
  assert.equal(await page.locator('#app').evaluate((el) => el.inert), true);
  assert.deepEqual(await spilledTexts(page), []);
  assert.deepEqual(await axeViolations(page), []);
});

test('turned, the game plays at once with answers a finger can press', async () => {
  await page.setViewportSize(TURNED);
  await rotate().waitFor({ state: 'hidden' });
  await page.locator('#start-button').tap();
  await waitForPayload(page, 'p.hudVisible && p.leftLines[1] === "문항 1 / 6"');
  await settle(page);
  const heights = await page.$$eval('#blocks button', (els) => els.map((el) => el.getBoundingClientRect().height));
  assert.equal(heights.length, 4);
  for (const h of heights) assert.ok(h >= 44, `an answer ${h} px tall`);
  assert.deepEqual(await spilledTexts(page), []);

  const board = await readBoard(page);
  await page.touchscreen.tap(board.right.x, board.right.y);
  const p = await waitForPayload(page, 'p.toastText !== ""');
  assert.equal(hudNumber(p, '점수'), 1);
  assert.deepEqual(await spilledTexts(page), []);
  await waitForPayload(page, 'p.toastText === "" && p.leftLines[1] === "문항 2 / 6"', 5000);
});

test('turned upright mid-game and back, the game goes on where it was', async () => {
  await page.setViewportSize(UPRIGHT);
  await rotate().waitFor({ state: 'visible' });
  await page.setViewportSize(TURNED);
  await rotate().waitFor({ state: 'hidden' });
  const p = await lastPayload(page);
  assert.equal(p.leftLines[1], '문항 2 / 6');
  const board = await readBoard(page);
  await page.touchscreen.tap(board.wrong.x, board.wrong.y);
  await waitForPayload(page, 'p.toastText !== ""');
});

test('nothing runs out of its box at any size, in play, with the longest message, the guide and the menu', async () => {
  await waitForPayload(page, 'p.toastText === "" && p.leftLines[1] === "문항 3 / 6"', 5000);
  await spillsAtEverySize('the play screen');
  // The longer of the two messages, held on screen.
  const p = await lastPayload(page);
  await page.evaluate((state) => window.__viltaGameUi.setState(JSON.stringify(state)),
    { ...p, toastText: '뜻이 정반대인 낱말을 찾아 보세요.', rightLines: ['점수 10'], leftLines: ['단계 20', '문항 6 / 6'] });
  await spillsAtEverySize('the message');
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  await spillsAtEverySize('the menu');
  await page.setViewportSize({ width: 1440, height: 900 });
  await settle(page);
  await page.locator('#guide-button').click();
  await waitForPayload(page, 'p.modalVisible');
  await spillsAtEverySize('the guide');
});
