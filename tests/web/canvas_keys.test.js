// Keys as the game in the page hears them on its canvas: a key held down
// acts once, however many repeats the keyboard sends while it is held, and
// the keys the game takes from the browser (the arrows, Backspace) do not
// also scroll the page or go back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { lastPayload, settle, useGamePage, waitForPayload } from './harness.js';

let page;
useGamePage((opened) => ({ page } = opened));

const question = (n) => `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n} / 6"`;

test('Space held through an answer and into the next question answers only the first', async () => {
  await page.click('#start-button');
  await waitForPayload(page, question(1));
  await settle(page);

  // Pressed: the focused answer is chosen.
  await page.keyboard.down('Space');
  await waitForPayload(page, 'p.toastText !== ""');
  await waitForPayload(page, question(2), 20000);
  await settle(page);
  // Still held: the keyboard repeats the key on the next question.
  await page.keyboard.down('Space');
  await page.keyboard.down('Space');
  await page.keyboard.up('Space');
  // A press after the repeats is heard, so the repeats were heard before it.
  const focus = (await lastPayload(page)).focusIndex;
  await page.keyboard.press(focus === 0 ? 'ArrowRight' : 'ArrowLeft');
  await waitForPayload(page, `p.focusIndex !== ${focus}`);
  const p = await lastPayload(page);
  assert.equal(p.leftLines[1], '문항 2 / 6');
  assert.equal(p.toastText, '', 'the held key answered the second question too');
});

test('the arrows and Backspace on the play screen do not also act on the page', async () => {
  await waitForPayload(page, 'p.hudVisible');
  await settle(page);
  const prevented = await page.evaluate(() => {
    const seen = {};
    const note = (event) => { seen[event.key] = event.defaultPrevented; };
    // After the game's own listener on the window.
    window.addEventListener('keydown', note);
    for (const [key, code, keyCode] of [['ArrowDown', 'ArrowDown', 40], ['ArrowUp', 'ArrowUp', 38],
      ['Backspace', 'Backspace', 8]]) {
      document.getElementById('canvas').dispatchEvent(new KeyboardEvent('keydown', {
        key, code, keyCode, which: keyCode, bubbles: true, cancelable: true,
      }));
    }
    window.removeEventListener('keydown', note);
    return seen;
  });
  assert.deepEqual(prevented, { ArrowDown: true, ArrowUp: true, Backspace: true });
});
