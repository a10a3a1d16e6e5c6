// The records view of the page: the player's last sessions as a bar chart,
// this week and the week before in two lines, and the same rows as a plain
// table for screen readers and for printing.
//
// It shows the rows this browser keeps (readStoredText), or a session file
// chosen from the disk with its "open file" button (the desktop program's,
// for example), which is only read: nothing of it is kept.
//
// Every text goes into the page with textContent or as SVG text nodes,
// never as markup; the texts come from TEXTS, the colours from PALETTE.
import { BOUNCE_MS, PALETTE, SESSION_FILE, SESSION_KEY, TEXTS } from './facts.js';
import { readChosenFile, readSessionText, NO_ROWS } from './records_reader.js';
import {
  buildModel, checkedTexts, fillText, localNow, noteText, weekLines,
} from './records_figures.js';
import { createRecordsChart } from './records_chart.js';

// Builds the view into `dialog` (an empty <dialog>) and opens it from
// `openButton`. `readStoredText()` gives the kept rows as session-file text.
// `sessionFile` and `gameKey` (a value, or a function giving the current
// one) name the file and the game whose rows the view shows. `heading()`,
// when given, gives the view's heading (a player's records); else it is the
// records' own. Gives { open, close }. Presses on the view's buttons and on `openButton`
// that come within `bounceMs` of the view opening or closing are let go.
export function createRecordsView({
  dialog, openButton, readStoredText, texts: textTable = TEXTS, palette = PALETTE, bounceMs = BOUNCE_MS,
  sessionFile = SESSION_FILE, gameKey = SESSION_KEY, now = () => performance.now(), heading = null,
}) {
  const current = (value) => (typeof value === 'function' ? value() : value);
  const texts = checkedTexts(textTable);
  const doc = dialog.ownerDocument;
  const win = doc.defaultView;

  function el(tag, attrs, text) {
    const node = doc.createElement(tag);
    for (const [name, value] of Object.entries(attrs || {})) node.setAttribute(name, value);
    if (text != null) node.textContent = String(text);
    return node;
  }

  // The chart and the table (records_chart.js, shared with "모두의 기록").
  const chartDrawing = createRecordsChart({ doc, texts, palette, prefix: 'records' });
  const { svg } = chartDrawing;

  function setText(node, text) { node.textContent = text == null ? '' : String(text); }

  // The dialog's parts, made once.
  const card = el('div', { class: 'records-card' });
  const title = el('h2', { id: 'records-title', class: 'records-title' }, texts.records_title);
  const source = el('p', { id: 'records-source', class: 'records-source' });
  // On paper "this week" needs its date.
  const printed = el('p', { id: 'records-printed', class: 'records-printed' });
  const legend = el('div', { class: 'records-legend' });
  legend.appendChild(el('p', {}, texts.records_legend));
  const stoppedLegend = el('p', { class: 'records-legend-stopped' });
  const swatch = svg('svg', { width: 28, height: 28, 'aria-hidden': 'true', focusable: 'false', class: 'records-swatch' });
  stoppedLegend.appendChild(swatch);
  stoppedLegend.appendChild(doc.createTextNode(texts.records_stopped_legend));
  legend.appendChild(stoppedLegend);
  const chart = el('div', { id: 'records-chart', class: 'records-chart' });
  const summary = el('ul', { id: 'records-summary', class: 'records-summary' });
  const note = el('p', { id: 'records-note-line', class: 'records-note', role: 'status' });
  // A table cannot be made smaller than its rows, so the box that keeps it
  // off the screen is a div around it.
  const tableBox = el('div', { class: 'records-table-box' });
  const table = el('table', { id: 'records-table', class: 'records-table' });
  tableBox.appendChild(table);
  const actions = el('div', { class: 'records-actions' });
  const fileInput = el('input', { type: 'file', accept: '.csv,text/csv,text/plain', id: 'records-file', hidden: '' });
  const fileButton = el('button', { type: 'button', id: 'records-open-file', class: 'button button-secondary' },
    texts.page_records_open_file);
  const printButton = el('button', { type: 'button', id: 'records-print', class: 'button button-secondary' },
    texts.page_records_print);
  const closeButton = el('button', { type: 'button', id: 'records-close', class: 'button button-primary' },
    texts.page_records_close);
  actions.append(fileButton, printButton, closeButton);
  card.append(title, source, printed, legend, chart, summary, note, tableBox, fileInput, actions);
  dialog.appendChild(card);
  dialog.setAttribute('aria-labelledby', 'records-title');
  dialog.setAttribute('aria-describedby', 'records-summary');

  swatch.appendChild(chartDrawing.hatchPattern('records-hatch-swatch'));
  chartDrawing.drawSwatch(swatch, 0, 0, 28, 28, 'records-hatch-swatch');

  let shown = null;  // { model, sourceText, noteText }

  function render() {
    if (!shown) return;
    const { model } = shown;
    setText(source, shown.sourceText);
    const today = new Date();
    setText(printed, fillText(texts.page_records_printed_on, {
      date: fillText(texts.page_records_date,
        { year: today.getFullYear(), month: today.getMonth() + 1, day: today.getDate() }),
    }));
    legend.hidden = !model.bars.length;
    summary.replaceChildren();
    if (model.bars.length) {
      for (const line of weekLines(model, texts)) summary.appendChild(el('li', {}, line));
    }
    summary.hidden = !model.bars.length;
    setText(note, shown.noteText);
    chartDrawing.drawChart(chart, model);
    chartDrawing.drawTable(table, model);
  }

  function show(contents, sourceText, fromFile, failure) {
    const model = buildModel(contents, localNow());
    shown = { model, sourceText, noteText: noteText(model, { fromFile, failure }, texts, current(sessionFile)) };
    render();
  }

  function storedText() {
    try {
      return readStoredText() || '';
    } catch (e) {
      return '';
    }
  }

  let returnFocus = null;
  // One press is one action: the second tap of a double tap, or a bounce,
  // lands on whatever the first one brought up. So for a moment after the
  // view opens or closes, presses on its buttons and on the menu's button
  // that opens it are let go.
  let changedAt = -Infinity;
  const settling = () => now() - changedAt < bounceMs;

  function open() {
    if (dialog.open || settling()) return;
    changedAt = now();
    returnFocus = doc.activeElement;
    setText(title, (heading && heading()) || texts.records_title);
    if (typeof dialog.showModal === 'function') dialog.showModal();
    else dialog.setAttribute('open', '');
    show(readSessionText(storedText(), current(gameKey)), texts.page_records_source_browser, false, null);
    closeButton.focus({ preventScroll: true });
  }

  function close() {
    if (!dialog.open) return;
    changedAt = now();
    if (typeof dialog.close === 'function') dialog.close();
    else dialog.removeAttribute('open');
  }

  dialog.addEventListener('close', () => {
    shown = null;
    const target = returnFocus && doc.contains(returnFocus) && !returnFocus.closest('[hidden]') ? returnFocus : openButton;
    returnFocus = null;
    if (target && typeof target.focus === 'function') target.focus({ preventScroll: true });
  });

  // While the dialog is open no key reaches the game underneath: the game
  // listens on the whole window and would start a game on Space or open its
  // guide on I. The keys still do their own work in the dialog (Tab, and
  // Space or Return on a button). Escape closes the dialog.
  for (const type of ['keydown', 'keypress', 'keyup']) {
    win.addEventListener(type, (event) => {
      if (!dialog.open) return;
      event.stopImmediatePropagation();
      if (type === 'keydown' && event.key === 'Escape') {
        event.preventDefault();
        close();
      }
    }, true);
  }
  // The browser's own close request (Escape, or the back gesture of a
  // tablet) closes it the same way. A press on the backdrop beside the card
  // does nothing, so a hand brushing the screen does not lose the view.
  dialog.addEventListener('cancel', (event) => { event.preventDefault(); close(); });

  openButton.addEventListener('click', open);
  closeButton.addEventListener('click', () => { if (!settling()) close(); });
  printButton.addEventListener('click', () => { if (!settling()) win.print(); });
  fileButton.addEventListener('click', () => { if (!settling()) fileInput.click(); });
  fileInput.addEventListener('change', () => {
    const file = fileInput.files && fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    const label = fillText(texts.page_records_source_file, { name: file.name });
    readChosenFile(file, current(gameKey)).then(({ contents, failure }) => {
      if (dialog.open) show(contents, label, true, failure);
    }, () => {
      if (dialog.open) show(NO_ROWS, label, true, 'unreadable');
    });
  });

  let resizeTimer = null;
  win.addEventListener('resize', () => {
    if (!dialog.open) return;
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(render, 100);
  });

  return { open, close };
}
