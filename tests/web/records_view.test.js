// The records view of the page: the empty view, two short games played and
// found as two bars with their values and in the table, a session file
// opened from the disk (shown, not stored), the keys kept from the game
// while the view is open, an accessibility audit with axe-core, the print
// layout, and screenshots at two desktop sizes and a tablet to look at
// (into LARNIVO_SCREENSHOTS, default build-web/screenshots).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  legibilityFaults, readBoard, repoRoot, settle, storedRecords, useGamePage, waitForPayload,
} from './harness.js';

// The page's constants as packaging leaves them (LARNIVO_WEB_PAGE, default build-web/page).
const PAGE = resolve(process.env.LARNIVO_WEB_PAGE || join(repoRoot, 'build-web', 'page'));
const { BOUNCE_MS, PALETTE, TEXTS } = await import(pathToFileURL(join(PAGE, 'facts.js')).href);

const require = createRequire(import.meta.url);
const AXE = require.resolve('axe-core/axe.min.js');
const FIXTURES = join(repoRoot, 'tests', 'fixtures');
const SHOTS = resolve(process.env.LARNIVO_SCREENSHOTS || join(repoRoot, 'build-web', 'screenshots'));

let page;
useGamePage((opened) => ({ page } = opened));

// The bars of the chart as drawn: values, and the drawn heights.
const readBars = (target) => target.$$eval('#records-chart .records-bar', (groups) => groups.map((g) => ({
  right: Number(g.dataset.right),
  given: Number(g.dataset.given),
  stopped: g.dataset.stopped === 'true',
  date: g.dataset.date,
  track: g.querySelector('.records-track').getBoundingClientRect(),
  fill: g.querySelector('.records-fill').getBoundingClientRect(),
  hatched: !!g.querySelector('rect[fill^="url("]'),
  colours: [g.querySelector('.records-track').getAttribute('fill'), g.querySelector('.records-fill').getAttribute('fill')],
  label: [...g.querySelectorAll('.records-stopped-label')].map((t) => t.textContent).join(''),
})));

const readTable = (target) => target.$$eval('#records-table tbody tr', (rows) => rows.map(
  (tr) => [...tr.children].map((cell) => cell.textContent),
));

// Presses right after the view opens or closes are let go (a double tap's
// second press), so a helper waits that moment out.
async function openRecords(target) {
  await target.locator('#records-button').click();
  await target.locator('#records-dialog[open]').waitFor();
  await settle(target);
}

async function closeRecords(target) {
  await target.locator('#records-close').click();
  await target.locator('#records-dialog').waitFor({ state: 'hidden' });
  await settle(target);
}

// One game: `answers` answers ('right' or 'wrong'), then Escape to the menu.
// Each press waits out the game's bounce after the one before, as a player's
// would.
async function playShort(answers) {
  await settle(page);
  await page.locator('#start-button').click();
  await settle(page);
  for (let n = 1; n <= answers.length; n++) {
    await waitForPayload(page, `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n} / 6"`);
    await settle(page);
    const board = await readBoard(page);
    const target = answers[n - 1] === 'right' ? board.right : board.wrong;
    await page.mouse.click(target.x, target.y);
    await waitForPayload(page, 'p.toastText !== ""');
  }
  await settle(page);
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  await settle(page);
}

async function screenshot(name) {
  await mkdir(SHOTS, { recursive: true });
  for (const [w, h] of [[1440, 900], [1100, 740], [820, 1180]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(250);  // the view draws again after a resize
    await page.screenshot({ path: join(SHOTS, `records-${name}-${w}x${h}.png`) });
  }
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.waitForTimeout(250);
}

test('without rows the view says so and how to begin', async () => {
  await openRecords(page);
  assert.equal(await page.locator('#records-chart .records-bar').count(), 0);
  assert.equal(await page.locator('#records-note-line').textContent(), TEXTS.records_empty);
  assert.equal(await page.locator('#records-table').isHidden(), true);
  assert.deepEqual(await legibilityFaults(page, '#records-dialog'), []);
  await screenshot('empty');
  await closeRecords(page);
  // The focus goes back where it came from.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'records-button');
});

test('two short games show as two bars with their values, and in the table', async () => {
  await playShort(['right', 'wrong']);
  await playShort(['wrong']);
  await openRecords(page);
  const bars = await readBars(page);
  assert.equal(bars.length, 2);
  assert.deepEqual(bars.map((b) => [b.right, b.given, b.stopped]), [[1, 2, true], [0, 1, true]]);
  // Heights from the values: half the track, and none.
  assert.ok(Math.abs(bars[0].fill.height - bars[0].track.height / 2) <= 1, JSON.stringify(bars[0]));
  assert.equal(bars[1].fill.height, 0);
  assert.ok(bars[0].track.x < bars[1].track.x, 'the older game stands left');
  // Ended early: a hatch and a label, not the colour alone.
  assert.equal(bars[0].hatched, true);
  assert.deepEqual(bars.map((b) => b.colours), [[PALETTE.soft_blue, PALETTE.accent], [PALETTE.soft_blue, PALETTE.accent]]);
  assert.equal(bars[0].label, '중단');
  assert.equal(bars[1].label, '중단');
  const today = await page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });
  assert.deepEqual(bars.map((b) => b.date), [today, today]);

  const rows = await readTable(page);
  assert.equal(rows.length, 2);
  assert.deepEqual(rows.map((r) => [r[2], r[3], r[4], r[6]]), [['1', '2', '50%', '중단'], ['0', '1', '0%', '중단']]);
  assert.equal(await page.locator('#records-table caption').textContent(), '게임마다의 기록 (오래된 것부터)');
  const summary = await page.locator('#records-summary li').allTextContents();
  assert.match(summary[0], /^이번 주: 게임 2번, (1분 미만|\d+분), 맞힌 비율 33%$/);
  assert.equal(summary[1], '지난주: 한 게임도 하지 않았습니다');
  assert.deepEqual(await legibilityFaults(page, '#records-dialog'), []);
  await screenshot('two-games');
});

