// The people who play on this device, in the page: the picker "누가 하시나요?"
// (one large button per player, 손님 last, pages of them), the menu's
// greeting and its "사람 바꾸기" button, the return to the picker after a
// while on the menu without input, and the care worker's screen "관리 화면"
// (add, rename and remove people, the overview of everyone's records, the
// screen's code).
//
// Nothing here is in the page until there are players, or until the care
// worker's screen is opened: without players the page is as it always was.
// Every text goes into the page as text (textContent, attributes), never as
// markup. The people themselves are kept by player_store.js.

import { GUEST_NAME, NAME_MAX, PlayerStoreError, nameProblem, tidyName } from './player_store.js';

// Buttons on one page of the picker (the guest's among them).
export const PICKER_PAGE_SIZE = 6;
// How long the menu may stand without input before the picker comes back.
export const IDLE_MS = 10 * 60 * 1000;
// How long a press on the menu's title opens the care worker's screen.
export const HOLD_MS = 3000;
// The care worker's code: where its hash is kept, and how.
export const CODE_KEY = 'larnivo_admin_code';
export const CODE_ITERATIONS = 310000;
const CODE_SALT_BYTES = 16;

const STEPS = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };

function maker(doc) {
  return function el(tag, attrs, content) {
    const node = doc.createElement(tag);
    for (const [name, value] of Object.entries(attrs || {})) {
      if (value === true) node.setAttribute(name, '');
      else if (value !== false && value != null) node.setAttribute(name, value);
    }
    if (content != null) node.textContent = String(content);
    return node;
  };
}

const codePointCount = (text) => [...text].length;

// A dialog of the page: shown modal, the keys kept from the game underneath
// (it listens on the whole window), Escape handed to `onEscape`, the arrows
// to `onArrow(step)` when given, Return in a field to `onSubmit` (a key
// stopped here never reaches the field's own listeners).
function installDialogKeys(dialog, { onEscape, onArrow, onPageKey, onSubmit }) {
  const win = dialog.ownerDocument.defaultView;
  for (const type of ['keydown', 'keypress', 'keyup']) {
    win.addEventListener(type, (event) => {
      if (!dialog.open) return;
      // A dialog opened over this one (모두의 기록 over the care worker's
      // screen) takes its own keys, whichever listens first.
      const within = event.target && event.target.closest ? event.target.closest('dialog') : null;
      if (within && within !== dialog && within.open) return;
      event.stopImmediatePropagation();
      if (type !== 'keydown' || event.isComposing || event.keyCode === 229) return;
      const inField = !!(event.target && event.target.matches && event.target.matches('input'));
      if (event.key === 'Enter' && inField && onSubmit) {
        event.preventDefault();
        onSubmit();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        onEscape();
      } else if (onArrow && event.key in STEPS && !event.altKey && !event.ctrlKey && !event.metaKey && !inField) {
        event.preventDefault();
        onArrow(STEPS[event.key]);
      } else if (onPageKey && (event.key === 'PageDown' || event.key === 'PageUp')) {
        event.preventDefault();
        onPageKey(event.key === 'PageDown' ? 1 : -1);
      }
    }, true);
  }
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    onEscape();
  });
}

function showModal(dialog) {
  if (typeof dialog.showModal === 'function') dialog.showModal();
  else dialog.setAttribute('open', '');
}

function closeDialog(dialog) {
  if (typeof dialog.close === 'function') dialog.close();
  else dialog.removeAttribute('open');
}

// Moves the focus `step` along `buttons` (visible, enabled ones).
function moveFocus(doc, buttons, step) {
  const usable = buttons.filter((b) => !b.disabled && !b.hidden && !b.closest('[hidden]'));
  if (!usable.length) return;
  const at = usable.indexOf(doc.activeElement);
  const next = at < 0 ? (step > 0 ? 0 : usable.length - 1) : Math.min(usable.length - 1, Math.max(0, at + step));
  usable[next].focus({ preventScroll: true });
}

// --- the picker -----------------------------------------------------------------

