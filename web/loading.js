// Downloading the game with its progress in sight, and saying so when a
// download fails or stalls, with a 다시 시도 button.
//
// The page downloads its files itself: the module's script, its wasm
// (compiled as it arrives) and the face in parts (the page draws every text
// with it; the game needs no face): the part with the characters of the
// page's own texts, which is all the menu needs; the rest, which every title
// needs; and for each title after the first a part with the characters only
// it shows, which the page needs before it shows that title. The packaging
// puts their hashed names, raw sizes and each part's characters (a CSS
// unicode-range) on the entry's script tag.

import { setText } from './texts.js';

// A download that brings no byte for this long has stalled. Slow mobile
// links pause for a few seconds; twenty without a byte is no longer a pause.
export const STALL_MS = 20000;

// The dataset key of a title's part of the face (data-face-title-<id>).
export const titlePartKey = (id) => 'faceTitle' + id.charAt(0).toUpperCase() + id.slice(1);

// The dataset key prefix of a title's content tables (data-table-<id>-<stem>).
const tableKeyPrefix = (id) => 'table' + id.charAt(0).toUpperCase() + id.slice(1);

// The name the game reads a downloaded table by: its file's name without
// the packaging's content hash (content/proverbs.<hash>.tsv: proverbs.tsv).
export const tableName = (url) => String(url).split('/').pop().replace(/\.[0-9a-f]{10}(\.tsv)$/, '$1');

// The files, from the script tag's data-* attributes (data-module,
// data-wasm, data-face-page, data-face-rest, data-face-title-<id> for each
// of `titleIds` that has a part of its own, data-table-<id>-<stem> for each
// content table the game is built without, their -size, and the faces'
// -range).
export function describeAssets(dataset, titleIds = []) {
  const data = dataset || {};
  const asset = (key) => ({
    name: key, url: data[key], size: Number(data[key + 'Size']) || 0, received: 0, bytes: null, done: false,
    range: data[key + 'Range'] || '',
  });
  const titleParts = {};
  const titleTables = {};
  for (const id of titleIds) {
    if (data[titlePartKey(id)]) titleParts[id] = asset(titlePartKey(id));
    const tables = Object.keys(data).filter((key) => key.startsWith(tableKeyPrefix(id)) && !key.endsWith('Size'))
      .sort().map((key) => ({ ...asset(key), table: tableName(data[key]) }));
    if (tables.length) titleTables[id] = tables;
  }
  return {
    module: asset('module'), wasm: asset('wasm'), facePage: asset('facePage'), faceRest: asset('faceRest'), titleParts,
    titleTables,
  };
}

// What a title needs beyond the page's part of the face: the rest of the
// face, its own part where it has one, and its content tables where the
// game is built without them. Each is downloaded once (again only after a
// failure) and handed on (`onFace`: a part of the face added to the page's
// fonts, which may give a promise of the face loaded; a table, marked by its
// `table` name, given to the game's files) before it counts as here.
export function createFaceParts({ assets, stallMs, onProgress, onFace }) {
  const asked = new Map();
  const here = new Set();
  const fetchPart = (a) => {
    if (!asked.has(a)) {
      const arrived = (a.done ? Promise.resolve() : download(a, { stallMs, onProgress }))
        .then(() => onFace(a))
        .then(() => { here.add(a); });
      asked.set(a, arrived);
      arrived.catch(() => { asked.delete(a); });
    }
    return asked.get(a);
  };
  const partsOf = (id) => [assets.faceRest, ...(assets.titleParts[id] ? [assets.titleParts[id]] : []),
    ...((assets.titleTables || {})[id] || [])];
  return {
    partsOf,
    // Resolves once every part `id` needs is here; rejects as a download does.
    ready: (id) => Promise.all(partsOf(id).map(fetchPart)).then(() => undefined),
    here: (id) => partsOf(id).every((a) => here.has(a)),
    // Every title's own part and tables, asked for (failures are left for
    // the title's `ready` to try again).
    askAll() {
      for (const a of [...Object.values(assets.titleParts), ...Object.values(assets.titleTables || {}).flat()]) {
        fetchPart(a).catch((error) => console.error('larnivo: a part of a title did not arrive', error));
      }
    },
  };
}

// The share of all bytes arrived, or null while a size is unknown.
export function shareOf(list) {
  let total = 0;
  let received = 0;
  for (const a of list) {
    if (!a.size) return null;
    total += a.size;
    received += a.done ? a.size || a.received : a.received;
  }
  if (total <= 0) return null;
  return Math.min(100, Math.floor(received * 100 / total));
}

