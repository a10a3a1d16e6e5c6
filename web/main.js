// The page side of the browser build: start-up and wiring. The only module
// with effects at the top level; the others only declare.
//
// The game (larnivo.js/larnivo.wasm) draws the board and the answer buttons
// into the canvas and hands its state over as a JSON text whenever it
// changes (window.__viltaGameUi.setState). From that state the page draws
// the start menu, the status bar, the message after an answer, the dialogs
// and the texts of the board, placed over the canvas in the game's screen
// pixels: draw_state.js. Buttons of the page queue actions ("start",
// "next", "menu", "choose:N") that the game collects one per frame
// (consumeAction). On every press on the canvas the page records where the
// canvas is shown and where the press landed: stage.js.
//
// Who does what: loading.js downloads and starts the game; stage.js places
// the canvas; press_gate.js keeps one press to one action; draw_state.js
// draws each state and tracks what changed; session_store.js keeps the
// rows; open_game.js keeps the open game and records dead tabs' games;
// updates.js offers a new version; records_view.js shows the records;
// titles.js remembers the title chosen and draws the chooser; speech.js
// reads aloud (the voice, the menu's switch, 다시 듣기). Facts (the titles
// with their keys, files and texts, columns, bounce time, screen size) come
// from facts.js, generated from the game's sources.
//
// Several titles: the page shows the chosen title's texts, keeps each
// title's rows under its own storage key and file, and tells the game the
// choice with the page action "title:<id>".
//
// Players: where people were added on this device (player_store.js, in
// IndexedDB), the picker "누가 하시나요?" comes first, the menu greets the one
// chosen, and their finished games go to their own rows, their title and
// reading aloud are remembered for them (players.js draws it all). The
// guest's rows and choices stay where they always were. Without players
// nothing of this shows.

import { BOUNCE_MS, SCREEN_HEIGHT, SCREEN_WIDTH, TABLES_DIR, TITLES } from './facts.js';
import { createTexts, setText } from './texts.js';
import { STALL_MS, createLoader, createLoadingView, describeAssets } from './loading.js';
import { createStage, followPresses } from './stage.js';
import {
  createActionQueue, createPressGate, installKeyGate, installPressGate, isGuideKey, isPageControl, isPressKey, isRecordsKey, pressGameKey,
} from './press_gate.js';
import { createStateDrawer, createTransitionTracker } from './draw_state.js';
import { STORAGE_PREFIX, createGameFile, createSessionStore } from './session_store.js';
import { joinRows } from './csv.js';
import { createOpenGame } from './open_game.js';
import { createUpdates } from './updates.js';
import {
  applyTitleTexts, createTitleChooser, rememberTitle, rememberedTitle, titleAction,
} from './titles.js';
import { SPEECH_KEY, createSpeechSwitch, createVoice, installSpeechBridge, isSpeechKey } from './speech.js';
import { createPlayerRows, fieldsOfLine, openPlayerStore } from './player_store.js';
import {
  IDLE_MS, createAdminScreen, createIdleWatch, createMenuGreeting, createPlayerPicker, installHoldToOpen,
} from './players.js';

// The page's face (the game measures with a table of the same face, built
// into the module, and needs no copy of it), and where the game writes its
// session file in the module's file system.
const FACE_FAMILY = 'Larnivo Gothic';
const LOG_DIR = '/session_logs';
// Presses kept until the game collects them; more than this many waiting
// means the game is not running.
const MAX_QUEUED_ACTIONS = 4;
// The answer buttons' height in screen pixels until a state says otherwise.
const DEFAULT_ANSWER_HEIGHT = 126;
// How long the progress stays after the game's first state when a press
// made before it waits for the state that follows.
const HOLD_LOADING_MS = 1500;

const byId = (id) => document.getElementById(id);
const elements = {
  app: byId('app'),
  stage: byId('stage'),
  canvas: byId('canvas'),
  hud: byId('hud'),
  hudLeft: byId('hud-left'),
  hudCenter: byId('hud-center'),
  hudRight: byId('hud-right'),
  blocks: byId('blocks'),
  questionLive: byId('question-live'),
  toast: byId('toast'),
  menu: byId('menu'),
  menuTitle: byId('menu-title'),
  otherGameButton: byId('other-game-button'),
  startButton: byId('start-button'),
  guideButton: byId('guide-button'),
  recordsButton: byId('records-button'),
  downloadButton: byId('download-button'),
  speechButton: byId('speech-button'),
  speechState: byId('speech-state'),
  speechNote: byId('speech-note'),
  repeatButton: byId('repeat-button'),
  recordsNote: byId('records-note'),
  menuLoading: byId('menu-loading'),
  updateNote: byId('update-note'),
  updateButton: byId('update-button'),
  storageWarning: byId('storage-warning'),
  modal: byId('modal'),
  modalKicker: byId('modal-kicker'),
  modalTitle: byId('modal-title'),
  modalBody: byId('modal-body'),
  modalLines: byId('modal-lines'),
  guideText: byId('guide-text'),
  modalPrimary: byId('modal-primary'),
  modalSecondary: byId('modal-secondary'),
  loading: byId('loading'),
  loadingText: byId('loading-text'),
  loadingBar: byId('loading-bar'),
  loadingShare: byId('loading-share'),
  loadingAlert: byId('loading-alert'),
  retryButton: byId('retry-button'),
  rotate: byId('rotate'),
};
const e = elements;
const entry = byId('app-script');
const storage = () => window.localStorage;

