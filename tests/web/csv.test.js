// The page's one reader and writer of session-file text (web/csv.js), in Node
// alone: the stored rows read back and repaired from damaged texts, the
// forgiving walk over any session file, the game's newly appended lines, and
// the row written for a game a dead tab left open.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

// The page's modules as packaging leaves them, unhashed (`make web`).
const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..');
const PAGE = resolve(process.env.LARNIVO_WEB_PAGE || join(repoRoot, 'build-web', 'page'));
const csv = await import(pathToFileURL(join(PAGE, 'csv.js')).href);
const { CSV_COLUMNS, CSV_HEADER, CSV_LINE_END, LANGUAGE, SESSION_KEY } = await import(pathToFileURL(join(PAGE, 'facts.js')).href);

const EOL = CSV_LINE_END;
const row = (over = {}) => {
  const values = {
    game: SESSION_KEY, status: 'completed', started_at: '2026-12-01T10:00:00', ended_at: '2026-12-01T10:20:00',
    duration_seconds: '1200', language: LANGUAGE, levels_cleared: '0', correct_actions: '118', wrong_actions: '2',
    hints_used: '0', restarts: '0', score: '118', ...over,
  };
  return CSV_COLUMNS.map((name) => values[name]).join(',');
};
const ROW1 = row();
const ROW2 = row({ status: 'stopped', started_at: '2026-12-02T09:00:00', ended_at: '2026-12-02T09:01:05',
  duration_seconds: '65', correct_actions: '3', wrong_actions: '1', score: '3' });
const OTHER = row({ game: 'another_game' });
const QUOTED = row({ language: '"ko,KR"' });
const file = (...lines) => lines.map((l) => l + EOL).join('');

// Stored texts, and the rows kept of each. `damaged`: the text is not what
// its rows make, so it is set aside and replaced.
const STORED = [
  { name: 'nothing stored', text: null, rows: [], damaged: false },
  { name: 'an empty text', text: '', rows: [], damaged: false },
  { name: 'the header alone, as the game leaves it', text: CSV_HEADER + EOL, rows: [], damaged: false },
  { name: 'rows as the game writes them', text: file(CSV_HEADER, ROW1, ROW2), rows: [ROW1, ROW2], damaged: false },
  { name: 'a quoted field', text: file(CSV_HEADER, QUOTED), rows: [QUOTED], damaged: false },
  { name: 'other games\' rows are kept', text: file(CSV_HEADER, OTHER, ROW1), rows: [OTHER, ROW1], damaged: false },
  { name: 'a byte-order mark', text: '\ufeff' + file(CSV_HEADER, ROW1), rows: [ROW1], damaged: true },
  { name: 'a byte-order mark before a row', text: '\ufeff' + file(ROW1), rows: [ROW1], damaged: true },
  { name: 'LF line ends', text: `${CSV_HEADER}\n${ROW1}\n${ROW2}\n`, rows: [ROW1, ROW2], damaged: true },
  { name: 'CR line ends', text: `${CSV_HEADER}\r${ROW1}\r`, rows: [ROW1], damaged: true },
  { name: 'a half row at the end', text: file(CSV_HEADER, ROW1) + ROW2.slice(0, 30), rows: [ROW1], damaged: true },
  { name: 'a whole row without its line end', text: file(CSV_HEADER, ROW1) + ROW2, rows: [ROW1], damaged: true },
  { name: 'LF ends and a last row without one', text: `${CSV_HEADER}\n${ROW1}\n${ROW2}`, rows: [ROW1], damaged: true },
  { name: 'the header without its line end', text: CSV_HEADER, rows: [], damaged: true },
  { name: 'no header', text: file(ROW1, ROW2), rows: [ROW1, ROW2], damaged: true },
  { name: 'a repeated header', text: file(CSV_HEADER, ROW1, CSV_HEADER, ROW2), rows: [ROW1, ROW2], damaged: true },
  { name: 'a row glued onto the header', text: CSV_HEADER + file(ROW1, ROW2), rows: [ROW2], damaged: true },
  { name: 'a stray quote opening a field', text: file(CSV_HEADER, row({ status: '"stopped' }), ROW2), rows: [ROW2], damaged: true },
  { name: 'a quote inside a bare field', text: file(CSV_HEADER, row({ language: 'k"o' }), ROW2), rows: [ROW2], damaged: true },
  { name: 'text after a closing quote', text: file(CSV_HEADER, row({ language: '"ko"x' }), ROW1), rows: [ROW1], damaged: true },
  { name: 'a quoted field over two lines', text: file(CSV_HEADER, row({ language: '"k' }), 'o",0,118,2,0,0,118', ROW1), rows: [ROW1], damaged: true },
  { name: 'too few fields', text: file(CSV_HEADER, ROW1.split(',').slice(0, 11).join(','), ROW2), rows: [ROW2], damaged: true },
  { name: 'too many fields', text: file(CSV_HEADER, ROW1 + ',0', ROW2), rows: [ROW2], damaged: true },
  { name: 'a time with a fraction', text: file(CSV_HEADER, row({ ended_at: '2026-12-01T10:20:00.5' }), ROW2), rows: [ROW2], damaged: true },
  { name: 'a count that is no number', text: file(CSV_HEADER, row({ score: '1x' }), ROW2), rows: [ROW2], damaged: true },
  { name: 'no game', text: file(CSV_HEADER, row({ game: '' }), ROW2), rows: [ROW2], damaged: true },
  { name: 'blank lines', text: file(CSV_HEADER, ROW1, '', ROW2), rows: [ROW1, ROW2], damaged: true },
  { name: 'junk', text: '\u0000{]garbage\u00ff', rows: [], damaged: true },
];