// The response to a request that index.html's own script made before this
// module arrived (window.__larnivoEarly, by URL), once; null when there is
// none, as on a retry.
export function takeEarly(url, win = globalThis) {
  const early = win && win.__larnivoEarly;
  if (!early || !early[url]) return null;
  const response = early[url];
  delete early[url];
  return response;
}

// Reads one file as it arrives. Rejects when the server answers with an
// error, when the connection breaks, when the file ends short of (or
// beyond) its known size, and when no byte has come for `stallMs` (the
// request is then cancelled; the error has `stalled`). With `sink`, each
// piece goes there as it comes and the bytes are not kept; without, they
// are kept in a.bytes. `onProgress` runs as bytes arrive. A request the
// page's own script made early is taken over rather than made again.
export function download(a, { stallMs, onProgress, sink = null, fetchFn = fetch }) {
  const controller = typeof AbortController === 'function' ? new AbortController() : null;
  let stalled = false;
  let timer = 0;
  let reader = null;
  let giveUp = null;
  const gaveUp = new Promise((resolve, reject) => { giveUp = reject; });
  gaveUp.catch(() => {});
  const watch = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      stalled = true;
      if (controller) controller.abort();
      // A request taken over has no signal of ours: waiting for its answer
      // ends, and its reading is cancelled.
      giveUp(new Error('stalled'));
      if (reader) reader.cancel().catch(() => {});
    }, stallMs);
  };
  watch();
  a.received = 0;
  const early = takeEarly(a.url);
  const request = early ? Promise.race([early, gaveUp]) : fetchFn(a.url, controller ? { signal: controller.signal } : {});
  return request.then((response) => {
    if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + a.url);
    if (!a.size && !response.headers.get('Content-Encoding')) a.size = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then((buffer) => {
        const whole = new Uint8Array(buffer);
        a.received = whole.length;
        if (sink) sink(whole);
        return whole;
      });
    }
    reader = response.body.getReader();
    const chunks = [];
    const pump = () => reader.read().then((step) => {
      if (step.done) return undefined;
      watch();
      if (sink) sink(step.value); else chunks.push(step.value);
      a.received += step.value.length;
      onProgress();
      return pump();
    });
    return pump().then(() => {
      if (stalled) throw new Error('stalled: ' + a.url);
      // A file that ends short of (or beyond) its known size is not the
      // one the page names: taken as a failed download.
      if (a.size && a.received !== a.size) {
        throw new Error(a.url + ': ' + a.received + ' bytes instead of ' + a.size);
      }
      if (sink) return null;
      const out = new Uint8Array(a.received);
      let at = 0;
      for (const c of chunks) { out.set(c, at); at += c.length; }
      return out;
    });
  }).then((bytes) => {
    clearTimeout(timer);
    if (!sink) a.bytes = bytes;
    a.done = true;
    onProgress();
    return bytes;
  }, (error) => {
    clearTimeout(timer);
    a.received = 0;
    onProgress();
    throw stalled ? { stalled: true } : error;
  });
}

// Compiles the wasm while it downloads, where the browser can; bytes that
// do not compile are damaged, and a retry downloads them anew.
export function compileWasm(a, options) {
  if (typeof WebAssembly.compileStreaming === 'function' && typeof ReadableStream === 'function' &&
      typeof Response === 'function') {
    let sink = null;
    const stream = new ReadableStream({ start(controller) { sink = controller; } });
    const compiled = WebAssembly.compileStreaming(new Response(stream, { headers: { 'Content-Type': 'application/wasm' } }));
    // A failed download is reported by the download itself.
    compiled.catch(() => {});
    return download(a, { ...options, sink: (chunk) => sink.enqueue(chunk) }).then(() => {
      sink.close();
      return compiled;
    }, (error) => {
      try {
        sink.error(error);
      } catch {
        // the compilation has already given up
      }
      throw error;
    }).catch((error) => {
      a.done = false;
      a.received = 0;
      throw error;
    });
  }
  return download(a, options).then((bytes) => WebAssembly.compile(bytes)).catch((error) => {
    a.bytes = null;
    a.done = false;
    throw error;
  });
}

