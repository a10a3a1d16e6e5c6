// The people who play on this device, kept in the browser's IndexedDB: their
// names, each one's finished games (the session file's rows, per title's
// file) and each one's own choices (the title played, reading aloud).
//
// One database, "larnivo", with four stores:
//   players   { id, name, created_at }                key: id
//   retired   { id }                                  ids of removed players, never given again
//   files     { player, file, lines }                 key: [player, file]; `lines` are the rows
//                                                     of that title's session file, in order, each
//                                                     the CSV text of its twelve fields
//   settings  { player, title, speech }               key: player
//
// A player's id is 8 characters [a-z0-9] drawn from crypto.getRandomValues,
// never made from the name and never reused. The guest ("손님") is no
// player: the guest's rows stay in localStorage (session_store.js).
//
// One record per player and file, not one per row: "모두의 기록" reads
// every player's rows at once, and 30 players with two years of daily games
// are 22,000 rows; fetching 90 records of plain strings is many times
// faster than fetching 22,000 objects. A game's rows are appended by
// reading the record and writing it back, in one transaction.
//
// Every change is one transaction: it happens whole or not at all, so a
// failure (storage full, the browser refusing) loses nothing already
// stored. Failures reject with a PlayerStoreError whose `textKey` names the
// Korean text the page shows (a refused name: its name_* text; storage:
// page_players_storage_failed).

import { CSV_COLUMNS } from './facts.js';
import { csvField, formatLocalTime, splitRecord } from './csv.js';

export const DB_NAME = 'larnivo';
export const DB_VERSION = 2;
export const NAME_MAX = 12;
export const ID_LENGTH = 8;
const ID_ALPHABET = 'abcdefghijklmnopqrstuvwxyz0123456789';
// The guest's word, which no player may take as a name.
export const GUEST_NAME = '손님';
// How long an open may wait for another tab to let go before it fails.
const OPEN_WAIT_MS = 10000;

export class PlayerStoreError extends Error {
  // `textKey`: the text the page shows; `cause`: what the browser said.
  constructor(textKey, cause) {
    super(textKey);
    this.name = 'PlayerStoreError';
    this.textKey = textKey;
    if (cause !== undefined) this.cause = cause;
  }
}

const storageError = (cause) => new PlayerStoreError('page_players_storage_failed', cause);

// --- names -------------------------------------------------------------------

// The code points of a text, as numbers (a lone surrogate stays one unit).
function codePoints(text) {
  const out = [];
  for (const ch of text) out.push(ch.codePointAt(0));
  return out;
}

// Korean dictionary order: by Unicode code point (Hangul syllables are
// coded in dictionary order), not by UTF-16 units and not localeCompare.
export function compareNames(a, b) {
  const x = codePoints(a);
  const y = codePoints(b);
  const n = Math.min(x.length, y.length);
  for (let i = 0; i < n; i++) if (x[i] !== y[i]) return x[i] - y[i];
  return x.length - y.length;
}

// Players in dictionary order of their names, ties by id.
export function comparePlayers(a, b) {
  return compareNames(a.name, b.name) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
}

// The name as it is kept: spaces at both ends taken off.
export function tidyName(name) {
  return String(name).replace(/^ +| +$/g, '');
}

// The text key of what is wrong with `name` (already tidied) among
// `players` (any but `exceptId`), or null when it can be taken.
export function nameProblem(name, players, exceptId = null) {
  if (!name.length) return 'name_empty';
  // A lone surrogate cannot be written as UTF-8; a control character
  // would break the lists.
  if (/\p{Cc}/u.test(name) || /[\uD800-\uDFFF]/u.test(name)) return 'name_bad_character';
  if (codePoints(name).length > NAME_MAX) return 'name_too_long';
  if (name === GUEST_NAME) return 'name_reserved';
  if (players.some((p) => p.id !== exceptId && p.name === name)) return 'name_taken';
  return null;
}

// A fresh id: 8 characters [a-z0-9], evenly drawn.
export function drawId(crypto = globalThis.crypto) {
  let id = '';
  const bytes = new Uint8Array(16);
  while (id.length < ID_LENGTH) {
    crypto.getRandomValues(bytes);
    for (const b of bytes) {
      // 252 = 7 * 36: the bytes above it would favour the first letters.
      if (b < 252 && id.length < ID_LENGTH) id += ID_ALPHABET[b % 36];
    }
  }
  return id;
}

export const isPlayerId = (id) => typeof id === 'string' && /^[a-z0-9]{8}$/.test(id);

// --- IndexedDB in promises ------------------------------------------------------

const done = (request) => new Promise((resolve, reject) => {
  request.onsuccess = () => resolve(request.result);
  request.onerror = () => reject(request.error);
});

