// The page's reader of session files (records_reader.js, through csv.js), on
// the same fixture table as the desktop program's reader
// (tests/fixtures/session_files/cases.txt), and its figures
// (records_figures.js): the weeks, the bars and the texts made of them.
// Runs in Node alone on the page's modules as packaging leaves them
// (LARNIVO_WEB_PAGE, default build-web/page): no browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..');
const PAGE = resolve(process.env.LARNIVO_WEB_PAGE || join(repoRoot, 'build-web', 'page'));
const load = (name) => import(pathToFileURL(join(PAGE, name)).href);
const reader = await load('records_reader.js');
const figures = await load('records_figures.js');
// The view needs a browser (records_view.test.js); here it need only load.
const { createRecordsView } = await load('records_view.js');
const facts = await load('facts.js');
const { CSV_HEADER, SESSION_FILE, SESSION_KEY } = facts;
// A text the figures ask for and the table lacks fails the test.
const TEXTS = figures.checkedTexts(facts.TEXTS);
const fixtures = join(repoRoot, 'tests', 'fixtures', 'session_files');
const KEY = SESSION_KEY;

const cases = (await readFile(join(fixtures, 'cases.txt'), 'utf-8'))
  .split('\n').filter((line) => line.trim() && !line.startsWith('#'))
  .map((line) => line.trim().split(/\s+/))
  .map(([file, rows, skipped, otherGames]) => ({ file, rows: +rows, skipped: +skipped, otherGames: +otherGames }));

test('every fixture gives its rows and skipped count, as on the desktop', async () => {
  assert.ok(cases.length >= 15);
  for (const c of cases) {
    // Decoded as the page decodes a chosen file.
    const text = new TextDecoder('utf-8').decode(await readFile(join(fixtures, c.file)));
    const got = reader.readSessionText(text, KEY);
    assert.deepEqual([got.rows.length, got.skipped, got.otherGames], [c.rows, c.skipped, c.otherGames], c.file);
  }
});

test('a byte-order mark left in the text is dropped too', async () => {
  const bytes = await readFile(join(fixtures, 'byte_order_mark.csv'));
  const text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
  assert.equal(text.charCodeAt(0), 0xfeff);
  assert.equal(reader.readSessionText(text, KEY).rows.length, 2);
});

test('rows are typed as the game wrote them, quoted fields included', async () => {
  const text = await readFile(join(fixtures, 'quoted_fields.csv'), 'utf-8');
  const { rows } = reader.readSessionText(text, KEY);
  assert.equal(rows[0].status, 'completed');
  assert.equal(rows[0].correct, 104);
  assert.equal(rows[0].wrong, 16);
  assert.equal(rows[0].durationSeconds, 702);
  assert.equal(rows[0].endedAt - rows[0].startedAt, 702000);
  assert.equal(rows[1].language, 'ko,KR');
  assert.equal(rows[2].language, 'say "ko"\r\nnext line');
  assert.equal(rows[2].endedEarly, true);
});

test('weeks run from Monday, and the last thirty sessions are the bars', () => {
  const line = (status, start, seconds, right, wrong) => {
    const s = reader.parseLocalTime(start);
    const end = new Date(s + seconds * 1000).toISOString().slice(0, 19);
    return `${KEY},${status},${start},${end},${seconds},ko,0,${right},${wrong},0,0,${right}\r\n`;
  };
  let text = CSV_HEADER + '\r\n';
  text += line('completed', '2025-03-16T23:59:59', 702, 104, 16);  // Sunday: the week before
  text += line('stopped', '2025-03-17T00:00:00', 89, 5, 2);         // Monday: this week
  text += line('completed', '2025-03-19T09:00:00', 600, 50, 10);
  for (let d = 1; d <= 30; d++) text += line('completed', `2025-01-${String(d).padStart(2, '0')}T10:00:00`, 60, d, 1);
  const model = figures.buildModel(reader.readSessionText(text, KEY), reader.parseLocalTime('2025-03-19T15:00:00'));
  assert.deepEqual(figures.weekLines(model, TEXTS), [
    '이번 주: 게임 2번, 11분, 맞힌 비율 82%',
    '지난주: 게임 1번, 12분, 맞힌 비율 87%',
  ]);
  assert.equal(model.bars.length, 30);
  // In order of their ends: January first, March last.
  assert.deepEqual([model.bars[0].month, model.bars[0].day, model.bars[0].right], [1, 4, 4]);
  assert.deepEqual([model.bars[29].month, model.bars[29].day, model.bars[29].right, model.bars[29].given], [3, 19, 50, 60]);
  // The Sunday game ran past midnight and ended after Monday's short one.
  assert.equal(model.bars[27].endedEarly, true);
  assert.deepEqual([model.bars[28].day, model.bars[28].right], [16, 104]);
});

