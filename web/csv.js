// The page's one reader and writer of session-file text (the CSV the game
// appends a row to when a game ends: CSV_HEADER, then one row per game, each
// record ended by CSV_LINE_END).
//
// Reading has one splitter of RFC 4180 records (splitRecord) and one walk
// over a text (readRows) that forgives what the desktop program's reader
// forgives: a byte-order mark, LF line ends, a half row at the end, damaged
// lines, stray quotes, other games' rows, repeated headers. Two users ask it
// different questions:
//   - the records view, through records_reader.js, reads any session file, a chosen
//     one included, typing the rows itself: readRows with its own row check;
//   - the stored rows, in session_store.js, keep only rows exactly as the game
//     writes them, each as its line of text, so a repaired text is the game's
//     own bytes: readStoredRows.
// Writing: joinRows (the text of the file from its rows) and stoppedRow (the
// row of a game that a tab left open when it died).
import {
  CSV_COLUMNS, CSV_HEADER, CSV_LINE_END, LANGUAGE, SESSION_KEY,
} from './facts.js';

const BYTE_ORDER_MARK = 0xfeff;
// The first column of the merged file of every player's records.
export const PLAYER_COLUMN = 'player';
const LINE_BREAK = /[\r\n]/g;

function isSeparator(c) { return c === ',' || c === '\n' || c === '\r'; }

// One record of `text` from `pos`:
//   fields        the fields, quotes undone
//   line          the text of the record's first line, without its line end
//                 (the whole record when it stays on one line)
//   end           where the next record begins
//   terminated    ended by a line end, not by the end of the text
//   crlf          that line end was CR LF
//   spannedLines  a quoted field ran over a line end
//   malformed     text after a closing quote, or a quote never closed
//   bareQuote     a quote inside a field that does not begin with one
export function splitRecord(text, pos) {
  const rec = {
    fields: [], line: '', end: 0, terminated: false, crlf: false,
    spannedLines: false, malformed: false, bareQuote: false,
  };
  const n = text.length;
  LINE_BREAK.lastIndex = pos;
  const found = LINE_BREAK.exec(text);
  const lineEnd = found ? found.index : n;
  const line = text.slice(pos, lineEnd);
  if (line.indexOf('"') < 0) {
    // Most lines hold no quote: cut them at their commas in one go.
    rec.fields = line.split(',');
    pos = lineEnd;
  } else {
    for (;;) {
      let field = '';
      if (pos < n && text[pos] === '"') {
        pos++;
        let closed = false;
        while (pos < n) {
          const c = text[pos];
          if (c === '"') {
            if (pos + 1 < n && text[pos + 1] === '"') { field += '"'; pos += 2; continue; }
            pos++;
            closed = true;
            break;
          }
          if (c === '\n' || c === '\r') rec.spannedLines = true;
          field += c;
          pos++;
        }
        if (!closed) rec.malformed = true;
        // Text between the closing quote and the separator is damage; it
        // stays in the field so the row fails its checks.
        while (pos < n && !isSeparator(text[pos])) { rec.malformed = true; field += text[pos++]; }
      } else {
        const begin = pos;
        while (pos < n && !isSeparator(text[pos])) pos++;
        field = text.slice(begin, pos);
        if (field.indexOf('"') >= 0) rec.bareQuote = true;
      }
      rec.fields.push(field);
      if (pos < n && text[pos] === ',') { pos++; continue; }
      break;
    }
  }
  rec.line = line;
  if (pos < n) {
    rec.terminated = true;
    if (text[pos] === '\r' && text[pos + 1] === '\n') { pos += 2; rec.crlf = true; } else { pos++; }
  }
  rec.end = pos;
  return rec;
}

// The start of the line after the one that begins at `pos`.
export function nextLine(text, pos) {
  LINE_BREAK.lastIndex = pos;
  const found = LINE_BREAK.exec(text);
  if (!found) return text.length;
  const end = found.index;
  return text[end] === '\r' && text[end + 1] === '\n' ? end + 2 : end + 1;
}

// Where each column stands in a row, and how many fields a row has.
function gameLayout() {
  const index = {};
  CSV_COLUMNS.forEach((name, i) => { index[name] = i; });
  return { index, fields: CSV_COLUMNS.length };
}

// A header names the game and start columns, wherever they stand.
function isHeader(rec) {
  return rec.fields.indexOf('game') >= 0 && rec.fields.indexOf('started_at') >= 0;
}

