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
// every download) until a later save works. The text is read and written by
// csv.js, the page's one reader and writer of session-file text.

import { completeRows, joinRows, readStoredRows } from './csv.js';

// Where the rows are kept: this prefix and the session file's name.
export const STORAGE_PREFIX = 'larnivo.sessions.';
// Damaged stored records, kept aside under this prefix and the time found.
export const DAMAGED_PREFIX = 'larnivo.damaged-records.';

// The rows kept in `storage()` (localStorage, or null where the page may not
// use it) under `key`. `tabId` tells this tab's set-aside texts from
// another's. `onChange` runs when the state of storing changes.
export function createSessionStore({ storage, key, tabId, now = () => Date.now(), onChange = () => {} }) {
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
    const parsed = readStoredRows(stored.text);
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
        storage().setItem(key, joinRows(rows.concat(unsaved)));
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
      if (!rows) return readStoredRows(fallbackText()).rows;
      return rows.concat(unsaved);
    },
  };
}

// The game's side of one title's file: its path in the module's file system, the
// rows of earlier visits written there before the game starts, and the rows
// the game appended since the last look.
export function createGameFile({ module, defaultDir, fileName }) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');
  const defaultPath = defaultDir + '/' + fileName;
  let synced = 0;          // bytes of the game's file already taken as rows
  let restored = '';       // the records written into the game's file at start
  let running = false;

  // The game names the path of its current title's file; the other titles'
  // files lie in the same folder.
  function path() {
    const m = module();
    try {
      if (running && typeof m._larnivo_session_log_path === 'function') {
        const current = m.UTF8ToString(m._larnivo_session_log_path());
        if (!current) return defaultPath;
        const slash = current.lastIndexOf('/');
        return current.slice(slash + 1) === fileName ? current : current.slice(0, slash + 1) + fileName;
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
    // Puts `text` in place of the rows the game's file holds (another
    // person's rows, when the player changes at the menu): written now when
    // the game runs, else before it starts. An empty text leaves no file,
    // so the game's next row comes with its header.
    replace(text) {
      restored = text;
      if (!running) return;
      const m = module();
      try {
        const where = path();
        const data = encoder.encode(text);
        if (data.length) {
          m.FS.mkdirTree(where.slice(0, where.lastIndexOf('/')));
          m.FS.writeFile(where, data);
        } else {
          try { m.FS.unlink(where); } catch { /* no file yet */ }
        }
        synced = data.length;
      } catch (error) {
        console.error('larnivo: could not replace the session file', error);
      }
    },
    // The game only ever appends to its file: what it wrote since the last
    // look is the tail beyond what was taken, whole rows with their line
    // ends.
    newRows() {
      const data = bytes();
      if (!data || data.length <= synced) return [];
      const tail = decoder.decode(data.subarray(synced));
      const { rows, used } = completeRows(tail);
      synced += encoder.encode(tail.slice(0, used)).length;
      return rows;
    },
    // The whole file as text: the rows restored and every row of this visit.
    text() {
      const data = bytes();
      return data ? decoder.decode(data) : restored;
    },
  };
}
