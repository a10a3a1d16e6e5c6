// The page side of the browser build.
//
// The game (larnivo.js/larnivo.wasm) draws the board and the answer buttons
// into the canvas and hands its state over as a JSON text whenever it changes
// (window.__viltaGameUi.setState). From that state this page draws the start
// menu, the status bar, the message after an answer, the dialogs and the
// texts of the board, placed over the canvas in the game's 1440x900 screen
// pixels. Buttons of the page queue actions ("start", "next", "menu") that the
// game collects one per frame (consumeAction). On every press on the canvas
// the page records where the canvas is shown and where the press landed
// (window.__viltaCanvasMetrics), which the game uses to place taps.
//
// The session file lives in the module's in-memory file system. The page
// keeps a copy in localStorage (after every state change and when the page
// goes away), writes it back before the game starts, and offers it as a CSV
// download.
//
// Every text that comes from the game is set with textContent.
(function () {
  'use strict';

  var SCREEN_WIDTH = 1440;
  var SCREEN_HEIGHT = 900;
  var LOG_FILE_NAME = 'mirdal_59_antonym_sessions.csv';
  var LOG_DIR = '/session_logs';
  var LOG_PATH = LOG_DIR + '/' + LOG_FILE_NAME;
  var STORAGE_KEY = 'larnivo.sessions.' + LOG_FILE_NAME;
  // Presses kept until the game collects them; more than this many waiting
  // means the game is not running, and later presses are dropped.
  var MAX_QUEUED_ACTIONS = 4;

  var byId = function (id) { return document.getElementById(id); };
  var canvas = byId('canvas');
  var stage = byId('stage');
  var hud = byId('hud');
  var hudLeft = byId('hud-left');
  var hudCenter = byId('hud-center');
  var hudRight = byId('hud-right');
  var blocks = byId('blocks');
  var toast = byId('toast');
  var menu = byId('menu');
  var startButton = byId('start-button');
  var guideButton = byId('guide-button');
  var downloadButton = byId('download-button');
  var recordsNote = byId('records-note');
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

  var encoder = new TextEncoder();
  var decoder = new TextDecoder('utf-8');

  // --- placing the canvas ---------------------------------------------------

  // The canvas fills as much of the window as it can at 16:10; the rest is
  // background. --s scales every box given in screen pixels.
  function fitStage() {
    var vw = document.documentElement.clientWidth || window.innerWidth;
    var vh = document.documentElement.clientHeight || window.innerHeight;
    var scale = Math.min(vw / SCREEN_WIDTH, vh / SCREEN_HEIGHT);
    var width = Math.max(1, Math.floor(SCREEN_WIDTH * scale));
    var height = Math.max(1, Math.round(width * SCREEN_HEIGHT / SCREEN_WIDTH));
    stage.style.width = width + 'px';
    stage.style.height = height + 'px';
    stage.style.left = Math.floor((vw - width) / 2) + 'px';
    stage.style.top = Math.floor((vh - height) / 2) + 'px';
    stage.style.setProperty('--s', String(width / SCREEN_WIDTH));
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

  startButton.addEventListener('click', function () { queueAction('start'); });
  guideButton.addEventListener('click', function () { pressGameKey('i', 'KeyI', 73); });
  downloadButton.addEventListener('click', downloadRecords);
  [modalPrimary, modalSecondary].forEach(function (button) {
    button.addEventListener('click', function () { queueAction(button.dataset.action || ''); });
  });

  // --- drawing a state -----------------------------------------------------

  var shown = { menu: null, modalKey: null };
  var lastScore = null;
  var lastToast = '';
  var firstState = true;

  function setText(element, text) {
    element.textContent = text == null ? '' : String(text);
  }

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

  function drawBlocks(list) {
    var fragment = document.createDocumentFragment();
    (Array.isArray(list) ? list : []).forEach(function (block) {
      var box = document.createElement('div');
      box.className = 'block';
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
      if (typeof block.color === 'string' && /^#[0-9a-fA-F]{6}$/.test(block.color)) style.color = block.color;
      if (typeof block.bgColor === 'string' && /^#[0-9a-fA-F]{6}$/.test(block.bgColor)) style.background = block.bgColor;
      if (typeof block.borderColor === 'string' && /^#[0-9a-fA-F]{6}$/.test(block.borderColor)) {
        style.border = '2px solid ' + block.borderColor;
      }
      setText(box, block.text);
      fragment.appendChild(box);
    });
    blocks.replaceChildren(fragment);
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

  // Moves the keyboard focus into a dialog when one opens, onto the start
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
      startButton.focus({ preventScroll: true });
    } else if (state.hudVisible && inClosedLayer) {
      focusCanvas();
    }
    shown.modalKey = modalKey;
    shown.menu = !!state.menuVisible;
  }

  function setState(json) {
    var state = JSON.parse(json);
    // Read before any layer is hidden, which would drop the focus from it.
    var active = document.activeElement;
    if (firstState) {
      firstState = false;
      window.__larnivoFirstPayloadMs = performance.now();
      loading.hidden = true;
    }
    menu.hidden = !state.menuVisible;
    drawHud(state);
    drawBlocks(state.hudVisible ? state.contentBlocks : []);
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
  }

  window.__viltaGameUi = {
    setState: setState,
    consumeAction: function () { return actions.length ? actions.shift() : null; },
    focusCanvas: focusCanvas
  };

  // --- the session file ----------------------------------------------------

  // True once the module's file system and exports can be used.
  var runtimeReady = false;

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

  // The bytes of the session file as the game wrote them, or null.
  function readLogBytes() {
    if (!runtimeReady || !Module.FS) return null;
    try {
      return Module.FS.readFile(logPath());
    } catch (e) {
      return null;
    }
  }

  // The game only ever appends to its file, so what it wrote since the last
  // save is the tail beyond syncedLength. That tail is appended to what the
  // storage holds now, so rows that a second tab of the page saved meanwhile
  // are kept too.
  var syncedLength = 0;

  function readStored() {
    try {
      return window.localStorage.getItem(STORAGE_KEY);
    } catch (e) {
      return null;
    }
  }

  function saveRecords() {
    var bytes = readLogBytes();
    if (!bytes || bytes.length <= syncedLength) return;
    var current = readStored();
    var text;
    if (!current) {
      text = decoder.decode(bytes);
    } else {
      var fresh = decoder.decode(bytes.subarray(syncedLength));
      // A file the game started itself begins with the header, which the
      // stored text has already.
      if (syncedLength === 0) fresh = fresh.slice(fresh.indexOf('\r\n') + 2);
      text = current + fresh;
    }
    try {
      window.localStorage.setItem(STORAGE_KEY, text);
      syncedLength = bytes.length;
    } catch (e) {
      setText(recordsNote, '기록을 이 브라우저에 저장하지 못했습니다. 기록 내려받기로 받아 두세요.');
    }
  }

  // Before the game starts: the rows of earlier visits go back where the
  // game appends, so a new row follows them under the one header.
  function restoreRecords() {
    var stored = readStored();
    if (!stored) return;
    try {
      var bytes = encoder.encode(stored);
      Module.FS.mkdirTree(LOG_DIR);
      Module.FS.writeFile(LOG_PATH, bytes);
      syncedLength = bytes.length;
    } catch (e) {
      console.error('larnivo: could not restore the session file', e);
    }
  }

  // Every kept row: the stored text (which holds this tab's rows after a
  // save, and those of other tabs), or the game's file if nothing could be
  // stored.
  function currentRecords() {
    var text = readStored();
    if (text) return encoder.encode(text);
    return readLogBytes();
  }

  function countRows(bytes) {
    if (!bytes) return 0;
    // Records end in CR LF; the first is the header. A field with a line
    // break inside quotes would count twice, and no field of this file has one.
    var text = decoder.decode(bytes);
    var records = text.split('\r\n').filter(function (line) { return line.length > 0; });
    return Math.max(0, records.length - 1);
  }

  function showRecordCount() {
    var rows = countRows(currentRecords());
    setText(recordsNote, rows > 0 ? '저장된 기록: ' + rows + '건' : '아직 저장된 기록이 없습니다.');
  }

  // The kept rows as text, for the records view (records.js).
  window.__larnivoSessionText = function () {
    saveRecords();
    var bytes = currentRecords();
    return bytes ? decoder.decode(bytes) : '';
  };

  function downloadRecords() {
    saveRecords();
    var bytes = currentRecords();
    if (!bytes || !bytes.length) {
      setText(recordsNote, '아직 저장된 기록이 없습니다. 게임을 마치면 기록이 남습니다.');
      return;
    }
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

  // Closing or reloading the tab: an open game is finished as "stopped", and
  // its row is kept with the others.
  window.addEventListener('pagehide', function () {
    if (runtimeReady && typeof Module._larnivo_page_closing === 'function') {
      try {
        Module._larnivo_page_closing();
      } catch (e) {
        // the page is going away
      }
    }
    saveRecords();
  });
  // A page brought back from the browser's page cache had its game closed
  // by the handler above; a fresh start keeps game and file in step.
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) window.location.reload();
  });
  // A hidden tab may be discarded without any further event.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveRecords();
  });

  // --- the module ------------------------------------------------------------

  function showFailure() {
    loading.hidden = false;
    loading.classList.add('is-error');
    loading.setAttribute('role', 'alert');
    setText(loadingText, '게임을 불러오지 못했습니다. 페이지를 새로 고쳐 주세요.');
  }

  window.Module = {
    canvas: canvas,
    preRun: [restoreRecords],
    onRuntimeInitialized: function () { runtimeReady = true; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: showFailure
  };
  // A failure inside the module after it started (the game's loop stops).
  window.addEventListener('error', function (event) {
    if (event.filename && /larnivo\.js/.test(event.filename)) showFailure();
  });

  // The module is loaded once Module is in place; a module that cannot be
  // fetched says so instead of leaving the loading message up.
  var script = document.createElement('script');
  script.src = 'larnivo.js';
  script.async = true;
  script.onerror = showFailure;
  document.body.appendChild(script);

  fitStage();
  showRecordCount();
}());
