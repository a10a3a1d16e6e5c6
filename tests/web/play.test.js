// Playing with a mouse and the keyboard in the real page: start from the
// page's button, answers by click and by key, the message after an answer,
// a finished level and the dialogs, the guide, and texts set as text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  assetPath, hudNumber, lastPayload, legibilityFaults, openGame, overflowingBlocks, parseCsv, readBoard, settle, storedRecords,
  useGamePage, waitForPayload,
} from './harness.js';

const RIGHT = '맞았습니다.';
const WRONG = '뜻이 정반대인 낱말을 찾아 보세요.';

let server;
let browser;
let page;
useGamePage((opened) => ({ server, browser, page } = opened));

const activeId = () => page.evaluate(() => document.activeElement && document.activeElement.id);
const question = (n, level) =>
  `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n} / 6"` +
  (level ? ` && p.leftLines[0] === "단계 ${level}"` : '');

// Answers the current question with a click on the right or a wrong answer
// box and checks the message, its colour and the score; gives the payload
// shown during the pause.
async function answerByClick(right) {
  const before = await lastPayload(page);
  const board = await readBoard(page);
  const target = right ? board.right : board.wrong;
  await page.mouse.click(target.x, target.y);
  const p = await waitForPayload(page, 'p.toastText !== ""');
  assert.equal(p.toastText, right ? RIGHT : WRONG);
  assert.equal(hudNumber(p, '점수'), hudNumber(before, '점수') + (right ? 1 : 0));
  const toast = page.locator('#toast');
  assert.equal(await toast.isVisible(), true);
  assert.deepEqual(await legibilityFaults(page, '#hud, #toast'), []);
  assert.equal(await toast.textContent(), p.toastText);
  assert.equal(await toast.evaluate((el, cls) => el.classList.contains(cls), right ? 'is-right' : 'is-wrong'), true);
  return p;
}

test('start from the page, answer six questions by clicking, see each message, go on with 다음 단계', async () => {
  // Tab reaches the page's buttons (the game, which also listens for keys,
  // does not keep it), the start button first.
  await page.keyboard.press('Tab');
  assert.equal(await activeId(), 'start-button');
  await page.click('#start-button');
  await waitForPayload(page, question(1, 1));
  await settle(page);
  assert.equal(await page.locator('#menu').isVisible(), false);
  assert.equal(await page.locator('#hud').isVisible(), true);
  assert.equal(await page.locator('#hud-left').innerText(), '단계 1\n문항 1 / 6');
  assert.equal(await activeId(), 'canvas', 'the game takes the keyboard focus after start');

  // The board's boxes sit where the game laid them out, scaled to the canvas.
  const p = await lastPayload(page);
  const canvasBox = await page.locator('#canvas').boundingBox();
  const scale = canvasBox.width / 1440;
  const shown = await page.$$eval('#blocks .block', (els) => els.map((el) => {
    const r = el.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, text: el.textContent, size: getComputedStyle(el).fontSize };
  }));
  assert.equal(shown.length, p.contentBlocks.length);
  p.contentBlocks.forEach((block, i) => {
    assert.equal(shown[i].text, block.text);
    assert.ok(Math.abs(shown[i].x - (canvasBox.x + block.x * scale)) < 1.5, `block ${i} x`);
    assert.ok(Math.abs(shown[i].y - (canvasBox.y + block.y * scale)) < 1.5, `block ${i} y`);
    assert.ok(Math.abs(shown[i].w - block.w * scale) < 1.5, `block ${i} width`);
    assert.ok(Math.abs(shown[i].h - block.h * scale) < 1.5, `block ${i} height`);
    assert.ok(Math.abs(parseFloat(shown[i].size) - block.fontSize * scale) < 0.5, `block ${i} font size`);
  });

  for (let n = 1; n <= 6; n++) {
    await answerByClick(n !== 2);
    if (n < 6) await waitForPayload(page, question(n + 1, 1), 5000);
  }

  const done = await waitForPayload(page, 'p.modalVisible', 5000);
  assert.equal(done.modalKicker, 'ROUND CLEAR');
  assert.equal(await page.locator('#modal-title').textContent(), '단계를 마쳤습니다');
  assert.deepEqual(await page.locator('#modal-lines li').allTextContents(), ['이번 단계 점수 5 / 6']);
  assert.equal(await page.locator('#modal-primary').textContent(), '다음 단계');
  assert.equal(await page.locator('#modal-secondary').textContent(), '메인으로');
  assert.equal(await page.locator('#hud').isVisible(), false);
  assert.equal(await activeId(), 'modal-primary', 'the dialog takes the keyboard focus');
  assert.deepEqual(await legibilityFaults(page, '#modal'), []);

  await page.click('#modal-primary');
  await waitForPayload(page, question(1, 2));
  assert.equal(await page.locator('#modal').isVisible(), false);
  await settle(page);
});