// Runs `work(stores)` in one transaction over `names`; resolves with what
// `work` gave once the transaction is committed, rejects (with nothing
// changed) when it aborts. `work` issues its requests without waiting on
// anything but them, so the transaction stays open.
function transact(db, names, mode, work) {
  return new Promise((resolve, reject) => {
    let tx;
    try {
      tx = db.transaction(names, mode, mode === 'readwrite' ? { durability: 'strict' } : undefined);
    } catch (error) {
      reject(storageError(error));
      return;
    }
    const stores = {};
    for (const name of names) stores[name] = tx.objectStore(name);
    let result;
    let refused = null;
    Promise.resolve().then(() => work(stores, tx)).then((value) => {
      result = value;
    }, (error) => {
      refused = error;
      try { tx.abort(); } catch { /* already ending */ }
    });
    tx.oncomplete = () => (refused ? reject(refused) : resolve(result));
    tx.onabort = () => reject(refused instanceof PlayerStoreError ? refused : storageError(tx.error || refused));
    tx.onerror = (event) => {
      // The abort that follows rejects; this keeps the error from the window.
      if (event && typeof event.preventDefault === 'function') event.preventDefault();
    };
  });
}

// Every record of player `id` in the files store: [id, file] for any file
// (an array key sorts after every string, so [id, []] is past them all).
const playerRange = (id) => IDBKeyRange.bound([id], [id, []]);

function upgrade(db, tx) {
  if (!db.objectStoreNames.contains('players')) db.createObjectStore('players', { keyPath: 'id' });
  if (!db.objectStoreNames.contains('retired')) db.createObjectStore('retired', { keyPath: 'id' });
  if (!db.objectStoreNames.contains('settings')) db.createObjectStore('settings', { keyPath: 'player' });
  if (!db.objectStoreNames.contains('files')) db.createObjectStore('files', { keyPath: ['player', 'file'] });
  // The first form kept a record per row: its rows move into the files
  // store, in their order, within this same upgrade (all or nothing).
  if (db.objectStoreNames.contains('rows')) {
    const files = tx.objectStore('files');
    const gathered = new Map();
    tx.objectStore('rows').openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (cursor) {
        const { player, file, fields } = cursor.value;
        const key = JSON.stringify([player, file]);
        if (!gathered.has(key)) gathered.set(key, { player, file, lines: [] });
        gathered.get(key).lines.push(lineOfFields(fields));
        cursor.continue();
        return;
      }
      for (const record of gathered.values()) files.put(record);
      db.deleteObjectStore('rows');
    };
  }
}

function openDatabase(indexedDB, name) {
  return new Promise((resolve, reject) => {
    let request;
    try {
      request = indexedDB.open(name, DB_VERSION);
    } catch (error) {
      reject(storageError(error));
      return;
    }
    // Another tab holding an older version open: wait a while for it.
    const timer = setTimeout(() => reject(storageError(new Error('blocked'))), OPEN_WAIT_MS);
    request.onupgradeneeded = () => upgrade(request.result, request.transaction);
    request.onsuccess = () => {
      clearTimeout(timer);
      const db = request.result;
      // A newer page wants to change the stores: let it.
      db.onversionchange = () => db.close();
      resolve(db);
    };
    request.onerror = (event) => {
      clearTimeout(timer);
      if (event && typeof event.preventDefault === 'function') event.preventDefault();
      reject(storageError(request.error));
    };
    request.onblocked = () => {};
  });
}

// --- the store ---------------------------------------------------------------------