// The title this page shows: the one chosen on this device, or the first.
let title = TITLES[0];
const text = (key, values) => createTexts(title.texts)(key, values);

// The page keeps its own title: the game sets its window's caption as the
// document's title once the game starts. The page's title follows the
// chosen game (its <title> element is filled with the title's texts).
let pageTitle = document.title;
try {
  Object.defineProperty(document, 'title', { configurable: true, get: () => pageTitle, set: () => {} });
} catch {
  // an older browser: the caption replaces the title
}

// Shows `next`'s name and texts wherever the page shows a title's texts.
function showTitle(next) {
  const was = title;
  title = next;
  if (next !== was) applyTitleTexts(document, next.texts, was.texts);
  const titleElement = document.querySelector('head > title');
  pageTitle = titleElement ? titleElement.textContent : next.texts.page_title;
}
showTitle(rememberedTitle(TITLES, storage));

// --- the press gate, first of all listeners on the window ---

const gate = createPressGate({ bounceMs: BOUNCE_MS, now: () => performance.now() });
installPressGate(window, gate);
const actions = createActionQueue(MAX_QUEUED_ACTIONS);

// --- where the game is, as the page follows it ---

const run = {
  moduleStarted: false,
  gameTitle: TITLES[0].id, // the title the game plays, as its states say
  titleSent: null,       // the title action waiting for the game to collect it
  afterTitle: null,      // what waits for that (a key press for the game)
  firstState: true,      // no state has come from the game yet
  menuShown: false,      // the page's menu has been shown before the game ran
  pending: null,         // 'start' or 'guide', pressed before the game ran
  holding: false,        // the progress stays for the state after a pending press
  holdTimer: 0,
  playing: false,        // the latest state shows the play screen
};

const stage = createStage({
  win: window,
  elements: e,
  screen: { width: SCREEN_WIDTH, height: SCREEN_HEIGHT },
  answerHeight: DEFAULT_ANSWER_HEIGHT,
  onTurnBack: () => {
    if (document.activeElement === document.body && run.playing) stage.focusCanvas();
  },
});
followPresses(window, e.canvas, stage);
installKeyGate(window, e.canvas);

// --- the session files and the open game ---

// Each title's rows: stored under the prefix and its session file's name (the
// first title's key is the one the page has always used), and its file in
// the module's file system.
const tabId = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10);
const records = TITLES.map((t) => ({
  title: t,
  store: createSessionStore({
    storage, key: STORAGE_PREFIX + t.session_file, tabId, onChange: () => showStorageWarning(),
  }),
  file: createGameFile({ module: () => window.Module, defaultDir: LOG_DIR, fileName: t.session_file }),
}));
const recordsOf = (t) => records.find((r) => r.title === t);
// The rows of a game key (a dead tab's game) go to that title; a key no
// title has, to the first.
const recordsOfKey = (key) => records.find((r) => r.title.session_key === key) || records[0];
const gameTitle = () => TITLES.find((t) => t.id === run.gameTitle) || TITLES[0];

// --- the players of this device ---

const people = {
  store: null,        // player_store.js's store, once open
  problem: null,      // the text key of why there is none
  list: [],           // the players, in dictionary order
  current: null,      // the player chosen ({ id, name }); null: the guest
  rows: null,         // the current player's rows: title id -> createPlayerRows
  settings: {},       // the current player's choices (title, speech)
  choosing: 0,        // the latest choice, for choices that overlap
};
const playerRowsOf = (t) => (people.rows ? people.rows.get(t.id) : null);
// The rows of a title as the page shows and downloads them: the current
// player's, or the guest's.
const rowsOfTitle = (t) => {
  const kept = playerRowsOf(t);
  if (kept) return kept.allRows();
  const { store, file } = recordsOf(t);
  return store.allRows(() => file.text());
};

// Where a dead tab's game goes: its player's rows of its title, or the
// guest's. A player removed since has no rows to take it.
const recoveryRows = new Map();
function recoveryTarget(key, player) {
  const owner = recordsOfKey(key);
  if (!player) return owner.store;
  if (!people.list.some((p) => p.id === player) || !people.store) {
    return { add() {}, flush: () => true, setGameFailing() {} };
  }
  const at = player + '/' + owner.title.id;
  if (!recoveryRows.has(at)) {
    recoveryRows.set(at, createPlayerRows({
      store: people.store, playerId: player, file: owner.title.session_file, skipKnown: true,
    }));
  }
  return recoveryRows.get(at);
}