test('week lines: no games, under a minute, no answers given, percents rounded half up', () => {
  const model = (thisWeek, lastWeek) => ({ thisWeek, lastWeek });
  const week = (games, seconds, right, given) => ({ games, seconds, right, given });
  const CASES = [
    [week(0, 0, 0, 0), week(1, 29, 0, 0), ['이번 주: 한 게임도 하지 않았습니다', '지난주: 게임 1번, 1분 미만, 고른 답 없음']],
    [week(2, 0, 1, 8), week(3, 89, 1, 3), ['이번 주: 게임 2번, 0분, 맞힌 비율 13%', '지난주: 게임 3번, 1분, 맞힌 비율 33%']],
    [week(1, 90, 1, 200), week(1, 60, 2, 3), ['이번 주: 게임 1번, 2분, 맞힌 비율 1%', '지난주: 게임 1번, 1분, 맞힌 비율 67%']],
  ];
  for (const [thisWeek, lastWeek, lines] of CASES) assert.deepEqual(figures.weekLines(model(thisWeek, lastWeek), TEXTS), lines);
});

test('a bar\'s texts for its tooltip and its row of the table', () => {
  const bar = (over) => ({ right: 5, given: 7, year: 2025, month: 3, day: 9, hour: 8, minute: 5, seconds: 89,
    endedEarly: true, ...over });
  const CASES = [
    [bar({}), { title: '3월 9일: 7개 가운데 5개 맞힘 (중단)', date: '2025년 3월 9일', dataDate: '2025-03-09',
      start: '08:05', percent: '71%', duration: '1분 29초', ending: '중단' }],
    [bar({ right: 0, given: 0, seconds: 59, endedEarly: false, month: 12, day: 31, hour: 23, minute: 59 }),
      { title: '12월 31일: 0개 가운데 0개 맞힘', date: '2025년 12월 31일', dataDate: '2025-12-31', start: '23:59',
        percent: '-', duration: '59초', ending: '끝까지 함' }],
  ];
  for (const [b, words] of CASES) assert.deepEqual(figures.barTexts(b, TEXTS), words);
  assert.deepEqual([0, 1, 2, 3].map((right) => figures.barShare({ right, given: 2 })), [0, 0.5, 1, 1]);
  assert.equal(figures.barShare({ right: 0, given: 0 }), 0);
});

test('the note under the chart: a failure, nothing to show, damaged lines', () => {
  const model = (sessions, damagedRows) => ({ sessions, damagedRows });
  const CASES = [
    [model(0, 0), {}, TEXTS.records_empty],
    [model(0, 0), { fromFile: true }, `이 파일에는 이 게임의 기록이 없습니다. 게임이 남긴 기록 파일(${SESSION_FILE})을 골라 주세요.`],
    [model(2, 9), { fromFile: true }, '기록 가운데 9줄은 손상되어 건너뛰었습니다.'],
    [model(0, 0), { fromFile: true, failure: 'too_large' }, '파일이 너무 커서 열지 않았습니다. 게임이 남긴 기록 파일을 골라 주세요.'],
    [model(0, 1), { fromFile: true, failure: 'unreadable' },
      '파일을 읽지 못했습니다. 다른 파일을 골라 보세요. 기록 가운데 1줄은 손상되어 건너뛰었습니다.'],
    [model(3, 0), {}, ''],
  ];
  for (const [m, how, text] of CASES) assert.equal(figures.noteText(m, how, TEXTS, SESSION_FILE), text, JSON.stringify(how));
});

