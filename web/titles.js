// The program's titles in the page: which one this device plays (the choice
// is remembered in localStorage), the page's texts of that title, and the
// page's own dialog that chooses it ("무엇을 할까요?"), opened from the
// menu's "다른 게임" button. The game is told a choice by the page action
// "title:<id>" (main.js sends it).
//
// Every text goes into the page as text (textContent, attributes), never as
// markup.

// Where the chosen title's id is remembered.
export const TITLE_STORAGE_KEY = 'larnivo_title';
// The page action that switches the game to a title.
export const TITLE_ACTION_PREFIX = 'title:';

export const titleAction = (id) => TITLE_ACTION_PREFIX + id;

// The remembered title of `titles`, or the first one when none was chosen on
// this device, the id is not (or no longer) one of them, or the storage
// cannot be read.
export function rememberedTitle(titles, storage) {
  let id = null;
  try {
    id = storage().getItem(TITLE_STORAGE_KEY);
  } catch {
    id = null;
  }
  return titles.find((t) => t.id === id) || titles[0];
}

// Remembers the chosen id; gives whether it could.
export function rememberTitle(storage, id) {
  try {
    storage().setItem(TITLE_STORAGE_KEY, id);
    return true;
  } catch {
    return false;
  }
}

// Writes the texts of `texts` where the page shows texts of a title: every
// element written with data-text="key" and every attribute data-text-NAME=
// "key" (as the packaging fills them). Only the keys whose text differs from
// `was` (the texts shown so far) are written, so a text the page changes as
// it goes (the loading's share) stays as it is when the titles share it.
export function applyTitleTexts(doc, texts, was) {
  const differs = (key) => typeof texts[key] === 'string' && (!was || was[key] !== texts[key]);
  for (const el of doc.querySelectorAll('[data-text]')) {
    const key = el.getAttribute('data-text');
    if (differs(key)) el.textContent = texts[key];
  }
  for (const el of doc.querySelectorAll('*')) {
    for (const attr of Array.from(el.attributes)) {
      if (!attr.name.startsWith('data-text-')) continue;
      if (differs(attr.value)) el.setAttribute(attr.name.slice('data-text-'.length), texts[attr.value]);
    }
  }
}

// The chooser, built into `dialog` (an empty <dialog>) and opened from
// `openButton`: one large button per title with its name and line, the
// current one marked, and a close button. Arrow keys move between the
// titles, Space or Return (a button's own press), a click or a tap chooses;
// Escape or 닫기 closes. `onChoose(title)` runs once per choice of another
// title. Presses within `bounceMs` of the dialog opening or closing are let
// go, as in the records view; `onScreenChange()` runs at once when it opens
// or closes (the page's press gate: the second press of a double click must
// not reach what lies under the dialog, before its close event comes).
export function createTitleChooser({
  dialog, openButton, titles, text, current, onChoose, bounceMs, now = () => performance.now(),
  onScreenChange = () => {},
}) {
  const doc = dialog.ownerDocument;
  const win = doc.defaultView;

  function el(tag, attrs, content) {
    const node = doc.createElement(tag);
    for (const [name, value] of Object.entries(attrs || {})) node.setAttribute(name, value);
    if (content != null) node.textContent = String(content);
    return node;
  }

  const card = el('div', { class: 'chooser-card' });
  const heading = el('h2', { id: 'chooser-title', class: 'chooser-title' });
  const list = el('ul', { class: 'chooser-list', 'aria-labelledby': 'chooser-title' });
  const choices = titles.map((title) => {
    const button = el('button', { type: 'button', class: 'chooser-choice', 'data-title': title.id });
    const name = el('span', { class: 'chooser-name' }, title.name);
    const line = el('span', { class: 'chooser-line' }, title.line);
    const mark = el('span', { class: 'chooser-current' });
    button.append(name, line, mark);
    const item = el('li');
    item.appendChild(button);
    list.appendChild(item);
    return { title, button, mark };
  });
  const closeButton = el('button', { type: 'button', id: 'chooser-close', class: 'button button-secondary' });
  const actions = el('div', { class: 'chooser-actions' });
  actions.appendChild(closeButton);
  card.append(heading, list, actions);
  dialog.appendChild(card);
  dialog.setAttribute('aria-labelledby', 'chooser-title');

  // The texts of the title shown, and which title is the current one.
  function fill() {
    heading.textContent = text('page_chooser_title');
    closeButton.textContent = text('page_chooser_close');
    const id = current().id;
    for (const c of choices) {
      const isCurrent = c.title.id === id;
      c.mark.textContent = isCurrent ? text('page_chooser_current') : '';
      c.mark.hidden = !isCurrent;
      if (isCurrent) c.button.setAttribute('aria-current', 'true');
      else c.button.removeAttribute('aria-current');
    }
  }

  let returnFocus = null;
  let changedAt = -Infinity;
  const settling = () => now() - changedAt < bounceMs;

  function open() {
    if (dialog.open || settling()) return;
    changedAt = now();
    onScreenChange();
    returnFocus = doc.activeElement;
    fill();
    if (typeof dialog.showModal === 'function') dialog.showModal();
    else dialog.setAttribute('open', '');
    const here = choices.find((c) => c.title.id === current().id) || choices[0];
    here.button.focus({ preventScroll: true });
  }

  function close() {
    if (!dialog.open) return;
    changedAt = now();
    onScreenChange();
    if (typeof dialog.close === 'function') dialog.close();
    else dialog.removeAttribute('open');
  }

  function choose(title) {
    if (!dialog.open || settling()) return;
    const changed = title.id !== current().id;
    close();
    if (changed) onChoose(title);
  }

  dialog.addEventListener('close', () => {
    const target = returnFocus && doc.contains(returnFocus) && !returnFocus.closest('[hidden]') ? returnFocus : openButton;
    returnFocus = null;
    if (target && typeof target.focus === 'function') target.focus({ preventScroll: true });
  });

  // The arrows move the focus along the titles (and from 닫기 back to them).
  function move(step) {
    const buttons = choices.map((c) => c.button);
    const at = buttons.indexOf(doc.activeElement);
    let next;
    if (at < 0) next = step > 0 ? 0 : buttons.length - 1;
    else next = Math.min(buttons.length - 1, Math.max(0, at + step));
    buttons[next].focus({ preventScroll: true });
  }

  // While the dialog is open no key reaches the game underneath (it listens
  // on the whole window); the keys do their own work in the dialog: Tab,
  // Space or Return on a button, the arrows, Escape.
  const STEPS = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
  for (const type of ['keydown', 'keypress', 'keyup']) {
    win.addEventListener(type, (event) => {
      if (!dialog.open) return;
      event.stopImmediatePropagation();
      if (type !== 'keydown') return;
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
      } else if (event.key in STEPS && !event.altKey && !event.ctrlKey && !event.metaKey) {
        event.preventDefault();
        move(STEPS[event.key]);
      }
    }, true);
  }
  // The browser's own close request (Escape, a tablet's back gesture).
  dialog.addEventListener('cancel', (event) => { event.preventDefault(); close(); });

  openButton.addEventListener('click', open);
  closeButton.addEventListener('click', () => { if (!settling()) close(); });
  for (const c of choices) c.button.addEventListener('click', () => choose(c.title));

  return { open, close, get isOpen() { return dialog.open; } };
}
