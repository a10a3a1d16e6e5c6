// One intention, one action, and a page a screen reader can play: a second
// press right after a page button changed the screen answers nothing; the
// answers are buttons named by their texts, the one under the focus ring
// marked; the question and the message are read out; axe-core finds nothing
// in any state.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  accessibleButtons, axeViolations, BOUNCE_MS, hudNumber, lastPayload, pageModule, readBoard, settle, useGamePage,
  waitForPayload,
} from './harness.js';

const { OPEN_GAME_PREFIX } = await pageModule('open_game.js');

const RIGHT = '맞았습니다.';
const WRONG = '뜻이 정반대인 낱말을 찾아 보세요.';

let page;
useGamePage((opened) => ({ page } = opened));

const question = (n, level) =>
  `p.hudVisible && p.toastText === "" && p.leftLines[0] === "단계 ${level}" && p.leftLines[1] === "문항 ${n} / 6"`;
const activeId = () => page.evaluate(() => document.activeElement && document.activeElement.id);

// Nothing was answered: after the bounce time the game still waits on
// question 1 of `level` with no message.
async function answeredNothing(level) {
  await page.waitForTimeout(BOUNCE_MS + 300);
  const p = await lastPayload(page);
  assert.equal(p.toastText, '', 'the second press answered');
  assert.equal(p.leftLines[1], '문항 1 / 6');
  assert.equal(p.leftLines[0], `단계 ${level}`);
}

// Answers the questions left in the level by clicks, right each time, until
// the level-complete dialog shows.
async function finishLevel() {
  for (;;) {
    const p = await waitForPayload(page, '(p.hudVisible && p.toastText === "") || (p.modalVisible && p.primaryAction === "next")', 5000);
    if (p.modalVisible) return p;
    const board = await readBoard(page);
    await page.mouse.click(board.right.x, board.right.y);
    await waitForPayload(page, 'p.toastText !== ""');
  }
}

test('menu: no accessibility faults, and the page keeps its title', async () => {
  assert.deepEqual(await axeViolations(page), []);
  assert.equal(await page.title(), 'Larnivo · 반대말 고르기');
});

test('the guide: no accessibility faults, English kicker marked, focus back on 게임 안내 when it closes', async () => {
  await page.click('#guide-button');
  await waitForPayload(page, 'p.modalVisible && p.modalKicker === "GUIDE"');
  assert.equal(await page.locator('#modal-kicker').getAttribute('lang'), 'en');
  assert.deepEqual(await axeViolations(page), []);
  await settle(page);
  await page.click('#modal-primary');
  await waitForPayload(page, 'p.menuVisible');
  assert.equal(await activeId(), 'guide-button');
  await settle(page);
  await page.keyboard.press('i');
  await waitForPayload(page, 'p.modalVisible && p.modalKicker === "GUIDE"');
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  assert.equal(await activeId(), 'guide-button');
});

test('a click on the start button, then a second press on an answer at once, answers nothing', async () => {
  // Where the top-left answer will stand, worked out before the game starts
  // (1440x900 layout: its centre at 434,599), so that the second press
  // follows the first at once however slow the machine is.
  const canvas = await page.locator('#canvas').boundingBox();
  const x = canvas.x + (434 / 1440) * canvas.width;
  const y = canvas.y + (599 / 900) * canvas.height;
  const start = await page.locator('#start-button').boundingBox();
  await page.mouse.click(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.click(x, y);
  await waitForPayload(page, question(1, 1));
  await answeredNothing(1);
  assert.equal(await page.title(), 'Larnivo · 반대말 고르기', 'the game does not take over the title');
  assert.equal(await page.evaluate(() => document.querySelector('title').textContent), 'Larnivo · 반대말 고르기');
});

test('the play screen to a screen reader: four answer buttons named by their texts, the question read out', async () => {
  const p = await lastPayload(page);
  const texts = p.contentBlocks.slice(1).map((b) => b.text);
  const buttons = (await accessibleButtons(page)).filter((b) => texts.includes(b.name));
  assert.deepEqual(buttons.map((b) => b.name), texts);
  assert.equal(await page.locator('#question-live').textContent(), `단계 1, 문항 1 / 6. ${p.contentBlocks[0].text}`);
  // The message's live region is there, empty, before any message.
  const region = page.locator('.toast-region[role="status"]');
  assert.equal(await region.count(), 1);
  assert.equal((await region.textContent()).trim(), '');
  assert.deepEqual(await axeViolations(page), []);
});

test('an answer button pressed from the keyboard is one action for that answer, and its key stays off the canvas', async () => {
  await page.evaluate(() => { window.__actions = []; window.__canvasEvents = {}; });
  await page.locator('#blocks button').nth(2).focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.__actions.length > 0);
  await page.waitForTimeout(200);
  assert.deepEqual(await page.evaluate(() => window.__actions), ['choose:2']);
  assert.equal(await page.evaluate(() => window.__canvasEvents.keydown ?? 0), 0);
  // Whether the game took it as an answer, the ring is where it was.
  await waitForPayload(page, 'p.toastText === ""', 5000);
  await page.locator('#canvas').focus();
});

test('the answer a state names as focused is the one marked pressed', async () => {
  const p = await lastPayload(page);
  const texts = p.contentBlocks.slice(1).map((b) => b.text);
  for (const focusIndex of [2, -1]) {
    await page.evaluate((state) => window.__viltaGameUi.setState(JSON.stringify(state)), { ...p, focusIndex });
    const buttons = (await accessibleButtons(page)).filter((b) => texts.includes(b.name));
    assert.deepEqual(buttons.map((b) => b.pressed), [0, 1, 2, 3].map((i) => String(i === focusIndex)));
  }
  await page.evaluate((state) => window.__viltaGameUi.setState(JSON.stringify(state)), p);
});