// The loading layer: the progress bar and its share (also in the menu's
// line while the menu shows), and the failures with their 다시 시도.
export function createLoadingView({ elements, text }) {
  const e = elements;
  let failed = false;
  const fail = (title, hint, reload) => {
    failed = true;
    e.loading.hidden = false;
    e.loading.classList.add('is-error');
    setText(e.loadingText, title);
    setText(e.loadingAlert, hint);
    e.retryButton.hidden = false;
    if (reload) e.retryButton.dataset.reload = '1';
    e.retryButton.focus({ preventScroll: true });
  };
  return {
    get failed() {
      return failed;
    },
    progress(share) {
      if (share === null) {
        e.loadingBar.removeAttribute('value');
        setText(e.loadingShare, '');
        setText(e.menuLoading, text('page_preparing'));
        return;
      }
      e.loadingBar.value = share;
      setText(e.loadingShare, text('page_share', { percent: share }));
      setText(e.menuLoading, text('page_preparing_percent', { percent: share }));
    },
    loadFailed(stalled) {
      fail(text(stalled ? 'page_load_stalled' : 'page_load_failed'),
        text(stalled ? 'page_load_stalled_hint' : 'page_load_failed_hint'), false);
    },
    // A failure after the game started: only a fresh page can run it again.
    runFailed() {
      if (failed) return;
      fail(text('page_run_failed'), text('page_run_failed_hint'), true);
    },
    // 다시 시도 pressed: gives whether the page must be opened anew.
    retry() {
      if (e.retryButton.dataset.reload) return true;
      failed = false;
      e.loading.classList.remove('is-error');
      setText(e.loadingText, text('page_loading'));
      setText(e.loadingAlert, '');
      e.retryButton.hidden = true;
      return false;
    },
    // The progress while a press made before the game runs waits for it.
    showWaiting() {
      setText(e.loadingText, text('page_loading'));
      e.loading.hidden = false;
    },
    hide() {
      if (!failed) e.loading.hidden = true;
    },
  };
}

// The whole download: the face's page part first, which is all the menu
// needs (besides the page's own files), then the module, its wasm and the
// parts of the face that the opening title (`openingTitle()`, the title
// shown when the download begins) needs, together. On a slow link the menu
// is then in sight and usable while the rest arrives. Those are asked for
// when `gameAfterShare` of the page part has arrived (the script tag's
// data-game-after, which index.html's own script also follows before this
// module has arrived), so that their first bytes follow its last ones
// instead of a round trip later; before that they would only slow the menu
// down. The game starts when all of them are here, so that every word it
// shows is drawn in the face; the other titles' parts are asked for after
// that, so that they do not share the link with the game's files. A retry
// downloads only what has not arrived whole. `onFace(asset)` runs when a
// part of the face is here (its bytes and range in the asset), `menuReady()`
// gives a promise of what the menu also waits for, `showMenu()` shows it;
// `start(moduleBytes, wasmModule)` runs once everything is here;
// `onFailure(stalled)` otherwise.
//
// `titleReady(id)` gives a promise of title `id`'s parts of the face, the
// progress then following them; `titleHere(id)` whether they are here.
export function createLoader({
  assets, gameAfterShare, stallMs, view, onFace, menuReady, showMenu, start, onFailure, openingTitle,
}) {
  let wasmModule = null;
  const opening = openingTitle();
  // What the progress shows: the game's files and the opening title's parts
  // of the face, or while a title is waited for, its parts.
  let followed = null;
  const onProgress = () => view.progress(shareOf(followed));
  const options = { stallMs, onProgress };
  const parts = createFaceParts({ assets, stallMs, onProgress, onFace });
  const gameFiles = [assets.module, assets.wasm, assets.facePage, ...parts.partsOf(opening)];
  followed = gameFiles;
  let started = false;
  // The module's and the wasm's downloads, once asked for; asked anew on a
  // retry only after they failed.
  let game = null;
  let gameFailed = false;
  const loadGame = () => {
    if (!game) {
      gameFailed = false;
      game = Promise.all([
        assets.module.done ? null : download(assets.module, options),
        wasmModule ? wasmModule : compileWasm(assets.wasm, options).then((m) => { wasmModule = m; return m; }),
        parts.ready(opening),
      ]);
      game.catch(() => { gameFailed = true; });
    }
    return game;
  };
  const faceOptions = {
    stallMs,
    onProgress: () => {
      onProgress();
      const face = assets.facePage;
      if (face.size && face.received >= face.size * gameAfterShare) loadGame();
    },
  };
  function load() {
    if (gameFailed) game = null;
    onProgress();
    const faceReady = (assets.facePage.done ? Promise.resolve() : download(assets.facePage, faceOptions))
      .then(() => onFace(assets.facePage));
    const menu = faceReady.then(menuReady).then(showMenu);
    Promise.all([menu, faceReady.then(loadGame)]).then(() => {
      if (started) return;
      started = true;
      start(assets.module.bytes, wasmModule);
      parts.askAll();
    }, (error) => {
      console.error('larnivo: download failed', error);
      onFailure(!!(error && error.stalled));
    });
  }
  return {
    load,
    titleReady(id) {
      const waited = parts.partsOf(id);
      followed = waited;
      onProgress();
      const ready = parts.ready(id);
      const back = () => {
        if (followed === waited) followed = gameFiles;
      };
      ready.then(back, back);
      return ready;
    },
    titleHere: (id) => parts.here(id),
  };
}