test('no key reaches the game while the view is open', async () => {
  const before = await page.evaluate(() => window.__payloads.length);
  // The focus is on 닫기: keys that are no button's own press.
  for (const key of ['i', 'ArrowDown', 'ArrowRight', 'a', '1']) await page.keyboard.press(key);
  await page.waitForTimeout(300);
  let payloads = await page.evaluate((n) => window.__payloads.slice(n), before);
  assert.ok(payloads.every((p) => p.menuVisible && !p.hudVisible && !p.modalVisible), JSON.stringify(payloads));
  assert.equal(await page.locator('#records-dialog').getAttribute('open'), '');
  // Space on 닫기 closes the view, and does not start a game as well.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'records-close');
  await page.keyboard.press('Space');
  await page.locator('#records-dialog').waitFor({ state: 'hidden' });
  await page.waitForTimeout(300);
  payloads = await page.evaluate((n) => window.__payloads.slice(n), before);
  assert.ok(payloads.every((p) => p.menuVisible && !p.hudVisible), JSON.stringify(payloads));
  // Escape closes the view, and only the view.
  await settle(page);
  await openRecords(page);
  await page.keyboard.press('Escape');
  await page.locator('#records-dialog').waitFor({ state: 'hidden' });
  await page.waitForTimeout(200);
  assert.equal((await page.evaluate(() => window.__payloads[window.__payloads.length - 1])).menuVisible, true);
  assert.equal(await page.locator('#menu').isVisible(), true);
  await settle(page);
});

test('R at the menu opens the page\'s records view; the game never shows records of its own', async () => {
  await settle(page);
  const before = await page.evaluate(() => window.__payloads.length);
  await page.keyboard.press('r');
  await page.locator('#records-dialog[open]').waitFor();
  await settle(page);
  await page.keyboard.press('Escape');
  await page.locator('#records-dialog').waitFor({ state: 'hidden' });
  await settle(page);
  // The guide next: the game takes what it is given in order, so records
  // of its own would come before the guide's dialog.
  await page.locator('#guide-button').click();
  await waitForPayload(page, 'p.modalVisible');
  const payloads = await page.evaluate((n) => window.__payloads.slice(n), before);
  assert.ok(payloads.every((p) => p.menuVisible || p.modalVisible), JSON.stringify(payloads));
  await settle(page);
  await page.locator('#modal-primary').click();
  await waitForPayload(page, 'p.menuVisible');
  await settle(page);
});

test('a double tap opens or closes the view once', async () => {
  const state = () => page.evaluate(() => document.getElementById('records-dialog').open);
  // The second press of a double press lands on what the first brought up.
  await page.evaluate(() => {
    document.getElementById('records-button').click();
    document.getElementById('records-close').click();
  });
  assert.equal(await state(), true);
  await settle(page);
  await page.evaluate(() => {
    document.getElementById('records-close').click();
    document.getElementById('records-button').click();
  });
  assert.equal(await state(), false);
  await settle(page);
});

