// The session file in the browser. The game appends one CSV row to its file
// in the module's in-memory file system when a game ends. The page keeps
// those rows in localStorage (the header and the rows, CR LF after each, as
// the desktop writes the file), writes them back into the game's file before
// the game starts, and offers them as a download.
//
// A damaged stored text (junk, a half row, a missing or bare header, other
// line ends) is never appended to: its good rows are kept and the whole text
// is set aside first, under a key of its own.
//
// When storing fails, the rows not stored yet stay with the page (and in
// every download) until a later save works.

// Where the rows are kept: this prefix and the session file's name.
export const STORAGE_PREFIX = 'larnivo.sessions.';
// Damaged stored records, kept aside under this prefix and the time found.
export const DAMAGED_PREFIX = 'larnivo.damaged-records.';

// Splits one CSV record into its fields (RFC 4180 quoting); null when the
// quoting is broken.
function csvFields(line) {
  const fields = [];
  let i = 0;
  for (;;) {
    let field = '';
    if (line[i] === '"') {
      i++;
      for (;;) {
        if (i >= line.length) return null;
        if (line[i] === '"') {
          if (line[i + 1] === '"') { field += '"'; i += 2; continue; }
          i++;
          break;
        }
        field += line[i++];
      }
      if (i < line.length && line[i] !== ',') return null;
    } else {
      let end = line.indexOf(',', i);
      if (end < 0) end = line.length;
      field = line.slice(i, end);
      if (field.includes('"')) return null;
      i = end;
    }
    fields.push(field);
    if (i >= line.length) return fields;
    i++;  // the comma
  }
}

const TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/;
const WHOLE = /^-?\d+$/;

// The rows of a stored text, as the game writes them.
export function createRecordFormat({ header, lineEnd, columns }) {
  // A row as the game writes it: every column, two times, whole numbers.
  function isRow(line) {
    const f = csvFields(line);
    if (!f || f.length !== columns.length || !f[0] || !f[1]) return false;
    if (!TIME.test(f[2]) || !TIME.test(f[3]) || !WHOLE.test(f[4])) return false;
    for (let i = 6; i < f.length; i++) if (!WHOLE.test(f[i])) return false;
    return true;
  }

  function join(rows) {
    return rows.length ? header + lineEnd + rows.join(lineEnd) + lineEnd : '';
  }

  // The stored text read as records: the good rows, and whether the text
  // differs from what they make.
  function parse(text) {
    if (!text) return { rows: [], damaged: false, canonical: '' };
    const rows = [];
    const lines = text.split(/\r?\n|\r/);
    const last = lines.pop();
    // The header alone without its line end is still the header; anything
    // else after the last line end is a row cut short.
    if (last === header && lines.length === 0) lines.push(last);
    lines.forEach((line, i) => {
      if (i === 0 && line === header) return;
      if (isRow(line)) rows.push(line);
    });
    const canonical = join(rows);
    return { rows, damaged: canonical !== text && !(rows.length === 0 && text === header + lineEnd), canonical };
  }

  return { header, lineEnd, isRow, join, parse };
}