// The picker, made the first time it opens. `onChoose(player)` runs once per
// choice (null: the guest). Presses within `bounceMs` of it opening are let
// go; `onScreenChange()` runs when it opens or closes (the press gate).
export function createPlayerPicker({
  doc, text, onChoose, bounceMs, now = () => performance.now(), onScreenChange = () => {}, onClosed = () => {},
}) {
  const el = maker(doc);
  let parts = null;
  let entries = [];       // [{ player | null, name }]
  let page = 0;
  let cancellable = false;
  let changedAt = -Infinity;
  const settling = () => now() - changedAt < bounceMs;

  function build() {
    const dialog = el('dialog', {
      id: 'players-dialog', class: 'players-dialog', 'aria-labelledby': 'players-title',
      'aria-describedby': 'players-hint',
    });
    const card = el('div', { class: 'players-card' });
    const heading = el('h2', { id: 'players-title', class: 'players-title' });
    const hint = el('p', { id: 'players-hint', class: 'players-hint' });
    const list = el('ul', { id: 'players-list', class: 'players-list', 'aria-labelledby': 'players-title' });
    const nav = el('div', { class: 'players-nav' });
    const prev = el('button', { type: 'button', id: 'players-prev', class: 'button button-secondary' });
    const pageLine = el('p', { id: 'players-page', class: 'players-page' });
    const next = el('button', { type: 'button', id: 'players-next', class: 'button button-secondary' });
    nav.append(prev, pageLine, next);
    card.append(heading, hint, list, nav);
    dialog.appendChild(card);
    doc.body.appendChild(dialog);
    prev.addEventListener('click', () => { if (!settling()) turn(-1); });
    next.addEventListener('click', () => { if (!settling()) turn(1); });
    installDialogKeys(dialog, {
      onEscape: () => { if (cancellable) close(); },
      onArrow: (step) => moveFocus(doc, [...list.querySelectorAll('button'), prev, next], step),
      onPageKey: (step) => turn(step),
    });
    dialog.addEventListener('close', onClosed);
    return { dialog, heading, hint, list, nav, prev, pageLine, next };
  }

  const pages = () => Math.max(1, Math.ceil(entries.length / PICKER_PAGE_SIZE));

  function render(focusIndex) {
    const { heading, hint, list, nav, prev, pageLine, next } = parts;
    heading.textContent = text('players_heading');
    hint.textContent = text('players_hint');
    prev.textContent = text('players_prev');
    next.textContent = text('players_next');
    const shown = entries.slice(page * PICKER_PAGE_SIZE, (page + 1) * PICKER_PAGE_SIZE);
    list.replaceChildren(...shown.map((entry) => {
      const item = el('li');
      const button = el('button', {
        type: 'button', class: 'players-choice' + (entry.player ? '' : ' is-guest'),
      }, entry.name);
      button.addEventListener('click', () => choose(entry));
      item.appendChild(button);
      return item;
    }));
    nav.hidden = pages() < 2;
    pageLine.textContent = text('players_page', { page: page + 1, pages: pages() });
    prev.disabled = page === 0;
    next.disabled = page >= pages() - 1;
    const buttons = list.querySelectorAll('button');
    if (focusIndex != null && buttons.length) buttons[Math.min(focusIndex, buttons.length - 1)].focus({ preventScroll: true });
  }

  function turn(step) {
    const to = Math.min(pages() - 1, Math.max(0, page + step));
    if (to === page) return;
    page = to;
    render(0);
  }

  // Opens on `players` (in dictionary order), the page of `currentId`'s
  // button first. `canCancel`: Escape keeps the player as they are.
  function open(players, { currentId = null, canCancel = false } = {}) {
    if (!parts) parts = build();
    if (parts.dialog.open) return;
    changedAt = now();
    onScreenChange();
    cancellable = canCancel;
    entries = players.map((p) => ({ player: p, name: p.name })).concat([{ player: null, name: text('players_guest') }]);
    // Switching: the focus on the one playing now; at start and after a
    // pause: on the first name, so nobody goes on as someone else by one press.
    const at = canCancel ? Math.max(0, entries.findIndex((e) => (e.player ? e.player.id : null) === currentId)) : 0;
    page = Math.floor(at / PICKER_PAGE_SIZE);
    showModal(parts.dialog);
    render(at % PICKER_PAGE_SIZE);
  }

  function close() {
    if (!parts || !parts.dialog.open) return;
    changedAt = now();
    onScreenChange();
    closeDialog(parts.dialog);
  }

  function choose(entry) {
    if (!parts.dialog.open || settling()) return;
    close();
    onChoose(entry.player);
  }

  return {
    open,
    close,
    get isOpen() { return !!parts && parts.dialog.open; },
  };
}

