// The page side of the browser build.
//
// The game (larnivo.js/larnivo.wasm) draws the board and the answer buttons
// into the canvas and hands its state over as a JSON text whenever it changes
// (window.__viltaGameUi.setState). From that state this page draws the start
// menu, the status bar, the message after an answer, the dialogs and the
// texts of the board, placed over the canvas in the game's 1440x900 screen
// pixels. Buttons of the page queue actions ("start", "next", "menu",
// "choose:N") that the game collects one per frame (consumeAction). On every
// press on the canvas the page records where the canvas is shown and where
// the press landed (window.__viltaCanvasMetrics), which the game uses to
// place taps.
//
// Sections: loading the game; placing the canvas; one press, one action;
// keys; page actions; drawing a state; the session file and the open game;
// new versions; start-up.
//
// Every text that comes from the game is set with textContent.
(function () {
  'use strict';

  var SCREEN_WIDTH = 1440;
  var SCREEN_HEIGHT = 900;
  var GAME_KEY = 'mirdal_59_antonym';
  var LOG_FILE_NAME = GAME_KEY + '_sessions.csv';
  var LOG_DIR = '/session_logs';
  var LOG_PATH = LOG_DIR + '/' + LOG_FILE_NAME;
  // Where the game reads its built-in face (cmake/default_font_web.cpp).
  var FACE_PATH = '/fonts/larnivo-gothic.ttf';
  var FACE_FAMILY = 'Larnivo Gothic';
  var STORAGE_KEY = 'larnivo.sessions.' + LOG_FILE_NAME;
  // The game left open by each tab, under this prefix and the tab's id.
  var OPEN_GAME_PREFIX = 'larnivo.open-game.';
  // Damaged stored records, kept aside under this prefix and the time found.
  var DAMAGED_PREFIX = 'larnivo.damaged-records.';
  var HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
    'correct_actions,wrong_actions,hints_used,restarts,score';
  var CRLF = '\r\n';
  // Presses kept until the game collects them; more than this many waiting
  // means the game is not running, and later presses are dropped.
  var MAX_QUEUED_ACTIONS = 4;
  // A press that comes this soon after a page button changed the screen is
  // the same intention as that press and reaches nothing. A double click
  // is typically under 0.5 s apart (Windows' default double-click time is
  // 500 ms); older hands press a little slower and a tremor adds a bounce,
  // so 0.7 s. A player who means a second press first reads the new screen,
  // which takes longer than that.
  var BOUNCE_MS = 700;
  // A download that brings no byte for this long has stalled. Slow mobile
  // links pause for a few seconds; twenty without a byte is no longer a
  // pause. (The browser tests set a shorter time through
  // window.__larnivoStallMs before this script runs.)
  var STALL_MS = typeof window.__larnivoStallMs === 'number' ? window.__larnivoStallMs : 20000;
  // Answers smaller than this (CSS pixels) are too small for a finger.
  var MIN_TARGET_PX = 44;
  // The answer buttons' height in screen pixels until a state says otherwise.
  var DEFAULT_ANSWER_HEIGHT = 126;

  var byId = function (id) { return document.getElementById(id); };
  var app = byId('app');
  var canvas = byId('canvas');
  var stage = byId('stage');
  var hud = byId('hud');
  var hudLeft = byId('hud-left');
  var hudCenter = byId('hud-center');
  var hudRight = byId('hud-right');
  var blocks = byId('blocks');
  var questionLive = byId('question-live');
  var toast = byId('toast');
  var menu = byId('menu');
  var startButton = byId('start-button');
  var guideButton = byId('guide-button');
  var downloadButton = byId('download-button');
  var recordsNote = byId('records-note');
  var menuLoading = byId('menu-loading');
  var updateNote = byId('update-note');
  var updateButton = byId('update-button');
  var storageWarning = byId('storage-warning');
  var modal = byId('modal');
  var modalKicker = byId('modal-kicker');
  var modalTitle = byId('modal-title');
  var modalBody = byId('modal-body');
  var modalLines = byId('modal-lines');
  var guideText = byId('guide-text');
  var modalPrimary = byId('modal-primary');
  var modalSecondary = byId('modal-secondary');
  var loading = byId('loading');
  var loadingText = byId('loading-text');
  var loadingBar = byId('loading-bar');
  var loadingShare = byId('loading-share');
  var loadingAlert = byId('loading-alert');
  var retryButton = byId('retry-button');
  var rotate = byId('rotate');
  var appScript = byId('app-script') || document.currentScript;

  var encoder = new TextEncoder();
  var decoder = new TextDecoder('utf-8');

  function setText(element, text) {
    element.textContent = text == null ? '' : String(text);
  }

  // The page keeps its own title: SDL would set the window's caption
  // ("Larnivo") as the document's title once the game starts.
  var pageTitle = document.title;
  try {
    Object.defineProperty(document, 'title', {
      configurable: true,
      get: function () { return pageTitle; },
      set: function () {}
    });
  } catch (e) {
    // an older browser: the caption replaces the title
  }

  // --- loading the game ------------------------------------------------------

  // The three files the page downloads itself: the module's script, its
  // wasm and the face (drawn by the page and read by the game, sent once).
  // The packaging puts their hashed names and raw sizes on the script tag.
  function asset(key, fallback) {
    var data = (appScript && appScript.dataset) || {};
    return { name: key, url: data[key] || fallback, size: Number(data[key + 'Size']) || 0, received: 0, bytes: null, done: false };
  }
  var assets = [asset('module', 'larnivo.js'), asset('wasm', 'larnivo.wasm'), asset('face', 'fonts/larnivo-gothic.ttf')];
  var loadFailed = false;
  var moduleStarted = false;
  var firstState = true;

  function showProgress() {
    var total = 0;
    var received = 0;
    var known = true;
    assets.forEach(function (a) {
      if (!a.size) known = false;
      total += a.size;
      received += a.done ? a.size || a.received : a.received;
    });
    if (!known || total <= 0) {
      loadingBar.removeAttribute('value');
      setText(loadingShare, '');
      setText(menuLoading, '게임을 준비하는 중입니다…');
      return;
    }
    var share = Math.min(100, Math.floor(received * 100 / total));
    loadingBar.value = share;
    setText(loadingShare, share + '%');
    setText(menuLoading, '게임을 준비하는 중입니다… ' + share + '%');
  }

  // Reads one file as it arrives. Rejects when the server answers with an
  // error, when the connection breaks, and when no byte has come for
  // STALL_MS (the request is then cancelled). With `sink`, each piece goes
  // there as it comes and the bytes are not kept; without, they are kept
  // in a.bytes.
  function download(a, sink) {
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var stalled = false;
    var timer = 0;
    function watch() {
      clearTimeout(timer);
      timer = setTimeout(function () {
        stalled = true;
        if (controller) controller.abort();
      }, STALL_MS);
    }
    watch();
    a.received = 0;
    return fetch(a.url, controller ? { signal: controller.signal } : {}).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + a.url);
      if (!a.size && !response.headers.get('Content-Encoding')) a.size = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          var whole = new Uint8Array(buffer);
          a.received = whole.length;
          if (sink) sink(whole);
          return whole;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          watch();
          if (sink) sink(step.value); else chunks.push(step.value);
          a.received += step.value.length;
          showProgress();
          return pump();
        });
      }
      return pump().then(function () {
        // A file that ends short of (or beyond) its known size is not the
        // one the page names: taken as a failed download.
        if (a.size && a.received !== a.size) {
          throw new Error(a.url + ': ' + a.received + ' bytes instead of ' + a.size);
        }
        if (sink) return null;
        var out = new Uint8Array(a.received);
        var at = 0;
        chunks.forEach(function (c) { out.set(c, at); at += c.length; });
        return out;
      });
    }).then(function (bytes) {
      clearTimeout(timer);
      if (!sink) a.bytes = bytes;
      a.done = true;
      showProgress();
      return bytes;
    }, function (error) {
      clearTimeout(timer);
      a.received = 0;
      showProgress();
      throw stalled ? { stalled: true } : error;
    });
  }

  function showLoadFailure(stalled) {
    loadFailed = true;
    loading.hidden = false;
    loading.classList.add('is-error');
    setText(loadingText, stalled ? '게임을 내려받다가 멈췄습니다.' : '게임을 내려받지 못했습니다.');
    setText(loadingAlert, (stalled ? '인터넷 연결이 끊겼거나 너무 느립니다. ' : '인터넷 연결이 끊겼을 수 있습니다. ') +
      '연결을 확인한 뒤 \u2018다시 시도\u2019를 눌러 주세요.');
    retryButton.hidden = false;
    retryButton.focus({ preventScroll: true });
  }

  // A failure after the game started: only a fresh page can run it again.
  function showRunFailure() {
    if (loadFailed) return;
    loadFailed = true;
    loading.hidden = false;
    loading.classList.add('is-error');
    setText(loadingText, '게임을 실행하지 못했습니다.');
    setText(loadingAlert, '\u2018다시 시도\u2019를 누르면 페이지를 새로 엽니다. 저장된 기록은 그대로 남습니다.');
    retryButton.hidden = false;
    retryButton.dataset.reload = '1';
    retryButton.focus({ preventScroll: true });
  }

  retryButton.addEventListener('click', function () {
    if (retryButton.dataset.reload) {
      window.location.reload();
      return;
    }
    loadFailed = false;
    loading.classList.remove('is-error');
    setText(loadingText, '게임을 불러오는 중입니다…');
    setText(loadingAlert, '');
    retryButton.hidden = true;
    // Back to the menu when it was already shown and nothing waits for the
    // game; the download goes on below it.
    if (shellShown && !pendingAction) {
      loading.hidden = true;
      startButton.focus({ preventScroll: true });
    }
    loadGame();
  });

  var wasmModule = null;
  var faceAdded = false;
  var recordsReady = null;  // a promise: stored records read, dead tabs' games recorded

  // The order of the download: the face first, which is all the menu needs
  // (besides the page's own files), then the module and its wasm together.
  // On a slow link the menu is then in sight and usable while the rest
  // arrives: the records view and the download work at once, and a press
  // on 시작하기 or 게임 안내 before the game runs is carried out as soon as
  // it does. A retry downloads only what has not arrived whole.
  function loadGame() {
    showProgress();
    var faceReady = (assets[2].done ? Promise.resolve() : download(assets[2])).then(addFace);
    var shell = faceReady.then(function () { return recordsReady; }).then(showShell);
    var game = faceReady.then(function () {
      return Promise.all([assets[0].done ? null : download(assets[0]), compileWasm(assets[1])]);
    });
    Promise.all([shell, game]).then(startModule, function (error) {
      console.error('larnivo: download failed', error);
      showLoadFailure(!!(error && error.stalled));
    });
  }

  // The page draws its texts with the face it hands to the game.
  function addFace() {
    if (faceAdded || typeof FontFace !== 'function') return null;
    faceAdded = true;
    var face = new FontFace(FACE_FAMILY, assets[2].bytes, { weight: '100 900', style: 'normal' });
    document.fonts.add(face);
    return face.load().catch(function () {});
  }

  // Compiles the wasm while it downloads, where the browser can; bytes that
  // do not compile are damaged, and a retry downloads them anew.
  function compileWasm(a) {
    if (wasmModule) return Promise.resolve(wasmModule);
    var keep = function (m) {
      wasmModule = m;
      return m;
    };
    if (typeof WebAssembly.compileStreaming === 'function' && typeof ReadableStream === 'function' &&
        typeof Response === 'function') {
      var sink = null;
      var stream = new ReadableStream({ start: function (controller) { sink = controller; } });
      var compiled = WebAssembly.compileStreaming(new Response(stream, { headers: { 'Content-Type': 'application/wasm' } }));
      // A failed download is reported by the download itself.
      compiled.catch(function () {});
      return download(a, function (chunk) { sink.enqueue(chunk); }).then(function () {
        sink.close();
        return compiled;
      }, function (error) {
        try {
          sink.error(error);
        } catch (e) {
          // the compilation has already given up
        }
        throw error;
      }).then(keep, function (error) {
        a.done = false;
        a.received = 0;
        throw error;
      });
    }
    return download(a).then(function (bytes) {
      return WebAssembly.compile(bytes);
    }).then(keep, function (error) {
      a.bytes = null;
      a.done = false;
      throw error;
    });
  }

  // --- the menu before the game runs ---

  var shellShown = false;
  var pendingAction = null;   // 'start' or 'guide', pressed before the game ran
  var holdingLoading = false;
  var holdTimer = 0;

  // The page's menu, usable before the game runs.
  function showShell() {
    if (shellShown) return;
    shellShown = true;
    if (!firstState) return;
    window.__larnivoMenuReadyMs = performance.now();
    menu.hidden = false;
    menuLoading.hidden = false;
    if (!loadFailed && !pendingAction) loading.hidden = true;
    showRecordCount();
  }

  // A press on 시작하기 or 게임 안내 (or their keys) before the game runs:
  // the download's progress shows until the game runs and carries it out.
  function pressBeforeReady(action) {
    if (pendingAction || loadFailed) return;
    pendingAction = action;
    startQuiet();
    setText(loadingText, '게임을 불러오는 중입니다…');
    loading.hidden = false;
  }

  // The game's first state: the press made before it, if any, is carried
  // out now. The progress screen stays until the state that follows (or a
  // moment, should the game not act on it), so the menu does not flash.
  function runPending() {
    var action = pendingAction;
    pendingAction = null;
    if (!action) return false;
    holdingLoading = true;
    holdTimer = setTimeout(releaseLoading, 1500);
    setTimeout(function () { giveToGame(action); }, 0);
    return true;
  }

  function releaseLoading() {
    if (!holdingLoading) return;
    holdingLoading = false;
    clearTimeout(holdTimer);
    if (!loadFailed) loading.hidden = true;
  }

  // Space or Return starts and I opens the guide, as in the game's menu,
  // while the menu shows and the game does not run yet.
  window.addEventListener('keydown', function (event) {
    if (!firstState || !shellShown || menu.hidden || !loading.hidden || event.defaultPrevented) return;
    if (isPageControl(event.target) || document.querySelector('dialog[open]')) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (isPressKey(event)) {
      event.preventDefault();
      pressBeforeReady('start');
    } else if (event.code === 'KeyI' || event.keyCode === 73) {
      event.preventDefault();
      pressBeforeReady('guide');
    }
  });

  function startModule() {
    if (moduleStarted) return;
    moduleStarted = true;
    window.Module = {
      canvas: canvas,
      preRun: [writeFace, restoreRecords],
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasmModule, imports).then(function (instance) {
          done(instance, wasmModule);
        }, function (error) {
          console.error('larnivo: could not start the module', error);
          showRunFailure();
        });
        return {};
      },
      onRuntimeInitialized: function () { runtimeReady = true; },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      onAbort: showRunFailure
    };
    var script = document.createElement('script');
    script.textContent = decoder.decode(assets[0].bytes) + '\n//# sourceURL=' + assets[0].url;
    document.body.appendChild(script);
  }

  function writeFace() {
    try {
      Module.FS.mkdirTree(FACE_PATH.slice(0, FACE_PATH.lastIndexOf('/')));
      Module.FS.writeFile(FACE_PATH, assets[2].bytes);
    } catch (e) {
      console.error('larnivo: could not hand the face to the game', e);
    }
  }

  // A failure inside the module before its first state (the game's loop
  // stops).
  window.addEventListener('error', function () {
    if (moduleStarted && firstState) showRunFailure();
  });

  // --- placing the canvas ---------------------------------------------------

  // The smallest answer of the latest state, in screen pixels.
  var answerHeight = DEFAULT_ANSWER_HEIGHT;

  // The canvas fills as much of the window as it can at 16:10, below the
  // storage warning when one shows; the rest is background. --s scales every
  // box given in screen pixels. Where the answers would be too small to
  // press, the page asks to turn the device instead.
  function fitStage() {
    var vw = document.documentElement.clientWidth || window.innerWidth;
    var vh = document.documentElement.clientHeight || window.innerHeight;
    var topInset = storageWarning.hidden ? 0 : storageWarning.offsetHeight;
    document.documentElement.style.setProperty('--warning-height', topInset + 'px');
    var room = Math.max(1, vh - topInset);
    var scale = Math.min(vw / SCREEN_WIDTH, room / SCREEN_HEIGHT);
    var width = Math.max(1, Math.floor(SCREEN_WIDTH * scale));
    var height = Math.max(1, Math.round(width * SCREEN_HEIGHT / SCREEN_WIDTH));
    stage.style.width = width + 'px';
    stage.style.height = height + 'px';
    stage.style.left = Math.floor((vw - width) / 2) + 'px';
    stage.style.top = (topInset + Math.floor((room - height) / 2)) + 'px';
    stage.style.setProperty('--s', String(width / SCREEN_WIDTH));
    var tooSmall = answerHeight * (width / SCREEN_WIDTH) < MIN_TARGET_PX;
    if (rotate.hidden === tooSmall) {
      rotate.hidden = !tooSmall;
      app.inert = tooSmall;
      if (!tooSmall && document.activeElement === document.body && shown.hud) focusCanvas();
    }
    updateMetrics();
  }

  // __viltaCanvasMetrics: the canvas as displayed and the pointer of the
  // latest press, all in client coordinates. Replaced as a whole, so the game
  // never reads a half-updated object.
  var lastPress = null;
  function updateMetrics(clientX, clientY) {
    if (typeof clientX === 'number' && typeof clientY === 'number') lastPress = { x: clientX, y: clientY };
    var r = canvas.getBoundingClientRect();
    var metrics = {
      left: r.left,
      top: r.top,
      width: r.width,
      height: r.height,
      viewportWidth: document.documentElement.clientWidth || window.innerWidth,
      viewportHeight: document.documentElement.clientHeight || window.innerHeight
    };
    if (lastPress) {
      metrics.clientX = lastPress.x;
      metrics.clientY = lastPress.y;
    }
    window.__viltaCanvasMetrics = metrics;
  }

  // --- one press, one action -------------------------------------------------

  // After a page button changed the screen, the presses of the next
  // BOUNCE_MS reach nothing: neither a page button nor the canvas. These
  // listeners are the first on the window, in the capture phase, so they
  // run before every other one. A press swallowed here takes its release
  // and its click along.
  var quietUntil = 0;
  var eatRelease = false;
  function startQuiet() {
    quietUntil = performance.now() + BOUNCE_MS;
  }
  function isPressKey(event) {
    return event.key === ' ' || event.key === 'Spacebar' || event.key === 'Enter';
  }
  function swallow(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }
  ['pointerdown', 'mousedown', 'touchstart', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (type === 'keydown' && !isPressKey(event)) return;
      if (performance.now() < quietUntil) {
        eatRelease = true;
        swallow(event);
      } else if (type !== 'keydown') {
        eatRelease = false;
      }
    }, { capture: true, passive: false });
  });
  ['pointerup', 'mouseup', 'touchend', 'click', 'dblclick', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (type.indexOf('key') === 0 && !isPressKey(event)) return;
      if (performance.now() < quietUntil || eatRelease) {
        if (type === 'click' || type === 'keyup') eatRelease = false;
        swallow(event);
      }
    }, { capture: true, passive: false });
  });

  // Registered on the window in the capture phase, so they run before the
  // game's own listeners on the canvas: the metrics are current when the game
  // handles the press.
  window.addEventListener('pointerdown', function (event) {
    if (event.target !== canvas) return;
    updateMetrics(event.clientX, event.clientY);
    focusCanvas();
  }, true);
  window.addEventListener('touchstart', function (event) {
    if (event.target !== canvas || !event.changedTouches.length) return;
    var touch = event.changedTouches[0];
    updateMetrics(touch.clientX, touch.clientY);
  }, { capture: true, passive: true });
  window.addEventListener('resize', fitStage);
  window.addEventListener('orientationchange', fitStage);

  function focusCanvas() {
    if (document.activeElement !== canvas) canvas.focus({ preventScroll: true });
  }

  // --- keys ----------------------------------------------------------------

  // The game listens for keys on the whole window. A key meant for one of the
  // page's own controls must not reach it as well: Space or Return on a
  // focused button is that button's press (else one key press would act
  // twice, and the game would also cancel the button's own action), and Tab
  // always moves the focus between the page's controls (the game does not
  // use it, and would otherwise keep the focus from leaving the canvas).
  // This listener is added before the game's, so it runs first.
  function isPageControl(target) {
    return target instanceof Element && target !== canvas && !!target.closest('button, a, input, select, textarea');
  }
  function keyGate(event) {
    var key = event.key;
    if (key === 'Tab' ||
        ((key === ' ' || key === 'Spacebar' || key === 'Enter') && isPageControl(event.target))) {
      event.stopImmediatePropagation();
    }
  }
  window.addEventListener('keydown', keyGate);
  window.addEventListener('keypress', keyGate);
  window.addEventListener('keyup', keyGate);

  // The guide opens on the I key in the start menu; the menu's guide button
  // gives that key to the game, so a pointer or a finger reaches the guide
  // the same way.
  function pressGameKey(key, code, keyCode) {
    ['keydown', 'keyup'].forEach(function (type) {
      canvas.dispatchEvent(new KeyboardEvent(type, {
        key: key, code: code, keyCode: keyCode, which: keyCode, bubbles: true, cancelable: true
      }));
    });
  }

  // --- page actions --------------------------------------------------------

  var actions = [];
  function queueAction(action) {
    if (!action || actions.length >= MAX_QUEUED_ACTIONS) return;
    actions.push(action);
  }

  // The menu's two buttons that need the game: 시작하기 is the page action
  // "start", 게임 안내 the game's I key. Before the game runs, the press is
  // kept until it does.
  function giveToGame(action) {
    if (action === 'start') queueAction('start');
    else if (action === 'guide') pressGameKey('i', 'KeyI', 73);
  }
  function menuPress(action) {
    if (firstState) {
      pressBeforeReady(action);
      return;
    }
    giveToGame(action);
    startQuiet();
  }
  startButton.addEventListener('click', function () { menuPress('start'); });
  guideButton.addEventListener('click', function () { menuPress('guide'); });
  downloadButton.addEventListener('click', downloadRecords);
  // The page's own dialogs (the records view) change the screen as well,
  // when they open from the menu and when they close.
  var recordsButton = byId('records-button');
  if (recordsButton) recordsButton.addEventListener('click', startQuiet);
  Array.prototype.forEach.call(document.querySelectorAll('dialog'), function (dialog) {
    dialog.addEventListener('close', startQuiet);
  });
  [modalPrimary, modalSecondary].forEach(function (button) {
    button.addEventListener('click', function () {
      queueAction(button.dataset.action || '');
      startQuiet();
    });
  });

  // --- drawing a state -----------------------------------------------------

  var shown = { menu: null, modalKey: null, modalKicker: '', hud: false };
  var lastScore = null;
  var lastToast = '';
  var lastQuestion = '';

  function setLines(container, lines, tag) {
    container.replaceChildren();
    (Array.isArray(lines) ? lines : []).forEach(function (line) {
      var item = document.createElement(tag);
      setText(item, line);
      container.appendChild(item);
    });
  }

  // The first number in the status bar's right lines: the level's score.
  function scoreOf(state) {
    var text = (state.rightLines || []).join(' ');
    var match = /\d+/.exec(text);
    return match ? Number(match[0]) : null;
  }

  function number(value, fallback) {
    var n = Number(value);
    return isFinite(n) ? n : fallback;
  }

  function setIfChanged(element, attribute, value) {
    if (element.getAttribute(attribute) !== value) element.setAttribute(attribute, value);
  }

  // The board's boxes: the first is the question, the others the answers.
  // The elements stay from one state to the next and only what changed is
  // set, so a screen reader's place on an answer is not lost.
  function drawBlocks(list, focusIndex) {
    list = Array.isArray(list) ? list : [];
    var minAnswer = 0;
    list.forEach(function (block, i) {
      var isAnswer = i > 0;
      var tag = isAnswer ? 'BUTTON' : 'DIV';
      var box = blocks.children[i];
      if (!box || box.tagName !== tag) {
        var fresh = document.createElement(tag);
        if (isAnswer) {
          fresh.type = 'button';
          fresh.tabIndex = -1;
          fresh.className = 'block block-answer';
          fresh.addEventListener('click', function () {
            var index = Array.prototype.indexOf.call(blocks.children, fresh) - 1;
            if (index >= 0) queueAction('choose:' + index);
          });
        } else {
          fresh.className = 'block block-prompt';
        }
        if (box) blocks.replaceChild(fresh, box); else blocks.appendChild(fresh);
        box = fresh;
      }
      var style = box.style;
      style.setProperty('--x', number(block.x, 0));
      style.setProperty('--y', number(block.y, 0));
      style.setProperty('--w', number(block.w, 0));
      style.setProperty('--h', number(block.h, 0));
      style.setProperty('--fs', number(block.fontSize, 34));
      style.setProperty('--px', number(block.paddingX, 0));
      style.setProperty('--py', number(block.paddingY, 0));
      style.fontWeight = String(number(block.fontWeight, 800));
      style.lineHeight = String(number(block.lineHeight, 1.2));
      style.color = typeof block.color === 'string' && /^#[0-9a-fA-F]{6}$/.test(block.color) ? block.color : '';
      style.background = typeof block.bgColor === 'string' && /^#[0-9a-fA-F]{6}$/.test(block.bgColor) ? block.bgColor : '';
      style.border = typeof block.borderColor === 'string' && /^#[0-9a-fA-F]{6}$/.test(block.borderColor)
        ? '2px solid ' + block.borderColor : '';
      var text = block.text == null ? '' : String(block.text);
      if (box.textContent !== text) box.textContent = text;
      if (isAnswer) {
        // The answer under the game's focus ring; without a focus index in
        // the state, none is marked.
        setIfChanged(box, 'aria-pressed', typeof focusIndex === 'number' && focusIndex === i - 1 ? 'true' : 'false');
        var h = number(block.h, 0);
        if (h > 0) minAnswer = minAnswer ? Math.min(minAnswer, h) : h;
      }
    });
    while (blocks.children.length > list.length) blocks.lastChild.remove();
    if (minAnswer && minAnswer !== answerHeight) {
      answerHeight = minAnswer;
      fitStage();
    }
  }

  // The question is read out when it changes (not at every state, which
  // also comes with each move of the focus ring).
  function announceQuestion(state) {
    var prompt = state.hudVisible && state.contentBlocks && state.contentBlocks[0] ? String(state.contentBlocks[0].text || '') : '';
    var where = (state.leftLines || []).join(', ');
    var key = prompt ? where + '\u0001' + prompt : '';
    if (key === lastQuestion) return;
    lastQuestion = key;
    setText(questionLive, prompt ? where + '. ' + prompt : '');
  }

  function drawHud(state) {
    hud.hidden = !state.hudVisible;
    setLines(hudLeft, state.leftLines, 'div');
    setText(hudCenter, state.centerLine);
    setLines(hudRight, state.rightLines, 'div');
  }

  function drawToast(state) {
    var text = state.toastText || '';
    if (!text) {
      toast.hidden = true;
      setText(toast, '');
      lastToast = '';
      lastScore = scoreOf(state);
      return;
    }
    if (text !== lastToast) {
      // The message says itself whether the answer was right; its colour
      // follows the score: a right answer has just raised it.
      var score = scoreOf(state);
      var right = score !== null && lastScore !== null && score > lastScore;
      toast.classList.toggle('is-right', right);
      toast.classList.toggle('is-wrong', !right);
      setText(toast, text);
      lastToast = text;
    }
    toast.hidden = false;
  }

  function drawModal(state) {
    var visible = !!state.modalVisible;
    modal.hidden = !visible;
    if (!visible) return null;
    var isGuide = state.modalKicker === 'GUIDE';
    modal.classList.toggle('is-complete', !isGuide);
    setText(modalKicker, state.modalKicker);
    // The kickers are English words in a Korean page.
    if (/^[\x20-\x7e]+$/.test(state.modalKicker || '')) modalKicker.setAttribute('lang', 'en');
    else modalKicker.removeAttribute('lang');
    setText(modalTitle, state.modalTitle);
    setText(modalBody, state.modalBody);
    setLines(modalLines, state.modalLines, 'li');
    modalLines.hidden = !(state.modalLines && state.modalLines.length);
    guideText.hidden = !isGuide;
    [[modalPrimary, state.primaryAction, state.primaryLabel],
     [modalSecondary, state.secondaryAction, state.secondaryLabel]].forEach(function (entry) {
      var button = entry[0];
      var action = entry[1] || '';
      var label = entry[2] || '';
      button.hidden = !(action && label);
      button.dataset.action = action;
      setText(button, label);
    });
    return [state.modalKicker, state.modalTitle, state.primaryAction, state.secondaryAction].join('\u0001');
  }

  // Moves the keyboard focus into a dialog when one opens, back onto the
  // button that opened the guide when the guide closes, onto the start
  // button when the game comes back to the menu, and onto the canvas when
  // play resumes from a layer that held the focus. The first menu takes no
  // focus: Space there starts the game as it is, and Tab finds the start
  // button first.
  function moveFocus(state, modalKey, active) {
    var inClosedLayer = active && active !== document.body &&
      ((!state.modalVisible && modal.contains(active)) || (!state.menuVisible && menu.contains(active)));
    if (modalKey && modalKey !== shown.modalKey) {
      (modalPrimary.hidden ? modalSecondary : modalPrimary).focus({ preventScroll: true });
    } else if (state.menuVisible && shown.menu === false) {
      (shown.modalKicker === 'GUIDE' ? guideButton : startButton).focus({ preventScroll: true });
    } else if (state.hudVisible && inClosedLayer) {
      focusCanvas();
    }
    shown.modalKey = modalKey;
    shown.modalKicker = state.modalVisible ? String(state.modalKicker || '') : '';
    shown.menu = !!state.menuVisible;
    shown.hud = !!state.hudVisible;
  }

  function setState(json) {
    var state = JSON.parse(json);
    // Read before any layer is hidden, which would drop the focus from it.
    var active = document.activeElement;
    if (firstState) {
      firstState = false;
      window.__larnivoFirstPayloadMs = performance.now();
      if (!window.__larnivoMenuReadyMs) window.__larnivoMenuReadyMs = window.__larnivoFirstPayloadMs;
      menuLoading.hidden = true;
      if (!runPending()) loading.hidden = true;
      setTimeout(registerWorker, 0);
    } else if (holdingLoading) {
      releaseLoading();
    }
    followGame(state);
    menu.hidden = !state.menuVisible;
    drawHud(state);
    drawBlocks(state.hudVisible ? state.contentBlocks : [], state.focusIndex);
    announceQuestion(state);
    drawToast(state);
    var modalKey = drawModal(state);
    // The menu and the dialogs cover the canvas and take every press on it;
    // the keyboard's Tab passes it by as well.
    stage.setAttribute('aria-hidden', state.blockPointer ? 'true' : 'false');
    canvas.tabIndex = state.blockPointer ? -1 : 0;
    moveFocus(state, modalKey, active);
    // A row is written when a game ends (and on the way back to the menu),
    // each time with a new state: keep the file now.
    saveRecords();
    if (state.menuVisible) showRecordCount();
    if (state.menuVisible) showUpdate();
  }

  window.__viltaGameUi = {
    setState: setState,
    consumeAction: function () { return actions.length ? actions.shift() : null; },
    focusCanvas: focusCanvas
  };

  // --- the session file and the open game --------------------------------------

  // The game appends one CSV row to its file in the module's in-memory file
  // system when a game ends. The page keeps those rows in localStorage
  // (STORAGE_KEY: the header and the rows, CR LF after each, as the desktop
  // writes the file), writes them back into the game's file before the game
  // starts, and offers them as a download.
  //
  // What the page keeps as the game goes (OPEN_GAME_PREFIX + this tab's id):
  // the open game's start time and counts, at each answer and when the tab
  // is hidden. A tab that dies without closing (crashed, killed, discarded
  // in the background) leaves it behind; the next page to start records it
  // as "stopped", once. A live tab holds a Web Lock named after its id, so
  // the games of tabs still open are left alone.
  //
  // When storing fails, a warning stays in sight until a later save works;
  // the rows not stored yet stay in this page and are in every download.

  var runtimeReady = false;
  var tabId = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10);
  var syncedLength = 0;      // bytes of the game's file already taken as rows
  var unsaved = [];          // rows of this visit not stored yet
  var restoredText = '';     // the records written into the game's file at start
  var damageNote = '';       // shown in the menu through the visit that repaired the text
  var storageFailed = { rows: false, game: false };

  function storage() {
    return window.localStorage;
  }

  function readStored() {
    try {
      return { ok: true, text: storage().getItem(STORAGE_KEY) };
    } catch (e) {
      return { ok: false, text: null };
    }
  }

  // Splits one CSV record into its fields (RFC 4180 quoting); null when the
  // quoting is broken.
  function csvFields(line) {
    var fields = [];
    var i = 0;
    for (;;) {
      var field = '';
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
        var end = line.indexOf(',', i);
        if (end < 0) end = line.length;
        field = line.slice(i, end);
        if (field.indexOf('"') >= 0) return null;
        i = end;
      }
      fields.push(field);
      if (i >= line.length) return fields;
      i++;  // the comma
    }
  }

  var TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/;
  var WHOLE = /^-?\d+$/;
  // A row as the game writes it: twelve fields, two times, whole numbers.
  function isRow(line) {
    var f = csvFields(line);
    if (!f || f.length !== 12 || !f[0] || !f[1]) return false;
    if (!TIME.test(f[2]) || !TIME.test(f[3]) || !WHOLE.test(f[4])) return false;
    for (var i = 6; i < 12; i++) if (!WHOLE.test(f[i])) return false;
    return true;
  }

  // The stored text read as records: the good rows, and whether the text
  // differs from what they make (junk, a half row, a missing or bare
  // header, other line ends). A damaged text is never appended to.
  function parseRecords(text) {
    if (!text) return { rows: [], damaged: false, canonical: '' };
    var rows = [];
    var lines = text.split(/\r?\n|\r/);
    var last = lines.pop();
    // The header alone without its line end is still the header; anything
    // else after the last line end is a row cut short.
    if (last === HEADER && lines.length === 0) lines.push(last);
    lines.forEach(function (line, i) {
      if (i === 0 && line === HEADER) return;
      if (isRow(line)) rows.push(line);
    });
    var canonical = joinRecords(rows);
    return { rows: rows, damaged: canonical !== text && !(rows.length === 0 && text === HEADER + CRLF), canonical: canonical };
  }

  function joinRecords(rows) {
    return rows.length ? HEADER + CRLF + rows.join(CRLF) + CRLF : '';
  }

  // Keeps a damaged text under a key of its own, never over an earlier one.
  function setAside(text) {
    var key = DAMAGED_PREFIX + new Date().toISOString();
    try {
      if (storage().getItem(key) !== null) key += '-' + tabId;
      storage().setItem(key, text);
      return true;
    } catch (e) {
      return false;
    }
  }

  // The stored rows, with a damaged text repaired: its good rows kept, the
  // whole text set aside first. Null when the storage cannot be read, or
  // when a damaged text cannot be set aside (it then stays as it is).
  function storedRows() {
    var stored = readStored();
    if (!stored.ok) return null;
    var parsed = parseRecords(stored.text);
    if (!parsed.damaged) return parsed.rows;
    if (!setAside(stored.text)) return null;
    try {
      storage().setItem(STORAGE_KEY, parsed.canonical);
    } catch (e) {
      // the next save writes the repaired text with its new rows
    }
    damageNote = '저장된 기록 가운데 읽을 수 없는 부분이 있었습니다. 읽을 수 있는 기록 ' + parsed.rows.length +
      '건은 살렸고, 읽을 수 없는 부분은 이 브라우저에 따로 보관해 두었습니다.';
    return parsed.rows;
  }

  function showStorageWarning() {
    var failing = storageFailed.rows || storageFailed.game;
    var text = '';
    if (failing) {
      text = unsaved.length
        ? '기록 ' + unsaved.length + '건을 이 브라우저에 저장하지 못했습니다. 처음 화면의 \u2018기록 내려받기\u2019로 받아 두세요.'
        : '지금 게임을 이 브라우저에 저장하지 못하고 있습니다. 게임을 마친 뒤 \u2018기록 내려받기\u2019로 기록을 받아 두세요.';
    }
    if (storageWarning.textContent !== text) setText(storageWarning, text);
    if (storageWarning.hidden === failing) {
      storageWarning.hidden = !failing;
      fitStage();
    }
  }

  // Stores the rows not stored yet after the rows kept now (which may hold
  // rows another tab stored meanwhile). Gives whether everything is stored.
  function flushRows() {
    if (!unsaved.length) {
      storageFailed.rows = false;
      return true;
    }
    var rows = storedRows();
    var ok = false;
    if (rows) {
      try {
        storage().setItem(STORAGE_KEY, joinRecords(rows.concat(unsaved)));
        ok = true;
      } catch (e) {
        ok = false;
      }
    }
    if (ok) {
      unsaved = [];
      if (openGame && openGame.ended) clearOpenGame();
    }
    storageFailed.rows = !ok;
    showStorageWarning();
    return ok;
  }

  // The bytes of the session file as the game wrote them, or null.
  function logPath() {
    try {
      if (runtimeReady && typeof Module._larnivo_session_log_path === 'function') {
        return Module.UTF8ToString(Module._larnivo_session_log_path()) || LOG_PATH;
      }
    } catch (e) {
      // the default path below
    }
    return LOG_PATH;
  }
  function readLogBytes() {
    if (!runtimeReady || !window.Module || !Module.FS) return null;
    try {
      return Module.FS.readFile(logPath());
    } catch (e) {
      return null;
    }
  }

  // The game only ever appends to its file: what it wrote since the last
  // look is the tail beyond syncedLength, whole rows with their CR LF.
  function saveRecords() {
    var bytes = readLogBytes();
    if (bytes && bytes.length > syncedLength) {
      var tail = decoder.decode(bytes.subarray(syncedLength));
      var end = tail.lastIndexOf(CRLF);
      if (end >= 0) {
        tail.slice(0, end).split(CRLF).forEach(function (line) {
          if (line && line !== HEADER) unsaved.push(line);
        });
        syncedLength += encoder.encode(tail.slice(0, end + 2)).length;
      }
    }
    if (unsaved.length || storageFailed.rows) flushRows();
    else if (openGame && openGame.ended) clearOpenGame();
  }

  // Before the game starts: the rows of earlier visits go back where the
  // game appends, so a new row follows them under the one header.
  function restoreRecords() {
    if (!restoredText) return;
    try {
      var bytes = encoder.encode(restoredText);
      Module.FS.mkdirTree(LOG_DIR);
      Module.FS.writeFile(LOG_PATH, bytes);
      syncedLength = bytes.length;
    } catch (e) {
      console.error('larnivo: could not restore the session file', e);
    }
  }

  // Every row kept and every row of this visit not stored yet.
  function allRows() {
    var rows = storedRows();
    if (!rows) {
      // Nothing can be read from the storage: the game's file holds the
      // rows restored at the start and every row of this visit.
      var bytes = readLogBytes();
      var text = bytes ? decoder.decode(bytes) : restoredText;
      rows = parseRecords(text).rows;
      return rows;
    }
    return rows.concat(unsaved);
  }

  function showRecordCount() {
    var rows = storedRows();
    var text = !rows ? '이 브라우저에 저장된 기록을 읽지 못했습니다.'
      : rows.length > 0 ? '저장된 기록: ' + rows.length + '건' : '아직 저장된 기록이 없습니다.';
    // Said through this visit; the text is repaired, so no later visit
    // says it again.
    if (damageNote) text = damageNote + ' ' + text;
    setText(recordsNote, text);
    showStorageWarning();
  }

  // The kept rows as text, for the records view (records.js).
  window.__larnivoSessionText = function () {
    saveRecords();
    return joinRecords(allRows());
  };

  function downloadRecords() {
    saveRecords();
    var rows = allRows();
    if (!rows.length) {
      setText(recordsNote, '아직 저장된 기록이 없습니다. 게임을 마치면 기록이 남습니다.');
      return;
    }
    var bytes = encoder.encode(joinRecords(rows));
    var url = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = LOG_FILE_NAME;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // --- the open game, followed from the states ---

  var openGame = null;   // { startedMs, correct, wrong, ended }
  var wasInGame = false;
  var prevToast = '';
  var prevScore = null;

  function pad(n) { return (n < 10 ? '0' : '') + n; }
  // Local wall-clock time to the second, without a zone, as the game writes.
  function localTime(ms) {
    var d = new Date(ms);
    return d.getFullYear() + '-' + pad(d.getMonth() + 1) + '-' + pad(d.getDate()) + 'T' +
      pad(d.getHours()) + ':' + pad(d.getMinutes()) + ':' + pad(d.getSeconds());
  }

  function storeOpenGame() {
    if (!openGame || openGame.ended) return;
    openGame.updatedMs = Date.now();
    try {
      storage().setItem(OPEN_GAME_PREFIX + tabId, JSON.stringify({
        game: GAME_KEY, startedMs: openGame.startedMs, updatedMs: openGame.updatedMs,
        correct: openGame.correct, wrong: openGame.wrong
      }));
      storageFailed.game = false;
    } catch (e) {
      storageFailed.game = true;
    }
    showStorageWarning();
  }

  function clearOpenGame() {
    try {
      storage().removeItem(OPEN_GAME_PREFIX + tabId);
    } catch (e) {
      // the next start finds it and records it as stopped
    }
    openGame = null;
    storageFailed.game = false;
    showStorageWarning();
  }

  // A game is open while the play screen or a level-complete dialog shows.
  function followGame(state) {
    var inGame = !!state.hudVisible || (!!state.modalVisible && state.primaryAction === 'next');
    var toastNow = state.hudVisible ? String(state.toastText || '') : '';
    var score = scoreOf(state);
    if (inGame && !wasInGame) {
      openGame = { startedMs: Date.now(), correct: 0, wrong: 0, ended: false };
      storeOpenGame();
    } else if (inGame && openGame && toastNow && !prevToast) {
      // An answer: a right one has raised the level's score.
      if (score !== null && prevScore !== null && score > prevScore) openGame.correct++;
      else openGame.wrong++;
      storeOpenGame();
    } else if (!inGame && wasInGame && openGame) {
      // The game wrote its row; the record goes once that row is stored.
      openGame.ended = true;
    }
    wasInGame = inGame;
    prevToast = toastNow;
    if (state.hudVisible && !toastNow) prevScore = score;
  }

  // The row of a game left open by a tab that died, as the game writes it:
  // "stopped", its start, the last time it was kept, and its counts.
  function stoppedRow(record) {
    var started = Number(record.startedMs);
    var ended = Math.max(started, Number(record.updatedMs) || started);
    var correct = Math.max(0, Math.floor(Number(record.correct) || 0));
    var wrong = Math.max(0, Math.floor(Number(record.wrong) || 0));
    return [record.game || GAME_KEY, 'stopped', localTime(started), localTime(ended),
      Math.floor((ended - started) / 1000), 'ko', 0, correct, wrong, 0, 0, correct].join(',');
  }

  function openGameKeys() {
    var keys = [];
    try {
      for (var i = 0; i < storage().length; i++) {
        var key = storage().key(i);
        if (key && key.indexOf(OPEN_GAME_PREFIX) === 0 && key !== OPEN_GAME_PREFIX + tabId) keys.push(key);
      }
    } catch (e) {
      // no storage, nothing left open
    }
    return keys;
  }

  // Records the games that dead tabs left open. Under one lock for all
  // tabs of the site, so two pages starting together record each game once.
  function recoverDeadTabs() {
    var locks = navigator.locks;
    if (!openGameKeys().length) return Promise.resolve();
    var work = function () {
      var query = locks ? locks.query() : Promise.resolve({ held: [] });
      return query.then(function (snapshot) {
        var alive = {};
        (snapshot.held || []).forEach(function (lock) { alive[lock.name] = true; });
        var found = [];
        openGameKeys().forEach(function (key) {
          if (alive['larnivo-tab-' + key.slice(OPEN_GAME_PREFIX.length)]) return;
          var record = null;
          try {
            record = JSON.parse(storage().getItem(key));
          } catch (e) {
            record = null;
          }
          // Without Web Locks a live tab cannot be told from a dead one: only
          // a game untouched for an hour is taken for left behind.
          if (!locks && record && Date.now() - Number(record.updatedMs) < 3600000) return;
          if (record && isFinite(Number(record.startedMs))) found.push({ key: key, row: stoppedRow(record) });
          else found.push({ key: key, row: null });
        });
        if (!found.length) return;
        found.forEach(function (f) { if (f.row) unsaved.push(f.row); });
        // The records go only once their rows are stored; when storing
        // fails, the rows stay with this page and in its download.
        if (flushRows() || !found.some(function (f) { return f.row; })) {
          found.forEach(function (f) {
            try { storage().removeItem(f.key); } catch (e) { /* stays for the next start */ }
          });
        }
      });
    };
    return locks ? locks.request('larnivo-records', work) : work();
  }

  // This tab is alive as long as it holds this lock.
  if (navigator.locks) {
    navigator.locks.request('larnivo-tab-' + tabId, function () { return new Promise(function () {}); })
      .catch(function () {});
  }

  // Closing or reloading the tab: an open game is finished as "stopped", and
  // its row is kept with the others.
  window.addEventListener('pagehide', function () {
    var known = syncedLength;
    if (runtimeReady && typeof Module._larnivo_page_closing === 'function') {
      try {
        Module._larnivo_page_closing();
      } catch (e) {
        // the page is going away
      }
    }
    // The kept game goes once the game's own row for it is stored; without
    // that row it stays, and the next start records it.
    var bytes = readLogBytes();
    if (openGame && bytes && bytes.length > known) openGame.ended = true;
    saveRecords();
  });
  // A page brought back from the browser's page cache had its game closed
  // by the handler above; a fresh start keeps game and file in step.
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) window.location.reload();
  });
  // A hidden tab may be discarded without any further event.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      saveRecords();
      storeOpenGame();
    }
  });

  // --- new versions --------------------------------------------------------------

  // The service worker keeps the site for visits without network. A new
  // version waits beside the running one; the menu says so and offers to
  // open it (never during a game, which a reload would end).
  var waitingWorker = null;

  function showUpdate() {
    updateNote.hidden = !waitingWorker;
  }

  function watchForUpdates(registration) {
    var note = function () {
      if (registration.waiting && navigator.serviceWorker.controller) {
        waitingWorker = registration.waiting;
        if (!menu.hidden) showUpdate();
      }
    };
    note();
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') note();
      });
    });
  }

  updateButton.addEventListener('click', function () {
    if (!waitingWorker) return;
    var reloaded = false;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (reloaded) return;
      reloaded = true;
      window.location.reload();
    });
    waitingWorker.postMessage({ type: 'activate-new-version' });
  });

  // Registered once the game runs, when every file has arrived: the worker
  // then keeps them from the browser's cache instead of a second download
  // competing with the first.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(watchForUpdates, function (error) {
      console.warn('larnivo: no offline copy', error);
    });
  }

  // --- start-up --------------------------------------------------------------

  // The stored records are read (and repaired) before the game starts, and
  // the games of dead tabs are recorded, so the game's file begins with all
  // of them.
  recordsReady = Promise.resolve().then(function () {
    var rows = storedRows();
    restoredText = joinRecords(rows || []);
    return recoverDeadTabs();
  }).catch(function (error) {
    console.error('larnivo: reading the stored records', error);
  }).then(function () {
    var rows = storedRows();
    if (rows) restoredText = joinRecords(rows);
    showRecordCount();
  });

  fitStage();
  showRecordCount();
  loadGame();
}());