// The rows kept in `storage()` (localStorage, or null where the page may not
// use it) under `key`. `tabId` tells this tab's set-aside texts from
// another's. `onChange` runs when the state of storing changes.
export function createSessionStore({ storage, key, format, tabId, now = () => Date.now(), onChange = () => {} }) {
  let unsaved = [];             // rows of this visit not stored yet
  let repairedCount = null;     // good rows of a text repaired in this visit
  const failing = { rows: false, game: false };

  function read() {
    try {
      return { ok: true, text: storage().getItem(key) };
    } catch {
      return { ok: false, text: null };
    }
  }

  // Keeps a damaged text under a key of its own, never over an earlier one.
  function setAside(text) {
    let aside = DAMAGED_PREFIX + new Date(now()).toISOString();
    try {
      if (storage().getItem(aside) !== null) aside += '-' + tabId;
      storage().setItem(aside, text);
      return true;
    } catch {
      return false;
    }
  }

  // The stored rows, with a damaged text repaired: its good rows kept, the
  // whole text set aside first. Null when the storage cannot be read, or
  // when a damaged text cannot be set aside (it then stays as it is).
  function storedRows() {
    const stored = read();
    if (!stored.ok) return null;
    const parsed = format.parse(stored.text);
    if (!parsed.damaged) return parsed.rows;
    if (!setAside(stored.text)) return null;
    try {
      storage().setItem(key, parsed.canonical);
    } catch {
      // the next save writes the repaired text with its new rows
    }
    repairedCount = parsed.rows.length;
    return parsed.rows;
  }

  // Stores the rows not stored yet after the rows kept now (which may hold
  // rows another tab stored meanwhile). Gives whether everything is stored.
  function flush() {
    if (!unsaved.length) {
      setFailing('rows', false);
      return true;
    }
    const rows = storedRows();
    let ok = false;
    if (rows) {
      try {
        storage().setItem(key, format.join(rows.concat(unsaved)));
        ok = true;
      } catch {
        ok = false;
      }
    }
    if (ok) unsaved = [];
    setFailing('rows', !ok);
    return ok;
  }

  function setFailing(what, value) {
    failing[what] = value;
    onChange();
  }

  return {
    storedRows,
    flush,
    // Rows of this visit, kept until stored.
    add(rows) {
      unsaved.push(...rows);
    },
    get unsavedCount() {
      return unsaved.length;
    },
    get failing() {
      return failing.rows || failing.game;
    },
    get rowsFailing() {
      return failing.rows;
    },
    // The open game could (or could not) be kept.
    setGameFailing(value) {
      setFailing('game', value);
    },
    // How many good rows a repair in this visit kept; null when none.
    get repairedCount() {
      return repairedCount;
    },
    // Every row kept and every row of this visit not stored yet; where the
    // storage cannot be read, the rows of `fallbackText` (the game's file).
    allRows(fallbackText) {
      const rows = storedRows();
      if (!rows) return format.parse(fallbackText()).rows;
      return rows.concat(unsaved);
    },
  };
}

// The game's side of the file: its path in the module's file system, the
// rows of earlier visits written there before the game starts, and the rows
// the game appended since the last look.
export function createGameFile({ module, defaultDir, fileName, format }) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');
  const defaultPath = defaultDir + '/' + fileName;
  let synced = 0;          // bytes of the game's file already taken as rows
  let restored = '';       // the records written into the game's file at start
  let running = false;

  function path() {
    const m = module();
    try {
      if (running && typeof m._larnivo_session_log_path === 'function') {
        return m.UTF8ToString(m._larnivo_session_log_path()) || defaultPath;
      }
    } catch {
      // the default path below
    }
    return defaultPath;
  }

  // The bytes of the session file as the game wrote them, or null.
  function bytes() {
    const m = module();
    if (!running || !m || !m.FS) return null;
    try {
      return m.FS.readFile(path());
    } catch {
      return null;
    }
  }

  return {
    bytes,
    setRunning() {
      running = true;
    },
    get running() {
      return running;
    },
    // The text to write into the game's file before it starts.
    setRestored(text) {
      restored = text;
    },
    // Before the game starts: the rows of earlier visits go back where the
    // game appends, so a new row follows them under the one header.
    restore() {
      if (!restored) return;
      const m = module();
      try {
        const data = encoder.encode(restored);
        m.FS.mkdirTree(defaultDir);
        m.FS.writeFile(defaultPath, data);
        synced = data.length;
      } catch (error) {
        console.error('larnivo: could not restore the session file', error);
      }
    },
    get synced() {
      return synced;
    },
    // The game only ever appends to its file: what it wrote since the last
    // look is the tail beyond what was taken, whole rows with their line
    // ends.
    newRows() {
      const data = bytes();
      if (!data || data.length <= synced) return [];
      const tail = decoder.decode(data.subarray(synced));
      const end = tail.lastIndexOf(format.lineEnd);
      if (end < 0) return [];
      const rows = tail.slice(0, end).split(format.lineEnd).filter((line) => line && line !== format.header);
      synced += encoder.encode(tail.slice(0, end + format.lineEnd.length)).length;
      return rows;
    },
    // The whole file as text: the rows restored and every row of this visit.
    text() {
      const data = bytes();
      return data ? decoder.decode(data) : restored;
    },
  };
}