test('stored texts: the good rows kept as their lines, damage found', () => {
  for (const c of STORED) {
    const got = csv.readStoredRows(c.text);
    assert.deepEqual(got.rows, c.rows, c.name);
    assert.equal(got.damaged, c.damaged, c.name);
    assert.equal(got.canonical, c.rows.length ? CSV_HEADER + EOL + c.rows.map((r) => r + EOL).join('') : '', c.name);
    // The repaired text reads back as it is.
    assert.deepEqual(csv.readStoredRows(got.canonical), { rows: c.rows, damaged: false, canonical: got.canonical }, c.name);
  }
});

// The forgiving walk, with the simplest row check: the game and score
// columns present. Texts of every kind of damage the desktop reader forgives.
const gameAndScore = (rec, field) => (field('game') && /^\d+$/.test(field('score') ?? '')
  ? { game: field('game'), score: Number(field('score')) } : null);
const reordered = [...CSV_COLUMNS].reverse();
const WALKS = [
  { name: 'the game\'s file', text: file(CSV_HEADER, ROW1, ROW2), scores: [118, 3], skipped: 0, other: 0 },
  { name: 'a byte-order mark', text: '\ufeff' + file(CSV_HEADER, ROW1), scores: [118], skipped: 0, other: 0 },
  { name: 'LF line ends, the last without one', text: `${CSV_HEADER}\n${ROW1}\n${ROW2}`, scores: [118, 3], skipped: 0, other: 0 },
  { name: 'a half row after CR LF lines', text: file(CSV_HEADER, ROW1) + ROW2, scores: [118], skipped: 1, other: 0 },
  { name: 'a stray quote loses its line only', text: file(CSV_HEADER, row({ status: '"x' }), ROW1, ROW2), scores: [118, 3], skipped: 1, other: 0 },
  { name: 'a line break inside quotes', text: file(CSV_HEADER, row({ language: '"k' }), 'o",0,118,2,0,0,7'), scores: [7], skipped: 0, other: 0 },
  { name: 'other games\' rows', text: file(CSV_HEADER, OTHER, ROW1, OTHER), scores: [118], skipped: 2, other: 2 },
  { name: 'repeated headers of files joined', text: file(CSV_HEADER, ROW1, CSV_HEADER, ROW2), scores: [118, 3], skipped: 0, other: 0 },
  { name: 'a header in another order', text: file(reordered.join(','), [...ROW1.split(',')].reverse().join(',')), scores: [118], skipped: 0, other: 0 },
  { name: 'damaged lines', text: file(CSV_HEADER, 'x', ROW1 + ',1', row({ score: 'n' }), row({ language: '"a"b' }), ROW2), scores: [3], skipped: 4, other: 0 },
  { name: 'blank lines', text: `\r\n${CSV_HEADER}\r\n\r\n${ROW1}\r\n\n`, scores: [118], skipped: 0, other: 0 },
];

test('any session file: its rows, the damaged and other games\' lines counted', () => {
  for (const c of WALKS) {
    const got = csv.readRows(c.text, gameAndScore, { gameKey: SESSION_KEY });
    assert.deepEqual([got.rows.map((r) => r.score), got.skipped, got.otherGames], [c.scores, c.skipped, c.other], c.name);
  }
  // Without a game key every game's row is a row.
  assert.equal(csv.readRows(file(CSV_HEADER, OTHER, ROW1), gameAndScore).rows.length, 2);
});

