// Reading aloud in the real page, with a stand-in for the browser's voice
// (speech_stand_in.js) that records what it is asked: the menu's switch and
// its sentence, the check for a Korean voice, the choice kept over a reload
// and handed to the game before a press kept while it loaded, the game's
// reading through __larnivoSpeech, and 다시 듣기 on the play screen.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  RECORDER, accessibleButtons, assetPath, axeViolations, facts, lastPayload, launchBrowser, legibilityFaults, pageModule, serve,
  settle, spilledTexts, waitForPayload,
} from './harness.js';
import { SPEECH_STAND_IN } from './speech_stand_in.js';

const { SPEECH_KEY, SPEECH_RATE, PAUSE_MS, VOICE_WAIT_MS } = await pageModule('speech.js');

const TURNED_ON = '읽어 주기를 켰습니다.';
const NO_VOICE = facts.TEXTS.page_speech_no_voice;
const SPEAK_MS = 120;  // how long the stand-in takes to say one part

const ENGLISH = { name: 'English', lang: 'en-US', localService: true, default: true };
const KOREAN_ONLINE = { name: 'Korean online', lang: 'ko-KR', localService: false, default: false };
const KOREAN_HERE = { name: 'Korean on the device', lang: 'ko_KR', localService: true, default: false };
const VOICES = [ENGLISH, KOREAN_ONLINE, KOREAN_HERE];

let server;
let browser;
let wasm;