const openGame = createOpenGame({
  storage, tabId, gameKey: () => gameTitle().session_key, store: records[0].store,
  storeFor: recoveryTarget, locks: navigator.locks,
  playerId: () => (people.current ? people.current.id : null),
});

// Space nearly used up (of this site's quota: the rows in localStorage and
// the players' in IndexedDB): said before saving fails.
const NEARLY_FULL = 0.9;
let nearlyFull = false;
let estimating = false;
function checkStorageSpace() {
  const s = navigator.storage;
  if (estimating || !s || typeof s.estimate !== 'function') return;
  estimating = true;
  s.estimate().then(({ usage, quota }) => {
    const full = quota > 0 && usage / quota >= NEARLY_FULL;
    if (full !== nearlyFull) {
      nearlyFull = full;
      showStorageWarning();
    }
  }, () => {}).then(() => { estimating = false; });
}

function showStorageWarning() {
  const kept = people.rows ? [...people.rows.values()] : [];
  const playerFailing = kept.some((k) => k.failing);
  const failing = records.some((r) => r.store.failing) || playerFailing;
  const unsaved = records.reduce((sum, r) => sum + r.store.unsavedCount, 0);
  let warning = '';
  if (playerFailing) {
    warning = text('page_players_storage_failed');
  } else if (failing) {
    warning = unsaved
      ? text('page_storage_rows_failed', { count: unsaved })
      : text('page_storage_game_failed');
  } else if (nearlyFull) {
    warning = text('page_storage_nearly_full');
  }
  const shown = warning !== '';
  if (e.storageWarning.textContent !== warning) setText(e.storageWarning, warning);
  if (e.storageWarning.hidden === shown) {
    e.storageWarning.hidden = !shown;
    stage.fit();
  }
}

// Takes the rows the game appended to each title's file and stores them:
// the guest's in localStorage, a player's in theirs. The open game's record
// goes once every row is stored.
function saveRecords() {
  let ok = true;
  const waits = [];
  for (const r of records) {
    const { store, file } = r;
    const rows = file.newRows();
    const kept = playerRowsOf(r.title);
    if (rows.length) (kept || store).add(rows);
    if (store.unsavedCount || store.rowsFailing) ok = store.flush() && ok;
    if (kept && (kept.unsavedCount || kept.rowsFailing)) waits.push(kept.flush());
    if (rows.length) checkStorageSpace();
  }
  if (!ok) return;
  if (!waits.length) openGame.clearIfEnded();
  else Promise.all(waits).then((done) => { if (done.every(Boolean)) openGame.clearIfEnded(); });
}

function showRecordCount() {
  const { store } = recordsOf(title);
  const kept = playerRowsOf(title);
  const rows = kept ? kept.allRows() : store.storedRows();
  let note = !rows ? text('page_records_unreadable')
    : rows.length > 0 ? text('page_records_count', { count: rows.length }) : text('page_records_none');
  // Said through this visit; the text is repaired, so no later visit says
  // it again.
  if (!kept && store.repairedCount !== null) note = text('page_records_repaired', { count: store.repairedCount }) + ' ' + note;
  setText(e.recordsNote, note);
  showStorageWarning();
}

// The rows of the title shown.
const allRows = () => rowsOfTitle(title);

// The records view and "모두의 기록" are downloaded, with their style
// sheets, the first time one is opened: the page's first download holds
// only what the menu and the game need. `load()` gives a promise of the
// view, made once (asked again after a failure).
function lateView(load) {
  let made = null;
  return () => {
    if (!made) {
      made = load();
      made.catch(() => { made = null; });
    }
    return made;
  };
}
function styleSheet(href) {
  return new Promise((resolve, reject) => {
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = href;
    link.addEventListener('load', () => resolve());
    link.addEventListener('error', () => {
      link.remove();
      reject(new Error('style sheet ' + href));
    });
    document.head.appendChild(link);
  });
}

// The records view, opened from the menu, reads the kept rows as text.
// Once made, it opens on its button itself; the first press makes it.
let recordsMade = false;
const loadRecordsView = lateView(() => Promise.all([import('./records_view.js'), styleSheet('records.css')])
  .then(([{ createRecordsView }]) => {
    recordsMade = true;
    return createRecordsView({
      dialog: byId('records-dialog'),
      openButton: e.recordsButton,
      sessionFile: () => title.session_file,
      gameKey: () => title.session_key,
      heading: () => (people.current ? text('records_title_player', { name: people.current.name }) : null),
      readStoredText: () => {
        saveRecords();
        return joinRows(allRows());
      },
    });
  }));