// --- the menu's greeting and its switch -----------------------------------------

// The greeting under the menu's title and the "사람 바꾸기" button at the
// head of the menu's row, made when first shown and taken out again when
// there are no players (the menu is then as it always was).
export function createMenuGreeting({ doc, menuInner, subtitle, row, text, onSwitch }) {
  const el = maker(doc);
  let greeting = null;
  let button = null;
  return {
    // `player`: the one chosen (null: the guest); `active`: players exist.
    show(active, player) {
      if (!active) {
        if (greeting) greeting.remove();
        if (button) button.remove();
        greeting = null;
        button = null;
        return;
      }
      if (!greeting) {
        greeting = el('p', { id: 'players-greeting', class: 'players-greeting', 'aria-live': 'polite' });
        subtitle.after(greeting);
        button = el('button', { type: 'button', id: 'players-switch', class: 'button button-secondary', 'aria-haspopup': 'dialog' });
        button.addEventListener('click', onSwitch);
        row.prepend(button);
      }
      const line = player ? text('players_greeting', { name: player.name }) : text('players_greeting_guest');
      if (greeting.textContent !== line) greeting.textContent = line;
      button.textContent = text('players_switch');
    },
    get button() { return button; },
  };
  // (menuInner is where both live; kept for the reader of this signature.)
}

// --- the idle return --------------------------------------------------------------

// Runs `onIdle()` once `limitMs` pass without a key, a press or a wheel turn
// while `allowed()` holds (the menu shows, nothing open, players exist).
// `clock` gives now(), setInterval and clearInterval (the window's, or a
// test's).
export function createIdleWatch({ win, limitMs = IDLE_MS, clock, allowed, onIdle }) {
  const c = clock || {
    now: () => Date.now(),
    setInterval: (f, ms) => win.setInterval(f, ms),
  };
  let last = c.now();
  const touch = () => { last = c.now(); };
  for (const type of ['keydown', 'pointerdown', 'touchstart', 'wheel', 'mousedown']) {
    win.addEventListener(type, touch, { capture: true, passive: true });
  }
  const check = () => {
    if (!allowed()) {
      last = c.now();
      return;
    }
    if (c.now() - last >= limitMs) {
      last = c.now();
      onIdle();
    }
  };
  c.setInterval(check, Math.max(50, Math.min(1000, Math.floor(limitMs / 10))));
  return { touch, check };
}

// --- the long press on the menu's title ------------------------------------------------

// A press (mouse or finger) held on `target` for `holdMs` runs `onHold()`;
// letting go earlier, or moving off, does nothing. The title shows the
// press filling up (the class "is-holding" and --hold from 0 to 1).
export function installHoldToOpen({ target, holdMs = HOLD_MS, onHold, enabled = () => true }) {
  const win = target.ownerDocument.defaultView;
  let timer = 0;
  let frame = 0;
  let started = 0;
  let pointer = null;

  function stop() {
    win.clearTimeout(timer);
    win.cancelAnimationFrame(frame);
    timer = 0;
    pointer = null;
    target.classList.remove('is-holding');
    target.style.removeProperty('--hold');
  }

  function paint() {
    if (!timer) return;
    target.style.setProperty('--hold', String(Math.min(1, (performance.now() - started) / holdMs)));
    frame = win.requestAnimationFrame(paint);
  }

  target.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary || event.button > 0 || !enabled()) return;
    stop();
    pointer = event.pointerId;
    started = performance.now();
    target.classList.add('is-holding');
    timer = win.setTimeout(() => {
      stop();
      onHold();
    }, holdMs);
    frame = win.requestAnimationFrame(paint);
  });
  const release = (event) => { if (pointer !== null && event.pointerId === pointer) stop(); };
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) target.addEventListener(type, release);
  // A finger held still would bring up the browser's menu instead.
  target.addEventListener('contextmenu', (event) => { if (timer || !enabled()) event.preventDefault(); });
  return { cancel: stop };
}