// The layout a header gives; columns it does not name keep the game's own
// places, so a header with a damaged name still reads the rows. A merged
// file's `player` column is found the same way (a session file has none).
function layoutFromHeader(rec) {
  const layout = gameLayout();
  layout.fields = rec.fields.length;
  for (const name of CSV_COLUMNS) {
    const i = rec.fields.indexOf(name);
    if (i >= 0) layout.index[name] = i;
  }
  const player = rec.fields.indexOf(PLAYER_COLUMN);
  if (player >= 0 && !CSV_COLUMNS.includes(PLAYER_COLUMN)) {
    // The game's columns shift right of it when the header names them not.
    for (const name of CSV_COLUMNS) {
      if (rec.fields.indexOf(name) < 0 && layout.index[name] >= player) layout.index[name]++;
    }
    layout.index[PLAYER_COLUMN] = player;
  }
  return layout;
}

function isBlank(rec) { return rec.fields.length === 1 && rec.fields[0] === '' && !rec.malformed; }

// The walk over a session-file text. `toRow(rec, field)` makes a row of a
// record, or null when it is damaged; `field(name)` is the record's field of
// that column (under the last header seen, or in the game's own columns
// before any). Options:
//   gameKey       rows whose `game` differs are skipped as other games' rows
//   headers       'anywhere': a header line anywhere sets the columns after it
//                 (files joined together); 'first': only the first line of
//                 the text, and only the game's own header, is a header
//   cutShort      'crlf': a last line without its line end is a write cut
//                 short once the text has shown a CR LF (the game's line
//                 end); 'always': whenever it lacks its line end
// Gives { rows, skipped, otherGames }: a damaged line or a header after the
// first is no row; a quoted field that would run over a line end and leave a
// broken row behind is a stray quote, and only its line is lost.
export function readRows(text, toRow, { gameKey = '', headers = 'anywhere', cutShort = 'crlf' } = {}) {
  const result = { rows: [], skipped: 0, otherGames: 0 };
  text = String(text || '');
  let pos = text.charCodeAt(0) === BYTE_ORDER_MARK ? 1 : 0;
  const firstLine = pos;
  let layout = gameLayout();
  let seenCrlf = false;
  const make = (rec) => {
    const field = (name) => {
      const i = layout.index[name];
      return i >= 0 && i < rec.fields.length ? rec.fields[i] : undefined;
    };
    if (rec.malformed || rec.fields.length !== layout.fields) return null;
    return toRow(rec, field);
  };
  while (pos < text.length) {
    const start = pos;
    const rec = splitRecord(text, pos);
    if (isBlank(rec)) { pos = rec.end; continue; }
    const row = make(rec);
    if (rec.spannedLines && !row) {
      result.skipped++;
      pos = nextLine(text, pos);
      continue;
    }
    pos = rec.end;
    seenCrlf = seenCrlf || rec.crlf;
    if (headers === 'anywhere' ? isHeader(rec) : start === firstLine && rec.line === CSV_HEADER) {
      if (headers === 'anywhere') layout = layoutFromHeader(rec);
      continue;
    }
    if (!rec.terminated && (cutShort === 'always' || seenCrlf)) {
      result.skipped++;
      break;
    }
    if (!row) { result.skipped++; continue; }
    if (gameKey && row.game !== gameKey) { result.skipped++; result.otherGames++; continue; }
    result.rows.push(row);
  }
  return result;
}

const TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/;
const WHOLE = /^-?\d+$/;
// Columns that hold no whole number in a row the game writes.
const NOT_COUNTS = new Set(['game', 'status', 'started_at', 'ended_at', 'language']);

// A row as the game writes it, kept as its line of text: one line, every
// column, a game and a status, two times to the second, whole numbers.
function gameWrittenLine(rec, field) {
  if (rec.spannedLines || rec.bareQuote) return null;
  if (!field('game') || !field('status')) return null;
  if (!TIME.test(field('started_at')) || !TIME.test(field('ended_at'))) return null;
  for (const name of CSV_COLUMNS) if (!NOT_COUNTS.has(name) && !WHOLE.test(field(name))) return null;
  return { game: field('game'), line: rec.line };
}

// The stored text read as rows: each good row's line of text, every game's;
// whether the text differs from what those rows make (junk, a half row, a
// missing or bare header, other line ends), and the text they make. A
// damaged text is never appended to: it is replaced by `canonical`.
export function readStoredRows(text) {
  if (!text) return { rows: [], damaged: false, canonical: '' };
  const rows = readRows(text, gameWrittenLine, { headers: 'first', cutShort: 'always' }).rows.map((r) => r.line);
  const canonical = joinRows(rows);
  const damaged = canonical !== text && !(rows.length === 0 && text === CSV_HEADER + CSV_LINE_END);
  return { rows, damaged, canonical };
}

// The rows the game has appended in `tail` (text it wrote after the part
// already taken): its whole lines, headers left out, and how many characters
// of `tail` they take, line ends included. A line still being written stays
// for the next look.
export function completeRows(tail) {
  const end = tail.lastIndexOf(CSV_LINE_END);
  if (end < 0) return { rows: [], used: 0 };
  const rows = tail.slice(0, end).split(CSV_LINE_END).filter((line) => line && line !== CSV_HEADER);
  return { rows, used: end + CSV_LINE_END.length };
}