const recordsView = {
  open() {
    loadRecordsView().then((view) => view.open(), (error) => {
      console.error('larnivo: the records view did not arrive', error);
      setText(e.recordsNote, text('page_view_failed'));
    });
  },
};
e.recordsButton.addEventListener('click', () => { if (!recordsMade) recordsView.open(); });

// R at the menu opens the page's records view, as the desktop's key R opens
// its records. The game never hears R at its menu: it has no records screen
// in the page (the module draws no text). In a field of a dialog the letter
// is typed as usual.
for (const type of ['keydown', 'keypress', 'keyup']) {
  window.addEventListener(type, (event) => {
    if (e.menu.hidden || !isRecordsKey(event) || event.ctrlKey || event.altKey || event.metaKey) return;
    event.stopImmediatePropagation();
    if (type !== 'keydown' || event.repeat || event.defaultPrevented) return;
    if (!e.loading.hidden || !e.modal.hidden || document.querySelector('dialog[open]')) return;
    event.preventDefault();
    gate.startQuiet();
    recordsView.open();
  });
}

function downloadRecords() {
  saveRecords();
  const rows = allRows();
  if (!rows.length) {
    setText(e.recordsNote, text('page_download_none'));
    return;
  }
  const bytes = new TextEncoder().encode(joinRows(rows));
  const url = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
  const link = document.createElement('a');
  link.href = url;
  // A player's file carries their name, in the file's name only.
  link.download = people.current ? people.current.name + '_' + title.session_file : title.session_file;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// --- reading aloud ---

// Reading aloud is remembered per player; the guest's choice stays under
// its old key.
const speechStorage = () => {
  const who = people.current;
  if (!who) return storage();
  return {
    getItem: (key) => (key === SPEECH_KEY && typeof people.settings.speech === 'string' ? people.settings.speech : null),
    setItem: (key, value) => {
      if (key !== SPEECH_KEY) return;
      people.settings.speech = value;
      people.store.setSetting(who.id, 'speech', value).catch(() => {});
    },
  };
};

const voice = createVoice({ synth: window.speechSynthesis || null, Utterance: window.SpeechSynthesisUtterance });
const speech = createSpeechSwitch({
  voice,
  elements: { toggle: e.speechButton, state: e.speechState, note: e.speechNote, repeat: e.repeatButton },
  storage: speechStorage,
  text,
  send: (action) => actions.push(action),
  gameRuns: () => !run.firstState,
  bounceMs: BOUNCE_MS,
  // A pointer's press leaves the keyboard with the game's answers.
  onRepeatPress: (event) => {
    if (event.detail > 0) stage.focusCanvas();
  },
});
installSpeechBridge(window, voice, () => speech.on);
// S on the page's menu is its switch, as on the desktop's menu. The game
// listens for keys too and would turn its own reading on behind the page's
// back: the key never reaches it there (this listener comes before the
// game's).
for (const type of ['keydown', 'keypress', 'keyup']) {
  window.addEventListener(type, (event) => {
    if (e.menu.hidden || !e.loading.hidden || !isSpeechKey(event) || document.querySelector('dialog[open]')) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    event.stopImmediatePropagation();
    if (type !== 'keydown' || event.repeat) return;
    event.preventDefault();
    speech.press();
  });
}

openGame.holdTabLock();

// Closing or reloading the tab: an open game is finished as "stopped", and
// its row is kept with the others.
window.addEventListener('pagehide', () => {
  const gameFile = recordsOf(gameTitle()).file;
  voice.stop();
  const known = gameFile.synced;
  const m = window.Module;
  if (gameFile.running && m && typeof m._larnivo_page_closing === 'function') {
    try {
      m._larnivo_page_closing();
    } catch {
      // the page is going away
    }
  }
  // The kept game goes once the game's own row for it is stored; without
  // that row it stays, and the next start records it.
  const bytes = gameFile.bytes();
  if (bytes && bytes.length > known) openGame.markEnded();
  saveRecords();
});
// A page brought back from the browser's page cache had its game closed by
// the handler above; a fresh start keeps game and file in step.
window.addEventListener('pageshow', (event) => {
  if (event.persisted) window.location.reload();
});
// A hidden tab may be discarded without any further event.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') {
    saveRecords();
    openGame.keep();
  }
});

// --- loading the game ---

const view = createLoadingView({ elements: e, text });
const updates = createUpdates({ win: window, elements: e, menuShown: () => !e.menu.hidden });

// The page draws every text with its face, in parts that each claim their
// characters (unicode-range); the game's table of widths was made from the
// face they were cut from.
const facesAdded = new Set();
function addFace(asset) {
  if (facesAdded.has(asset.name) || typeof FontFace !== 'function') return null;
  facesAdded.add(asset.name);
  const descriptors = { weight: '100 900', style: 'normal' };
  if (asset.range) descriptors.unicodeRange = asset.range;
  const face = new FontFace(FACE_FAMILY, asset.bytes, descriptors);
  document.fonts.add(face);
  return face.load().catch(() => {});
}

