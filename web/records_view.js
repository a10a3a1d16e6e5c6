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
  barShare, barTexts, buildModel, checkedTexts, fillText, localNow, noteText, weekLines,
} from './records_figures.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const FONT = 22;      // the guide's size: the smallest text of the page
const LINE = 30;      // a line of it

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

  function svg(tag, attrs, text) {
    const node = doc.createElementNS(SVG_NS, tag);
    for (const [name, value] of Object.entries(attrs || {})) node.setAttribute(name, String(value));
    if (text != null) node.textContent = String(text);
    return node;
  }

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

  function drawSwatch(target, x, y, w, h, id) {
    target.appendChild(svg('rect', { x, y, width: w, height: h, fill: palette.accent }));
    target.appendChild(svg('rect', { x, y, width: w, height: h, fill: 'url(#' + id + ')' }));
  }

  function hatchPattern(id) {
    const defs = svg('defs');
    const pattern = svg('pattern', { id, patternUnits: 'userSpaceOnUse', width: 10, height: 10,
      patternTransform: 'rotate(45)' });
    pattern.appendChild(svg('rect', { x: 0, y: 0, width: 4, height: 10, fill: palette.black }));
    defs.appendChild(pattern);
    return defs;
  }
  swatch.appendChild(hatchPattern('records-hatch-swatch'));
  drawSwatch(swatch, 0, 0, 28, 28, 'records-hatch-swatch');

  // Widths of texts in the page's face, for placing them in the chart.
  const measureContext = doc.createElement('canvas').getContext('2d');
  function textWidth(text, size) {
    if (!measureContext) return String(text).length * size * 0.6;
    measureContext.font = '800 ' + size + 'px ' + win.getComputedStyle(doc.body).fontFamily;
    return measureContext.measureText(String(text)).width;
  }

  const axisText = (p) => fillText(texts.records_percent, { percent: p });

  function drawChart(model) {
    chart.replaceChildren();
    if (!model.bars.length) return;
    const stopped = texts.records_stopped;
    const width = Math.max(320, Math.floor(chart.clientWidth || 900));
    const axisWidth = Math.ceil(textWidth(axisText(100), FONT)) + 10;
    const plotX = axisWidth + 6;
    const plotWidth = width - plotX - 4;
    const slots = Math.max(model.bars.length, 10);
    const slot = plotWidth / slots;
    const trackWidth = Math.max(6, Math.floor(slot * 2 / 3));
    const oneLineLabel = textWidth(stopped, FONT) <= trackWidth + 8;
    const dayRows = slot >= textWidth('28', FONT) + 12 ? 1 : 2;
    const labelRows = oneLineLabel ? 1 : 2;
    const plotY = 8 + labelRows * LINE + 4;
    // Tall enough to read, low enough that the whole view fits the window.
    const viewHeight = win.innerHeight || 900;
    const plotHeight = Math.max(160, Math.min(320, Math.round(width * 0.3), Math.round(viewHeight * 0.26)));
    const dayTop = plotY + plotHeight + 8;
    const monthTop = dayTop + dayRows * LINE;
    const height = monthTop + LINE + 8;

    const image = svg('svg', { width, height, viewBox: '0 0 ' + width + ' ' + height,
      role: 'img', 'aria-labelledby': 'records-chart-title', class: 'records-svg' });
    image.appendChild(svg('title', { id: 'records-chart-title' },
      fillText(texts.page_records_chart_label, { count: model.bars.length })));
    image.appendChild(hatchPattern('records-hatch'));

    for (const p of [0, 50, 100]) {
      const y = plotY + plotHeight - plotHeight * p / 100;
      image.appendChild(svg('text', { x: plotX - 10, y, 'text-anchor': 'end', 'dominant-baseline': 'central',
        'font-size': FONT, class: 'records-axis' }, axisText(p)));
    }
    image.appendChild(svg('rect', { x: plotX, y: plotY + plotHeight / 2 - 1, width: plotWidth, height: 2,
      fill: palette.light_gray }));

    const tracks = [];
    model.bars.forEach((bar, i) => {
      const x = Math.round(plotX + i * slot + (slot - trackWidth) / 2);
      tracks.push({ x, right: x + trackWidth });
      const words = barTexts(bar, texts);
      const group = svg('g', { class: 'records-bar' + (bar.endedEarly ? ' is-stopped' : ''),
        'data-right': bar.right, 'data-given': bar.given, 'data-date': words.dataDate,
        'data-stopped': bar.endedEarly ? 'true' : 'false' });
      group.appendChild(svg('rect', { x, y: plotY, width: trackWidth, height: plotHeight, fill: palette.soft_blue,
        class: 'records-track' }));
      const h = Math.round(plotHeight * barShare(bar));
      group.appendChild(svg('rect', { x, y: plotY + plotHeight - h, width: trackWidth, height: h,
        fill: bar.endedEarly ? palette.accent : palette.header, class: 'records-fill' }));
      if (bar.endedEarly) {
        if (h > 0) {
          group.appendChild(svg('rect', { x, y: plotY + plotHeight - h, width: trackWidth, height: h,
            fill: 'url(#records-hatch)' }));
        }
        const cx = x + trackWidth / 2;
        if (oneLineLabel) {
          group.appendChild(svg('text', { x: cx, y: plotY - 8, 'text-anchor': 'middle', 'font-size': FONT,
            class: 'records-stopped-label' }, stopped));
        } else {
          Array.from(stopped).slice(0, 2).forEach((ch, k, all) => {
            group.appendChild(svg('text', { x: cx, y: plotY - 8 - (all.length - 1 - k) * LINE, 'text-anchor': 'middle',
              'font-size': FONT, class: 'records-stopped-label' }, ch));
          });
        }
      }
      group.appendChild(svg('title', {}, words.title));
      image.appendChild(group);
    });

    // One day label under each day's bars; the month where it changes.
    const lastDayRight = [-Infinity, -Infinity];
    let lastMonthRight = -Infinity;
    let lastMonth = null;
    let groupIndex = 0;
    for (let i = 0; i < model.bars.length; groupIndex++) {
      let j = i;
      const b = model.bars[i];
      while (j + 1 < model.bars.length && model.bars[j + 1].year === b.year && model.bars[j + 1].month === b.month &&
             model.bars[j + 1].day === b.day) j++;
      const center = (tracks[i].x + tracks[j].right) / 2;
      const dayWidth = textWidth(String(b.day), FONT);
      const row = dayRows > 1 ? groupIndex % 2 : 0;
      if (center - dayWidth / 2 >= lastDayRight[row] + 4) {
        image.appendChild(svg('text', { x: center, y: dayTop + row * LINE + FONT, 'text-anchor': 'middle',
          'font-size': FONT, class: 'records-day' }, b.day));
        lastDayRight[row] = center + dayWidth / 2;
      }
      const monthKey = b.year * 12 + b.month;
      if (monthKey !== lastMonth) {
        const monthText = fillText(texts.records_month, { month: b.month });
        const mx = Math.max(tracks[i].x, lastMonthRight + 12);
        const monthWidth = textWidth(monthText, FONT);
        if (mx + monthWidth <= width) {
          image.appendChild(svg('text', { x: mx, y: monthTop + FONT, 'font-size': FONT, class: 'records-month' },
            monthText));
          lastMonthRight = mx + monthWidth;
        }
        lastMonth = monthKey;
      }
      i = j + 1;
    }
    chart.appendChild(image);
  }

  const COLUMNS = ['date', 'start', 'right', 'given', 'percent', 'time', 'ending'];

  function drawTable(model) {
    table.replaceChildren();
    if (!model.bars.length) { table.hidden = true; return; }
    table.hidden = false;
    table.appendChild(el('caption', {}, texts.page_records_table_caption));
    const head = el('thead');
    const headRow = el('tr');
    for (const name of COLUMNS) headRow.appendChild(el('th', { scope: 'col' }, texts['page_records_column_' + name]));
    head.appendChild(headRow);
    table.appendChild(head);
    const body = el('tbody');
    for (const bar of model.bars) {
      const words = barTexts(bar, texts);
      const tr = el('tr');
      tr.appendChild(el('th', { scope: 'row' }, words.date));
      tr.appendChild(el('td', {}, words.start));
      tr.appendChild(el('td', {}, bar.right));
      tr.appendChild(el('td', {}, bar.given));
      tr.appendChild(el('td', {}, words.percent));
      tr.appendChild(el('td', {}, words.duration));
      tr.appendChild(el('td', {}, words.ending));
      body.appendChild(tr);
    }
    table.appendChild(body);
  }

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
    drawChart(model);
    drawTable(model);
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