// --- the care worker's code ---------------------------------------------------------

const toHex = (bytes) => Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
const fromHex = (hex) => new Uint8Array((hex.match(/../g) || []).map((h) => parseInt(h, 16)));

async function derive(subtle, code, salt, iterations) {
  const key = await subtle.importKey('raw', new TextEncoder().encode(code), 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations }, key, 256);
  return new Uint8Array(bits);
}

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" of `code`.
export async function hashCode(code, crypto = globalThis.crypto, iterations = CODE_ITERATIONS) {
  const salt = crypto.getRandomValues(new Uint8Array(CODE_SALT_BYTES));
  const hash = await derive(crypto.subtle, code, salt, iterations);
  return `pbkdf2-sha256$${iterations}$${toHex(salt)}$${toHex(hash)}`;
}

// Whether `code` is the one `stored` was made of.
export async function codeMatches(code, stored, crypto = globalThis.crypto) {
  const m = /^pbkdf2-sha256\$(\d+)\$([0-9a-f]{32,})\$([0-9a-f]{64})$/.exec(String(stored || ''));
  if (!m) return false;
  const hash = await derive(crypto.subtle, code, fromHex(m[2]), Number(m[1]));
  const want = fromHex(m[3]);
  let diff = 0;
  for (let i = 0; i < want.length; i++) diff |= want[i] ^ hash[i];
  return diff === 0;
}

export const isCode = (code) => /^[0-9]{4}$/.test(code);

// --- the care worker's screen ------------------------------------------------------------