test('the game\'s appended lines are taken whole, a line being written waits', () => {
  const CASES = [
    { tail: '', rows: [], used: 0 },
    { tail: ROW1.slice(0, 20), rows: [], used: 0 },
    { tail: file(CSV_HEADER, ROW1), rows: [ROW1], used: (CSV_HEADER + EOL + ROW1 + EOL).length },
    { tail: file(ROW1, ROW2) + ROW1.slice(0, 5), rows: [ROW1, ROW2], used: (ROW1 + EOL + ROW2 + EOL).length },
  ];
  for (const c of CASES) assert.deepEqual(csv.completeRows(c.tail), { rows: c.rows, used: c.used }, c.tail);
});

test('the stopped row of a dead tab\'s game is a row as the game writes it', () => {
  const started = new Date(2026, 11, 3, 23, 59, 30).getTime();
  const line = csv.stoppedRow({ startedMs: started, updatedMs: started + 95500, correct: 2.7, wrong: 1 });
  assert.deepEqual(csv.readStoredRows(csv.joinRows([line])).rows, [line]);
  const fields = Object.fromEntries(CSV_COLUMNS.map((name, i) => [name, line.split(',')[i]]));
  assert.deepEqual(fields, {
    game: SESSION_KEY, status: 'stopped', started_at: '2026-12-03T23:59:30', ended_at: '2026-12-04T00:01:05',
    duration_seconds: '95', language: LANGUAGE, levels_cleared: '0', correct_actions: '2', wrong_actions: '1',
    hints_used: '0', restarts: '0', score: '2',
  });
  // A kept game that was never touched again ends where it started; counts
  // that are no numbers are none.
  const bare = csv.stoppedRow({ game: 'a,"b"', startedMs: started, updatedMs: 'x', correct: -3, wrong: 'y' });
  const walked = csv.readRows(csv.joinRows([bare]), (rec, field) => ({ game: field('game'), rec }));
  assert.equal(walked.rows[0].game, 'a,"b"');
  assert.deepEqual(CSV_COLUMNS.map((name) => walked.rows[0].rec.fields[CSV_COLUMNS.indexOf(name)]).slice(3),
    ['2026-12-03T23:59:30', '0', LANGUAGE, '0', '0', '0', '0', '0', '0']);
});

test('fields are quoted only when they must be', () => {
  const CASES = [['ko', 'ko'], ['ko,KR', '"ko,KR"'], ['say "ko"', '"say ""ko"""'], ['a\r\nb', '"a\r\nb"'], [12, '12']];
  for (const [value, written] of CASES) {
    assert.equal(csv.csvField(value), written);
    assert.deepEqual(csv.splitRecord(written + ',x' + EOL, 0).fields, [String(value), 'x']);
  }
  assert.equal(csv.joinRows([]), '');
  assert.equal(csv.joinRows([ROW1]), CSV_HEADER + EOL + ROW1 + EOL);
});

test('any text repairs to rows that are its own lines, in order, and the repair reads back as it is', () => {
  // Texts glued from pieces of rows, headers, quotes and line ends, from a
  // fixed seed so that a failure shows again.
  const pieces = [CSV_HEADER, ROW1, ROW2, OTHER, QUOTED, '\r\n', '\n', '\r', '"', ',', '\ufeff', 'x', ''];
  let seed = 12345;
  const random = (n) => { seed = (Math.imul(seed, 1103515245) + 12345) >>> 0; return (seed >>> 8) % n; };
  for (let i = 0; i < 3000; i++) {
    let text = '';
    for (let k = random(8); k > 0; k--) {
      let piece = pieces[random(pieces.length)];
      if (random(4) === 0 && piece.length > 3) {
        const at = random(piece.length);
        piece = piece.slice(0, at) + pieces[random(pieces.length)] + piece.slice(at + random(3));
      }
      text += piece;
    }
    const got = csv.readStoredRows(text);
    // A byte-order mark at the start is no part of the first line.
    const lines = text.replace(/^\ufeff/, '').split(/\r\n|\n|\r/);
    let from = 0;
    for (const r of got.rows) {
      const at = lines.indexOf(r, from);
      assert.ok(at >= 0, JSON.stringify({ text, row: r }));
      from = at + 1;
    }
    assert.deepEqual(csv.readStoredRows(got.canonical), { rows: got.rows, damaged: false, canonical: got.canonical },
      JSON.stringify(text));
  }
});
