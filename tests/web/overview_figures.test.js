// The figures of "모두의 기록" (web/overview_figures.js) and the merged file
// of every player's records (web/csv.js), in Node alone on the page's
// modules as packaging leaves them (LARNIVO_WEB_PAGE, default build-web/page):
// weeks from Monday, minutes rounded, the last five games' share, the latest
// day, the trend of ten; the order of names; the merged file written and read
// back, with a session file beside it. Then the figures against the fixture
// the desktop program's figures are held to (tests/fixtures/overview).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..');
const PAGE = resolve(process.env.LARNIVO_WEB_PAGE || join(repoRoot, 'build-web', 'page'));
const load = (name) => import(pathToFileURL(join(PAGE, name)).href);
const figures = await load('overview_figures.js');
const { checkedTexts } = await load('records_figures.js');
const { typedFields, typedRecord } = await load('records_reader.js');
const csv = await load('csv.js');
const facts = await load('facts.js');
const { CSV_COLUMNS, SESSION_KEY } = facts;
// The shared texts (titles/series_texts.h) come with each title's texts.
const TEXTS = checkedTexts(facts.TITLES ? facts.TITLES[0].texts : facts.TEXTS);
const SESSION_FILES = (facts.TITLES || [{ session_file: facts.SESSION_FILE }]).map((t) => t.session_file);

// Local calendar time as the rows' scale has it (read as if UTC).
const at = (text) => Date.parse(text + 'Z');
// A row of the session file as its twelve fields.
function fields(started, { seconds = 60, right = 0, wrong = 0, game = SESSION_KEY, status = 'completed' } = {}) {
  const values = {
    game, status, started_at: started, ended_at: started, duration_seconds: String(seconds), language: 'ko',
    levels_cleared: '0', correct_actions: String(right), wrong_actions: String(wrong), hints_used: '0',
    restarts: '0', score: String(right),
  };
  return CSV_COLUMNS.map((name) => values[name]);
}
const typed = (list) => list.map((f) => {
  const row = typedFields(f);
  assert.ok(row, `a sound row: ${f}`);
  return row;
});

// Wednesday 16 December 2026, 10:00: this week from Monday the 14th, the week
// before from Monday the 7th.
const NOW = at('2026-12-16T10:00:00');