test('texts are filled by name, once; a missing text is an error, not "undefined"', () => {
  assert.equal(typeof createRecordsView, 'function');
  assert.equal(figures.fillText('{a}/{b} {c}', { a: '{b}', b: 2 }), '{b}/2 {c}');
  assert.throws(() => figures.weekLines({ thisWeek: {}, lastWeek: {} }, figures.checkedTexts({})), /no text "records_this_week"/);
});

test('a chosen file: read when it may be a session file, refused when too large or unreadable', async () => {
  const text = await readFile(join(fixtures, 'damaged_lines.csv'));
  const read = await reader.readChosenFile(new Blob([text]));
  assert.deepEqual([read.failure, read.contents.rows.length, read.contents.skipped], [null, 2, 9]);
  const large = await reader.readChosenFile(new Blob([new Uint8Array(reader.MAX_FILE_BYTES + 1)]));
  assert.deepEqual([large.failure, large.contents.rows.length], ['too_large', 0]);
  const broken = { size: 10, arrayBuffer: () => Promise.reject(new DOMException('gone', 'NotReadableError')) };
  const failed = await reader.readChosenFile(broken);
  assert.deepEqual([failed.failure, failed.contents.rows.length], ['unreadable', 0]);
});

test('a row is typed when every field the view needs is sound', () => {
  const GOOD = { game: KEY, status: 'completed', started_at: '2024-02-29T10:00:00', ended_at: '2024-02-29 10:01:00.250',
    duration_seconds: '60', language: 'ko', levels_cleared: 'x', correct_actions: '1000000000', wrong_actions: '0',
    hints_used: '', restarts: '', score: '7' };
  const line = (over) => CSV_HEADER.split(',').map((name) => ({ ...GOOD, ...over })[name]).join(',');
  const CASES = [
    [{}, true],
    [{ language: '' }, true],
    [{ correct_actions: '1000000001' }, false],
    [{ wrong_actions: '-1' }, false],
    [{ score: '9007199254740993' }, false],
    [{ started_at: '2023-02-29T10:00:00' }, false],
    [{ ended_at: '2024-02-29T24:00:00' }, false],
    [{ ended_at: '2024-02-29T10:00' }, false],
    [{ duration_seconds: '1.5' }, false],
    [{ status: '' }, false],
  ];
  for (const [over, kept] of CASES) {
    const { rows, skipped } = reader.readSessionText(`${CSV_HEADER}\r\n${line(over)}\r\n`, KEY);
    assert.deepEqual([rows.length, skipped], kept ? [1, 0] : [0, 1], JSON.stringify(over));
  }
  const [row] = reader.readSessionText(`${line({ language: '' })}\r\n`, KEY).rows;
  assert.equal(row.language, 'ko');
  assert.equal(row.endedAt - row.startedAt, 60250);
  assert.equal(row.correct, 1000000000);
});

test('sessions that ended at the same moment keep the order of the file', () => {
  const line = (right) => `${KEY},completed,2025-03-19T09:00:00,2025-03-19T09:10:00,600,ko,0,${right},0,0,0,${right}\r\n`;
  const contents = reader.readSessionText(CSV_HEADER + '\r\n' + [1, 2, 3].map(line).join(''), KEY);
  const model = figures.buildModel(contents, reader.parseLocalTime('2025-03-19T15:00:00'));
  assert.deepEqual(model.bars.map((b) => b.right), [1, 2, 3]);
});