// --- writing ----------------------------------------------------------------------

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or a
// line break, a quote inside doubled.
export function csvField(value) {
  const text = String(value);
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

// The text of a session file holding `rows` (lines without their ends):
// the header and the rows, each ended as the game ends it; nothing without
// rows.
export function joinRows(rows) {
  return rows.length ? CSV_HEADER + CSV_LINE_END + rows.join(CSV_LINE_END) + CSV_LINE_END : '';
}

function pad2(n) { return (n < 10 ? '0' : '') + n; }

// Local wall-clock time to the second, without a zone, as the game writes.
export function formatLocalTime(ms) {
  const d = new Date(ms);
  return d.getFullYear() + '-' + pad2(d.getMonth() + 1) + '-' + pad2(d.getDate()) + 'T' +
    pad2(d.getHours()) + ':' + pad2(d.getMinutes()) + ':' + pad2(d.getSeconds());
}

// The row of a game a tab left open when it died, as the game writes a
// stopped game: "stopped", its start, the last time it was kept, and its
// counts. `kept` is what the page kept of the open game:
// { game, startedMs, updatedMs, correct, wrong }.
export function stoppedRow(kept) {
  const started = Number(kept.startedMs);
  const ended = Math.max(started, Number(kept.updatedMs) || started);
  const correct = Math.max(0, Math.floor(Number(kept.correct) || 0));
  const wrong = Math.max(0, Math.floor(Number(kept.wrong) || 0));
  const values = {
    game: kept.game || SESSION_KEY,
    status: 'stopped',
    started_at: formatLocalTime(started),
    ended_at: formatLocalTime(ended),
    duration_seconds: Math.floor((ended - started) / 1000),
    language: LANGUAGE,
    correct_actions: correct,
    wrong_actions: wrong,
    score: correct,
  };
  // Columns the page does not follow (levels, hints, restarts) are counts
  // that stay 0 in a game cut short.
  return CSV_COLUMNS.map((name) => csvField(name in values ? values[name] : 0)).join(',');
}

// --- the merged file of every player's records ------------------------------------

// The merged file ends every record with CR LF, as the session files do.
const MERGED_LINE_END = '\r\n';

// The merged file's header: the player, then the session file's columns.
export const MERGED_HEADER = [PLAYER_COLUMN, ...CSV_COLUMNS].join(',');

// The text of the merged file: a byte-order mark (spreadsheet programs read
// it as UTF-8 then), the header, then one record per row: the player's name
// and the row's twelve fields as the session file holds them. `rows` are
// { player, fields }.
export function joinMergedRows(rows) {
  let text = '\ufeff' + MERGED_HEADER + MERGED_LINE_END;
  for (const { player, fields } of rows) text += [player, ...fields].map(csvField).join(',') + MERGED_LINE_END;
  return text;
}

// The merged file's name on day `date` (local): larnivo_all_records_2026-12-16.csv.
export function mergedFileName(date) {
  return 'larnivo_all_records_' + date.getFullYear() + '-' + pad2(date.getMonth() + 1) + '-' + pad2(date.getDate()) +
    '.csv';
}

// The player a plain session file belongs to, from its name: the page names
// one player's download "<name>_<session file>", so "<name>" when the name
// has that form (a browser's " (1)" for a second copy left out), else the
// file's name itself.
export function playerOfFileName(fileName, sessionFiles) {
  const name = String(fileName).replace(/ \(\d+\)(\.csv)$/i, '$1');
  for (const sessionFile of sessionFiles) {
    const tail = '_' + sessionFile;
    if (name.length > tail.length && name.endsWith(tail)) return name.slice(0, -tail.length);
  }
  return String(fileName);
}

// The rows of a records file chosen from the disk, each with its player:
// a merged file (its `player` column names them) or a session file (the
// player from the file's name, playerOfFileName), read with the forgiving
// walk, every game's rows. `toRow(rec, field)` makes a row as readRows
// does. Gives { rows: [{ player, row }], skipped }; a row of a merged file
// without a player's name is damaged.
export function readPlayerRows(text, fileName, sessionFiles, toRow) {
  let fromName = null;
  const { rows, skipped } = readRows(text, (rec, field) => {
    const row = toRow(rec, field);
    if (!row) return null;
    const named = field(PLAYER_COLUMN);
    if (named === undefined) {
      if (fromName === null) fromName = playerOfFileName(fileName, sessionFiles);
      return { player: fromName, row };
    }
    const player = named.trim();
    return player ? { player, row } : null;
  });
  return { rows, skipped };
}
