// The figures of the records view, from the rows read (records_reader.js):
// the last sessions as bars, this week and the week before, and every text
// the view composes from them. The same figures as the desktop records
// screen (shared/records_model.cpp): weeks run from Monday, local time, a
// percent rounds half up, minutes round to the nearest.

import { fillText } from './texts.js';

// The page's one way of filling "{name}" into a text, offered to the view.
export { fillText };

export const MAX_BARS = 30;
const DAY_MS = 86400000;

// `texts` that throw on a key they lack, instead of showing "undefined": a
// missing text is a mistake of the page, found on first use.
export function checkedTexts(texts) {
  return new Proxy(texts, {
    get(table, key) {
      const text = table[key];
      if (typeof text !== 'string') throw new Error(`larnivo: no text "${String(key)}"`);
      return text;
    },
  });
}

// A Date's local calendar time as milliseconds read as if it were UTC: the
// scale the rows' times are on (records_reader.js parseLocalTime).
export function localNow(date = new Date()) {
  const t = new Date(Date.UTC(2000, date.getMonth(), date.getDate(), date.getHours(), date.getMinutes(),
    date.getSeconds(), date.getMilliseconds()));
  t.setUTCFullYear(date.getFullYear());
  return t.getTime();
}

// The Monday 00:00 of the week that holds `t`.
function weekStart(t) {
  const days = Math.floor(t / DAY_MS);
  const sinceMonday = (((days + 3) % 7) + 7) % 7;  // 1970-01-01 was a Thursday
  return (days - sinceMonday) * DAY_MS;
}

function emptyWeek() { return { games: 0, seconds: 0, right: 0, given: 0 }; }

// Right answers of those given, in whole percent rounded half up; -1 when
// none were given.
export function percentRight(right, given) {
  if (given <= 0) return -1;
  return Math.floor((right * 200 + given) / (given * 2));
}

// The view's figures from the rows at local time `now` (see localNow):
// the last MAX_BARS sessions in the order they ended, the two weeks, how
// many sessions, and how many lines were damaged (other games' rows are
// not damage).
export function buildModel(contents, now) {
  // Stable: rows that ended at the same moment keep their file order.
  const rows = contents.rows.map((row, i) => ({ row, i }))
    .sort((a, b) => a.row.endedAt - b.row.endedAt || a.i - b.i)
    .map((x) => x.row);
  const bars = rows.slice(Math.max(0, rows.length - MAX_BARS)).map((row) => {
    const start = new Date(row.startedAt);
    return {
      right: row.correct,
      given: row.correct + row.wrong,
      year: start.getUTCFullYear(),
      month: start.getUTCMonth() + 1,
      day: start.getUTCDate(),
      hour: start.getUTCHours(),
      minute: start.getUTCMinutes(),
      seconds: Math.max(0, row.durationSeconds),
      endedEarly: row.endedEarly,
    };
  });
  const thisMonday = weekStart(now);
  const lastMonday = thisMonday - 7 * DAY_MS;
  const nextMonday = thisMonday + 7 * DAY_MS;
  const thisWeek = emptyWeek();
  const lastWeek = emptyWeek();
  for (const row of contents.rows) {
    const week = row.startedAt >= thisMonday && row.startedAt < nextMonday ? thisWeek
      : row.startedAt >= lastMonday && row.startedAt < thisMonday ? lastWeek : null;
    if (!week) continue;
    week.games++;
    week.seconds += Math.max(0, row.durationSeconds);
    week.right += row.correct;
    week.given += row.correct + row.wrong;
  }
  return {
    bars,
    thisWeek,
    lastWeek,
    sessions: contents.rows.length,
    damagedRows: contents.skipped - contents.otherGames,
  };
}

// The share of a bar's track its fill takes, 0 to 1.
export function barShare(bar) {
  return bar.given > 0 ? Math.min(bar.right, bar.given) / bar.given : 0;
}

function weekLine(name, week, texts) {
  if (week.games === 0) return fillText(texts.records_week_none, { week: name });
  const minutes = Math.floor((week.seconds + 30) / 60);
  const time = week.seconds > 0 && minutes === 0 ? texts.records_under_a_minute
    : fillText(texts.records_minutes, { minutes });
  const percent = percentRight(week.right, week.given);
  return fillText(percent < 0 ? texts.records_week_line_no_answers : texts.records_week_line,
    { week: name, games: week.games, time, percent });
}

// This week's line and the week before's.
export function weekLines(model, texts) {
  return [weekLine(texts.records_this_week, model.thisWeek, texts),
    weekLine(texts.records_last_week, model.lastWeek, texts)];
}

function pad2(n) { return (n < 10 ? '0' : '') + n; }

// The texts of one bar, for its tooltip and its row of the table.
export function barTexts(bar, texts) {
  const percent = percentRight(bar.right, bar.given);
  const minutes = Math.floor(bar.seconds / 60);
  const seconds = bar.seconds % 60;
  const values = { month: bar.month, day: bar.day, given: bar.given, right: bar.right, stopped: texts.records_stopped };
  return {
    title: fillText(bar.endedEarly ? texts.page_records_bar_stopped : texts.page_records_bar, values),
    date: fillText(texts.page_records_date, { year: bar.year, month: bar.month, day: bar.day }),
    dataDate: bar.year + '-' + pad2(bar.month) + '-' + pad2(bar.day),
    start: pad2(bar.hour) + ':' + pad2(bar.minute),
    percent: percent < 0 ? texts.page_records_no_answers : fillText(texts.records_percent, { percent }),
    duration: minutes > 0 ? fillText(texts.page_records_duration, { minutes, seconds })
      : fillText(texts.page_records_duration_seconds, { seconds }),
    ending: bar.endedEarly ? texts.records_stopped : texts.page_records_completed,
  };
}

// The words under the view's title when the chart has nothing or something
// was skipped: a failure to read, no sessions, damaged lines.
export function noteText(model, { fromFile, failure }, texts, sessionFile) {
  const lines = [];
  if (failure) lines.push(failure === 'too_large' ? texts.page_records_file_too_large : texts.page_records_file_failed);
  else if (!model.sessions) lines.push(fromFile ? fillText(texts.page_records_empty_file, { file: sessionFile }) : texts.records_empty);
  if (model.damagedRows > 0) lines.push(fillText(texts.records_damaged, { count: model.damagedRows }));
  return lines.join(' ');
}
