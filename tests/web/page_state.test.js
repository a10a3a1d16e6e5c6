// The page's rules that need no browser, imported from the page's own
// modules as packaging leaves them (LARNIVO_WEB_PAGE, default build-web/page):
// the one tracker of what changed from one game state to the next, and the
// press gate's bounce.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { facts, pageModule } from './harness.js';

const { createTransitionTracker } = await pageModule('draw_state.js');
const { createPressGate } = await pageModule('press_gate.js');
const { fitBox } = await pageModule('stage.js');

const RIGHT = facts.TEXTS.correct;
const WRONG = facts.TEXTS.wrong;
const session = (correct, wrong, startedAt = '2026-12-15T17:42:10') => ({ open: true, correct, wrong, startedAt });
const CLOSED = { open: false, correct: 0, wrong: 0, startedAt: '' };
const menu = () => ({ menuVisible: true, session: CLOSED });
const play = (s, toastText = '', question = 3) => ({
  hudVisible: true, toastText, session: s, leftLines: ['단계 1', `문항 ${question} / 6`],
  contentBlocks: [{ text: `'낮' 의 반대말은?` }],
});
const levelDone = (s) => ({ modalVisible: true, modalKicker: 'ROUND CLEAR', primaryAction: 'next', session: s });

// Each step: a state, and what the tracker must report for it (the keys
// named; a key left out is not checked).
const STEPS = [
  { name: 'the first menu', state: menu(), report: { gameOpened: false, gameClosed: false, newToast: false } },
  { name: 'a new game', state: play(session(0, 0)), report: { gameOpened: true, countsChanged: false, questionChanged: true } },
  { name: 'the focus ring moves', state: play(session(0, 0)), report: { gameOpened: false, questionChanged: false } },
  { name: 'a right answer', state: play(session(1, 0), RIGHT), report: { newToast: true, toastRight: true, countsChanged: true } },
  { name: 'the same message again', state: play(session(1, 0), RIGHT), report: { newToast: false, countsChanged: false } },
  { name: 'the next question', state: play(session(1, 0), '', 4), report: { newToast: false, questionChanged: true } },
  { name: 'a wrong answer', state: play(session(1, 1), WRONG, 4), report: { newToast: true, toastRight: false, countsChanged: true } },
  { name: 'a right answer after a wrong one', state: play(session(2, 1), RIGHT, 4), report: { newToast: true, toastRight: true } },
  { name: 'the level-complete dialog keeps the game open', state: levelDone(session(2, 1)), report: { gameClosed: false, gameOpened: false } },
  { name: 'back to the menu ends the game', state: menu(), report: { gameClosed: true, gameOpened: false } },
  { name: 'the menu again', state: menu(), report: { gameClosed: false } },
  { name: 'a second game', state: play(session(0, 0, '2026-12-15T17:50:00')), report: { gameOpened: true } },
  { name: 'a game begun anew without a closed state between', state: play(session(0, 0, '2026-12-15T17:55:00')), report: { gameOpened: true } },
];

test('one tracker tells each state what changed: games, answers and their messages, questions', () => {
  const tracker = createTransitionTracker();
  for (const step of STEPS) {
    const report = tracker.step(step.state);
    const seen = Object.fromEntries(Object.keys(step.report).map((k) => [k, report[k]]));
    assert.deepEqual(seen, step.report, step.name);
  }
});

test('a state without a session member is no open game', () => {
  const tracker = createTransitionTracker();
  const report = tracker.step({ hudVisible: true, toastText: RIGHT });
  assert.equal(report.now.session.open, false);
  assert.equal(report.gameOpened, false);
  assert.equal(report.toastRight, false);
});

// The bounce: presses within BOUNCE_MS of a page button that changed the
// screen are swallowed with their releases; later ones pass.
test('the press gate swallows the presses of the bounce time after a change, and their releases', () => {
  let clock = 1000;
  const gate = createPressGate({ bounceMs: facts.BOUNCE_MS, now: () => clock });
  const space = { key: ' ' };
  const letter = { key: 'a' };
  const CASES = [
    { at: 0, type: 'pointerdown', event: {}, swallowed: false, name: 'before any change' },
    { at: 0, type: 'click', event: {}, swallowed: false, name: 'its click' },
    { at: 0, start: true, name: 'a page button changes the screen' },
    { at: 10, type: 'pointerdown', event: {}, swallowed: true, name: 'a second press at once' },
    { at: facts.BOUNCE_MS + 50, type: 'click', event: {}, swallowed: true, name: 'its click, even after the time' },
    { at: facts.BOUNCE_MS + 60, type: 'click', event: {}, swallowed: false, name: 'a click of its own' },
    { at: facts.BOUNCE_MS + 60, start: true, name: 'another change' },
    { at: facts.BOUNCE_MS + 100, type: 'keydown', event: letter, swallowed: false, name: 'a key that presses nothing' },
    { at: facts.BOUNCE_MS + 100, type: 'keydown', event: space, swallowed: true, name: 'Space within the time' },
    { at: 3 * facts.BOUNCE_MS, type: 'keyup', event: space, swallowed: true, name: 'its release' },
    { at: 3 * facts.BOUNCE_MS, type: 'keydown', event: space, swallowed: false, name: 'Space after the time' },
  ];
  for (const c of CASES) {
    clock = 1000 + c.at;
    if (c.start) {
      gate.startQuiet();
      continue;
    }
    assert.equal(gate.decide(c.type, c.event), c.swallowed, c.name);
  }
});

// The stage: the largest box of the game's proportions that fits, centred,
// below the storage warning.
const FITS = [
  { window: [1440, 900, 0], box: { width: 1440, height: 900, left: 0, top: 0 } },
  { window: [1350, 940, 0], box: { width: 1350, height: 844, left: 0, top: 48 } },
  { window: [823, 412, 0], box: { width: 659, height: 412, left: 82, top: 0 } },
  { window: [1440, 900, 60], box: { width: 1344, height: 840, left: 48, top: 60 } },
];

test('the stage fits the window at the game\'s proportions', () => {
  for (const f of FITS) {
    const [vw, vh, topInset] = f.window;
    const box = fitBox({ vw, vh, topInset, width: facts.SCREEN_WIDTH, height: facts.SCREEN_HEIGHT });
    assert.deepEqual({ width: box.width, height: box.height, left: box.left, top: box.top }, f.box, f.window.join(' x '));
  }
});
