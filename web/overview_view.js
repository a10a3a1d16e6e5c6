// "모두의 기록": the care worker's overview of everyone who plays on this
// device, one title at a time, opened from the care worker's screen.
//
//   - a switch of the titles (their names), starting with the current one;
//   - one line per player in dictionary order, then the guest "손님" when the
//     guest has games: this week and last week ("{games}판, {minutes}분"),
//     the last five games' share of right answers, the day of the latest
//     game, and the trend of the last ten games as a small line with its
//     words for those who do not see it (overview_figures.js);
//   - a player's name is a button: it shows that player's chart, the records
//     view's own (records_chart.js), with 돌아가기;
//   - 인쇄하기 prints the table (overview.css holds the paper's layout);
//   - 모두의 기록 내려받기 downloads the merged file of every title and
//     player (csv.js joinMergedRows);
//   - 파일 열기 shows one or several session or merged files chosen from the
//     disk instead, marked as opened files. They are only read: nothing of
//     them is kept anywhere. A file that cannot be read is named with the
//     reason; the others are shown.
//
// The rows come from `source` (the player store and this device's own
// rows); every text goes in as text, never as markup.
import { BOUNCE_MS, CSV_COLUMNS, PALETTE } from './facts.js';
import { joinMergedRows, mergedFileName, readPlayerRows } from './csv.js';
import { MAX_FILE_BYTES, typedFields, typedRecord } from './records_reader.js';
import { buildModel, checkedTexts, fillText, localNow, weekLines } from './records_figures.js';
import { createRecordsChart } from './records_chart.js';
import { buildOverview, comparePlayers, overviewCells } from './overview_figures.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const TREND_WIDTH = 150;
const TREND_HEIGHT = 44;

// A download of `bytes` under `fileName`, as a link the page presses.
export function downloadBytes(doc, fileName, bytes, type = 'text/csv') {
  const win = doc.defaultView;
  const url = win.URL.createObjectURL(new win.Blob([bytes], { type }));
  const link = doc.createElement('a');
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  doc.body.appendChild(link);
  link.click();
  link.remove();
  win.setTimeout(() => win.URL.revokeObjectURL(url), 10000);
}

// `texts`: a table of texts, or the page's text(key) function.
function textTable(texts) {
  if (typeof texts !== 'function') return checkedTexts(texts);
  return new Proxy({}, { get: (_, key) => texts(String(key)) });
}

