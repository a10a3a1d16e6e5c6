// "모두의 기록" in the page (web/overview_view.js), in Chromium on the built
// page: the table of everyone from seeded players (their values as the
// figures say), the titles' switch, a player's chart and back, the merged
// download's bytes, that download opened again with a plain session file and
// a broken one (shown together, nothing stored), the print layout, an audit
// with axe-core in every state, and screenshots of 30 players, a player's
// chart and opened files at three sizes (into LARNIVO_SCREENSHOTS, default
// build-web/screenshots).
//
// The dialog is made in the game's own page from the page's modules as
// packaging leaves them (served under /__page/), over a source of the
// test's own: the players and rows below (overview_store.test.js goes
// through the page's own store and the care worker's screen).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile, readdir } from 'node:fs/promises';
import { basename, join, resolve } from 'node:path';
import {
  axeViolations, facts, legibilityFaults, pageDir, repoRoot, settle, siteDir, useGamePage,
} from './harness.js';

const SHOTS = resolve(process.env.LARNIVO_SCREENSHOTS || join(repoRoot, 'build-web', 'screenshots'));
const { CSV_COLUMNS, CSV_HEADER, TITLES } = facts;
const [ANTONYM, SYNONYM] = TITLES;
const TEXTS = TITLES[0].texts;

let page;
useGamePage((opened) => ({ page } = opened));

// A row of a session file as its twelve fields.
function fields(game, started, seconds, right, wrong, status = 'completed') {
  const values = {
    game, status, started_at: started, ended_at: started, duration_seconds: String(seconds), language: 'ko',
    levels_cleared: '0', correct_actions: String(right), wrong_actions: String(wrong), hints_used: '0',
    restarts: '0', score: String(right),
  };
  return CSV_COLUMNS.map((name) => values[name]);
}
const A = ANTONYM.session_key;
const S = SYNONYM.session_key;

// The players of the seeded device, in no particular order, and their rows
// by "<id>|<session file>" ("guest|..." the guest's).
const SEEDED = {
  players: [
    { id: 'lee00003', name: '이순신' },
    { id: 'park0002', name: '박, "영희"' },
    { id: 'kim00001', name: '김철수' },
  ],
  rows: {
    [`kim00001|${ANTONYM.session_file}`]: [
      fields(A, '2026-12-14T09:00:00', 300, 8, 2),
      fields(A, '2026-12-15T09:00:00', 100, 3, 3, 'stopped'),
      fields(A, '2026-12-08T09:00:00', 600, 10, 0),
    ],
    [`park0002|${ANTONYM.session_file}`]: [fields(A, '2025-03-02T10:00:00', 45, 1, 0)],
    [`lee00003|${SYNONYM.session_file}`]: [fields(S, '2026-12-10T10:00:00', 90, 2, 2)],
    [`guest|${ANTONYM.session_file}`]: [fields(A, '2026-12-16T08:00:00', 0, 0, 0)],
  },
};

// What the table shows at Wednesday 16 December 2026, 10:00, worked out by
// hand: name, this week, last week, the last five's share, the latest day,
// the trend.
const EXPECTED = {
  antonym: [
    ['김철수', '2판, 7분', '1판, 10분', '81%', '12월 15일', '100 80 50'],
    ['박, "영희"', '0판, 0분', '0판, 0분', '100%', '2025년 3월 2일', '100'],
    ['이순신', '0판, 0분', '0판, 0분', '없음', '아직 안 함', ''],
    ['손님', '1판, 0분', '0판, 0분', '없음', '12월 16일', '-1'],
  ],
  synonym: [
    ['김철수', '0판, 0분', '0판, 0분', '없음', '아직 안 함', ''],
    ['박, "영희"', '0판, 0분', '0판, 0분', '없음', '아직 안 함', ''],
    ['이순신', '0판, 0분', '1판, 2분', '50%', '12월 10일', '50'],
  ],
};