// The game's focus index in its state, and its "choose:N" action, come
// together; until a build has them, the two tests that need them say so
// and skip.
const gameMarksFocus = async (t) => {
  if ('focusIndex' in await lastPayload(page)) return true;
  t.skip('this build of the game hands over no focusIndex and takes no choose:N');
  return false;
};

test('the answer under the focus ring is marked in the accessibility tree', async (t) => {
  if (!(await gameMarksFocus(t))) return;
  await page.keyboard.press('ArrowRight');
  const p = await waitForPayload(page, 'p.focusIndex === 1', 3000);
  const texts = p.contentBlocks.slice(1).map((b) => b.text);
  const buttons = (await accessibleButtons(page)).filter((b) => texts.includes(b.name));
  assert.deepEqual(buttons.map((b) => b.pressed), ['false', 'true', 'false', 'false']);
  await page.keyboard.press('ArrowLeft');
  await waitForPayload(page, 'p.focusIndex === 0', 3000);
});

test('Enter on a focused answer button answers that answer, once', async (t) => {
  if (!(await gameMarksFocus(t))) return;
  // The ring stays on the first answer; the button pressed is another one.
  const before = await lastPayload(page);
  const n = hudNumber(before, '문항');
  const board = await readBoard(page);
  const index = board.answers.indexOf(board.right) === 0 ? 1 : board.answers.indexOf(board.right);
  const expected = board.answers[index] === board.right ? RIGHT : WRONG;
  await page.locator('#blocks button').nth(index).focus();
  await page.keyboard.press('Enter');
  const p = await waitForPayload(page, 'p.toastText !== ""', 3000);
  assert.equal(p.toastText, expected);
  assert.equal(await page.locator('#toast').textContent(), expected);
  assert.deepEqual(await axeViolations(page), [], 'with the message');
  // One answer: the next question is 2, and the stored game counts one.
  const next = await waitForPayload(page, question(n + 1, 1), 5000);
  assert.equal(hudNumber(next, '점수'), hudNumber(before, '점수') + (expected === RIGHT ? 1 : 0));
  assert.equal(await page.locator('#question-live').textContent(),
    `단계 1, 문항 ${n + 1} / 6. ${next.contentBlocks[0].text}`);
  const kept = await page.evaluate((prefix) => {
    const key = Object.keys(localStorage).find((k) => k.startsWith(prefix));
    return JSON.parse(localStorage.getItem(key));
  }, OPEN_GAME_PREFIX);
  assert.equal(kept.correct + kept.wrong, n, 'one answer more than before');
});

test('level complete: the score line is part of the dialog description; a double click on 다음 단계 answers nothing', async () => {
  await finishLevel();
  assert.deepEqual(await axeViolations(page), []);
  const describedBy = (await page.locator('#modal').getAttribute('aria-describedby')).split(' ');
  assert.ok(describedBy.includes('modal-lines'));
  assert.match(await page.locator('#modal-lines').textContent(), /이번 단계 점수 \d \/ 6/);
  assert.equal(await page.locator('#modal-kicker').getAttribute('lang'), 'en');

  await page.click('#modal-primary');
  await waitForPayload(page, question(1, 2));
  // The second click of the double click lands where the first one did,
  // and then again on an answer.
  const button = await page.locator('#modal-primary').boundingBox().catch(() => null);
  if (button) await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
  const board = await readBoard(page);
  await page.mouse.click(board.right.x, board.right.y);
  await answeredNothing(2);
  // Once the bounce time is over, a press is an answer again.
  await page.mouse.click(board.right.x, board.right.y);
  assert.equal((await waitForPayload(page, 'p.toastText !== ""')).toastText, RIGHT);
});

test('two quick Enters on 다음 단계 go on to the next level and answer nothing', async () => {
  await finishLevel();
  assert.equal(await activeId(), 'modal-primary');
  await page.keyboard.press('Enter');
  await waitForPayload(page, question(1, 3));
  await page.keyboard.press('Enter');
  await answeredNothing(3);
});

test('two quick Enters on the start button start one game and answer nothing', async () => {
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  await page.focus('#start-button');
  await page.keyboard.press('Enter');
  await waitForPayload(page, question(1, 1));
  await page.keyboard.press('Enter');
  await answeredNothing(1);
});

test('game complete: no accessibility faults', async () => {
  // A whole game takes minutes (full_game.test.js plays one); the dialog is
  // handed to the page as the game would hand it over.
  const p = await lastPayload(page);
  await page.evaluate((state) => window.__viltaGameUi.setState(JSON.stringify(state)), {
    ...p, hudVisible: false, modalVisible: true, blockPointer: true, leftLines: [], rightLines: [], centerLine: '',
    contentBlocks: [], toastText: '', modalKicker: 'COMPLETE', modalTitle: '모든 단계를 마쳤습니다',
    modalBody: '메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.', modalLines: ['전체 점수 117 / 120'],
    primaryAction: 'menu', primaryLabel: '메인으로', secondaryAction: '', secondaryLabel: '',
  });
  assert.deepEqual(await axeViolations(page), []);
  assert.equal(await page.locator('#modal-kicker').getAttribute('lang'), 'en');
});