const CASES = [
  {
    name: 'no games',
    rows: [],
    want: { thisWeek: [0, 0], lastWeek: [0, 0], recent: -1, lastPlayed: null, trend: [], games: 0 },
    cells: { thisWeek: '0판, 0분', lastWeek: '0판, 0분', recent: '없음', lastPlayed: '아직 안 함' },
  },
  {
    name: 'the weeks begin on Monday at midnight',
    rows: [
      fields('2026-12-14T00:00:00', { seconds: 29 }),   // this week, its first second
      fields('2026-12-13T23:59:59', { seconds: 31 }),   // last week, its last second
      fields('2026-12-07T00:00:00', { seconds: 60 }),   // last week, its first second
      fields('2026-12-06T23:59:59', { seconds: 600 }),  // the week before: in neither
      fields('2026-12-21T00:00:00', { seconds: 600 }),  // next week (a clock set wrong): in neither
    ],
    want: { thisWeek: [1, 0], lastWeek: [2, 2], recent: -1, lastPlayed: { year: 2026, month: 12, day: 21 }, games: 5 },
    cells: { thisWeek: '1판, 0분', lastWeek: '2판, 2분', lastPlayed: '12월 21일' },
  },
  {
    name: 'minutes round to the nearest over the week, 30 seconds up; a negative time counts nothing',
    rows: [
      fields('2026-12-14T09:00:00', { seconds: 60 }),
      fields('2026-12-15T09:00:00', { seconds: 29 }),
      fields('2026-12-15T10:00:00', { seconds: 1 }),
      fields('2026-12-15T11:00:00', { seconds: -500 }),
      fields('2026-12-08T11:00:00', { seconds: 89 }),
    ],
    want: { thisWeek: [4, 2], lastWeek: [1, 1] },
    cells: { thisWeek: '4판, 2분', lastWeek: '1판, 1분' },
  },
  {
    name: 'the last five games by start time, not by file order; a half rounds up',
    rows: [
      fields('2026-12-10T09:00:00', { right: 1, wrong: 1 }),
      fields('2026-12-01T09:00:00', { right: 50, wrong: 0 }),  // the oldest of six: left out
      fields('2026-12-12T09:00:00', { right: 0, wrong: 2 }),
      fields('2026-12-11T09:00:00', { right: 0, wrong: 1 }),
      fields('2026-12-09T09:00:00', { right: 0, wrong: 2 }),
      fields('2026-12-13T09:00:00', { right: 0, wrong: 1 }),
    ],
    // 1 of 8 = 12.5% -> 13%.
    want: { recent: 13, lastPlayed: { year: 2026, month: 12, day: 13 }, trend: [100, 0, 50, 0, 0, 0], games: 6 },
    cells: { recent: '13%', lastPlayed: '12월 13일' },
  },
  {
    name: 'the last five without a single answer',
    rows: [
      fields('2026-11-01T09:00:00', { right: 9, wrong: 1 }),
      ...[2, 3, 4, 5, 6].map((d) => fields(`2026-11-0${d}T09:00:00`)),
    ],
    want: { recent: -1, trend: [90, -1, -1, -1, -1, -1] },
    cells: { recent: '없음' },
  },
  {
    name: 'the trend holds the last ten, oldest first; games that started together keep their order',
    rows: Array.from({ length: 12 }, (_, i) => fields(`2026-10-${String(10 + i).padStart(2, '0')}T08:00:00`,
      { right: i, wrong: 11 - i })).concat([fields('2026-10-21T08:00:00', { right: 1, wrong: 0 })]),
    // 10..21 Oct, one each, and a second game on the 21st after the first.
    want: { trend: [27, 36, 45, 55, 64, 73, 82, 91, 100, 100], recent: 87 },  // 39 of 45
  },
  {
    name: 'a latest game of another year shows its year',
    rows: [fields('2025-12-31T23:00:00', { right: 3, wrong: 1 })],
    want: { recent: 75, lastPlayed: { year: 2025, month: 12, day: 31 }, trend: [75] },
    cells: { lastPlayed: '2025년 12월 31일', recent: '75%' },
  },
];

test('each player\'s figures, from typed rows', () => {
  for (const c of CASES) {
    const line = figures.overviewRow({ id: 'aaaa0001', name: '김철수' }, typed(c.rows), NOW);
    const got = {
      thisWeek: [line.thisWeek.games, figures.weekMinutes(line.thisWeek)],
      lastWeek: [line.lastWeek.games, figures.weekMinutes(line.lastWeek)],
      recent: line.recentPercent,
      lastPlayed: line.lastPlayed,
      trend: line.trend,
      games: line.games,
    };
    for (const [key, value] of Object.entries(c.want)) assert.deepEqual(got[key], value, `${c.name}: ${key}`);
    const cells = figures.overviewCells(line, 2026, TEXTS);
    for (const [key, value] of Object.entries(c.cells || {})) assert.equal(cells[key], value, `${c.name}: ${key}`);
    assert.equal(cells.name, '김철수');
  }
});

test('the trend in words names each game, a game without answers as 없음', () => {
  const line = figures.overviewRow({ id: null, name: '손님' },
    typed([fields('2026-12-14T09:00:00', { right: 1, wrong: 1 }), fields('2026-12-15T09:00:00')]), NOW);
  const words = figures.overviewCells(line, 2026, TEXTS).trend;
  assert.match(words, /2판/);
  assert.ok(words.indexOf('50%') >= 0 && words.indexOf('50%') < words.indexOf('없음'), words);
  assert.equal(line.guest, true);
});