// Makes the dialog in the page (once), over a source reading window.__seed.
async function mount() {
  if (await page.evaluate(() => !!window.__overview)) return;
  await page.route('**/__page/*.js', (route) => route.fulfill({
    path: join(pageDir, basename(new URL(route.request().url()).pathname)),
    contentType: 'text/javascript; charset=utf-8',
  }));
  // Its style sheet, which the page adds when it first opens the view.
  const sheet = (await readdir(siteDir)).find((n) => /^overview\.[0-9a-f]{10}\.css$/.test(n));
  await page.evaluate((href) => new Promise((resolve, reject) => {
    const link = Object.assign(document.createElement('link'), { rel: 'stylesheet', href });
    link.addEventListener('load', resolve);
    link.addEventListener('error', reject);
    document.head.appendChild(link);
  }), sheet);
  await page.evaluate(async () => {
    // The page's own dialog (over the player store) leaves: this one, over
    // the test's source, takes its place.
    document.getElementById('overview-dialog')?.remove();
    const { createOverviewView } = await import('/__page/overview_view.js');
    const { TITLES: titles } = await import('/__page/facts.js');
    window.__sourceCalls = 0;
    const source = {
      players: async () => {
        window.__sourceCalls++;
        if (window.__seed.failing) throw new Error('the store is gone');
        return window.__seed.players.map((p) => ({ ...p }));
      },
      rows: async (id, file) => (window.__seed.rows[`${id === null ? 'guest' : id}|${file}`] || []).map((r) => [...r]),
    };
    window.__overview = createOverviewView({
      document, texts: titles[0].texts, titles, source, now: () => new Date(2026, 11, 16, 10, 0, 0),
    });
  });
}

async function openOverview(seed, titleId = 'antonym') {
  await mount();
  await page.evaluate((s) => { window.__seed = s; }, seed);
  await page.evaluate((id) => window.__overview.open(id), titleId);
  await page.locator('#overview-dialog[open]').waitFor();
  await page.waitForFunction(() => document.querySelector('#overview-table tbody')
    || !document.getElementById('overview-empty').hidden || document.getElementById('overview-status').textContent);
  await settle(page);
}

async function closeOverview() {
  await page.locator('#overview-close').click();
  await page.locator('#overview-dialog').waitFor({ state: 'hidden' });
  await settle(page);
}

const readTable = () => page.$$eval('#overview-table tbody tr', (rows) => rows.map((tr) => [
  tr.querySelector('th').textContent,
  ...[...tr.querySelectorAll('td')].map((td) => (td.dataset.cell === 'trend' ? td.dataset.trend : td.textContent)),
]));

async function noViolations(what) {
  assert.deepEqual(await axeViolations(page), [], what);
  assert.deepEqual(await legibilityFaults(page, '#overview-dialog'), [], what);
}

test('the table of everyone: players in dictionary order, the guest last, each figure', async () => {
  await openOverview(SEEDED);
  assert.equal(await page.locator('#overview-title').textContent(), TEXTS.overview_heading);
  assert.equal(await page.locator('#overview-table caption').textContent(), ANTONYM.name);
  assert.deepEqual(await page.$$eval('#overview-table thead th', (ths) => ths.map((th) => th.textContent)),
    ['overview_name', 'overview_this_week', 'overview_last_week', 'overview_recent', 'overview_last_played',
      'overview_trend'].map((k) => TEXTS[k]));
  assert.deepEqual(await readTable(), EXPECTED.antonym);
  // The trend drawn: a dot a game with answers, a gap for one without, its
  // words for those who do not see it.
  const trends = await page.$$eval('#overview-table td[data-cell="trend"]', (tds) => tds.map((td) => ({
    dots: td.querySelectorAll('circle').length,
    label: td.querySelector('svg')?.getAttribute('aria-label') ?? td.textContent,
  })));
  assert.deepEqual(trends.map((t) => t.dots), [3, 1, 0, 0]);
  assert.match(trends[0].label, /100%, 80%, 50%/);
  assert.equal(trends[2].label, TEXTS.overview_never);
  assert.match(trends[3].label, /없음/);
  // The titles' switch marks the title shown; the focus is in the dialog.
  assert.deepEqual(await page.$$eval('.overview-title-choice', (bs) => bs.map((b) => [b.textContent, b.getAttribute('aria-pressed')])),
    TITLES.map((t) => [t.name, String(t.id === 'antonym')]));
  assert.equal(await page.evaluate(() => !!document.activeElement.closest('#overview-dialog')), true);
  await noViolations('the table');
});

test('the titles\' switch shows another title\'s figures; the guest without its games has no line', async () => {
  await page.locator(`.overview-title-choice[data-title="${SYNONYM.id}"]`).click();
  await page.waitForFunction((name) => document.querySelector('#overview-table caption')?.textContent === name, SYNONYM.name);
  await settle(page);
  assert.deepEqual(await readTable(), EXPECTED.synonym);
  assert.equal(await page.locator(`.overview-title-choice[data-title="${SYNONYM.id}"]`).getAttribute('aria-pressed'), 'true');
  await noViolations('another title');
  await page.locator(`.overview-title-choice[data-title="${ANTONYM.id}"]`).click();
  await page.waitForFunction((name) => document.querySelector('#overview-table caption')?.textContent === name, ANTONYM.name);
  await settle(page);
  assert.deepEqual(await readTable(), EXPECTED.antonym);
});