// The content tables of titles the game is built without (loading.js),
// written where the game reads them (TABLES_DIR/<name>) before it plays
// their title: when the module starts, and after that as each arrives.
const tablesHere = new Map();
let moduleFiles = null;
function writeTable(name, bytes) {
  moduleFiles.mkdirTree(TABLES_DIR);
  moduleFiles.writeFile(TABLES_DIR + '/' + name, bytes);
}
function addTitlePart(asset) {
  if (!asset.table) return addFace(asset);
  tablesHere.set(asset.table, asset.bytes);
  if (moduleFiles) writeTable(asset.table, asset.bytes);
  return null;
}

// The page's menu, usable before the game runs.
function showMenu() {
  if (run.menuShown) return;
  run.menuShown = true;
  offerPlayers();
  if (!run.firstState) return;
  window.__larnivoMenuReadyMs = performance.now();
  e.menu.hidden = false;
  e.menuLoading.hidden = false;
  if (!view.failed && !run.pending && !titleWait.next) e.loading.hidden = true;
  showRecordCount();
}

// A press on 시작하기 or 게임 안내 (or their keys) before the game runs: the
// download's progress shows until the game runs and carries it out.
function pressBeforeReady(action) {
  if (run.pending || view.failed) return;
  run.pending = action;
  gate.startQuiet();
  view.showWaiting();
}

// The menu's two buttons that need the game: 시작하기 is the page action
// "start", 게임 안내 the game's I key (so a pointer or a finger reaches the
// guide the way the key does).
function giveToGame(action) {
  if (action === 'start') actions.push('start');
  else if (action === 'guide') pressGameKey(e.canvas, 'i', 'KeyI', 73);
}

function menuPress(action) {
  if (run.firstState) {
    pressBeforeReady(action);
    return;
  }
  giveToGame(action);
  gate.startQuiet();
}

// The game's first state: the press made before it, if any, is carried out
// now. The progress stays until the state that follows (or a moment, should
// the game not act on it), so the menu does not flash.
function runPending() {
  const action = run.pending;
  run.pending = null;
  if (!action) return false;
  run.holding = true;
  run.holdTimer = setTimeout(releaseLoading, HOLD_LOADING_MS);
  // After the title action, when one waits: the guide's key would reach the
  // game before the action does.
  const give = () => setTimeout(() => giveToGame(action), 0);
  if (run.titleSent) run.afterTitle = give;
  else give();
  return true;
}

// The game collects one page action per frame; what waited for the title
// action follows it.
function consumeAction() {
  const action = actions.consume();
  if (action && action === run.titleSent) {
    run.titleSent = null;
    const after = run.afterTitle;
    run.afterTitle = null;
    if (after) after();
  }
  return action;
}

function releaseLoading() {
  if (!run.holding) return;
  run.holding = false;
  clearTimeout(run.holdTimer);
  if (!titleWait.next) view.hide();
}

// --- the titles: the chooser and the game told of a choice ---

// The game plays the chosen title: told at once when it runs, else when its
// first state comes (before any press kept until then).
function sendTitle() {
  if (title.id === run.gameTitle) return false;
  const action = titleAction(title.id);
  actions.push(action);
  run.titleSent = action;
  return true;
}

// A choice in the chooser (always another title than the one shown),
// remembered for the player (the guest: on this device).
function chooseTitle(next) {
  if (people.current) {
    people.settings.title = next.id;
    people.store.setSetting(people.current.id, 'title', next.id).catch(() => {});
  } else {
    rememberTitle(storage, next.id);
  }
  playTitle(next);
}

// A title is shown and played only once the face can draw its words: its
// parts of the face (loading.js) are here, or it is the title shown, whose
// parts the game waits for before it starts. Until then the download's
// progress shows over the menu; when it fails, the failure with 다시 시도,
// which asks again. The latest choice is the one carried out.
const titleWait = { next: null };

function playTitle(next) {
  if (next.id === title.id || loader.titleHere(next.id)) {
    if (titleWait.next) {
      titleWait.next = null;
      hideLoading();
    }
    switchTitle(next);
    return;
  }
  waitForTitle(next);
}

function waitForTitle(next) {
  titleWait.next = next;
  view.showWaiting();
  loader.titleReady(next.id).then(() => {
    if (titleWait.next !== next) return;
    titleWait.next = null;
    switchTitle(next);
    hideLoading();
  }, (error) => {
    if (titleWait.next !== next) return;
    console.error('larnivo: a title\'s part of the face did not arrive', error);
    view.loadFailed(!!(error && error.stalled));
  });
}