before(async () => {
  server = await serve();
  browser = await launchBrowser();
  wasm = '/' + await assetPath('wasm');
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A fresh browser profile (its own storage) with the stand-in voice.
async function newContext(viewport = { width: 1440, height: 900 }) {
  return browser.newContext({ viewport, serviceWorkers: 'block' });
}

async function openPage(context, voice, { waitForGame = true } = {}) {
  const page = await context.newPage();
  await page.addInitScript(RECORDER);
  await page.addInitScript(SPEECH_STAND_IN, { speakMs: SPEAK_MS, ...voice });
  await page.goto(server.url);
  await page.locator('#speech-button').waitFor({ state: 'visible', timeout: 30000 });
  if (waitForGame) await page.waitForFunction(() => window.__payloads.length > 0, null, { timeout: 30000 });
  return page;
}

const spoken = (page) => page.evaluate(() => window.__speech.spoken.map((s) => s.text));
const speechLog = (page) => page.evaluate(() => window.__speech.log.slice());
const waitForSpoken = (page, count, timeout = 10000) => page.waitForFunction(
  (n) => window.__speech.spoken.length >= n, count, { timeout });
const waitForAction = (page, action, timeout = 10000) => page.waitForFunction(
  (a) => window.__actions.includes(a), action, { timeout });
const kept = (page) => page.evaluate((key) => localStorage.getItem(key), SPEECH_KEY);

async function switchShows(page, on) {
  const button = page.locator('#speech-button');
  await page.waitForFunction((want) => document.getElementById('speech-button').getAttribute('aria-pressed') === want,
    on ? 'true' : 'false', { timeout: 10000 });
  assert.equal(await page.locator('#speech-state').textContent(), on ? '켬' : '끔');
  assert.equal(await button.evaluate((el) => el.classList.contains('is-on')), on);
  const named = (await accessibleButtons(page)).filter((b) => b.name === '읽어 주기');
  assert.deepEqual(named, [{ name: '읽어 주기', pressed: on ? 'true' : 'false' }], 'one switch, named by its first word');
}

async function startGame(page) {
  await settle(page);
  await page.click('#start-button');
  await waitForPayload(page, 'p.hudVisible && p.toastText === ""');
  await settle(page);
}

test('the switch is off at first; on, it says 읽어 주기를 켰습니다. inside the press with the device\'s Korean voice', async () => {
  const context = await newContext();
  const page = await openPage(context, { voices: VOICES });
  await switchShows(page, false);
  assert.equal(await kept(page), null);
  assert.equal(await page.locator('#speech-note').textContent(), '');
  assert.deepEqual(await spoken(page), []);

  await page.click('#speech-button');
  await waitForSpoken(page, 1);
  const [said] = await page.evaluate(() => window.__speech.spoken);
  assert.equal(said.text, TURNED_ON);
  assert.equal(said.event, 'click', 'said inside the press, as tablets require');
  assert.equal(said.lang, 'ko-KR');
  assert.equal(said.voice, KOREAN_HERE.name, 'the Korean voice of the device before the one online');
  assert.equal(said.rate, SPEECH_RATE);
  assert.ok(said.rate < 1 && said.rate >= 0.8, 'a little slower than the voice\'s own pace');
  await switchShows(page, true);
  assert.equal(await page.locator('#speech-note').textContent(), TURNED_ON);
  assert.equal(await kept(page), 'on');
  await waitForAction(page, 'speech:on');
  assert.deepEqual(await legibilityFaults(page, '#menu'), []);
  assert.deepEqual(await spilledTexts(page), []);
  assert.deepEqual(await axeViolations(page), []);

  // Off again: the reading stops, the game is told, the choice is kept.
  await settle(page);
  await page.evaluate(() => window.__larnivoSpeech.say(['하나', '둘', '셋']));
  await page.click('#speech-button');
  await switchShows(page, false);
  assert.equal(await kept(page), 'off');
  await waitForAction(page, 'speech:off');
  assert.equal((await speechLog(page)).at(-1), 'cancel');
  assert.equal(await page.evaluate(() => window.speechSynthesis.speaking), false);
  assert.equal(await page.locator('#speech-note').textContent(), facts.TEXTS.page_speech_turned_off);
  assert.deepEqual(await axeViolations(page), []);

  // A double press is one press: on, once.
  await settle(page);
  await page.dblclick('#speech-button');
  await switchShows(page, true);
  await settle(page);
  await switchShows(page, true);
  assert.deepEqual(await spoken(page), [TURNED_ON, '하나', TURNED_ON]);
  assert.deepEqual(await page.evaluate(() => window.__actions.filter((a) => a.startsWith('speech:'))),
    ['speech:on', 'speech:off', 'speech:on']);
  await context.close();
});

test('S on the menu is the switch, as on the desktop; the game does not take it there', async () => {
  const context = await newContext();
  const page = await openPage(context, { voices: VOICES });
  await page.keyboard.press('s');
  await switchShows(page, true);
  await waitForAction(page, 'speech:on');
  const said = await page.evaluate(() => window.__speech.spoken);
  assert.deepEqual(said.map((s) => [s.text, s.event]), [[TURNED_ON, 'keydown']], 'said once, by the page, inside the key press');
  assert.equal((await lastPayload(page)).menuVisible, true);
  await settle(page);
  await page.keyboard.press('Shift+S');
  await switchShows(page, false);
  await waitForAction(page, 'speech:off');
  assert.equal(await kept(page), 'off');
  await context.close();
});

// Where no Korean voice can be had, the menu says so in Korean and the
// switch stays off: nothing kept, nothing sent, nothing read during play.
const NO_KOREAN = [
  { name: 'a browser with voices, none of them Korean', voice: { voices: [ENGLISH] } },
  { name: 'a browser without speech', voice: { api: false } },
  { name: 'a browser whose list of voices never comes', voice: { late: true } },
];
for (const { name, voice } of NO_KOREAN) {
  test(`no Korean voice (${name}): the menu says so and the switch stays off`, async () => {
    const context = await newContext();
    const page = await openPage(context, voice);
    await page.click('#speech-button');
    await page.waitForFunction((message) => document.getElementById('speech-note').textContent === message,
      NO_VOICE, { timeout: VOICE_WAIT_MS + 10000 });
    assert.match(NO_VOICE, /^이 기기에는 한국어 음성이 없어 읽어 드릴 수 없습니다\./);
    await switchShows(page, false);
    assert.notEqual(await kept(page), 'on');
    assert.deepEqual(await legibilityFaults(page, '#menu'), []);
    assert.deepEqual(await spilledTexts(page), []);
    assert.deepEqual(await axeViolations(page), []);

    // Play shows nothing new, and what the game would read is not read.
    const before = await speechLog(page);
    await startGame(page);
    assert.equal(await page.locator('#repeat-button').isVisible(), false);
    await page.evaluate(() => window.__larnivoSpeech.say(['읽히면 안 됩니다']));
    assert.deepEqual(await page.evaluate(() => window.__actions.filter((a) => a.startsWith('speech:'))), []);
    const log = await speechLog(page);
    assert.equal(log.filter((entry) => entry.startsWith('speak:')).length,
      before.filter((entry) => entry.startsWith('speak:')).length);
    await context.close();
  });
}

test('a list of voices that comes after the press: on once a Korean voice is in it', async () => {
  const context = await newContext();
  const page = await openPage(context, { voices: VOICES, late: true });
  await page.click('#speech-button');
  // Said at once, inside the press, in Korean by whichever voice the
  // browser takes for it; the switch shows on while the list comes.
  await waitForSpoken(page, 1);
  const [said] = await page.evaluate(() => window.__speech.spoken);
  assert.deepEqual([said.text, said.event, said.lang], [TURNED_ON, 'click', 'ko-KR']);
  await switchShows(page, true);
  assert.equal(await page.locator('#speech-note').textContent(), facts.TEXTS.page_speech_checking);
  assert.deepEqual(await axeViolations(page), []);
  assert.equal(await kept(page), null, 'kept only once a Korean voice is known');

  await page.evaluate((voices) => window.__voicesArrive(voices), VOICES);
  await page.waitForFunction((message) => document.getElementById('speech-note').textContent === message,
    TURNED_ON, { timeout: 10000 });
  await switchShows(page, true);
  assert.equal(await kept(page), 'on');
  await waitForAction(page, 'speech:on');
  await context.close();
});

// Holds every request for the wasm until the returned function is called.
function holdWasm() {
  const held = [];
  let released = false;
  server.intercept((path, body, req, res) => {
    if (path !== wasm || released) return false;
    held.push(() => {
      res.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': body.length, 'Cache-Control': 'no-store' });
      res.end(body);
    });
    return true;
  });
  return () => {
    released = true;
    server.intercept(null);
    held.splice(0).forEach((answer) => answer());
  };
}

test('the choice is kept over a reload and reaches the game before a press made while it loaded', async () => {
  const context = await newContext();
  const first = await openPage(context, { voices: VOICES });
  await first.click('#speech-button');
  await switchShows(first, true);
  await first.close();

  const release = holdWasm();
  const page = await openPage(context, { voices: VOICES }, { waitForGame: false });
  try {
    await switchShows(page, true);
    assert.equal(await page.evaluate(() => window.__larnivoFirstPayloadMs), undefined, 'the game does not run yet');
    assert.deepEqual(await spoken(page), [], 'nothing is said without a press');
    await page.click('#start-button');
  } finally {
    release();
  }
  await waitForPayload(page, 'p.hudVisible', 30000);
  const actions = await page.evaluate(() => window.__actions.slice(0, 2));
  assert.deepEqual(actions, ['speech:on', 'start']);
  await page.locator('#repeat-button').waitFor({ state: 'visible' });
  await context.close();
});

test('the game\'s reading: its parts in order with a pause, a new reading cuts the old one, stop, nothing while off', async () => {
  const context = await newContext();
  const page = await openPage(context, { voices: VOICES });
  // Off: the game's reading is not read. The sentence of the press below
  // is the first thing said.
  await page.evaluate(() => window.__larnivoSpeech.say(['꺼져 있을 때']));
  await page.click('#speech-button');
  await waitForSpoken(page, 1);
  assert.deepEqual(await spoken(page), [TURNED_ON]);
  await page.waitForFunction(() => !window.speechSynthesis.speaking, null, { timeout: 10000 });

  const parts = ["'높다' 의 반대말은 무엇일까요?", '느리다', '뜨겁다', '낮다', '밝다'];
  await page.evaluate((p) => window.__larnivoSpeech.say(p), parts);
  await waitForSpoken(page, 1 + parts.length);
  const said = (await page.evaluate(() => window.__speech.spoken)).slice(1);
  assert.deepEqual(said.map((s) => s.text), parts);
  for (const s of said) assert.deepEqual([s.lang, s.voice, s.rate], ['ko-KR', KOREAN_HERE.name, SPEECH_RATE]);
  for (let i = 1; i < said.length; i++) {
    // Each part starts a pause after the one before has ended.
    assert.ok(said[i].at - said[i - 1].at >= SPEAK_MS + PAUSE_MS - 5, `pause before "${said[i].text}"`);
  }

  // A new reading cuts the old one off at once; the rest of the old one
  // never comes.
  await page.evaluate(() => window.__larnivoSpeech.say(['하나', '둘', '셋']));
  await page.waitForFunction(() => window.__speech.spoken.at(-1).text === '둘', null, { timeout: 10000 });
  await page.evaluate(() => window.__larnivoSpeech.say(['맞았습니다.']));
  await page.evaluate(() => window.__larnivoSpeech.say(['끝']));
  await page.waitForFunction(() => window.__speech.spoken.at(-1).text === '끝' && !window.speechSynthesis.speaking,
    null, { timeout: 10000 });
  // Then stop(): what is being read ends, and nothing of it follows.
  await page.evaluate(() => window.__larnivoSpeech.say(['가', '나']));
  await page.evaluate(() => { window.__larnivoSpeech.stop(); window.__larnivoSpeech.stop(); });
  // Two parts take longer than the pause after which the stopped reading
  // would have gone on: once they are said, it is known not to.
  await page.evaluate(() => window.__larnivoSpeech.say(['다시', '마지막']));
  await page.waitForFunction(() => window.__speech.spoken.at(-1).text === '마지막' && !window.speechSynthesis.speaking,
    null, { timeout: 10000 });
  assert.deepEqual((await spoken(page)).slice(1 + parts.length), ['하나', '둘', '맞았습니다.', '끝', '가', '다시', '마지막']);
  const log = await speechLog(page);
  assert.equal(log[log.indexOf('speak:가') + 1], 'cancel', 'stop() silences at once');
  await context.close();
});

test('다시 듣기 shows on the play screen only while reading is on, asks the game to read again, and goes with play', async () => {
  const context = await newContext();
  const page = await openPage(context, { voices: VOICES });
  const repeat = page.locator('#repeat-button');
  await startGame(page);
  assert.equal(await repeat.isVisible(), false, 'off: the play screen is as it was');
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  assert.deepEqual(await speechLog(page), [], 'off: the voice is never asked anything');
  await settle(page);

  await page.click('#speech-button');
  await switchShows(page, true);
  assert.equal(await repeat.isVisible(), false, 'not on the menu');
  await startGame(page);
  await repeat.waitFor({ state: 'visible' });
  assert.equal(await repeat.textContent(), '다시 듣기');
  assert.deepEqual(await legibilityFaults(page, '#stage'), []);
  assert.deepEqual(await spilledTexts(page), []);
  assert.deepEqual(await axeViolations(page), []);
  // Beside the board, never over an answer or the status bar.
  const boxes = await page.evaluate(() => {
    const box = (el) => { const r = el.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom }; };
    return {
      repeat: box(document.getElementById('repeat-button')),
      stage: box(document.getElementById('stage')),
      others: [...document.querySelectorAll('#blocks .block, #hud')].map(box),
    };
  });
  const overlap = (a, b) => a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
  assert.ok(boxes.others.every((o) => !overlap(boxes.repeat, o)), 'over nothing of the game');
  assert.ok(boxes.repeat.r <= boxes.stage.r && boxes.repeat.l >= boxes.stage.l, 'inside the game\'s screen');

  // A press asks the game to read again, once for a double press, and
  // leaves the keyboard with the game.
  await page.dblclick('#repeat-button');
  await waitForAction(page, 'speech:repeat');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  await settle(page);
  assert.equal(await page.evaluate(() => window.__actions.filter((a) => a === 'speech:repeat').length), 1);

  // Back to the menu: the button goes, and the reading stops.
  await page.evaluate(() => window.__larnivoSpeech.say(['하나', '둘', '셋', '넷']));
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  assert.equal(await repeat.isVisible(), false);
  await page.waitForFunction(() => !window.speechSynthesis.speaking, null, { timeout: 10000 });
  const log = await speechLog(page);
  assert.equal(log.at(-1), 'cancel');
  assert.ok(!log.includes('speak:넷'), 'the reading stopped with the play screen');
  await context.close();
});

test('다시 듣기 on the smallest canvas the page plays on is big enough to press and in the margin', async () => {
  const context = await newContext({ width: 700, height: 440 });
  const page = await openPage(context, { voices: VOICES });
  await page.click('#speech-button');
  await switchShows(page, true);
  await startGame(page);
  await page.locator('#repeat-button').waitFor({ state: 'visible' });
  assert.deepEqual(await legibilityFaults(page, '#stage'), []);
  assert.deepEqual(await spilledTexts(page), []);
  const clear = await page.evaluate(() => {
    const r = document.getElementById('repeat-button').getBoundingClientRect();
    const s = document.getElementById('stage').getBoundingClientRect();
    const hits = [...document.querySelectorAll('#blocks .block, #hud')].filter((el) => {
      const o = el.getBoundingClientRect();
      return r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom;
    });
    return hits.length === 0 && r.right <= s.right + 0.5;
  });
  assert.ok(clear, 'beside the board and inside the game\'s screen');
  await context.close();
});