test('a name opens that player\'s chart; 돌아가기 and Escape come back to the table', async () => {
  // By the keyboard: the name's button is reached and pressed with Return.
  await page.locator('.overview-name', { hasText: '김철수' }).focus();
  await page.keyboard.press('Enter');
  await page.locator('#overview-player').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#overview-title').textContent(), '김철수 님의 기록');
  assert.equal(await page.locator('#overview-source').textContent(), ANTONYM.name);
  assert.equal(await page.locator('#overview-table').isVisible(), false);
  const bars = await page.$$eval('#overview-chart .records-bar', (gs) => gs.map((g) => [
    g.dataset.date, Number(g.dataset.right), Number(g.dataset.given), g.dataset.stopped,
  ]));
  assert.deepEqual(bars, [['2026-12-08', 10, 10, 'false'], ['2026-12-14', 8, 10, 'false'], ['2026-12-15', 3, 6, 'true']]);
  const weeks = await page.locator('#overview-player-weeks li').allTextContents();
  assert.equal(weeks.length, 2);
  assert.match(weeks[0], /이번 주: 게임 2번, 7분, 맞힌 비율 69%/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'overview-back');
  // Only 돌아가기, 인쇄하기 and 닫기 are offered here.
  assert.deepEqual(await page.$$eval('.overview-actions button', (bs) => bs.filter((b) => !b.hidden).map((b) => b.id)),
    ['overview-print', 'overview-back', 'overview-close']);
  await noViolations('a player\'s chart');
  await settle(page);
  await page.locator('#overview-back').click();
  await page.locator('#overview-table').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#overview-title').textContent(), TEXTS.overview_heading);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), '김철수');
  // The guest's chart has the guest's own heading; Escape goes back, and
  // only back: the dialog stays.
  await settle(page);
  await page.locator('.overview-name', { hasText: '손님' }).click();
  await page.locator('#overview-player').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#overview-title').textContent(), TEXTS.page_overview_guest_records);
  await settle(page);
  await page.keyboard.press('Escape');
  await page.locator('#overview-table').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#overview-dialog').getAttribute('open'), '');
  await settle(page);
});

let merged = null;