test('the page loads every file it names and draws with the face the game measures with', async () => {
  assert.deepEqual(page.failedRequests, []);
  // Every part of the face the page names, the later titles' own parts
  // too, which come after the game has started.
  const named = await page.evaluate(() => Object.keys(document.getElementById('app-script').dataset)
    .filter((key) => /^face[A-Z]/.test(key) && !/(Size|Range)$/.test(key)).length);
  await page.waitForFunction((n) => [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Larnivo Gothic'
    && f.status === 'loaded').length === n, named, { timeout: 30000 });
  const face = await page.evaluate(async () => {
    await document.fonts.ready;
    const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Larnivo Gothic');
    const words = [...document.querySelectorAll('.block')].map((b) => b.textContent).join('');
    return {
      status: faces.map((f) => f.status), ranged: faces.map((f) => f.unicodeRange !== 'U+0-10FFFF'),
      used: getComputedStyle(document.querySelector('.block')).fontFamily,
      // Every character on the board is drawn from the face's parts, none from another face.
      words, drawn: document.fonts.check('40px "Larnivo Gothic"', words),
    };
  });
  // Its parts, each for its own characters.
  assert.ok(named >= 2, `${named} parts`);
  assert.deepEqual(face.status, Array(named).fill('loaded'));
  assert.deepEqual(face.ranged, Array(named).fill(true));
  assert.match(face.used, /^"?Larnivo Gothic"?,/);
  assert.ok(face.words.length > 4, face.words);
  assert.equal(face.drawn, true, face.words);
  assert.deepEqual(await overflowingBlocks(page), []);
});

test('a real click on the canvas, then arrow keys and Space answer the chosen button', async () => {
  // The board itself (not an answer) takes the click and does nothing.
  const board = await readBoard(page);
  await page.mouse.click(board.prompt.x, board.prompt.y);
  assert.equal(await activeId(), 'canvas');
  await page.waitForTimeout(100);
  assert.equal((await lastPayload(page)).toastText, '', 'a press beside the answers is no answer');

  // Focus starts on the top-left answer; right, then down, is the fourth.
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Space');
  const p = await waitForPayload(page, 'p.toastText !== ""');
  assert.equal(p.toastText, board.answers[3] === board.right ? RIGHT : WRONG);
  await waitForPayload(page, question(2, 2), 5000);
});

test('back to the menu from the level-complete dialog ends the game as stopped', async () => {
  for (let n = 2; n <= 6; n++) {
    await answerByClick(true);
    if (n < 6) await waitForPayload(page, question(n + 1, 2), 5000);
  }
  await waitForPayload(page, 'p.modalVisible && p.modalKicker === "ROUND CLEAR"', 5000);
  await page.click('#modal-secondary');
  await waitForPayload(page, 'p.menuVisible');
  await settle(page);
  assert.equal(await page.locator('#menu').isVisible(), true);
  assert.equal(await activeId(), 'start-button');

  const rows = parseCsv(await storedRecords(page));
  assert.equal(rows.length, 1);
  assert.equal(rows[0].status, 'stopped');
  assert.equal(rows[0].game, 'mirdal_59_antonym');
  assert.equal(Number(rows[0].correct_actions) + Number(rows[0].wrong_actions), 12);
  assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 1건');
});