// Opens the store on `indexedDB` (window.indexedDB). Rejects with a
// PlayerStoreError when there is none (textKey 'page_players_unavailable')
// or it cannot be opened (page_players_storage_failed).
export async function openPlayerStore(indexedDB, {
  name = DB_NAME, crypto = globalThis.crypto, now = () => Date.now(),
} = {}) {
  if (!indexedDB || typeof indexedDB.open !== 'function') {
    throw new PlayerStoreError('page_players_unavailable');
  }
  const db = await openDatabase(indexedDB, name);

  // The problem of `name` against the players in `stores`, thrown.
  async function checked(stores, rawName, exceptId) {
    const tidy = tidyName(rawName);
    const players = await done(stores.players.getAll());
    const problem = nameProblem(tidy, players, exceptId);
    if (problem) throw new PlayerStoreError(problem);
    return tidy;
  }

  return {
    // [{ id, name, created_at }] in dictionary order of the names.
    async players() {
      const list = await transact(db, ['players'], 'readonly', (s) => done(s.players.getAll()));
      return list.map(({ id, name: n, created_at: at }) => ({ id, name: n, created_at: at })).sort(comparePlayers);
    },

    // Adds a player; resolves with { id, name, created_at }.
    add(rawName) {
      return transact(db, ['players', 'retired'], 'readwrite', async (s) => {
        const tidy = await checked(s, rawName, null);
        let id;
        for (;;) {
          id = drawId(crypto);
          const [taken, retired] = await Promise.all([done(s.players.get(id)), done(s.retired.get(id))]);
          if (!taken && !retired) break;
        }
        const player = { id, name: tidy, created_at: formatLocalTime(now()) };
        s.players.add(player);
        return { ...player };
      });
    },

    // Gives player `id` a new name; resolves with the player.
    rename(id, rawName) {
      return transact(db, ['players'], 'readwrite', async (s) => {
        const player = await done(s.players.get(id));
        if (!player) throw new PlayerStoreError('admin_save_failed');
        player.name = await checked(s, rawName, id);
        s.players.put(player);
        return { ...player };
      });
    },

    // Removes player `id` with every row and choice of theirs; the id is
    // retired. All or nothing.
    remove(id) {
      return transact(db, ['players', 'retired', 'files', 'settings'], 'readwrite', async (s) => {
        s.retired.put({ id });
        s.players.delete(id);
        s.settings.delete(id);
        const records = await done(s.files.getAll(playerRange(id)));
        s.files.delete(playerRange(id));
        return records.reduce((n, r) => n + r.lines.length, 0);
      });
    },

    // How many games (rows of every title) player `id` has.
    gamesOf(id) {
      return transact(db, ['files'], 'readonly', async (s) => {
        const records = await done(s.files.getAll(playerRange(id)));
        return records.reduce((n, r) => n + r.lines.length, 0);
      });
    },

    // Appends `rows` (arrays of the session file's twelve fields) to player
    // `id`'s `sessionFile`, in order, all or none. A player removed
    // meanwhile takes none (rejects).
    appendRows(id, sessionFile, rows) {
      return transact(db, ['players', 'files'], 'readwrite', async (s) => {
        if (!(await done(s.players.get(id)))) throw new PlayerStoreError('page_players_storage_failed');
        const record = (await done(s.files.get([id, sessionFile]))) || { player: id, file: sessionFile, lines: [] };
        for (const fields of rows) record.lines.push(lineOfFields(fields.map(String)));
        s.files.put(record);
        return rows.length;
      });
    },

    // Player `id`'s rows of `sessionFile` (arrays of twelve fields), in the
    // order they were appended.
    async rows(id, sessionFile) {
      const found = await transact(db, ['files'], 'readonly', (s) => done(s.files.get([id, sessionFile])));
      return found ? found.lines.map(fieldsOfLine) : [];
    },

    // Player `id`'s choices: { title, speech } (either may be missing).
    async settings(id) {
      const found = await transact(db, ['settings'], 'readonly', (s) => done(s.settings.get(id)));
      const out = {};
      if (found) for (const key of Object.keys(found)) if (key !== 'player') out[key] = found[key];
      return out;
    },

    // Remembers one choice of player `id`.
    setSetting(id, key, value) {
      return transact(db, ['settings'], 'readwrite', async (s) => {
        const found = (await done(s.settings.get(id))) || { player: id };
        found[key] = value;
        s.settings.put(found);
      });
    },

    close() {
      db.close();
    },
  };
}

// --- one player's rows of one file, as the page keeps them -------------------------

// A row's line of text (as session_store.js keeps rows) and its fields.
export const lineOfFields = (fields) => fields.map(csvField).join(',');
export const fieldsOfLine = (line) => splitRecord(line, 0).fields;
const STARTED_AT = CSV_COLUMNS.indexOf('started_at');

// Player `playerId`'s rows of `file` while the page uses them: the rows
// stored (read by load()) and the rows of this visit not stored yet, which
// stay with the page (and in every download) until a later flush stores
// them. The same face as session_store.js's store, but flush() gives a
// promise. `skipKnown`: a row whose start equals one already stored is not
// stored again (a dead tab's game whose own row did get stored).
export function createPlayerRows({ store, playerId, file, onChange = () => {}, skipKnown = false }) {
  let stored = [];
  let unsaved = [];
  let loaded = null;
  let chain = Promise.resolve(true);
  const failing = { rows: false, game: false };
  const setFailing = (what, value) => {
    if (failing[what] === value) return;
    failing[what] = value;
    onChange();
  };

  function load() {
    if (!loaded) {
      loaded = store.rows(playerId, file).then((rows) => {
        stored = rows.map(lineOfFields);
        return true;
      }, (error) => {
        loaded = null;
        setFailing('rows', true);
        throw error;
      });
    }
    return loaded;
  }

  async function flushNow() {
    if (!unsaved.length) {
      setFailing('rows', false);
      return true;
    }
    try {
      await load();
      if (skipKnown) {
        const known = new Set(stored.map((line) => fieldsOfLine(line)[STARTED_AT]));
        unsaved = unsaved.filter((line) => !known.has(fieldsOfLine(line)[STARTED_AT]));
      }
      const batch = unsaved.slice();
      if (batch.length) await store.appendRows(playerId, file, batch.map(fieldsOfLine));
      stored.push(...batch);
      unsaved = unsaved.slice(batch.length);
      setFailing('rows', false);
      return true;
    } catch {
      setFailing('rows', true);
      return false;
    }
  }

  return {
    playerId,
    file,
    load,
    // Rows of this visit, kept until stored.
    add(lines) {
      unsaved.push(...lines);
    },
    // Stores the rows not stored yet, one flush after the other; resolves
    // with whether everything is stored.
    flush() {
      chain = chain.then(flushNow, flushNow);
      return chain;
    },
    storedRows: () => stored.slice(),
    allRows: () => stored.concat(unsaved),
    get unsavedCount() { return unsaved.length; },
    get failing() { return failing.rows || failing.game; },
    get rowsFailing() { return failing.rows; },
    setGameFailing(value) { setFailing('game', value); },
    get repairedCount() { return null; },
  };
}