// Builds the dialog into `document` (appended to its body) and gives
// { open(currentTitleId), close(), isOpen }.
//   titles   the facts' TITLES: id, name, session_key, session_file
//   source   { players: async () => [{ id, name }],
//              rows: async (id, sessionFile) => [twelve fields...] (id null: the guest's) }
//   now      the clock of the figures: () => a Date (or milliseconds)
//   download (fileName, bytes): hands the merged file to the browser
//   win      where it listens for keys and for the window's size, and prints
//            (the document's window by default)
// Presses on the dialog's buttons within `bounceMs` of the dialog opening,
// closing or changing what it shows are let go (one press, one action).
export function createOverviewView({
  document: doc, texts: rawTexts, titles, source, now = () => new Date(),
  download = (fileName, bytes) => downloadBytes(doc, fileName, bytes),
  palette = PALETTE, bounceMs = BOUNCE_MS, clock = () => performance.now(), win = doc.defaultView,
}) {
  const texts = textTable(rawTexts);
  const dateNow = () => { const t = now(); return t instanceof Date ? t : new Date(t); };

  function el(tag, attrs, text) {
    const node = doc.createElement(tag);
    for (const [name, value] of Object.entries(attrs || {})) {
      if (value !== false && value != null) node.setAttribute(name, value === true ? '' : String(value));
    }
    if (text != null) node.textContent = String(text);
    return node;
  }
  function svg(tag, attrs, text) {
    const node = doc.createElementNS(SVG_NS, tag);
    for (const [name, value] of Object.entries(attrs || {})) node.setAttribute(name, String(value));
    if (text != null) node.textContent = String(text);
    return node;
  }
  const setText = (node, text) => { node.textContent = text == null ? '' : String(text); };
  const button = (id, text, kind = 'secondary') => el('button',
    { type: 'button', id, class: 'button button-' + kind }, text);

  // --- the dialog's parts, made once ---

  const dialog = el('dialog', { id: 'overview-dialog', class: 'overview-dialog', 'aria-labelledby': 'overview-title' });
  const card = el('div', { class: 'overview-card' });
  const heading = el('h2', { id: 'overview-title', class: 'overview-title', tabindex: '-1' }, texts.overview_heading);
  // Under a player's heading, the title whose records the chart shows.
  const sourceLine = el('p', { id: 'overview-source', class: 'overview-source', hidden: true });
  const printed = el('p', { id: 'overview-printed', class: 'overview-printed' });
  const opened = el('p', { id: 'overview-opened', class: 'overview-opened', hidden: true }, texts.page_overview_opened);
  const failures = el('ul', { id: 'overview-failures', class: 'overview-failures', hidden: true, 'aria-live': 'polite' });
  const status = el('p', { id: 'overview-status', class: 'overview-status', role: 'status' });

  // The titles' switch: one button per title, the one shown pressed.
  const switchBox = el('div', { class: 'overview-titles', role: 'group', 'aria-labelledby': 'overview-titles-label' });
  const switchLabel = el('p', { id: 'overview-titles-label', class: 'overview-titles-label' },
    texts.page_overview_title_choice);
  const switchList = el('div', { class: 'overview-titles-list' });
  const titleButtons = titles.map((t) => {
    const b = el('button', { type: 'button', class: 'button button-secondary overview-title-choice',
      'data-title': t.id, 'aria-pressed': 'false' }, t.name);
    b.addEventListener('click', () => { if (!settling()) chooseTitle(t.id); });
    switchList.appendChild(b);
    return b;
  });
  switchBox.append(switchLabel, switchList);
  switchBox.hidden = titles.length < 2;

  // The table of everyone.
  const everyone = el('section', { class: 'overview-everyone' });
  const hint = el('p', { class: 'overview-hint' }, texts.overview_hint);
  const empty = el('p', { id: 'overview-empty', class: 'overview-empty', hidden: true }, texts.overview_empty);
  const tableBox = el('div', { class: 'overview-table-box' });
  const table = el('table', { id: 'overview-table', class: 'overview-table' });
  tableBox.appendChild(table);
  everyone.append(hint, empty, tableBox);

  // One player's records: the records view's chart, week lines and table.
  const chartDrawing = createRecordsChart({ doc, texts, palette, prefix: 'overview' });
  const player = el('section', { id: 'overview-player', class: 'overview-player', hidden: true });
  const weeks = el('ul', { id: 'overview-player-weeks', class: 'records-summary' });
  const legend = el('div', { class: 'records-legend' });
  legend.appendChild(el('p', {}, texts.records_legend));
  const stoppedLegend = el('p', { class: 'records-legend-stopped' });
  const swatch = svg('svg', { width: 28, height: 28, 'aria-hidden': 'true', focusable: 'false', class: 'records-swatch' });
  swatch.appendChild(chartDrawing.hatchPattern('overview-hatch-swatch'));
  chartDrawing.drawSwatch(swatch, 0, 0, 28, 28, 'overview-hatch-swatch');
  stoppedLegend.append(swatch, doc.createTextNode(texts.records_stopped_legend));
  legend.appendChild(stoppedLegend);
  const chart = el('div', { id: 'overview-chart', class: 'records-chart' });
  const playerEmpty = el('p', { class: 'records-note', hidden: true }, texts.records_empty);
  const playerTableBox = el('div', { class: 'records-table-box overview-player-table-box' });
  const playerTable = el('table', { id: 'overview-player-table', class: 'records-table' });
  playerTableBox.appendChild(playerTable);
  player.append(legend, chart, weeks, playerEmpty, playerTableBox);

  // The buttons: the file input stays out of sight behind 파일 열기.
  const fileInput = el('input', { type: 'file', accept: '.csv,text/csv,text/plain', multiple: true,
    id: 'overview-file', hidden: true, tabindex: '-1', 'aria-hidden': 'true' });
  const actions = el('div', { class: 'overview-actions' });
  const openButton = button('overview-open-file', texts.page_overview_open);
  const printButton = button('overview-print', texts.page_overview_print);
  const downloadButton = button('overview-download', texts.page_overview_download);
  const backButton = button('overview-back', texts.overview_back);
  const closeButton = button('overview-close', texts.admin_close, 'primary');
  actions.append(openButton, printButton, downloadButton, backButton, closeButton);

  card.append(heading, sourceLine, printed, opened, failures, status, switchBox, everyone, player, fileInput, actions);
  dialog.appendChild(card);
  doc.body.appendChild(dialog);

  // --- what is shown ---

  const state = {
    titleId: titles[0] && titles[0].id,
    files: null,      // the opened files: { groups: Map name -> [{ typed, key }] }, or null (this device)
    chosen: null,     // the line whose chart is shown, or null (the table)
    lines: [],
    reading: false,   // the figures of the title shown are being read
    failed: false,    // ... and could not be
    loaded: new Map(), // title id -> { players, guestRows } of this device, read on this opening
    token: 0,          // each reading of the source; an older one's answer is dropped
  };
  const titleOf = (id) => titles.find((t) => t.id === id) || titles[0];
  const guestName = () => texts.players_guest;

  // This device's players with their typed rows of `title`; read once per opening.
  async function deviceRows(title) {
    if (state.loaded.has(title.id)) return state.loaded.get(title.id);
    const players = await source.players();
    const typedOf = (list) => (list || []).map(typedFields).filter((r) => r && r.game === title.session_key);
    const withRows = await Promise.all(players.map(async (p) => ({
      id: p.id, name: p.name, rows: typedOf(await source.rows(p.id, title.session_file)),
    })));
    const guestRows = typedOf(await source.rows(null, title.session_file));
    const data = { players: withRows, guestRows };
    state.loaded.set(title.id, data);
    return data;
  }

  // The opened files' players with their typed rows of `title`; the guest's
  // word names the guest, as in the merged file.
  function fileRows(title) {
    const players = [];
    let guestRows = [];
    for (const [name, rows] of state.files.groups) {
      const own = rows.map((r) => r.typed).filter((r) => r.game === title.session_key);
      if (name === guestName()) guestRows = own;
      else if (own.length) players.push({ id: name, name, rows: own });
    }
    return { players, guestRows };
  }

  async function figures() {
    const title = titleOf(state.titleId);
    const data = state.files ? fileRows(title) : await deviceRows(title);
    const nowLocal = localNow(dateNow());
    const rowsById = new Map(data.players.map((p) => [p.id, p.rows]));
    return buildOverview(data.players, (p) => rowsById.get(p.id), { name: guestName(), rows: data.guestRows }, nowLocal)
      .map((line) => ({ ...line, rows: line.guest ? data.guestRows : rowsById.get(line.id) }));
  }

  function drawTrend(line, words) {
    const image = svg('svg', { width: TREND_WIDTH, height: TREND_HEIGHT, viewBox: `0 0 ${TREND_WIDTH} ${TREND_HEIGHT}`,
      role: 'img', 'aria-label': words, class: 'overview-trend', focusable: 'false' });
    image.appendChild(svg('title', {}, words));
    // The 50% line, then the games: a dot each, joined where both have answers.
    image.appendChild(svg('line', { x1: 0, x2: TREND_WIDTH, y1: TREND_HEIGHT / 2, y2: TREND_HEIGHT / 2,
      class: 'overview-trend-mid', stroke: palette.light_gray, 'stroke-width': 2 }));
    const step = TREND_WIDTH / 10;
    // The latest game at the right end, however few games there are.
    const first = 10 - line.trend.length;
    const point = (p, i) => [step * (first + i) + step / 2, 6 + (TREND_HEIGHT - 12) * (1 - p / 100)];
    let run = [];
    const flush = () => {
      if (run.length > 1) {
        image.appendChild(svg('polyline', { points: run.map((xy) => xy.join(',')).join(' '), fill: 'none',
          stroke: palette.header, 'stroke-width': 3, 'stroke-linejoin': 'round', class: 'overview-trend-line' }));
      }
      run = [];
    };
    line.trend.forEach((p, i) => {
      if (p < 0) { flush(); return; }
      run.push(point(p, i));
    });
    flush();
    line.trend.forEach((p, i) => {
      if (p < 0) return;
      const [x, y] = point(p, i);
      image.appendChild(svg('circle', { cx: x, cy: y, r: 4, fill: palette.header, class: 'overview-trend-dot' }));
    });
    return image;
  }

  const COLUMNS = ['overview_name', 'overview_this_week', 'overview_last_week', 'overview_recent',
    'overview_last_played', 'overview_trend'];

  function drawTable() {
    const title = titleOf(state.titleId);
    const year = dateNow().getFullYear();
    table.replaceChildren();
    // "No records yet" only once the reading has found none.
    empty.hidden = state.reading || state.failed || state.lines.length > 0;
    tableBox.hidden = !state.lines.length;
    hint.hidden = !state.lines.length;
    if (!state.lines.length) return;
    table.appendChild(el('caption', {}, title.name));
    const head = el('thead');
    const headRow = el('tr');
    for (const key of COLUMNS) headRow.appendChild(el('th', { scope: 'col' }, texts[key]));
    head.appendChild(headRow);
    table.appendChild(head);
    const body = el('tbody');
    state.lines.forEach((line, index) => {
      const cells = overviewCells(line, year, texts);
      const tr = el('tr', { 'data-guest': line.guest ? 'true' : 'false' });
      const nameCell = el('th', { scope: 'row' });
      const choose = el('button', { type: 'button', class: 'overview-name', 'data-index': index }, cells.name);
      choose.addEventListener('click', () => { if (!settling()) showPlayer(index); });
      nameCell.appendChild(choose);
      tr.appendChild(nameCell);
      tr.appendChild(el('td', { 'data-cell': 'this-week' }, cells.thisWeek));
      tr.appendChild(el('td', { 'data-cell': 'last-week' }, cells.lastWeek));
      tr.appendChild(el('td', { 'data-cell': 'recent' }, cells.recent));
      tr.appendChild(el('td', { 'data-cell': 'last-played' }, cells.lastPlayed));
      const trend = el('td', { 'data-cell': 'trend', 'data-trend': line.trend.join(' ') });
      if (line.trend.length) trend.appendChild(drawTrend(line, cells.trend));
      else trend.textContent = cells.trend;
      tr.appendChild(trend);
      body.appendChild(tr);
    });
    table.appendChild(body);
  }

  function drawPlayer() {
    const line = state.chosen;
    const model = buildModel({ rows: line.rows, skipped: 0, otherGames: 0 }, localNow(dateNow()));
    const has = model.bars.length > 0;
    legend.hidden = !has;
    playerEmpty.hidden = has;
    weeks.replaceChildren();
    weeks.hidden = !has;
    if (has) for (const text of weekLines(model, texts)) weeks.appendChild(el('li', {}, text));
    chartDrawing.drawChart(chart, model);
    chartDrawing.drawTable(playerTable, model);
  }

  // Shows the state: the table or a player's chart, the titles' switch, the
  // opened files' mark and which buttons are offered.
  function render() {
    const title = titleOf(state.titleId);
    const today = dateNow();
    setText(printed, fillText(texts.page_records_printed_on, {
      date: fillText(texts.page_records_date,
        { year: today.getFullYear(), month: today.getMonth() + 1, day: today.getDate() }),
    }));
    titleButtons.forEach((b, i) => b.setAttribute('aria-pressed', titles[i].id === title.id ? 'true' : 'false'));
    opened.hidden = !state.files;
    const chosen = state.chosen;
    if (chosen) {
      setText(heading, chosen.guest ? texts.page_overview_guest_records
        : fillText(texts.overview_player_records, { name: chosen.name }));
    } else {
      setText(heading, texts.overview_heading);
    }
    setText(sourceLine, title.name);
    sourceLine.hidden = !chosen;
    everyone.hidden = !!chosen;
    player.hidden = !chosen;
    switchBox.hidden = !!chosen || titles.length < 2;
    openButton.hidden = !!chosen;
    downloadButton.hidden = !!chosen || !!state.files;
    backButton.hidden = !chosen && !state.files;
    if (chosen) drawPlayer();
    else drawTable();
  }

  // Reads the figures of the title shown and draws them; an answer that
  // comes after another reading began is dropped.
  async function refresh() {
    const token = ++state.token;
    try {
      const lines = await figures();
      if (token !== state.token || !dialog.open) return;
      state.lines = lines;
      state.failed = false;
      setText(status, '');
    } catch (error) {
      if (token !== state.token || !dialog.open) return;
      state.lines = [];
      state.failed = true;
      setText(status, texts.page_overview_read_failed);
    }
    state.reading = false;
    render();
  }

  function chooseTitle(id) {
    if (id === state.titleId) return;
    state.titleId = id;
    state.chosen = null;
    changedAt = clock();
    refresh();
  }

  function showPlayer(index) {
    const line = state.lines[index];
    if (!line) return;
    state.chosen = { ...line, index };
    changedAt = clock();
    render();
    card.scrollTop = 0;
    dialog.scrollTop = 0;
    backButton.focus({ preventScroll: true });
  }

  // 돌아가기: from a player's chart to the table (the focus back on their
  // name), or from the opened files to this device's records.
  function back() {
    changedAt = clock();
    if (state.chosen) {
      const { index } = state.chosen;
      state.chosen = null;
      render();
      const again = table.querySelector(`.overview-name[data-index="${index}"]`);
      (again || closeButton).focus({ preventScroll: true });
      return;
    }
    if (state.files) {
      state.files = null;
      failures.replaceChildren();
      failures.hidden = true;
      refresh().then(() => closeButton.focus({ preventScroll: true }));
    }
  }

  // --- the merged file ---

  async function downloadAll() {
    setText(status, '');
    let rows;
    try {
      const players = [...await source.players()].sort(comparePlayers);
      rows = [];
      const owners = [...players.map((p) => ({ id: p.id, name: p.name })), { id: null, name: guestName() }];
      for (const owner of owners) {
        for (const title of titles) {
          for (const fields of await source.rows(owner.id, title.session_file)) {
            rows.push({ player: owner.name, fields: fields.map(String) });
          }
        }
      }
    } catch (error) {
      setText(status, texts.page_overview_read_failed);
      return;
    }
    if (!rows.length) {
      setText(status, texts.overview_empty);
      return;
    }
    try {
      download(mergedFileName(dateNow()), new TextEncoder().encode(joinMergedRows(rows)));
    } catch (error) {
      setText(status, texts.overview_export_failed);
    }
  }

  // --- files opened from the disk: read, shown, never kept ---

  const sessionFiles = titles.map((t) => t.session_file);

  async function readFile(file) {
    if (file.size > MAX_FILE_BYTES) return null;
    let text;
    try {
      text = new TextDecoder('utf-8').decode(await file.arrayBuffer());
    } catch (error) {
      return null;
    }
    const { rows } = readPlayerRows(text, file.name, sessionFiles, (rec, field) => {
      const typed = typedRecord(field);
      return typed && titles.some((t) => t.session_key === typed.game) ? { typed, fields: CSV_COLUMNS.map(field) } : null;
    });
    return rows.length ? rows : null;
  }

  async function openFiles(files) {
    const groups = new Map();
    const seen = new Set();
    const failed = [];
    for (const file of files) {
      const rows = await readFile(file);
      if (!rows) { failed.push(file.name); continue; }
      for (const { player: name, row } of rows) {
        // The same game in two files (a merged file and a player's own) counts once.
        const key = name + '\u0000' + row.fields.join('\u0001');
        if (seen.has(key)) continue;
        seen.add(key);
        if (!groups.has(name)) groups.set(name, []);
        groups.get(name).push({ typed: row.typed });
      }
    }
    if (!dialog.open) return;
    failures.replaceChildren();
    for (const name of failed) {
      const item = el('li', {});
      item.append(el('strong', {}, name), doc.createTextNode(': ' + texts.page_overview_open_failed));
      failures.appendChild(item);
    }
    failures.hidden = !failed.length;
    if (!groups.size) {
      // Nothing could be read: what was shown stays.
      (failed.length ? failures : status).scrollIntoView?.({ block: 'nearest' });
      return;
    }
    state.files = { groups };
    state.chosen = null;
    // The title shown has none of the opened rows but another has: that one.
    const hasRows = (t) => [...groups.values()].some((list) => list.some((r) => r.typed.game === t.session_key));
    if (!hasRows(titleOf(state.titleId))) {
      const other = titles.find(hasRows);
      if (other) state.titleId = other.id;
    }
    changedAt = clock();
    await refresh();
    heading.focus({ preventScroll: true });
  }

  // --- opening and closing ---

  let returnFocus = null;
  let changedAt = -Infinity;
  const settling = () => clock() - changedAt < bounceMs;

  function open(currentTitleId) {
    if (dialog.open || settling()) return;
    changedAt = clock();
    returnFocus = doc.activeElement;
    state.titleId = titleOf(currentTitleId).id;
    state.files = null;
    state.chosen = null;
    state.lines = [];
    state.reading = true;
    state.loaded = new Map();
    failures.replaceChildren();
    failures.hidden = true;
    setText(status, '');
    if (typeof dialog.showModal === 'function') dialog.showModal();
    else dialog.setAttribute('open', '');
    render();
    closeButton.focus({ preventScroll: true });
    return refresh();
  }

  function close() {
    if (!dialog.open) return;
    changedAt = clock();
    state.token++;
    if (typeof dialog.close === 'function') dialog.close();
    else dialog.removeAttribute('open');
  }

  dialog.addEventListener('close', () => {
    // Nothing opened from the disk outlives the dialog.
    state.files = null;
    state.chosen = null;
    state.lines = [];
    state.loaded = new Map();
    table.replaceChildren();
    playerTable.replaceChildren();
    chart.replaceChildren();
    failures.replaceChildren();
    const target = returnFocus && doc.contains(returnFocus) && !returnFocus.closest('[hidden]') ? returnFocus : null;
    returnFocus = null;
    if (target && typeof target.focus === 'function') target.focus({ preventScroll: true });
  });

  // While the dialog is open no key reaches the game or the dialogs under
  // it; the keys still do their work in it (Tab, Space and Return on a
  // button). Escape goes back from a player's chart, else closes.
  for (const type of ['keydown', 'keypress', 'keyup']) {
    win.addEventListener(type, (event) => {
      if (!dialog.open) return;
      event.stopImmediatePropagation();
      if (type === 'keydown' && event.key === 'Escape') {
        event.preventDefault();
        if (settling()) return;
        if (state.chosen) back();
        else close();
      }
    }, true);
  }
  // The browser's own close request (the back gesture of a tablet) does the
  // same; a press on the backdrop does nothing.
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    if (settling()) return;
    if (state.chosen) back();
    else close();
  });

  closeButton.addEventListener('click', () => { if (!settling()) close(); });
  backButton.addEventListener('click', () => { if (!settling()) back(); });
  printButton.addEventListener('click', () => { if (!settling()) win.print(); });
  downloadButton.addEventListener('click', () => { if (!settling()) downloadAll(); });
  openButton.addEventListener('click', () => { if (!settling()) fileInput.click(); });
  fileInput.addEventListener('change', () => {
    const files = Array.from(fileInput.files || []);
    fileInput.value = '';
    if (files.length) openFiles(files);
  });

  let resizeTimer = null;
  win.addEventListener('resize', () => {
    if (!dialog.open || !state.chosen) return;
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(drawPlayer, 100);
  });

  return {
    open,
    close,
    get isOpen() { return dialog.open; },
    dialog,
  };
}
