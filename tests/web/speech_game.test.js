// Reading aloud driven by the game itself: with the switch on, the game
// decides what is read and when (each new question with its four answers,
// the answer the keyboard's focus moves to, the message after an answer,
// 다시 듣기, the end of a level) and the page's voice says it, here the
// stand-in of speech_stand_in.js. Needs the game's side of reading aloud
// (engine/read_aloud, speech_web.cpp) in the build: tests/web/run lists it
// once that side is merged.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { RECORDER, launchBrowser, readBoard, serve, settle, waitForPayload } from './harness.js';
import { SPEECH_STAND_IN } from './speech_stand_in.js';

const VOICES = [{ name: 'Korean on the device', lang: 'ko-KR', localService: true, default: true }];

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

async function newContext() {
  return browser.newContext({ viewport: { width: 1440, height: 900 }, serviceWorkers: 'block' });
}

async function openPage(context, voice) {
  const page = await context.newPage();
  await page.addInitScript(RECORDER);
  await page.addInitScript(SPEECH_STAND_IN, { speakMs: 120, ...voice });
  await page.goto(server.url);
  await page.waitForFunction(() => window.__payloads.length > 0, null, { timeout: 30000 });
  await page.locator('#speech-button').waitFor({ state: 'visible', timeout: 30000 });
  return page;
}

const spoken = (page) => page.evaluate(() => window.__speech.spoken.map((s) => s.text));

async function switchShows(page, on) {
  await page.waitForFunction((want) => document.getElementById('speech-button').getAttribute('aria-pressed') === want,
    on ? 'true' : 'false', { timeout: 10000 });
}

async function startGame(page) {
  await settle(page);
  await page.click('#start-button');
  await waitForPayload(page, 'p.hudVisible && p.toastText === ""');
  await settle(page);
}
// The game decides what is read and when; the page's voice says it.
async function waitForLastSaid(page, texts, timeout = 15000) {
  await page.waitForFunction((want) => {
    const got = window.__speech.spoken.slice(-want.length).map((s) => s.text);
    return got.length === want.length && got.every((t, i) => t === want[i]);
  }, texts, { timeout });
}

test('reading on: each new question with its answers, the focused answer, the message, 다시 듣기, the level\'s end', async () => {
  const context = await newContext();
  const page = await openPage(context, { voices: VOICES });
  await page.click('#speech-button');
  await switchShows(page, true);
  await startGame(page);

  let board = await readBoard(page);
  const questionParts = (b) => [b.prompt.text, ...b.answers.map((a) => a.text)];
  await waitForLastSaid(page, questionParts(board));

  // 다시 듣기: the question and its answers again.
  const before = (await spoken(page)).length;
  await page.click('#repeat-button');
  await page.waitForFunction((n) => window.__speech.spoken.length > n, before, { timeout: 10000 });
  await waitForLastSaid(page, questionParts(board));

  // The keyboard's focus moves to the second answer: it is read.
  await page.keyboard.press('ArrowRight');
  await waitForLastSaid(page, [board.answers[1].text]);

  // Each answer's message, then the next question; six of them end the level.
  for (let n = 1; n <= 6; n++) {
    board = await readBoard(page);
    await page.mouse.click(board.right.x, board.right.y);
    const p = await waitForPayload(page, 'p.toastText !== ""');
    await waitForLastSaid(page, [p.toastText]);
    if (n < 6) {
      await waitForPayload(page, `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n + 1} / 6"`, 5000);
      await waitForLastSaid(page, questionParts(await readBoard(page)));
    }
  }
  const done = await waitForPayload(page, 'p.modalVisible && p.modalKicker === "ROUND CLEAR"', 5000);
  // The level end's last line is still being read when the player leaves.
  await page.evaluate((last) => { window.__speechHoldText = last; }, done.modalLines.at(-1));
  await page.waitForFunction((lines) => {
    const said = window.__speech.spoken.map((s) => s.text);
    const at = said.lastIndexOf(lines[0]);
    return at >= 0 && lines.every((line, i) => said[at + i] === line);
  }, done.modalLines, { timeout: 15000 });
  const said = await spoken(page);
  const title = said[said.lastIndexOf(done.modalLines[0]) - 1];
  assert.ok(title.startsWith(done.modalTitle), `the level's end is read from its title: "${title}"`);

  // Back to the menu: the line being read is cut off, and nothing more is
  // read. (Only on a machine so slow that the last line had ended before it
  // was held is there nothing left to cut off.)
  await settle(page);
  const mark = await page.evaluate(() => window.__speech.log.length);
  const reading = await page.evaluate(() => window.speechSynthesis.speaking);
  await page.click('#modal-secondary');
  await waitForPayload(page, 'p.menuVisible');
  await page.waitForFunction(() => !window.speechSynthesis.speaking && !window.speechSynthesis.pending,
    null, { timeout: 10000 });
  const log = await page.evaluate(() => window.__speech.log.slice());
  const after = log.slice(mark);
  if (reading) assert.ok(after.includes('cancel'), `the reading is cut off on leaving: ${after}`);
  const lastSpeak = log.map((e) => e.startsWith('speak:')).lastIndexOf(true);
  if (lastSpeak >= mark) assert.ok(log.indexOf('cancel', lastSpeak) > lastSpeak, `nothing read after leaving: ${after}`);
  await context.close();
});