// The progress goes once nothing waits behind it: no press kept for the
// game, no title, and the menu (or the game) in sight.
function hideLoading() {
  if (run.pending || run.holding || titleWait.next || (!run.menuShown && run.firstState)) return;
  view.hide();
}

// While the progress shows over the menu, the menu's buttons under it take
// no press (Return on the one that kept the focus).
window.addEventListener('click', (event) => {
  if (e.loading.hidden || !e.menu.contains(event.target)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
}, true);

// Shows `next` and tells the game, without remembering it.
function switchTitle(next) {
  showTitle(next);
  showRecordCount();
  if (run.firstState) return;
  if (next.id === run.gameTitle && !run.titleSent) return;
  const action = titleAction(next.id);
  actions.push(action);
  run.titleSent = action;
}

const chooser = createTitleChooser({
  dialog: byId('title-dialog'),
  openButton: e.otherGameButton,
  titles: TITLES,
  text,
  current: () => title,
  onChoose: chooseTitle,
  bounceMs: BOUNCE_MS,
  onScreenChange: () => gate.startQuiet(),
});
e.otherGameButton.hidden = TITLES.length < 2;
// G opens the chooser at the menu, as the desktop's key G does.
window.addEventListener('keydown', (event) => {
  if (TITLES.length < 2 || e.menu.hidden || !e.modal.hidden || !e.loading.hidden || event.defaultPrevented) return;
  if (event.code !== 'KeyG' || event.ctrlKey || event.altKey || event.metaKey || event.repeat) return;
  if (document.querySelector('dialog[open]')) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  chooser.open();
});

// --- the players: picker, greeting, the care worker's screen ---

// The store opens at start; where the browser has no IndexedDB (or refuses
// it) the page works as it always did, without players.
const peopleReady = openPlayerStore(window.indexedDB).then((store) => {
  people.store = store;
  return store.players().then((list) => { people.list = list; }, () => {});
}, (error) => {
  people.problem = (error && error.textKey) || 'page_players_storage_failed';
});

const hasPlayers = () => people.list.length > 0;
// The menu shows and nothing is over it or going on in it.
const atQuietMenu = () => !e.menu.hidden && !run.playing && !openGame.isOpen && e.loading.hidden && e.modal.hidden
  && !document.querySelector('dialog[open]');

const picker = createPlayerPicker({
  doc: document,
  text,
  onChoose: (player) => { choosePlayer(player); },
  bounceMs: BOUNCE_MS,
  onScreenChange: () => gate.startQuiet(),
  onClosed: () => {
    if (!e.menu.hidden && document.activeElement === document.body) e.startButton.focus({ preventScroll: true });
  },
});
const openPicker = (canCancel) => {
  if (!hasPlayers()) return;
  picker.open(people.list, { currentId: people.current ? people.current.id : null, canCancel });
};

const greeting = createMenuGreeting({
  doc: document,
  subtitle: e.menu.querySelector('.menu-subtitle'),
  row: e.menu.querySelector('.menu-row'),
  text,
  onSwitch: () => { if (atQuietMenu()) openPicker(true); },
});
const showGreeting = () => greeting.show(hasPlayers(), people.current);

// The player chosen (null: the guest): their rows, their title and their
// reading aloud; the game's files hold their rows from now on.
async function choosePlayer(player) {
  const choice = ++people.choosing;
  saveRecords();
  // Greeted at once, as the picker closes, not after their rows are read:
  // the guest's greeting would show in between.
  greeting.show(hasPlayers(), player);
  let rows = null;
  let settings = {};
  if (player && people.store) {
    rows = new Map(TITLES.map((t) => [t.id, createPlayerRows({
      store: people.store, playerId: player.id, file: t.session_file, onChange: () => showStorageWarning(),
    })]));
    try {
      await Promise.all([...rows.values()].map((k) => k.load()));
      settings = await people.store.settings(player.id);
    } catch {
      // shown by the warning; their new rows are kept until they can be stored
    }
    if (choice !== people.choosing) return;
  }
  people.current = player;
  people.rows = rows;
  people.settings = settings;
  for (const r of records) r.file.replace(joinRows(rowsOfTitle(r.title)));
  const next = player ? TITLES.find((t) => t.id === settings.title) || title : rememberedTitle(TITLES, storage);
  playTitle(next);
  speech.adopt();
  showGreeting();
  showRecordCount();
}

// The list changed in the care worker's screen: read it again; a removed
// or renamed current player follows.
async function reloadPlayers() {
  if (!people.store) return;
  try {
    people.list = await people.store.players();
  } catch {
    return;
  }
  if (hasPlayers()) keepStorage();
  const now = people.current && people.list.find((p) => p.id === people.current.id);
  if (people.current && !now) await choosePlayer(null);
  else if (now) people.current = now;
  showGreeting();
  showRecordCount();
}

// Asks the browser not to clear the players' records when space runs low.
let persistAsked = false;
function keepStorage() {
  if (persistAsked || !navigator.storage || typeof navigator.storage.persist !== 'function') return;
  persistAsked = true;
  navigator.storage.persist().catch(() => {});
}

// "모두의 기록": every player's rows and the guest's, read as fields. Its
// keys are taken first while it is open, before the care worker's screen
// it opens over (which would take Escape): the window's key listeners it
// adds when it is made, however late, run in the place kept for them here,
// at start, ahead of that screen's.
const keysFirst = (() => {
  const slots = new Map();
  for (const type of ['keydown', 'keypress', 'keyup']) {
    slots.set(type, []);
    window.addEventListener(type, (event) => { for (const listener of slots.get(type)) listener(event); }, true);
  }
  return {
    addEventListener(type, listener, options) {
      const capture = options === true || !!(options && options.capture);
      if (capture && slots.has(type)) slots.get(type).push(listener);
      else window.addEventListener(type, listener, options);
    },
    print: () => window.print(),
  };
})();
const loadOverview = lateView(() => Promise.all([import('./overview_view.js'), styleSheet('overview.css')])
  .then(([{ createOverviewView }]) => createOverviewView({
    document,
    win: keysFirst,
    texts: title.texts,
    titles: TITLES,
    source: {
      players: () => (people.store ? people.store.players() : Promise.resolve([])),
      rows: (id, file) => {
        if (id) return people.store.rows(id, file);
        const r = records.find((x) => x.title.session_file === file);
        return Promise.resolve(r ? r.store.allRows(() => r.file.text()).map(fieldsOfLine) : []);
      },
    },
  })));
// It opens on the title shown.
function openOverview() {
  saveRecords();
  loadOverview().then((overview) => overview.open(title.id), (error) => {
    console.error('larnivo: the overview did not arrive', error);
    const status = document.getElementById('admin-status');
    if (status) setText(status, text('page_view_failed'));
  });
}

let admin = null;
function openAdmin() {
  if (!admin) {
    admin = createAdminScreen({
      doc: document,
      text,
      store: people.store,
      storeProblem: people.problem,
      storage,
      onChanged: reloadPlayers,
      bounceMs: BOUNCE_MS,
      onScreenChange: () => gate.startQuiet(),
      openOverview,
      fallbackFocus: e.startButton,
    });
  }
  admin.open();
}

let peopleSettled = false;
peopleReady.then(() => { peopleSettled = true; });
const adminAllowed = () => peopleSettled && atQuietMenu();

// Ctrl+Alt+M at the menu opens the care worker's screen; P (with players)
// the picker. Neither reaches the game.
window.addEventListener('keydown', (event) => {
  if (event.defaultPrevented || event.repeat) return;
  const adminKeys = event.code === 'KeyM' && event.ctrlKey && event.altKey && !event.metaKey;
  const switchKey = event.code === 'KeyP' && !event.ctrlKey && !event.altKey && !event.metaKey && hasPlayers();
  if ((!adminKeys && !switchKey) || !adminAllowed()) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (adminKeys) openAdmin();
  else openPicker(true);
});
installHoldToOpen({ target: e.menuTitle, onHold: () => { if (adminAllowed()) openAdmin(); }, enabled: adminAllowed });

// Ten minutes at the menu without input: the picker again, for the next
// person (never during a game). The browser tests give a shorter time.
createIdleWatch({
  win: window,
  limitMs: typeof window.__larnivoIdleMs === 'number' ? window.__larnivoIdleMs : IDLE_MS,
  allowed: () => hasPlayers() && atQuietMenu(),
  onIdle: () => openPicker(false),
});

// At start, with players: the picker over the menu.
function offerPlayers() {
  if (!hasPlayers()) return;
  keepStorage();
  showGreeting();
  openPicker(false);
}

e.startButton.addEventListener('click', () => menuPress('start'));
e.guideButton.addEventListener('click', () => menuPress('guide'));
e.downloadButton.addEventListener('click', downloadRecords);
// The page's own dialogs (the records view) change the screen as well, when
// they open from the menu and when they close.
if (e.recordsButton) e.recordsButton.addEventListener('click', () => gate.startQuiet());
for (const dialog of document.querySelectorAll('dialog')) dialog.addEventListener('close', () => gate.startQuiet());

// Space or Return starts and I opens the guide, as in the game's menu, while
// the menu shows and the game does not run yet.
window.addEventListener('keydown', (event) => {
  if (!run.firstState || !run.menuShown || e.menu.hidden || !e.loading.hidden || event.defaultPrevented) return;
  if (isPageControl(event.target, e.canvas) || document.querySelector('dialog[open]')) return;
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  if (isPressKey(event)) {
    event.preventDefault();
    pressBeforeReady('start');
  } else if (isGuideKey(event)) {
    event.preventDefault();
    pressBeforeReady('guide');
  }
});

function startModule(moduleBytes, wasmModule) {
  if (run.moduleStarted) return;
  run.moduleStarted = true;
  window.Module = {
    canvas: e.canvas,
    preRun: [() => {
      records.forEach((r) => r.file.restore());
      moduleFiles = window.Module.FS;
      for (const [name, bytes] of tablesHere) writeTable(name, bytes);
    }],
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasmModule, imports).then((instance) => {
        done(instance, wasmModule);
      }, (error) => {
        console.error('larnivo: could not start the module', error);
        view.runFailed();
      });
      return {};
    },
    onRuntimeInitialized: () => records.forEach((r) => r.file.setRunning()),
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    onAbort: () => view.runFailed(),
  };
  const script = document.createElement('script');
  script.textContent = new TextDecoder('utf-8').decode(moduleBytes) + '\n//# sourceURL=' + assets.module.url;
  document.body.appendChild(script);
}

