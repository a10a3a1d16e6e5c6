// One whole game of 20 levels in the real page, played from the keyboard:
// the game-complete dialog, its way back to the menu, and the one
// "completed" row. Each answer waits out the game's one-second pause, so this
// file takes about two and a half minutes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  lastPayload, overflowingBlocks, parseCsv, storedRecords, useGamePage, waitForPayload, wordPairs, settle,
} from './harness.js';

const LEVELS = 20;
const QUESTIONS = 6;

let server;
let browser;
let page;
useGamePage((opened) => ({ server, browser, page } = opened));

// Arrow keys from the top-left answer (where the focus starts) to answer i
// of the two-by-two grid.
const PATH = [[], ['ArrowRight'], ['ArrowDown'], ['ArrowRight', 'ArrowDown']];

test('a whole game from the keyboard ends in the game-complete dialog with one completed row', async () => {
  const bank = await wordPairs();
  const isPair = (a, b) => bank.some(([w, o]) => (w === a && o === b) || (w === b && o === a));

  await page.locator('#start-button').press('Enter');
  for (let level = 1; level <= LEVELS; level++) {
    for (let n = 1; n <= QUESTIONS; n++) {
      const p = await waitForPayload(
        page, `p.hudVisible && p.toastText === "" && p.leftLines[0] === "단계 ${level}" && p.leftLines[1] === "문항 ${n} / 6"`,
        5000);
      if (n === 1) await settle(page);  // the level's first question follows a press that changed the screen
      const [prompt, ...answers] = p.contentBlocks;
      const word = /'([^']+)'/.exec(prompt.text)[1];
      const right = answers.findIndex((a) => isPair(word, a.text));
      assert.notEqual(right, -1, `a right answer to ${word} on level ${level}`);
      // The prompt was fitted with the page's face: it stays in its box.
      assert.deepEqual(await overflowingBlocks(page), [], `level ${level}, question ${n}`);
      for (const key of PATH[right]) await page.keyboard.press(key);
      await page.keyboard.press('Space');
      const shown = await waitForPayload(page, 'p.toastText !== ""');
      assert.equal(shown.toastText, '맞았습니다.', `level ${level}, question ${n}: ${word}`);
    }
    if (level < LEVELS) {
      const done = await waitForPayload(page, 'p.modalVisible', 5000);
      assert.deepEqual(done.modalLines, ['이번 단계 점수 6 / 6']);
      // The dialog's focused button takes Space; the game gets it once.
      await page.keyboard.press('Space');
    }
  }

  const done = await waitForPayload(page, 'p.modalVisible', 5000);
  assert.equal(done.modalKicker, 'COMPLETE');
  assert.equal(await page.locator('#modal-title').textContent(), '모든 단계를 마쳤습니다');
  assert.deepEqual(await page.locator('#modal-lines li').allTextContents(), ['전체 점수 120 / 120']);
  assert.equal(await page.locator('#modal-primary').textContent(), '메인으로');
  assert.equal(await page.locator('#modal-secondary').isVisible(), false);

  const rows = parseCsv(await storedRecords(page));
  assert.equal(rows.length, 1);
  assert.equal(rows[0].status, 'completed');
  assert.equal(rows[0].correct_actions, '120');
  assert.equal(rows[0].wrong_actions, '0');
  assert.equal(rows[0].score, '120');

  await page.locator('#modal-primary').click();
  await waitForPayload(page, 'p.menuVisible');
  assert.equal((await lastPayload(page)).menuVisible, true);
  assert.equal(parseCsv(await storedRecords(page)).length, 1, 'no second row for a finished game');
});