test('names are in code point order (Hangul in dictionary order), ties by id, the guest last', () => {
  const players = [
    { id: 'id000005', name: '나' }, { id: 'id000002', name: '강' }, { id: 'id000009', name: '가나' },
    { id: 'id000003', name: 'Z' }, { id: 'id000004', name: 'a' }, { id: 'id000008', name: '가' },
    { id: 'id000007', name: '가' }, { id: 'id000006', name: '😀' }, { id: 'id000001', name: 'Ａ' },
  ];
  const rows = { id000005: [fields('2026-12-14T09:00:00')] };
  const guestRows = typed([fields('2026-12-14T09:00:00')]);
  const lines = figures.buildOverview(players, (p) => typed(rows[p.id] || []), { name: '손님', rows: guestRows }, NOW);
  // 'Ａ' (U+FF21) before '😀' (U+1F600), though UTF-16 units order them the other way.
  assert.deepEqual(lines.map((l) => l.name), ['Z', 'a', '가', '가', '가나', '강', '나', 'Ａ', '😀', '손님']);
  assert.deepEqual(lines.slice(2, 4).map((l) => l.id), ['id000007', 'id000008']);
  assert.deepEqual(lines.map((l) => l.games), [0, 0, 0, 0, 0, 0, 1, 0, 0, 1]);
  // No guest line without the guest's games.
  const without = figures.buildOverview(players, () => [], { name: '손님', rows: [] }, NOW);
  assert.equal(without.length, players.length);
});

// --- the merged file ---

const NAMES = ['김, 철수', '"영희"', '박\u00a0민수', '손님'];

test('the merged file: a byte-order mark, the header, CR LF, names quoted as RFC 4180 asks', () => {
  const rows = NAMES.map((player, i) => ({ player, fields: fields(`2026-12-1${i}T09:00:00`, { right: i, wrong: 1 }) }));
  rows.push({ player: '이순신', fields: fields('2026-12-14T09:00:00', { status: 'stopped' }).map((f, i) => (i === 5 ? 'ko,KR' : f)) });
  const text = csv.joinMergedRows(rows);
  assert.ok(text.startsWith('\ufeffplayer,' + CSV_COLUMNS.join(',') + '\r\n'), text.slice(0, 80));
  assert.ok(text.endsWith('\r\n'));
  assert.equal(text.split('\r\n').length, rows.length + 2);
  assert.equal(text.replace(/\r\n/g, '').indexOf('\n'), -1, 'no bare LF');
  const lines = text.slice(1).split('\r\n');
  assert.ok(lines[1].startsWith('"김, 철수",' + SESSION_KEY + ','), lines[1]);
  assert.ok(lines[2].startsWith('"""영희""",'), lines[2]);
  assert.ok(lines[5].includes(',"ko,KR",'), lines[5]);
  // Read back: every player and every field as written.
  const read = csv.readPlayerRows(text, 'larnivo_all_records_2026-12-16.csv', SESSION_FILES,
    (rec, field) => ({ fields: CSV_COLUMNS.map(field), typed: typedRecord(field) }));
  assert.equal(read.skipped, 0);
  assert.deepEqual(read.rows.map((r) => r.player), rows.map((r) => r.player));
  assert.deepEqual(read.rows.map((r) => r.row.fields), rows.map((r) => r.fields));
  assert.ok(read.rows.every((r) => r.row.typed));
  assert.equal(csv.mergedFileName(new Date(2026, 0, 5, 23, 59)), 'larnivo_all_records_2026-01-05.csv');
});

test('a file chosen from the disk: its player from the merged column or the file name', () => {
  const toRow = (rec, field) => typedRecord(field);
  const session = (rows) => facts.CSV_HEADER + '\r\n' + rows.map((f) => f.map(csv.csvField).join(',') + '\r\n').join('');
  const one = session([fields('2026-12-14T09:00:00', { right: 2 })]);
  const sf = SESSION_FILES[0];
  const CASES_NAMES = [
    [`김철수_${sf}`, '김철수'],
    [`김_철수_${sf}`, '김_철수'],
    [`김철수_${sf.replace(/\.csv$/, ' (1).csv')}`, '김철수'],
    [sf, sf],
    ['records.csv', 'records.csv'],
    [`_${sf}`, `_${sf}`],
  ];
  for (const [fileName, player] of CASES_NAMES) {
    const read = csv.readPlayerRows(one, fileName, SESSION_FILES, toRow);
    assert.deepEqual(read.rows.map((r) => r.player), [player], fileName);
  }
  // Forgiving as the session files' reader: LF ends, a damaged line, no
  // player's name, a half line at the end.
  const merged = csv.joinMergedRows([
    { player: '가', fields: fields('2026-12-14T09:00:00') },
    { player: ' ', fields: fields('2026-12-14T10:00:00') },
    { player: '나', fields: fields('2026-12-14T11:00:00').map((f, i) => (i === 2 ? 'yesterday' : f)) },
    { player: '다', fields: fields('2026-12-14T12:00:00') },
  ]).replace(/\r\n/g, '\n') + '라,' + SESSION_KEY;
  const read = csv.readPlayerRows(merged, 'x.csv', SESSION_FILES, toRow);
  assert.deepEqual(read.rows.map((r) => r.player), ['가', '다']);
  assert.equal(read.skipped, 3);
});