test('the guide opens by pointer and by the I key, and closes by its button, Space on it, and Escape', async () => {
  const guideShown = async () => {
    const p = await waitForPayload(page, 'p.modalVisible && p.modalKicker === "GUIDE"');
    assert.equal(p.modalTitle, '게임 안내');
    assert.equal(await page.locator('#modal-title').textContent(), '게임 안내');
    assert.equal(await page.locator('#guide-text').isVisible(), true);
    assert.equal(await page.locator('#modal-secondary').isVisible(), false);
    assert.equal(await activeId(), 'modal-primary');
  };
  const menuShown = async () => {
    await waitForPayload(page, 'p.menuVisible');
    assert.equal(await page.locator('#modal').isVisible(), false);
    assert.equal(await page.locator('#menu').isVisible(), true);
  };

  assert.deepEqual(await legibilityFaults(page, '#menu'), []);
  // The menu and the dialogs cover the canvas: a press beside their buttons
  // does not reach the game, where it would start a game or leave the guide.
  const corner = async () => {
    await page.mouse.click(12, 12);
    await page.waitForTimeout(150);
  };
  await corner();
  assert.equal((await lastPayload(page)).menuVisible, true);
  await page.click('#guide-button');
  await guideShown();
  await corner();
  assert.equal((await lastPayload(page)).modalKicker, 'GUIDE');
  assert.deepEqual(await legibilityFaults(page, '#modal'), []);
  await settle(page);
  await page.click('#modal-primary');
  await menuShown();
  await settle(page);

  // The key goes to the game whichever of the page's buttons has the focus.
  await page.keyboard.press('i');
  await guideShown();
  await page.keyboard.press('Escape');
  await menuShown();

  // Space on the focused button is that button's press.
  await page.keyboard.press('i');
  await guideShown();
  await page.keyboard.press('Space');
  await menuShown();
  await settle(page);
});

test('Escape during play ends the game as stopped and the menu shows the count', async () => {
  await settle(page);  // the guide was just closed by a press
  await page.focus('#start-button');
  await page.keyboard.press('Enter');
  await waitForPayload(page, question(1, 1));
  await settle(page);
  await answerByClick(true);
  await waitForPayload(page, question(2, 1), 5000);
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  const rows = parseCsv(await storedRecords(page));
  assert.equal(rows.length, 2);
  assert.equal(rows[1].status, 'stopped');
  assert.equal(rows[1].correct_actions, '1');
  assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 2건');
});

test('texts of a state are shown as text, never read as markup', async () => {
  // A page of its own, in the menu: the game hands over nothing new while
  // nothing changes, so the state given here stays on show.
  const other = await browser.context.newPage();
  await openGame(other, server.url);
  const markup = '<b>굵게</b><img src=x onerror="window.__injected=1">';
  const state = {
    menuVisible: false, hudVisible: true, modalVisible: true, blockPointer: true,
    leftLines: [markup], rightLines: [markup], centerLine: markup,
    contentBlocks: [{ x: 188, y: 150, w: 1064, h: 340, text: markup, fontSize: 49, fontWeight: 800,
      color: '#30323e', paddingX: 16, paddingY: 10, lineHeight: 1.25 }],
    toastText: markup, modalKicker: markup, modalTitle: markup, modalBody: markup, modalLines: [markup],
    primaryAction: 'menu', primaryLabel: markup, secondaryAction: 'next', secondaryLabel: markup,
  };
  await other.evaluate((json) => window.__viltaGameUi.setState(json), JSON.stringify(state));
  for (const selector of ['#hud-left div', '#hud-center', '#hud-right div', '#blocks .block', '#toast',
    '#modal-kicker', '#modal-title', '#modal-body', '#modal-lines li', '#modal-primary', '#modal-secondary']) {
    const el = other.locator(selector).first();
    assert.equal(await el.textContent(), markup, selector);
    assert.equal(await el.evaluate((node) => node.children.length), 0, `${selector} holds no elements`);
  }
  assert.equal(await other.evaluate(() => document.querySelectorAll('b, img').length), 0);
  assert.equal(await other.evaluate(() => window.__injected), undefined);
  await other.close();
});

test('a module that cannot be fetched is reported on the page', async () => {
  const other = await browser.context.newPage();
  const module = await assetPath('module');
  await other.route(`**/${module}`, (route) => route.abort());
  await other.goto(server.url);
  const alert = other.locator('#loading-alert');
  await other.locator('#retry-button').waitFor({ state: 'visible', timeout: 10000 });
  assert.equal(await alert.getAttribute('role'), 'alert');
  assert.match(await alert.textContent(), /연결을 확인한 뒤 ‘다시 시도’를 눌러 주세요/);
  assert.equal(await other.locator('#loading-text').textContent(), '게임을 내려받지 못했습니다.');
  await other.close();
});
