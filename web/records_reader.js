// Session files read for the records view: the rows this browser keeps, or a
// file chosen from the disk (the desktop program's, for example), typed row
// by row through csv.js's forgiving walk. A row is kept when the fields the
// view needs are sound; the checks are the desktop program's
// (shared/session_file_reader.cpp), so both show the same rows of one file.
import { readRows } from './csv.js';
import { CSV_COLUMNS, LANGUAGE, SESSION_KEY } from './facts.js';

// A session file larger than this is not a session file of this game
// (10,000 sessions take about 1 MB); reading it could stall the page.
export const MAX_FILE_BYTES = 32 * 1024 * 1024;

// Counts this large come from damage, not from play, and would overflow sums.
const MAX_COUNT = 1000000000;

// The columns a row needs.
const NEEDED = ['game', 'status', 'started_at', 'ended_at', 'duration_seconds', 'language',
  'correct_actions', 'wrong_actions', 'score'];

const DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const TIME_FORM = /^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?$/;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
function daysFromCivil(y, m, d) {
  y -= m <= 2 ? 1 : 0;
  const era = Math.floor(y / 400);
  const yoe = y - era * 400;
  const doy = Math.floor((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1;
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468;
}

// A local time of the file as milliseconds of the local calendar (the local
// date and time read as if they were UTC), or null.
export function parseLocalTime(text) {
  // The game's own form, YYYY-MM-DDTHH:MM:SS, read digit by digit: a
  // device's overview reads tens of thousands of them.
  const quick = gameTime(text);
  if (quick !== undefined) return quick;
  const m = TIME_FORM.exec(text);
  if (!m) return null;
  const [y, mo, d, h, mi, s] = m.slice(1, 7).map(Number);
  return localMs(y, mo, d, h, mi, s, m[7] ? Math.floor(Number('0.' + m[7]) * 1000) : 0);
}

// The digits of `text` from `at`, `n` of them, as a number; -1 when one is no digit.
function digits(text, at, n) {
  let v = 0;
  for (let i = at; i < at + n; i++) {
    const c = text.charCodeAt(i) - 48;
    if (c < 0 || c > 9) return -1;
    v = v * 10 + c;
  }
  return v;
}

// The time of a text in the game's form, null when its date or time is
// impossible, undefined when it is not in that form (the full reader decides).
function gameTime(text) {
  if (typeof text !== 'string' || text.length !== 19 || text[4] !== '-' || text[7] !== '-' || text[10] !== 'T' ||
      text[13] !== ':' || text[16] !== ':') return undefined;
  const y = digits(text, 0, 4);
  const mo = digits(text, 5, 2);
  const d = digits(text, 8, 2);
  const h = digits(text, 11, 2);
  const mi = digits(text, 14, 2);
  const s = digits(text, 17, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return undefined;
  return localMs(y, mo, d, h, mi, s, 0);
}

function localMs(y, mo, d, h, mi, s, ms) {
  const leap = (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
  if (mo < 1 || mo > 12 || d < 1 || d > DAYS_IN_MONTH[mo - 1] + (mo === 2 && leap ? 1 : 0)) return null;
  if (h > 23 || mi > 59 || s > 59) return null;
  return ((daysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms;
}

function parseCount(text) {
  // Most counts are a few digits: read them digit by digit.
  const length = text.length;
  if (length > 0 && length <= 15) {
    const negative = text.charCodeAt(0) === 45;
    let i = negative ? 1 : 0;
    if (i === length) return null;
    let v = 0;
    for (; i < length; i++) {
      const c = text.charCodeAt(i) - 48;
      if (c < 0 || c > 9) return null;
      v = v * 10 + c;
    }
    return negative ? -v : v;
  }
  if (!/^-?\d+$/.test(text)) return null;
  const n = Number(text);
  return Number.isSafeInteger(n) ? n : null;
}

// A record typed as the view needs it, or null when a needed field is damaged.
function typedRow(rec, field) {
  if (NEEDED.some((name) => field(name) === undefined)) return null;
  const row = {
    game: field('game'),
    status: field('status'),
    startedAt: parseLocalTime(field('started_at')),
    endedAt: parseLocalTime(field('ended_at')),
    durationSeconds: parseCount(field('duration_seconds')),
    language: field('language') || LANGUAGE,
    correct: parseCount(field('correct_actions')),
    wrong: parseCount(field('wrong_actions')),
    score: parseCount(field('score')),
  };
  if (!row.game || !row.status || row.startedAt === null || row.endedAt === null) return null;
  if (row.durationSeconds === null) return null;
  for (const count of [row.correct, row.wrong, row.score]) {
    if (count === null || count < 0 || count > MAX_COUNT) return null;
  }
  row.endedEarly = row.status === 'stopped';
  return row;
}

// A record typed by its fields: `field(name)` gives the field of a column
// (readRows' accessor); null when a needed field is damaged.
export function typedRecord(field) {
  return typedRow(null, field);
}

// A row given as the session file's fields, in the file's column order,
// typed; null when a needed field is damaged or the count is not the file's.
const COLUMN_INDEX = Object.fromEntries(CSV_COLUMNS.map((name, i) => [name, i]));
export function typedFields(fields) {
  if (!Array.isArray(fields) || fields.length !== CSV_COLUMNS.length) return null;
  return typedRow(null, (name) => {
    const value = fields[COLUMN_INDEX[name]];
    return value == null ? undefined : String(value);
  });
}

// The rows of `gameKey` in a text of the session file's form, with the
// number of lines skipped (and of those, other games' sound rows).
export function readSessionText(text, gameKey = SESSION_KEY) {
  return readRows(text, typedRow, { gameKey });
}

export const NO_ROWS = Object.freeze({ rows: Object.freeze([]), skipped: 0, otherGames: 0 });

// A file chosen from the disk, read: { contents } with its rows, or
// { failure } ('too_large' or 'unreadable') and no rows. It is only read:
// nothing of it is kept.
export async function readChosenFile(file, gameKey = SESSION_KEY) {
  if (file.size > MAX_FILE_BYTES) return { contents: NO_ROWS, failure: 'too_large' };
  let buffer;
  try {
    buffer = await file.arrayBuffer();
  } catch (error) {
    return { contents: NO_ROWS, failure: 'unreadable' };
  }
  return { contents: readSessionText(new TextDecoder('utf-8').decode(buffer), gameKey), failure: null };
}