// A failure inside the module before its first state (the game's loop stops).
window.addEventListener('error', () => {
  if (run.moduleStarted && run.firstState) view.runFailed();
});

// --- drawing the states ---

const tracker = createTransitionTracker();
const drawer = createStateDrawer({ elements: e, stage, actions, gate });

function setState(json) {
  const state = JSON.parse(json);
  // Read before any layer is hidden, which would drop the focus from it.
  const active = document.activeElement;
  if (run.firstState) {
    run.firstState = false;
    window.__larnivoFirstPayloadMs = performance.now();
    if (!window.__larnivoMenuReadyMs) window.__larnivoMenuReadyMs = window.__larnivoFirstPayloadMs;
    e.menuLoading.hidden = true;
    followGameTitle(state);
    sendTitle();
    // Reading aloud kept on from an earlier visit reaches the game before
    // a press kept while it loaded.
    speech.gameStarted();
    if (!runPending() && !titleWait.next) e.loading.hidden = true;
    setTimeout(() => updates.register(), 0);
  } else if (run.holding) {
    releaseLoading();
  }
  followGameTitle(state);
  const change = tracker.step(state);
  openGame.follow(change);
  run.playing = change.now.hud;
  drawer.draw(state, change, active);
  if (change.now.menu && change.was.menu === false) speech.leftPlay();
  speech.setPlaying(run.playing);
  // A row is written when a game ends (and on the way back to the menu),
  // each time with a new state: keep the file now.
  saveRecords();
  if (state.menuVisible) {
    showRecordCount();
    updates.show();
  }
}

