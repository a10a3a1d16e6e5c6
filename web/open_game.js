// The open game of this tab, and the games that dead tabs left open.
//
// What the page keeps as the game goes (OPEN_GAME_PREFIX + this tab's id):
// the open session's start and counts as the game hands them over in each
// state (its `session` member), at each answer and when the tab is hidden.
// The row of a dead tab's game is written by csv.js, as the game writes a
// stopped game.
// A tab that dies without closing (crashed, killed, discarded in the
// background) leaves it behind; the next page to start records it as
// "stopped", once. A live tab holds a Web Lock named after its id, so the
// games of tabs still open are left alone.

import { stoppedRow } from './csv.js';

// The game left open by each tab, under this prefix and the tab's id.
export const OPEN_GAME_PREFIX = 'larnivo.open-game.';
const TAB_LOCK_PREFIX = 'larnivo-tab-';
const RECORDS_LOCK = 'larnivo-records';
// Without Web Locks a live tab cannot be told from a dead one: only a game
// untouched for this long is taken for left behind.
const UNTOUCHED_MS = 3600000;

// The milliseconds of a local time the game wrote (its session's start);
// NaN for anything else.
export function parseLocalTime(text) {
  const m = /^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)$/.exec(String(text || ''));
  if (!m) return NaN;
  return new Date(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]).getTime();
}

// This tab's open game. `storage()` gives localStorage; `store` is the
// session store of session_store.js, told whether the game could be kept.
// `gameKey` is the session key of the game played (or a function giving the
// current one); `storeFor(key, player)` gives the store of the game with
// that key and of that player (null: the guest), where a dead tab's row of
// that game goes (by default `store`); its flush() may give a promise.
// `playerId()` names the player who plays now (null: the guest), kept with
// the open game.
export function createOpenGame({
  storage, tabId, gameKey, store, storeFor = () => store, locks, now = () => Date.now(), playerId = () => null,
}) {
  const ownKey = OPEN_GAME_PREFIX + tabId;
  const currentKey = () => (typeof gameKey === 'function' ? gameKey() : gameKey);
  let game = null;   // { startedMs, correct, wrong, ended }

  function keep() {
    if (!game || game.ended) return;
    try {
      const kept = {
        game: game.key, startedMs: game.startedMs, updatedMs: now(), correct: game.correct, wrong: game.wrong,
      };
      // The guest's record stays as it always was.
      if (game.player) kept.player = game.player;
      storage().setItem(ownKey, JSON.stringify(kept));
      store.setGameFailing(false);
    } catch {
      store.setGameFailing(true);
    }
  }

  function clear() {
    try {
      storage().removeItem(ownKey);
    } catch {
      // the next start finds it and records it as stopped
    }
    game = null;
    store.setGameFailing(false);
  }

  function otherKeys() {
    const keys = [];
    try {
      const s = storage();
      for (let i = 0; i < s.length; i++) {
        const key = s.key(i);
        if (key && key.startsWith(OPEN_GAME_PREFIX) && key !== ownKey) keys.push(key);
      }
    } catch {
      // no storage, nothing left open
    }
    return keys;
  }

  return {
    // Follows the tracker's report of a state, from draw_state.js.
    follow(change) {
      const session = change.now.session;
      if (change.gameOpened) {
        // The game's own start, to the second; a session that says none
        // started now.
        const started = parseLocalTime(session.startedAt);
        game = {
          key: currentKey(),
          player: playerId() || null,
          startedMs: Number.isFinite(started) ? started : now(),
          correct: session.correct,
          wrong: session.wrong,
          ended: false,
        };
        keep();
      } else if (change.countsChanged && game && !game.ended) {
        game.correct = session.correct;
        game.wrong = session.wrong;
        keep();
      } else if (change.gameClosed && game) {
        // The game wrote its row; the record goes once that row is stored.
        game.ended = true;
      }
    },
    keep,
    // The game's own row for the open game is stored: its record goes.
    clearIfEnded() {
      if (game && game.ended) clear();
    },
    // The player of the open game (null: the guest; undefined: none open).
    get player() {
      return game ? game.player : undefined;
    },
    // The game wrote its row (the tab is closing).
    markEnded() {
      if (game) game.ended = true;
    },
    get isOpen() {
      return !!game && !game.ended;
    },

    // This tab is alive as long as it holds this lock.
    holdTabLock() {
      if (!locks) return;
      locks.request(TAB_LOCK_PREFIX + tabId, () => new Promise(() => {})).catch(() => {});
    },

    // Records the games that dead tabs left open. Under one lock for all
    // tabs of the site, so two pages starting together record each game
    // once. The records go only once their rows are stored; when storing
    // fails, the rows stay with the page and in its download.
    recoverDeadTabs() {
      if (!otherKeys().length) return Promise.resolve();
      const work = () => (locks ? locks.query() : Promise.resolve({ held: [] })).then(async (snapshot) => {
        const alive = new Set((snapshot.held || []).map((lock) => lock.name));
        const found = [];
        for (const key of otherKeys()) {
          if (alive.has(TAB_LOCK_PREFIX + key.slice(OPEN_GAME_PREFIX.length))) continue;
          let record = null;
          try {
            record = JSON.parse(storage().getItem(key));
          } catch {
            record = null;
          }
          if (!locks && record && now() - Number(record.updatedMs) < UNTOUCHED_MS) continue;
          const known = record && Number.isFinite(Number(record.startedMs));
          found.push({
            key, game: known ? record.game : null, player: known && record.player ? String(record.player) : null,
            row: known ? stoppedRow(record) : null,
          });
        }
        if (!found.length) return;
        // Each row goes to the store of its own game; a record goes once
        // its row is stored (one without a row, at once).
        const stores = new Map();
        for (const f of found) {
          if (!f.row) continue;
          const target = storeFor(f.game, f.player);
          target.add([f.row]);
          if (!stores.has(target)) stores.set(target, []);
          stores.get(target).push(f);
        }
        const stored = new Set(found.filter((f) => !f.row));
        for (const [target, kept] of stores) {
          if (await target.flush()) for (const f of kept) stored.add(f);
        }
        for (const f of stored) {
          try { storage().removeItem(f.key); } catch { /* stays for the next start */ }
        }
      });
      return locks ? locks.request(RECORDS_LOCK, work) : work();
    },
  };
}