test('a press on the view\'s buttons within the bounce time of it opening or closing is let go', async () => {
  // In the page, one run of script: press, wait until just inside the bounce
  // time, press again. The times taken around the presses say whether the
  // second press surely came inside the bounce time (it ended less than the
  // bounce time after the first began) and surely later than a double
  // click's 500 ms (it began more than that after the first ended); a busy
  // machine may pause the script, and such an attempt is made again.
  const pressTwice = (first, second) => page.evaluate(([a, b, bounce]) => {
    const before = performance.now();
    document.getElementById(a).click();
    const after = performance.now();
    while (performance.now() < before + bounce - 20) { /* wait inside the bounce time */ }
    const at = performance.now();
    document.getElementById(b).click();
    const done = performance.now();
    return { inside: done - before < bounce, sinceChange: at - after, open: document.getElementById('records-dialog').open };
  }, [first, second, BOUNCE_MS]);
  const isOpen = () => page.evaluate(() => document.getElementById('records-dialog').open);
  // Closed, a press opens the view and a second one on 닫기 is let go;
  // open, a press closes it and a second one on 기록 보기 is let go. Each
  // first press comes after the bounce time of the one before, and counts.
  for (const [first, second, openBefore] of [['records-button', 'records-close', false], ['records-close', 'records-button', true]]) {
    let got;
    for (let attempt = 0; attempt < 20; attempt++) {
      assert.equal(await isOpen(), openBefore);
      got = await pressTwice(first, second);
      await settle(page);
      if (got.inside && got.sinceChange > 500) break;
      if (await isOpen() !== openBefore) {
        await page.locator(openBefore ? '#records-button' : '#records-close').click();
        await settle(page);
      }
    }
    assert.equal(got.inside, true, 'a press inside the bounce time');
    // Later than a double click's time, yet the same press.
    assert.ok(got.sinceChange > 500, JSON.stringify(got));
    assert.equal(got.open, !openBefore, `${first} then ${second}`);
  }
});

test('the dialog passes an accessibility audit', async () => {
  await openRecords(page);
  await page.addScriptTag({ content: await readFile(AXE, 'utf-8') });
  const result = await page.evaluate(async () => {
    const r = await window.axe.run('#records-dialog', { resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(result, []);
  await closeRecords(page);
});

test('a session file from the disk is shown and not stored', async () => {
  const stored = await storedRecords(page);
  await openRecords(page);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#records-open-file').click()]);
  await chooser.setFiles(join(FIXTURES, 'records_screen.csv'));
  await page.locator('#records-source', { hasText: 'records_screen.csv' }).waitFor();
  const bars = await readBars(page);
  assert.deepEqual(bars.map((b) => `${b.right}/${b.given}${b.stopped ? ' 중단' : ''}`),
    ['104/120', '5/7 중단', '60/120', '0/0 중단', '120/120', '3/12 중단', '90/120', '30/120']);
  assert.equal(bars[4].fill.height, bars[4].track.height);
  // A game played to its end is drawn in the header's blue, one stopped early in the accent.
  assert.deepEqual(bars.map((b) => b.colours[1]), bars.map((b) => (b.stopped ? PALETTE.accent : PALETTE.header)));
  assert.equal((await readTable(page)).length, 8);
  assert.equal(await page.locator('#records-source').textContent(), '고른 파일: records_screen.csv');
  // The whole view fits the window: nothing to scroll to.
  const fits = await page.locator('#records-dialog').evaluate((d) => d.scrollHeight <= d.clientHeight + 1);
  assert.equal(fits, true);
  await screenshot('file');

  // Printed: the view alone, with its table.
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.locator('#menu').isVisible(), false);
  assert.equal(await page.locator('#records-close').isVisible(), false);
  assert.equal(await page.locator('#records-printed').isVisible(), true);
  assert.match(await page.locator('#records-printed').textContent(), /^인쇄한 날: \d{4}년 \d{1,2}월 \d{1,2}일$/);
  const table = await page.locator('#records-table').boundingBox();
  assert.ok(table && table.width > 300 && table.height > 8 * 20, JSON.stringify(table));
  await page.screenshot({ path: join(SHOTS, 'records-print.png'), fullPage: true });
  await page.emulateMedia({ media: 'screen' });
  assert.equal(await page.locator('#records-printed').isVisible(), false);

  // A file's name is shown as text, whatever it holds.
  const named = '<img src=x onerror="window.__named=1">기록.csv';
  const [byName] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#records-open-file').click()]);
  await byName.setFiles({ name: named, mimeType: 'text/csv', buffer: await readFile(join(FIXTURES, 'records_screen.csv')) });
  await page.locator('#records-source', { hasText: '기록.csv' }).waitFor();
  assert.equal(await page.locator('#records-source').textContent(), `고른 파일: ${named}`);
  assert.equal(await page.locator('#records-dialog img').count(), 0);

  // A damaged file: the good rows, and a word on what was skipped.
  const [again] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#records-open-file').click()]);
  await again.setFiles(join(FIXTURES, 'session_files', 'damaged_lines.csv'));
  await page.locator('#records-note-line', { hasText: '9줄' }).waitFor();
  assert.equal((await readBars(page)).length, 2);
  assert.equal(await page.locator('#records-note-line').textContent(), '기록 가운데 9줄은 손상되어 건너뛰었습니다.');

  await closeRecords(page);
  assert.equal(await storedRecords(page), stored, 'the opened files were not stored');
  // Opened again, the view shows this browser's rows.
  await openRecords(page);
  assert.equal((await readBars(page)).length, 2);
  assert.equal(await page.locator('#records-source').textContent(), '이 브라우저에 저장된 기록');
  await closeRecords(page);
});