// The title the game plays, from its state's `title` member (a game that
// names none plays the first).
function followGameTitle(state) {
  if (typeof state.title === 'string' && TITLES.some((t) => t.id === state.title)) run.gameTitle = state.title;
}

window.__viltaGameUi = {
  setState,
  consumeAction,
  focusCanvas: () => stage.focusCanvas(),
};

// --- start-up ---

// The browser tests set a shorter stall time before the page's script runs.
const stallMs = typeof window.__larnivoStallMs === 'number' ? window.__larnivoStallMs : STALL_MS;
const assets = describeAssets(entry && entry.dataset, TITLES.map((t) => t.id));

// The stored records of every title are read (and repaired) before the game
// starts, and the games of dead tabs are recorded, so each title's file
// begins with all of its rows.
const restoreFiles = () => {
  for (const { store, file } of records) {
    const rows = store.storedRows();
    if (rows) file.setRestored(joinRows(rows));
  }
};
const recordsReady = peopleReady.then(() => {
  restoreFiles();
  return openGame.recoverDeadTabs();
}).catch((error) => {
  console.error('larnivo: reading the stored records', error);
}).then(() => {
  restoreFiles();
  showRecordCount();
  checkStorageSpace();
});

const loader = createLoader({
  assets,
  gameAfterShare: Number(entry && entry.dataset.gameAfter) || 1,
  stallMs,
  view,
  onFace: addTitlePart,
  menuReady: () => recordsReady,
  showMenu,
  start: startModule,
  onFailure: (stalled) => view.loadFailed(stalled),
  openingTitle: () => title.id,
});

e.retryButton.addEventListener('click', () => {
  if (view.retry()) {
    window.location.reload();
    return;
  }
  // A title waited for: asked for again, with the progress over the menu
  // (and the game's files, should they have failed too).
  if (titleWait.next) {
    view.showWaiting();
    loader.load();
    waitForTitle(titleWait.next);
    return;
  }
  // Back to the menu when it was already shown and nothing waits for the
  // game; the download goes on below it.
  if (run.menuShown && !run.pending) {
    e.loading.hidden = true;
    e.startButton.focus({ preventScroll: true });
  }
  loader.load();
});

stage.fit();
showRecordCount();
loader.load();