test('모두의 기록 내려받기: every title and player in one file, BOM, CR LF, names quoted', async () => {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#overview-download').click()]);
  assert.equal(download.suggestedFilename(), 'larnivo_all_records_2026-12-16.csv');
  merged = await readFile(await download.path());
  assert.deepEqual([...merged.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  const text = merged.subarray(3).toString('utf-8');
  assert.ok(text.endsWith('\r\n'));
  assert.equal(text.replace(/\r\n/g, '').search(/[\r\n]/), -1, 'every line ends in CR LF');
  const lines = text.slice(0, -2).split('\r\n');
  assert.equal(lines[0], 'player,' + CSV_HEADER);
  // The players in dictionary order, each title in turn, the guest last.
  const row = (name, f) => [name, ...f].map((v) => (/[",\r\n]/.test(v) ? `"${v.replace(/"/g, '""')}"` : v)).join(',');
  const r = SEEDED.rows;
  assert.deepEqual(lines.slice(1), [
    ...r[`kim00001|${ANTONYM.session_file}`].map((f) => row('김철수', f)),
    row('박, "영희"', r[`park0002|${ANTONYM.session_file}`][0]),
    row('이순신', r[`lee00003|${SYNONYM.session_file}`][0]),
    row('손님', r[`guest|${ANTONYM.session_file}`][0]),
  ]);
  assert.ok(lines[4].startsWith('"박, ""영희""",'), lines[4]);
  await settle(page);
});

// Everything the page keeps: localStorage, and every IndexedDB database
// with the contents of its stores.
const storedState = () => page.evaluate(async () => {
  const local = {};
  for (let i = 0; i < localStorage.length; i++) local[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
  const dbs = {};
  for (const { name, version } of await indexedDB.databases()) {
    const db = await new Promise((ok, fail) => {
      const req = indexedDB.open(name);
      req.onsuccess = () => ok(req.result);
      req.onerror = () => fail(req.error);
    });
    const stores = {};
    for (const store of db.objectStoreNames) {
      stores[store] = await new Promise((ok, fail) => {
        const req = db.transaction(store).objectStore(store).getAll();
        req.onsuccess = () => ok(req.result);
        req.onerror = () => fail(req.error);
      });
    }
    db.close();
    dbs[name] = { version, stores };
  }
  return JSON.stringify({ local, dbs });
});

const PLAIN_NAME = `홍길동_${ANTONYM.session_file}`;
const plainFile = () => Buffer.from(CSV_HEADER + '\r\n' + [
  fields(A, '2026-12-15T14:00:00', 200, 4, 1),
  fields(A, '2026-12-01T14:00:00', 60, 1, 1),
].map((f) => f.join(',') + '\r\n').join(''));

async function openFiles() {
  await page.setInputFiles('#overview-file', [
    { name: 'larnivo_all_records_2026-12-16.csv', mimeType: 'text/csv', buffer: merged },
    { name: PLAIN_NAME, mimeType: 'text/csv', buffer: plainFile() },
    { name: '메모.csv', mimeType: 'text/csv', buffer: Buffer.from('장보기: 두부, 파\n\u0000\u0001 없음\n') },
  ]);
  await page.locator('#overview-opened').waitFor({ state: 'visible' });
  await settle(page);
}

test('파일 열기: the merged download and a player\'s session file shown together, a broken file named; nothing stored', async () => {
  assert.ok(merged, 'the download test ran first');
  const before = await storedState();
  const callsBefore = await page.evaluate(() => window.__sourceCalls);
  await openFiles();
  assert.equal(await page.locator('#overview-opened').textContent(), TEXTS.page_overview_opened);
  const failed = await page.locator('#overview-failures li').allTextContents();
  assert.deepEqual(failed, [`메모.csv: ${TEXTS.page_overview_open_failed}`]);
  // Both files' players, the merged file's guest as the guest; 이순신 has no
  // game of this title in the files.
  const table = await readTable();
  assert.deepEqual(table, [
    EXPECTED.antonym[0],
    EXPECTED.antonym[1],
    ['홍길동', '1판, 3분', '0판, 0분', '71%', '12월 15일', '50 80'],
    EXPECTED.antonym[3],
  ]);
  // The files' rows came from the files, not from the store.
  assert.equal(await page.evaluate(() => window.__sourceCalls), callsBefore);
  assert.equal(await page.locator('#overview-download').isVisible(), false);
  await noViolations('opened files');
  // A chart of an opened player.
  await page.locator('.overview-name', { hasText: '홍길동' }).click();
  await page.locator('#overview-player').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#overview-chart .records-bar').count(), 2);
  await settle(page);
  await page.locator('#overview-back').click();
  await page.locator('#overview-table').waitFor({ state: 'visible' });
  await settle(page);
  // 돌아가기 from the files: this device's records again.
  await page.locator('#overview-back').click();
  await page.locator('#overview-opened').waitFor({ state: 'hidden' });
  await page.waitForFunction(() => !document.querySelector('.overview-name') || ![...document.querySelectorAll('.overview-name')].some((b) => b.textContent === '홍길동'));
  assert.deepEqual(await readTable(), EXPECTED.antonym);
  assert.equal(await storedState(), before, 'nothing of the opened files is kept');
  await settle(page);
});

test('on paper: the table in black on white, no buttons, nothing of the page under the dialog', async () => {
  await page.emulateMedia({ media: 'print' });
  try {
    assert.equal(await page.locator('#overview-table').isVisible(), true);
    assert.equal(await page.locator('#overview-printed').isVisible(), true);
    for (const hidden of ['.overview-actions', '.overview-titles', '#menu']) {
      assert.equal(await page.locator(hidden).isVisible(), false, hidden);
    }
    const colours = await page.$$eval('#overview-table th, #overview-table td', (cells) => [...new Set(cells.map((c) => {
      const s = getComputedStyle(c);
      return `${s.color} on ${getComputedStyle(c.closest('tr')).backgroundColor}`;
    }))]);
    assert.ok(colours.every((c) => /^rgb\(0, 0, 0\) on (rgb\(255, 255, 255\)|rgba\(0, 0, 0, 0\))$/.test(c)), colours.join('; '));
    // Lines black too, and no focus ring on paper.
    const lines = await page.$$eval('#overview-table th, #overview-table td', (cells) => [...new Set(cells.map((c) => getComputedStyle(c).borderBottomColor))]);
    assert.deepEqual(lines, ['rgb(0, 0, 0)']);
    await page.locator('.overview-name').first().focus();
    assert.deepEqual(await page.$eval('.overview-name', (b) => [getComputedStyle(b).outlineStyle, getComputedStyle(b).boxShadow]), ['none', 'none']);
    // The paper as the screen shows it in print media, to look at.
    await mkdir(SHOTS, { recursive: true });
    await page.screenshot({ path: join(SHOTS, 'overview-print-1440x900.png'), fullPage: true });
  } finally {
    await page.emulateMedia({ media: 'screen' });
  }
  await closeOverview();
});

test('no players and no games: the dialog says so; a store that cannot be read says that', async () => {
  await openOverview({ players: [], rows: {} });
  assert.equal(await page.locator('#overview-empty').isVisible(), true);
  assert.equal(await page.locator('#overview-empty').textContent(), TEXTS.overview_empty);
  assert.equal(await page.locator('#overview-table').isVisible(), false);
  await noViolations('empty');
  // Nothing to download: said, and no file.
  let downloads = 0;
  const count = () => { downloads++; };
  page.on('download', count);
  await page.locator('#overview-download').click();
  await page.waitForFunction((t) => document.getElementById('overview-status').textContent === t, TEXTS.overview_empty);
  page.off('download', count);
  assert.equal(downloads, 0);
  await closeOverview();
  await openOverview({ failing: true, players: [], rows: {} });
  assert.equal(await page.locator('#overview-status').textContent(), TEXTS.page_overview_read_failed);
  // Not "no records yet": they could not be read.
  assert.equal(await page.locator('#overview-empty').isVisible(), false);
  await noViolations('a failing store');
  // Escape closes the dialog, and the focus goes back where it was.
  await page.keyboard.press('Escape');
  await page.locator('#overview-dialog').waitFor({ state: 'hidden' });
  await settle(page);
});

// 30 players with two years of games, drawn from a fixed seed.
function manyPlayers() {
  let seed = 7;
  const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
  const family = ['김', '이', '박', '최', '정', '강', '조', '윤', '장', '임'];
  const given = ['영자', '순자', '정숙', '철수', '영수', '말순', '옥순', '병철', '춘자', '길동', '복순', '상철'];
  const players = [];
  const rows = {};
  for (let i = 0; i < 30; i++) {
    const id = 'p' + String(i).padStart(7, '0');
    players.push({ id, name: family[i % family.length] + given[(i * 7) % given.length] + (i >= 12 ? String(i) : '') });
    const list = [];
    const games = Math.floor(random() * 40);
    for (let g = 0; g < games; g++) {
      const day = new Date(Date.UTC(2026, 11, 16) - Math.floor(random() * 20) * 86400000);
      const start = day.toISOString().slice(0, 10) + 'T' + String(8 + Math.floor(random() * 10)).padStart(2, '0') + ':00:00';
      const given = 6 + Math.floor(random() * 20);
      const right = Math.floor(random() * (given + 1));
      list.push(fields(A, start, 60 + Math.floor(random() * 900), right, given - right, random() < 0.15 ? 'stopped' : 'completed'));
    }
    rows[`${id}|${ANTONYM.session_file}`] = list;
  }
  rows[`guest|${ANTONYM.session_file}`] = SEEDED.rows[`guest|${ANTONYM.session_file}`];
  return { players, rows };
}

async function screenshots(name) {
  await mkdir(SHOTS, { recursive: true });
  for (const [w, h] of [[1440, 900], [1100, 740], [820, 1180]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(250);  // the chart draws again after a resize
    await page.screenshot({ path: join(SHOTS, `overview-${name}-${w}x${h}.png`) });
    assert.deepEqual(await legibilityFaults(page, '#overview-dialog'), [], `${name} at ${w}x${h}`);
  }
  await page.setViewportSize({ width: 1440, height: 900 });
}

test('screenshots: 30 players, a player\'s chart, opened files', async () => {
  const many = manyPlayers();
  await openOverview(many);
  assert.equal(await page.locator('#overview-table tbody tr').count(), 31);
  await screenshots('30-players');
  await page.locator('.overview-name').nth(1).click();
  await page.locator('#overview-player').waitFor({ state: 'visible' });
  await screenshots('player');
  await settle(page);
  await page.locator('#overview-back').click();
  await page.locator('#overview-table').waitFor({ state: 'visible' });
  await settle(page);
  await openFiles();
  await screenshots('opened');
  await closeOverview();
});