// "관리 화면", made the first time it opens. `store` is player_store.js's
// store, or null where the browser keeps none (`storeProblem`: the text
// key saying why). `storage()` gives localStorage, where the code's hash
// is kept. `onChanged()` runs after people were added, renamed or removed
// (main.js reads the list again); `onRemoved(id)` after a removal.
// `openOverview()` opens "모두의 기록". Closed, it gives the focus back where
// it was, or to `fallbackFocus` (a press on the title focuses nothing).
export function createAdminScreen({
  doc, text, store, storeProblem = null, storage, onChanged = async () => {}, onRemoved = () => {},
  openOverview = () => {}, bounceMs, now = () => performance.now(), onScreenChange = () => {},
  crypto = globalThis.crypto, fallbackFocus = null,
}) {
  const el = maker(doc);
  let parts = null;
  let players = [];
  let selected = null;       // the player picked in the list
  let view = 'main';
  let firstCode = null;      // the code typed once, while setting it
  let returnFocus = null;
  let changedAt = -Infinity;
  let busy = false;
  const settling = () => now() - changedAt < bounceMs;

  const storedCode = () => {
    try {
      return storage().getItem(CODE_KEY);
    } catch {
      return null;
    }
  };

  function build() {
    const dialog = el('dialog', {
      id: 'admin-dialog', class: 'admin-dialog', 'aria-labelledby': 'admin-title', 'aria-describedby': 'admin-prompt',
    });
    const card = el('div', { class: 'admin-card' });
    const heading = el('h2', { id: 'admin-title', class: 'admin-title' });
    const prompt = el('p', { id: 'admin-prompt', class: 'admin-prompt' });
    const list = el('ul', { id: 'admin-people', class: 'admin-people', 'aria-labelledby': 'admin-title' });
    const none = el('p', { id: 'admin-none', class: 'admin-none' });
    // One field for a name and for the code, labelled for what it takes.
    const field = el('div', { class: 'admin-field' });
    const label = el('label', { for: 'admin-input', id: 'admin-label', class: 'admin-label' });
    const input = el('input', { id: 'admin-input', class: 'admin-input', type: 'text', autocomplete: 'off', spellcheck: 'false' });
    const fieldHint = el('p', { id: 'admin-field-hint', class: 'admin-field-hint' });
    field.append(label, input, fieldHint);
    const problem = el('p', { id: 'admin-problem', class: 'admin-problem', role: 'alert' });
    const status = el('p', { id: 'admin-status', class: 'admin-status', role: 'status' });
    const actions = el('div', { class: 'admin-actions' });
    const button = (id, cls = 'button-secondary') => el('button', { type: 'button', id, class: 'button ' + cls });
    const b = {
      add: button('admin-add'), rename: button('admin-rename'), remove: button('admin-remove'),
      overview: button('admin-overview'), code: button('admin-code'), clearCode: button('admin-clear-code'),
      ok: button('admin-ok', 'button-primary'), cancel: button('admin-cancel'), close: button('admin-close', 'button-primary'),
    };
    actions.append(b.add, b.rename, b.remove, b.overview, b.code, b.clearCode, b.ok, b.cancel, b.close);
    card.append(heading, prompt, list, none, field, problem, status, actions);
    dialog.appendChild(card);
    doc.body.appendChild(dialog);

    const press = (fn) => () => { if (!settling() && !busy) fn(); };
    b.add.addEventListener('click', press(() => show('add')));
    b.rename.addEventListener('click', press(() => (selected ? show('rename') : say('admin_pick_first', true))));
    b.remove.addEventListener('click', press(() => (selected ? askRemove() : say('admin_pick_first', true))));
    b.overview.addEventListener('click', press(() => openOverview()));
    b.code.addEventListener('click', press(() => { firstCode = null; show('code-set'); }));
    b.clearCode.addEventListener('click', press(clearCode));
    b.ok.addEventListener('click', press(confirm));
    b.cancel.addEventListener('click', press(back));
    b.close.addEventListener('click', press(close));
    // A name is cut at twelve characters (not UTF-16 units) once the
    // input method has finished a syllable; a code keeps only digits.
    const trim = () => {
      const limit = view === 'add' || view === 'rename' ? NAME_MAX : 4;
      let value = input.value;
      if (limit === 4) value = value.replace(/[^0-9]/g, '');
      if (codePointCount(value) > limit) value = [...value].slice(0, limit).join('');
      if (value !== input.value) input.value = value;
    };
    input.addEventListener('input', (event) => { if (!event.isComposing) trim(); });
    input.addEventListener('compositionend', trim);
    installDialogKeys(dialog, {
      onEscape: () => { if (!busy) back(); },
      onSubmit: () => { if (!busy && !settling()) confirm(); },
      onArrow: (step) => moveFocus(doc, [...list.querySelectorAll('button')], step),
    });
    dialog.addEventListener('close', () => {
      const back = returnFocus && returnFocus !== doc.body && doc.contains(returnFocus) && !returnFocus.closest('[hidden]');
      const target = back ? returnFocus : fallbackFocus;
      returnFocus = null;
      if (target && typeof target.focus === 'function') target.focus({ preventScroll: true });
    });
    return { dialog, heading, prompt, list, none, field, label, input, fieldHint, problem, status, b };
  }

  function say(key, isProblem = false, values = {}) {
    const t = key ? text(key, values) : '';
    if (isProblem) {
      parts.problem.textContent = t;
      parts.status.textContent = '';
    } else {
      parts.status.textContent = t;
      parts.problem.textContent = '';
    }
  }

  const sayFailure = (error, fallback) => {
    const key = error instanceof PlayerStoreError && /^name_/.test(error.textKey) ? error.textKey : fallback;
    say(key, true);
  };

  function renderList() {
    const { list, none } = parts;
    list.replaceChildren(...players.map((p) => {
      const item = el('li');
      const choice = el('button', {
        type: 'button', class: 'admin-person', 'aria-pressed': selected && selected.id === p.id ? 'true' : 'false',
      }, p.name);
      choice.addEventListener('click', () => {
        if (busy) return;
        selected = p;
        renderList();
        say('');
        list.querySelectorAll('button')[players.indexOf(p)].focus({ preventScroll: true });
      });
      item.appendChild(choice);
      return item;
    }));
    none.textContent = text('admin_none');
    none.hidden = players.length > 0 || !store;
  }

  // The screen's views: 'code' (asked before anything), 'main', 'add',
  // 'rename', 'remove', 'code-set', 'code-again'.
  function show(next, { keepMessage = false } = {}) {
    view = next;
    const p = parts;
    const { b } = p;
    p.heading.textContent = text('admin_heading');
    for (const [key, node] of Object.entries({
      add: 'admin_add', rename: 'admin_rename', remove: 'admin_remove', overview: 'admin_overview',
      code: 'admin_code', clearCode: 'code_clear', close: 'admin_close', cancel: 'name_cancel', ok: 'name_ok',
    })) b[key].textContent = text(node);
    const isMain = next === 'main';
    const isName = next === 'add' || next === 'rename';
    const isCodeField = next === 'code' || next === 'code-set' || next === 'code-again';
    p.list.hidden = !isMain || !store;
    p.none.hidden = !isMain || players.length > 0 || !store;
    p.field.hidden = !isName && !isCodeField;
    for (const key of ['add', 'rename', 'remove', 'overview', 'code']) b[key].hidden = !isMain || !store;
    b.clearCode.hidden = !isMain || !store || !storedCode();
    b.close.hidden = !isMain && next !== 'code';
    b.ok.hidden = isMain;
    b.cancel.hidden = isMain || next === 'code';
    b.ok.textContent = text(next === 'remove' ? 'remove_yes' : 'name_ok');
    b.cancel.textContent = text(next === 'remove' ? 'remove_no' : 'name_cancel');
    if (!keepMessage) say('');

    let promptText = '';
    if (isMain) promptText = store ? text('admin_hint') : text(storeProblem || 'page_players_unavailable');
    else if (next === 'add') promptText = text('name_add_prompt');
    else if (next === 'rename') promptText = text('name_rename_prompt', { name: selected.name });
    else if (next === 'code') promptText = text('code_ask');
    else if (next === 'code-set') promptText = text('code_set_prompt');
    else if (next === 'code-again') promptText = text('code_set_again');
    else if (next === 'remove') promptText = text('remove_question', { name: selected.name });
    p.prompt.textContent = promptText;

    if (isName) {
      p.label.textContent = text('page_name_label');
      p.input.type = 'text';
      p.input.removeAttribute('inputmode');
      p.input.removeAttribute('pattern');
      p.input.setAttribute('autocomplete', 'off');
      p.input.value = next === 'rename' ? selected.name : '';
      p.fieldHint.textContent = text('name_input_hint');
    } else if (isCodeField) {
      p.label.textContent = text('page_code_label');
      p.input.type = 'password';
      p.input.setAttribute('inputmode', 'numeric');
      p.input.setAttribute('pattern', '[0-9]*');
      p.input.setAttribute('autocomplete', next === 'code' ? 'current-password' : 'new-password');
      p.input.value = '';
      p.fieldHint.textContent = text('name_input_hint');
    }
    if (isMain) renderList();
    if (isName || isCodeField) p.input.focus({ preventScroll: true });
    else if (isMain) {
      const first = selected && p.list.querySelector('button[aria-pressed="true"]');
      (first || (store ? b.add : b.close)).focus({ preventScroll: true });
    } else if (next === 'remove') b.cancel.focus({ preventScroll: true });
  }

  async function refresh() {
    if (!store) return;
    try {
      players = await store.players();
    } catch {
      players = [];
      say('page_players_storage_failed', true);
    }
    if (selected) selected = players.find((p) => p.id === selected.id) || null;
  }

  async function work(fn) {
    busy = true;
    try {
      await fn();
    } finally {
      busy = false;
    }
  }

  async function askRemove() {
    await work(async () => {
      let games = 0;
      try {
        games = await store.gamesOf(selected.id);
      } catch {
        say('admin_remove_failed', true);
        return;
      }
      show('remove');
      const line = games > 0 ? text('remove_games', { games }) : text('remove_no_games');
      parts.prompt.textContent = text('remove_question', { name: selected.name }) + ' ' + line;
    });
  }

  function confirm() {
    if (view === 'add' || view === 'rename') return work(saveName);
    if (view === 'remove') return work(removeSelected);
    if (view === 'code') return work(checkCode);
    if (view === 'code-set' || view === 'code-again') return work(setCode);
    return undefined;
  }

  async function saveName() {
    const name = tidyName(parts.input.value);
    const problem = nameProblem(name, players, view === 'rename' ? selected.id : null);
    if (problem) {
      say(problem, true);
      parts.input.focus({ preventScroll: true });
      return;
    }
    try {
      const player = view === 'add' ? await store.add(name) : await store.rename(selected.id, name);
      const wasAdd = view === 'add';
      selected = player;
      await refresh();
      await onChanged();
      show('main');
      say(wasAdd ? 'admin_added' : 'admin_renamed', false, { name: player.name });
    } catch (error) {
      sayFailure(error, 'admin_save_failed');
      parts.input.focus({ preventScroll: true });
    }
  }

  async function removeSelected() {
    const gone = selected;
    try {
      await store.remove(gone.id);
    } catch {
      show('main');
      say('admin_remove_failed', true);
      return;
    }
    selected = null;
    await refresh();
    onRemoved(gone.id);
    await onChanged();
    show('main');
    say('admin_removed', false, { name: gone.name });
  }

  async function checkCode() {
    const code = parts.input.value;
    let right = false;
    try {
      right = isCode(code) && await codeMatches(code, storedCode(), crypto);
    } catch {
      right = false;
    }
    if (!right) {
      parts.input.value = '';
      say('code_wrong', true);
      parts.input.focus({ preventScroll: true });
      return;
    }
    await refresh();
    show('main');
  }

  async function setCode() {
    const code = parts.input.value;
    if (!isCode(code)) {
      parts.input.value = '';
      say('code_wrong', true);
      parts.input.focus({ preventScroll: true });
      return;
    }
    if (view === 'code-set') {
      firstCode = code;
      show('code-again');
      return;
    }
    if (code !== firstCode) {
      firstCode = null;
      show('code-set');
      say('code_set_mismatch', true);
      return;
    }
    firstCode = null;
    try {
      const hashed = await hashCode(code, crypto);
      storage().setItem(CODE_KEY, hashed);
    } catch {
      show('main');
      say('code_save_failed', true);
      return;
    }
    show('main');
    say('code_set_done');
  }

  function clearCode() {
    try {
      storage().removeItem(CODE_KEY);
    } catch {
      say('code_save_failed', true);
      return;
    }
    show('main');
    say('code_cleared');
  }

  // Escape and 취소: back to the list from a step; from the list, closed.
  function back() {
    if (view === 'main' || view === 'code') close();
    else {
      firstCode = null;
      show('main');
    }
  }

  async function open() {
    if (!parts) parts = build();
    if (parts.dialog.open || settling()) return;
    changedAt = now();
    onScreenChange();
    returnFocus = doc.activeElement;
    selected = null;
    showModal(parts.dialog);
    if (store && storedCode()) {
      show('code');
      return;
    }
    show('main');
    await refresh();
    if (parts.dialog.open && view === 'main') show('main', { keepMessage: true });
  }

  function close() {
    if (!parts || !parts.dialog.open) return;
    changedAt = now();
    onScreenChange();
    firstCode = null;
    closeDialog(parts.dialog);
  }

  return {
    open,
    close,
    get isOpen() { return !!parts && parts.dialog.open; },
  };
}

export { GUEST_NAME };
