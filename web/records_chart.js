// The records view's chart and table of one player's last sessions, drawn
// from the records' figures (records_figures.js buildModel): the bars (a
// game ended early hatched and labelled, not told by colour alone), the
// percent axis, the days and months under them, and the same sessions as a
// table for screen readers and for paper. The records view draws the rows of
// this device; "모두의 기록" draws a chosen player's with the same code.
//
// Every text goes in as SVG text nodes or textContent, never as markup.
import { PALETTE } from './facts.js';
import { barShare, barTexts, fillText } from './records_figures.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const FONT = 22;      // the guide's size: the smallest text of the page
const LINE = 30;      // a line of it

// The drawing in `doc` with `texts` (checked texts) and `palette`; `prefix`
// begins the ids the chart gives its title and its hatch, so two views in one
// page keep theirs apart.
export function createRecordsChart({ doc, texts, palette = PALETTE, prefix = 'records' }) {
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
  // Widths of texts in the page's face, for placing them in the chart.
  const measureContext = doc.createElement('canvas').getContext('2d');
  function textWidth(text, size) {
    if (!measureContext) return String(text).length * size * 0.6;
    measureContext.font = '800 ' + size + 'px ' + win.getComputedStyle(doc.body).fontFamily;
    return measureContext.measureText(String(text)).width;
  }

  const axisText = (p) => fillText(texts.records_percent, { percent: p });

  function drawChart(chart, model) {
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
      role: 'img', 'aria-labelledby': prefix + '-chart-title', class: 'records-svg' });
    image.appendChild(svg('title', { id: prefix + '-chart-title' },
      fillText(texts.page_records_chart_label, { count: model.bars.length })));
    image.appendChild(hatchPattern(prefix + '-hatch'));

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
            fill: 'url(#' + prefix + '-hatch)' }));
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

  function drawTable(table, model) {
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

  return { svg, hatchPattern, drawSwatch, drawChart, drawTable };
}