// --- the fixture the desktop program's figures are held to ---

const FIXTURE = join(repoRoot, 'tests', 'fixtures', 'overview');

test('the figures of the shared fixture, as expected.json has them', async () => {
  await checkFixture();
});

async function checkFixture() {
  const expected = JSON.parse(await readFile(join(FIXTURE, 'expected.json'), 'utf-8'));
  const folder = join(FIXTURE, expected.folder);
  const decode = async (path) => {
    try {
      return new TextDecoder('utf-8').decode(await readFile(path));
    } catch (error) {
      if (error.code === 'ENOENT') return '';
      throw error;
    }
  };
  // players.csv: id,name,created_at, RFC 4180.
  const listText = await decode(join(folder, 'players.csv'));
  const players = [];
  for (let pos = 0; pos < listText.length;) {
    const rec = csv.splitRecord(listText, pos);
    pos = rec.end;
    if (rec.fields.length === 3 && rec.fields[0] !== 'id') players.push({ id: rec.fields[0], name: rec.fields[1] });
  }
  assert.ok(players.length >= 3, 'the fixture\'s players');
  const titles = facts.TITLES;
  const fileOf = (key) => titles.find((t) => t.session_key === key).session_file;
  const pathOf = (id, key) => (id === null ? join(folder, fileOf(key)) : join(folder, 'players', id, fileOf(key)));
  // The rows as the page reads a session file: typed, and their twelve fields.
  const read = async (id, key) => csv.readRows(await decode(pathOf(id, key)), (rec, field) => {
    const row = typedRecord(field);
    return row ? { typed: row, fields: CSV_COLUMNS.map(field), game: row.game } : null;
  }, { gameKey: key }).rows;
  const now = at(expected.now);
  const year = Number(expected.now.slice(0, 4));
  for (const [key, want] of Object.entries(expected.titles)) {
    const rows = new Map();
    for (const p of players) rows.set(p.id, (await read(p.id, key)).map((r) => r.typed));
    const guestRows = (await read(null, key)).map((r) => r.typed);
    const lines = figures.buildOverview(players, (p) => rows.get(p.id), { name: expected.guest, rows: guestRows }, now);
    const got = lines.map((line) => {
      const cells = figures.overviewCells(line, year, TEXTS);
      const d = line.lastPlayed;
      return {
        id: line.id === null ? '' : line.id,
        name: line.name,
        games: line.games,
        this_week: { games: line.thisWeek.games, minutes: figures.weekMinutes(line.thisWeek) },
        last_week: { games: line.lastWeek.games, minutes: figures.weekMinutes(line.lastWeek) },
        recent_percent: line.recentPercent,
        recent_text: cells.recent,
        last_played: d ? `${d.year}-${String(d.month).padStart(2, '0')}-${String(d.day).padStart(2, '0')}` : null,
        last_played_text: cells.lastPlayed,
        trend: line.trend,
      };
    });
    assert.deepEqual(got, want, key);
  }
  // The merged file, byte for byte: the players in order, each title in
  // turn, the guest last, each row's fields as its file holds them.
  const merged = [];
  for (const owner of [...[...players].sort(figures.comparePlayers), { id: null, name: expected.guest }]) {
    for (const t of titles) {
      for (const r of await read(owner.id, t.session_key)) merged.push({ player: owner.name, fields: r.fields });
    }
  }
  const bytes = Buffer.from(csv.joinMergedRows(merged), 'utf-8');
  const day = new Date(now);
  assert.equal(csv.mergedFileName(new Date(day.getUTCFullYear(), day.getUTCMonth(), day.getUTCDate(), 15)),
    expected.merged_file_name);
  assert.deepEqual(bytes, await readFile(join(FIXTURE, expected.merged_file)));
}
