// The records view of the page: the player's last sessions as a bar chart,
// this week and the week before in two lines, and the same rows as a plain
// table for screen readers and for printing.
//
// It shows the rows this browser keeps (app.js hands them over through
// window.__larnivoSessionText), or a session file chosen from the disk with
// "파일 열기" (the desktop program's, for example), which is only read: nothing
// of it is stored. The reader forgives the same damage as the desktop
// program's (shared/session_file_reader.cpp): a byte-order mark, LF line
// ends, a half row at the end, damaged lines, stray quotes, other games'
// rows, repeated headers. Bad rows are skipped and counted.
//
// Every text from a file goes into the page with textContent or as SVG text
// nodes, never as markup.
(function (root) {
  'use strict';

  var GAME_KEY = 'mirdal_59_antonym';
  var MAX_BARS = 30;
  var DAY_MS = 86400000;
  // A session file larger than this is not a session file of this game
  // (10,000 sessions take about 1 MB); reading it could stall the page.
  var MAX_FILE_BYTES = 32 * 1024 * 1024;

  var COLUMNS = ['game', 'status', 'started_at', 'ended_at', 'duration_seconds', 'language',
    'levels_cleared', 'correct_actions', 'wrong_actions', 'hints_used', 'restarts', 'score'];
  var NEEDED = ['game', 'status', 'started_at', 'ended_at', 'duration_seconds', 'language',
    'correct_actions', 'wrong_actions', 'score'];

  var TEXT = {
    title: '지난 기록',
    legend: '막대 높이: 고른 답 가운데 맞힌 답의 비율',
    stopped: '중단',
    stoppedLegend: '중단: 끝까지 하지 않고 멈춘 게임',
    thisWeek: '이번 주',
    lastWeek: '지난주',
    empty: "아직 기록이 없으니, 처음 화면에서 '시작하기'를 눌러 게임을 시작해 보세요.",
    emptyFile: '이 파일에는 이 게임의 기록이 없습니다. 게임이 남긴 기록 파일(mirdal_59_antonym_sessions.csv)을 골라 주세요.',
    fromBrowser: '이 브라우저에 저장된 기록',
    fromFile: '고른 파일: ',
    fileFailed: '파일을 읽지 못했습니다. 다른 파일을 골라 보세요.',
    fileTooLarge: '파일이 너무 커서 열지 않았습니다. 게임이 남긴 기록 파일을 골라 주세요.',
    chartLabel: '최근 게임 {n}번의 맞힌 답 비율 막대그래프. 같은 내용이 아래 표에 있습니다.',
    tableCaption: '게임마다의 기록 (오래된 것부터)',
    columns: ['날짜', '시작 시각', '맞힌 답', '고른 답', '맞힌 비율', '걸린 시간', '끝난 방식'],
    completed: '끝까지 함',
    open: '파일 열기',
    print: '인쇄하기',
    close: '닫기'
  };

  // --- reading -------------------------------------------------------------

  function isSeparator(c) { return c === ',' || c === '\n' || c === '\r'; }

  // One record from `pos`: fields (RFC 4180), where the next record begins,
  // and what was odd about it.
  function splitRecord(text, pos) {
    var rec = { fields: [], end: 0, terminated: false, crlf: false, spannedLines: false, malformed: false };
    var n = text.length;
    for (;;) {
      var field = '';
      if (pos < n && text[pos] === '"') {
        pos++;
        var closed = false;
        while (pos < n) {
          var c = text[pos];
          if (c === '"') {
            if (pos + 1 < n && text[pos + 1] === '"') { field += '"'; pos += 2; continue; }
            pos++;
            closed = true;
            break;
          }
          if (c === '\n' || c === '\r') rec.spannedLines = true;
          field += c;
          pos++;
        }
        if (!closed) rec.malformed = true;
        while (pos < n && !isSeparator(text[pos])) { rec.malformed = true; field += text[pos++]; }
      } else {
        var begin = pos;
        while (pos < n && !isSeparator(text[pos])) pos++;
        field = text.slice(begin, pos);
      }
      rec.fields.push(field);
      if (pos < n && text[pos] === ',') { pos++; continue; }
      break;
    }
    if (pos < n) {
      rec.terminated = true;
      if (text[pos] === '\r') {
        pos++;
        if (pos < n && text[pos] === '\n') { pos++; rec.crlf = true; }
      } else {
        pos++;
      }
    }
    rec.end = pos;
    return rec;
  }

  function nextLine(text, pos) {
    var lf = text.indexOf('\n', pos);
    var cr = text.indexOf('\r', pos);
    var end = lf < 0 ? cr : cr < 0 ? lf : Math.min(lf, cr);
    if (end < 0) return text.length;
    if (text[end] === '\r' && text[end + 1] === '\n') return end + 2;
    return end + 1;
  }

  function defaultLayout() {
    var index = {};
    NEEDED.forEach(function (name) { index[name] = COLUMNS.indexOf(name); });
    return { index: index, fields: COLUMNS.length };
  }

  function isHeader(rec) {
    return rec.fields.indexOf('game') >= 0 && rec.fields.indexOf('started_at') >= 0;
  }

  function layoutFromHeader(rec) {
    var layout = defaultLayout();
    layout.fields = rec.fields.length;
    NEEDED.forEach(function (name) {
      var i = rec.fields.indexOf(name);
      if (i >= 0) layout.index[name] = i;
    });
    return layout;
  }

  var DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  var TIME_FORM = /^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?$/;

  // A local time of the file as milliseconds of the local calendar (the
  // local date and time read as if they were UTC), or null.
  function parseLocalTime(text) {
    var m = TIME_FORM.exec(text);
    if (!m) return null;
    var y = +m[1], mo = +m[2], d = +m[3], h = +m[4], mi = +m[5], s = +m[6];
    var leap = (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
    if (mo < 1 || mo > 12 || d < 1 || d > DAYS_IN_MONTH[mo - 1] + (mo === 2 && leap ? 1 : 0)) return null;
    if (h > 23 || mi > 59 || s > 59) return null;
    var ms = m[7] ? Math.floor(Number('0.' + m[7]) * 1000) : 0;
    var date = new Date(Date.UTC(2000, mo - 1, d, h, mi, s, ms));
    date.setUTCFullYear(y);
    return date.getTime();
  }

  function parseCount(text) {
    if (!/^-?\d+$/.test(text)) return null;
    var n = Number(text);
    return Number.isSafeInteger(n) ? n : null;
  }

  var MAX_COUNT = 1000000000;

  function toRecord(rec, layout) {
    if (rec.malformed || rec.fields.length !== layout.fields) return null;
    var f = function (name) { return rec.fields[layout.index[name]]; };
    for (var i = 0; i < NEEDED.length; i++) {
      if (!(layout.index[NEEDED[i]] >= 0 && layout.index[NEEDED[i]] < rec.fields.length)) return null;
    }
    var row = {
      game: f('game'),
      status: f('status'),
      startedAt: parseLocalTime(f('started_at')),
      endedAt: parseLocalTime(f('ended_at')),
      durationSeconds: parseCount(f('duration_seconds')),
      language: f('language') || 'ko',
      correct: parseCount(f('correct_actions')),
      wrong: parseCount(f('wrong_actions')),
      score: parseCount(f('score'))
    };
    if (!row.game || !row.status || row.startedAt === null || row.endedAt === null) return null;
    if (row.durationSeconds === null) return null;
    var counts = [row.correct, row.wrong, row.score];
    for (var k = 0; k < counts.length; k++) {
      if (counts[k] === null || counts[k] < 0 || counts[k] > MAX_COUNT) return null;
    }
    row.endedEarly = row.status === 'stopped';
    return row;
  }

  function isBlank(rec) { return rec.fields.length === 1 && rec.fields[0] === '' && !rec.malformed; }

  // The rows of `gameKey` in text of the session file's form, with the
  // number of rows skipped (and of those, other games' well-formed rows).
  function parseSessionText(text, gameKey) {
    var result = { rows: [], skipped: 0, otherGames: 0 };
    text = String(text || '');
    if (text.charCodeAt(0) === 0xfeff) text = text.slice(1);
    var layout = defaultLayout();
    var seenCrlf = false;
    var pos = 0;
    while (pos < text.length) {
      var rec = splitRecord(text, pos);
      if (isBlank(rec)) { pos = rec.end; continue; }
      if (rec.spannedLines && !toRecord(rec, layout)) {
        // A stray quote, not a line break inside a field: only its line is lost.
        result.skipped++;
        pos = nextLine(text, pos);
        continue;
      }
      pos = rec.end;
      seenCrlf = seenCrlf || rec.crlf;
      if (isHeader(rec)) { layout = layoutFromHeader(rec); continue; }
      if (!rec.terminated && seenCrlf) {
        // The game ends every record in CR LF: this write was cut short.
        result.skipped++;
        break;
      }
      var row = toRecord(rec, layout);
      if (!row) { result.skipped++; continue; }
      if (gameKey && row.game !== gameKey) { result.skipped++; result.otherGames++; continue; }
      result.rows.push(row);
    }
    return result;
  }

  // --- the figures -----------------------------------------------------------

  function localNow(date) {
    var d = date || new Date();
    var t = new Date(Date.UTC(2000, d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(),
      d.getSeconds(), d.getMilliseconds()));
    t.setUTCFullYear(d.getFullYear());
    return t.getTime();
  }

  function weekStart(t) {
    var days = Math.floor(t / DAY_MS);
    var sinceMonday = (((days + 3) % 7) + 7) % 7;  // 1970-01-01 was a Thursday
    return (days - sinceMonday) * DAY_MS;
  }

  function emptyWeek() { return { games: 0, seconds: 0, right: 0, given: 0 }; }

  function minutes(week) { return Math.floor((week.seconds + 30) / 60); }

  function percentRight(week) {
    if (week.given <= 0) return -1;
    return Math.floor((week.right * 200 + week.given) / (week.given * 2));
  }

  // The view from the rows at local time `now` (see localNow).
  function buildModel(contents, now) {
    var rows = contents.rows.slice();
    // Stable: rows that ended at the same moment keep their file order.
    rows = rows.map(function (row, i) { return { row: row, i: i }; })
      .sort(function (a, b) { return a.row.endedAt - b.row.endedAt || a.i - b.i; })
      .map(function (x) { return x.row; });
    var bars = rows.slice(Math.max(0, rows.length - MAX_BARS)).map(function (row) {
      var start = new Date(row.startedAt);
      return {
        right: row.correct,
        given: row.correct + row.wrong,
        year: start.getUTCFullYear(),
        month: start.getUTCMonth() + 1,
        day: start.getUTCDate(),
        hour: start.getUTCHours(),
        minute: start.getUTCMinutes(),
        seconds: Math.max(0, row.durationSeconds),
        endedEarly: row.endedEarly
      };
    });
    var thisMonday = weekStart(now);
    var lastMonday = thisMonday - 7 * DAY_MS;
    var nextMonday = thisMonday + 7 * DAY_MS;
    var thisWeek = emptyWeek();
    var lastWeek = emptyWeek();
    contents.rows.forEach(function (row) {
      var week = row.startedAt >= thisMonday && row.startedAt < nextMonday ? thisWeek
        : row.startedAt >= lastMonday && row.startedAt < thisMonday ? lastWeek : null;
      if (!week) return;
      week.games++;
      week.seconds += Math.max(0, row.durationSeconds);
      week.right += row.correct;
      week.given += row.correct + row.wrong;
    });
    return {
      bars: bars,
      thisWeek: thisWeek,
      lastWeek: lastWeek,
      sessions: contents.rows.length,
      damagedRows: contents.skipped - contents.otherGames
    };
  }

  function weekLine(name, week) {
    if (week.games === 0) return name + ': 한 게임도 하지 않았습니다';
    var time = week.seconds > 0 && minutes(week) === 0 ? '1분 미만' : minutes(week) + '분';
    var percent = percentRight(week);
    return name + ': 게임 ' + week.games + '번, ' + time + ', ' +
      (percent < 0 ? '고른 답 없음' : '맞힌 비율 ' + percent + '%');
  }

  function summaryLines(model) {
    return [weekLine(TEXT.thisWeek, model.thisWeek), weekLine(TEXT.lastWeek, model.lastWeek)];
  }

  var api = {
    parseSessionText: parseSessionText,
    parseLocalTime: parseLocalTime,
    buildModel: buildModel,
    summaryLines: summaryLines,
    localNow: localNow,
    GAME_KEY: GAME_KEY
  };
  if (typeof module === 'object' && module.exports) module.exports = api;
  if (typeof document === 'undefined') return;
  root.LarnivoRecords = api;

  // --- the dialog ------------------------------------------------------------

  var SVG_NS = 'http://www.w3.org/2000/svg';
  var dialog = document.getElementById('records-dialog');
  var openButton = document.getElementById('records-button');
  if (!dialog || !openButton) return;

  function el(tag, attrs, text) {
    var node = document.createElement(tag);
    Object.keys(attrs || {}).forEach(function (name) { node.setAttribute(name, attrs[name]); });
    if (text != null) node.textContent = String(text);
    return node;
  }

  function svg(tag, attrs, text) {
    var node = document.createElementNS(SVG_NS, tag);
    Object.keys(attrs || {}).forEach(function (name) { node.setAttribute(name, String(attrs[name])); });
    if (text != null) node.textContent = String(text);
    return node;
  }

  // The dialog's parts, made once.
  var card = el('div', { class: 'records-card' });
  var title = el('h2', { id: 'records-title', class: 'records-title' }, TEXT.title);
  var source = el('p', { id: 'records-source', class: 'records-source' });
  // On paper "this week" needs its date.
  var printed = el('p', { id: 'records-printed', class: 'records-printed' });
  var legend = el('div', { class: 'records-legend' });
  legend.appendChild(el('p', {}, TEXT.legend));
  var stoppedLegend = el('p', { class: 'records-legend-stopped' });
  var swatch = svg('svg', { width: 28, height: 28, 'aria-hidden': 'true', focusable: 'false', class: 'records-swatch' });
  stoppedLegend.appendChild(swatch);
  stoppedLegend.appendChild(document.createTextNode(TEXT.stoppedLegend));
  legend.appendChild(stoppedLegend);
  var chart = el('div', { id: 'records-chart', class: 'records-chart' });
  var summary = el('ul', { id: 'records-summary', class: 'records-summary' });
  var note = el('p', { id: 'records-note-line', class: 'records-note', role: 'status' });
  // A table cannot be made smaller than its rows, so the box that keeps it
  // off the screen is a div around it.
  var tableBox = el('div', { class: 'records-table-box' });
  var table = el('table', { id: 'records-table', class: 'records-table' });
  tableBox.appendChild(table);
  var actions = el('div', { class: 'records-actions' });
  var fileInput = el('input', { type: 'file', accept: '.csv,text/csv,text/plain', id: 'records-file', hidden: '' });
  var fileButton = el('button', { type: 'button', id: 'records-open-file', class: 'button button-secondary' }, TEXT.open);
  var printButton = el('button', { type: 'button', id: 'records-print', class: 'button button-secondary' }, TEXT.print);
  var closeButton = el('button', { type: 'button', id: 'records-close', class: 'button button-primary' }, TEXT.close);
  actions.appendChild(fileButton);
  actions.appendChild(printButton);
  actions.appendChild(closeButton);
  [title, source, printed, legend, chart, summary, note, tableBox, fileInput, actions].forEach(function (part) {
    card.appendChild(part);
  });
  dialog.appendChild(card);
  dialog.setAttribute('aria-labelledby', 'records-title');
  dialog.setAttribute('aria-describedby', 'records-summary');

  function drawSwatch(target, x, y, w, h, id) {
    target.appendChild(svg('rect', { x: x, y: y, width: w, height: h, fill: '#fabf60' }));
    target.appendChild(svg('rect', { x: x, y: y, width: w, height: h, fill: 'url(#' + id + ')' }));
  }

  function hatchPattern(id) {
    var defs = svg('defs');
    var pattern = svg('pattern', { id: id, patternUnits: 'userSpaceOnUse', width: 10, height: 10,
      patternTransform: 'rotate(45)' });
    pattern.appendChild(svg('rect', { x: 0, y: 0, width: 4, height: 10, fill: '#30323e' }));
    defs.appendChild(pattern);
    return defs;
  }
  swatch.appendChild(hatchPattern('records-hatch-swatch'));
  drawSwatch(swatch, 0, 0, 28, 28, 'records-hatch-swatch');

  // Widths of texts in the page's face, for placing them in the chart.
  var measureContext = document.createElement('canvas').getContext('2d');
  function textWidth(text, size) {
    if (!measureContext) return String(text).length * size * 0.6;
    measureContext.font = '800 ' + size + 'px ' + getComputedStyle(document.body).fontFamily;
    return measureContext.measureText(String(text)).width;
  }

  var FONT = 22;      // the guide's size: the smallest text of the page
  var LINE = 30;      // a line of it

  function pad2(n) { return (n < 10 ? '0' : '') + n; }

  function drawChart(model) {
    chart.replaceChildren();
    if (!model.bars.length) return;
    var width = Math.max(320, Math.floor(chart.clientWidth || 900));
    var axisWidth = Math.ceil(textWidth('100%', FONT)) + 10;
    var plotX = axisWidth + 6;
    var plotWidth = width - plotX - 4;
    var slots = Math.max(model.bars.length, 10);
    var slot = plotWidth / slots;
    var trackWidth = Math.max(6, Math.floor(slot * 2 / 3));
    var oneLineLabel = textWidth(TEXT.stopped, FONT) <= trackWidth + 8;
    var dayRows = slot >= textWidth('28', FONT) + 12 ? 1 : 2;
    var labelRows = oneLineLabel ? 1 : 2;
    var plotY = 8 + labelRows * LINE + 4;
    // Tall enough to read, low enough that the whole view fits the window.
    var viewHeight = root.innerHeight || 900;
    var plotHeight = Math.max(160, Math.min(320, Math.round(width * 0.3), Math.round(viewHeight * 0.26)));
    var dayTop = plotY + plotHeight + 8;
    var monthTop = dayTop + dayRows * LINE;
    var height = monthTop + LINE + 8;

    var image = svg('svg', { width: width, height: height, viewBox: '0 0 ' + width + ' ' + height,
      role: 'img', 'aria-labelledby': 'records-chart-title', class: 'records-svg' });
    image.appendChild(svg('title', { id: 'records-chart-title' }, TEXT.chartLabel.replace('{n}', model.bars.length)));
    image.appendChild(hatchPattern('records-hatch'));

    [0, 50, 100].forEach(function (p) {
      var y = plotY + plotHeight - plotHeight * p / 100;
      image.appendChild(svg('text', { x: plotX - 10, y: y, 'text-anchor': 'end', 'dominant-baseline': 'central',
        'font-size': FONT, class: 'records-axis' }, p + '%'));
    });
    image.appendChild(svg('rect', { x: plotX, y: plotY + plotHeight / 2 - 1, width: plotWidth, height: 2,
      fill: '#eceef6' }));

    var tracks = [];
    model.bars.forEach(function (bar, i) {
      var x = Math.round(plotX + i * slot + (slot - trackWidth) / 2);
      tracks.push({ x: x, right: x + trackWidth });
      var group = svg('g', { class: 'records-bar' + (bar.endedEarly ? ' is-stopped' : ''),
        'data-right': bar.right, 'data-given': bar.given, 'data-date': bar.year + '-' + pad2(bar.month) + '-' + pad2(bar.day),
        'data-stopped': bar.endedEarly ? 'true' : 'false' });
      group.appendChild(svg('rect', { x: x, y: plotY, width: trackWidth, height: plotHeight, fill: '#e9f3fa',
        class: 'records-track' }));
      var h = bar.given > 0 ? Math.round(plotHeight * Math.min(bar.right, bar.given) / bar.given) : 0;
      var fill = svg('rect', { x: x, y: plotY + plotHeight - h, width: trackWidth, height: h,
        fill: bar.endedEarly ? '#fabf60' : '#4e84a6', class: 'records-fill' });
      group.appendChild(fill);
      if (bar.endedEarly) {
        if (h > 0) {
          group.appendChild(svg('rect', { x: x, y: plotY + plotHeight - h, width: trackWidth, height: h,
            fill: 'url(#records-hatch)' }));
        }
        var cx = x + trackWidth / 2;
        if (oneLineLabel) {
          group.appendChild(svg('text', { x: cx, y: plotY - 8, 'text-anchor': 'middle', 'font-size': FONT,
            class: 'records-stopped-label' }, TEXT.stopped));
        } else {
          Array.from(TEXT.stopped).slice(0, 2).forEach(function (ch, k, all) {
            group.appendChild(svg('text', { x: cx, y: plotY - 8 - (all.length - 1 - k) * LINE, 'text-anchor': 'middle',
              'font-size': FONT, class: 'records-stopped-label' }, ch));
          });
        }
      }
      group.appendChild(svg('title', {}, bar.month + '월 ' + bar.day + '일: ' + bar.given + '개 가운데 ' +
        bar.right + '개 맞힘' + (bar.endedEarly ? ' (' + TEXT.stopped + ')' : '')));
      image.appendChild(group);
    });

    // One day label under each day's bars; the month where it changes.
    var lastDayRight = [-Infinity, -Infinity];
    var lastMonthRight = -Infinity;
    var lastMonth = null;
    var groupIndex = 0;
    for (var i = 0; i < model.bars.length; groupIndex++) {
      var j = i;
      var b = model.bars[i];
      while (j + 1 < model.bars.length && model.bars[j + 1].year === b.year && model.bars[j + 1].month === b.month &&
             model.bars[j + 1].day === b.day) j++;
      var center = (tracks[i].x + tracks[j].right) / 2;
      var dayWidth = textWidth(String(b.day), FONT);
      var row = dayRows > 1 ? groupIndex % 2 : 0;
      if (center - dayWidth / 2 >= lastDayRight[row] + 4) {
        image.appendChild(svg('text', { x: center, y: dayTop + row * LINE + FONT, 'text-anchor': 'middle',
          'font-size': FONT, class: 'records-day' }, b.day));
        lastDayRight[row] = center + dayWidth / 2;
      }
      var monthKey = b.year * 12 + b.month;
      if (monthKey !== lastMonth) {
        var monthText = b.month + '월';
        var mx = Math.max(tracks[i].x, lastMonthRight + 12);
        var monthWidth = textWidth(monthText, FONT);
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

  function drawTable(model) {
    table.replaceChildren();
    if (!model.bars.length) { table.hidden = true; return; }
    table.hidden = false;
    table.appendChild(el('caption', {}, TEXT.tableCaption));
    var head = el('thead');
    var headRow = el('tr');
    TEXT.columns.forEach(function (name) { headRow.appendChild(el('th', { scope: 'col' }, name)); });
    head.appendChild(headRow);
    table.appendChild(head);
    var body = el('tbody');
    model.bars.forEach(function (bar) {
      var tr = el('tr');
      tr.appendChild(el('th', { scope: 'row' }, bar.year + '년 ' + bar.month + '월 ' + bar.day + '일'));
      tr.appendChild(el('td', {}, pad2(bar.hour) + ':' + pad2(bar.minute)));
      tr.appendChild(el('td', {}, bar.right));
      tr.appendChild(el('td', {}, bar.given));
      tr.appendChild(el('td', {}, bar.given > 0 ? Math.floor((bar.right * 200 + bar.given) / (bar.given * 2)) + '%' : '-'));
      var m = Math.floor(bar.seconds / 60);
      tr.appendChild(el('td', {}, (m > 0 ? m + '분 ' : '') + (bar.seconds % 60) + '초'));
      tr.appendChild(el('td', {}, bar.endedEarly ? TEXT.stopped : TEXT.completed));
      body.appendChild(tr);
    });
    table.appendChild(body);
  }

  var shown = null;  // { model, sourceText, noteText }

  function render() {
    if (!shown) return;
    var model = shown.model;
    setText(source, shown.sourceText);
    var today = new Date();
    setText(printed, '인쇄한 날: ' + today.getFullYear() + '년 ' + (today.getMonth() + 1) + '월 ' + today.getDate() + '일');
    legend.hidden = !model.bars.length;
    summary.replaceChildren();
    if (model.bars.length) {
      summaryLines(model).forEach(function (line) { summary.appendChild(el('li', {}, line)); });
    }
    summary.hidden = !model.bars.length;
    setText(note, shown.noteText);
    drawChart(model);
    drawTable(model);
  }

  function setText(node, text) { node.textContent = text == null ? '' : String(text); }

  function show(contents, sourceText, fromFile, failure) {
    var model = buildModel(contents, localNow());
    var lines = [];
    if (failure) lines.push(failure);
    else if (!model.sessions) lines.push(fromFile ? TEXT.emptyFile : TEXT.empty);
    if (model.damagedRows > 0) lines.push('기록 가운데 ' + model.damagedRows + '줄은 손상되어 건너뛰었습니다.');
    shown = { model: model, sourceText: sourceText, noteText: lines.join(' ') };
    render();
  }

  function browserText() {
    try {
      return typeof root.__larnivoSessionText === 'function' ? root.__larnivoSessionText() || '' : '';
    } catch (e) {
      return '';
    }
  }

  var returnFocus = null;
  // One press is one action: the second tap of a double tap, or a bounce,
  // lands on whatever the first one brought up. So for a moment after the
  // view opens or closes, presses on its buttons and on the menu's button
  // that opens it are let go.
  var SETTLE_MS = 500;
  var changedAt = -Infinity;
  function settling() { return performance.now() - changedAt < SETTLE_MS; }

  function openDialog() {
    if (dialog.open || settling()) return;
    changedAt = performance.now();
    returnFocus = document.activeElement;
    if (typeof dialog.showModal === 'function') dialog.showModal();
    else dialog.setAttribute('open', '');
    show(parseSessionText(browserText(), GAME_KEY), TEXT.fromBrowser, false, null);
    closeButton.focus({ preventScroll: true });
  }

  function closeDialog() {
    if (!dialog.open) return;
    changedAt = performance.now();
    if (typeof dialog.close === 'function') dialog.close();
    else dialog.removeAttribute('open');
  }

  dialog.addEventListener('close', function () {
    shown = null;
    var target = returnFocus && document.contains(returnFocus) && !returnFocus.closest('[hidden]') ? returnFocus : openButton;
    returnFocus = null;
    if (target && typeof target.focus === 'function') target.focus({ preventScroll: true });
  });

  // While the dialog is open no key reaches the game underneath: the game
  // listens on the whole window and would start a game on Space or open its
  // guide on I. The keys still do their own work in the dialog (Tab, and
  // Space or Return on a button). Escape closes the dialog.
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    root.addEventListener(type, function (event) {
      if (!dialog.open) return;
      event.stopImmediatePropagation();
      if (type === 'keydown' && event.key === 'Escape') {
        event.preventDefault();
        closeDialog();
      }
    }, true);
  });
  // The browser's own close request (Escape, or the back gesture of a
  // tablet) closes it the same way. A press on the backdrop beside the card
  // does nothing, so a hand brushing the screen does not lose the view.
  dialog.addEventListener('cancel', function (event) { event.preventDefault(); closeDialog(); });

  openButton.addEventListener('click', openDialog);
  closeButton.addEventListener('click', function () { if (!settling()) closeDialog(); });
  printButton.addEventListener('click', function () { if (!settling()) root.print(); });
  fileButton.addEventListener('click', function () { if (!settling()) fileInput.click(); });
  fileInput.addEventListener('change', function () {
    var file = fileInput.files && fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    var label = TEXT.fromFile + file.name;
    if (file.size > MAX_FILE_BYTES) {
      show({ rows: [], skipped: 0, otherGames: 0 }, label, true, TEXT.fileTooLarge);
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      if (!dialog.open) return;
      var text = new TextDecoder('utf-8').decode(buffer);
      show(parseSessionText(text, GAME_KEY), label, true, null);
    }, function () {
      if (dialog.open) show({ rows: [], skipped: 0, otherGames: 0 }, label, true, TEXT.fileFailed);
    });
  });

  var resizeTimer = null;
  root.addEventListener('resize', function () {
    if (!dialog.open) return;
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(render, 100);
  });
}(typeof window !== 'undefined' ? window : globalThis));
