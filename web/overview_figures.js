// The figures of "모두의 기록": for one title, one line per player, from that
// player's typed rows (records_reader.js). The desktop program works out the
// same figures (shared/players_overview.cpp) and both are held to one
// fixture (tests/fixtures/overview/expected.json):
//   - this week and last week: games started in the week (Monday 00:00 local
//     on, as the records view's weeks) and their minutes, rounded to the
//     nearest (30 seconds count as a minute);
//   - the share of right answers over the last five games by start time, in
//     percent rounded half up, none without answers;
//   - the day the latest game started;
//   - the trend: the last ten games' percent right, oldest first, -1 for a
//     game without answers.
// Times are on the rows' scale: the local calendar read as if it were UTC
// (records_figures.js localNow).
import { fillText, percentRight } from './records_figures.js';
import { comparePlayers } from './player_store.js';

export const RECENT_GAMES = 5;
export const TREND_GAMES = 10;
const DAY_MS = 86400000;

// The Monday 00:00 of the week that holds `t`.
function weekStart(t) {
  const days = Math.floor(t / DAY_MS);
  const sinceMonday = (((days + 3) % 7) + 7) % 7;  // 1970-01-01 was a Thursday
  return (days - sinceMonday) * DAY_MS;
}

function emptyWeek() { return { games: 0, seconds: 0, right: 0, given: 0 }; }

// Minutes of a week, rounded to the nearest.
export function weekMinutes(week) { return Math.floor((week.seconds + 30) / 60); }

// Names in the order of the picker and the overview: by the code points of
// the name (the Hangul syllables' order is the dictionary's), then by id;
// the player store's own order (not localeCompare: the desktop program
// compares code points, and a browser's collation differs from one to the
// next).
export { comparePlayers };

// One player's figures from `rows` (typed rows of the title, any order) at
// local time `now`. `player` is { id, name } (id null for the guest).
export function overviewRow(player, rows, now) {
  // By start time; rows that started together keep their order.
  const byStart = rows.map((row, i) => ({ row, i }))
    .sort((a, b) => a.row.startedAt - b.row.startedAt || a.i - b.i)
    .map((x) => x.row);
  const thisMonday = weekStart(now);
  const lastMonday = thisMonday - 7 * DAY_MS;
  const nextMonday = thisMonday + 7 * DAY_MS;
  const thisWeek = emptyWeek();
  const lastWeek = emptyWeek();
  for (const row of byStart) {
    const week = row.startedAt >= thisMonday && row.startedAt < nextMonday ? thisWeek
      : row.startedAt >= lastMonday && row.startedAt < thisMonday ? lastWeek : null;
    if (!week) continue;
    week.games++;
    week.seconds += Math.max(0, row.durationSeconds);
    week.right += row.correct;
    week.given += row.correct + row.wrong;
  }
  let right = 0;
  let given = 0;
  for (const row of byStart.slice(-RECENT_GAMES)) {
    right += row.correct;
    given += row.correct + row.wrong;
  }
  const latest = byStart.length ? new Date(byStart[byStart.length - 1].startedAt) : null;
  return {
    id: player.id == null ? null : player.id,
    name: player.name,
    guest: player.id == null,
    thisWeek,
    lastWeek,
    recentPercent: percentRight(right, given),
    lastPlayed: latest
      ? { year: latest.getUTCFullYear(), month: latest.getUTCMonth() + 1, day: latest.getUTCDate() } : null,
    trend: byStart.slice(-TREND_GAMES).map((row) => percentRight(row.correct, row.correct + row.wrong)),
    games: byStart.length,
  };
}

// The overview's lines: `players` in dictionary order (whatever order they
// come in), then the guest when the guest has games. `rowsOf(player)` gives
// a player's typed rows; `guestRows` the guest's (or null).
export function buildOverview(players, rowsOf, guest, now) {
  const lines = [...players].sort(comparePlayers).map((p) => overviewRow(p, rowsOf(p), now));
  if (guest && guest.rows.length) lines.push(overviewRow({ id: null, name: guest.name }, guest.rows, now));
  return lines;
}

// The texts of one line's cells. `nowYear` is the year of now (a latest game
// of another year shows its year).
export function overviewCells(line, nowYear, texts) {
  const week = (w) => fillText(texts.overview_week_cell, { games: w.games, minutes: weekMinutes(w) });
  const percent = (p) => (p < 0 ? texts.overview_no_answers : fillText(texts.overview_percent, { percent: p }));
  const d = line.lastPlayed;
  return {
    name: line.name,
    thisWeek: week(line.thisWeek),
    lastWeek: week(line.lastWeek),
    recent: percent(line.recentPercent),
    lastPlayed: !d ? texts.overview_never
      : d.year === nowYear ? fillText(texts.overview_date, d) : fillText(texts.overview_date_year, d),
    // The trend in words, oldest first, for those who do not see the line.
    trend: line.trend.length
      ? fillText(texts.page_overview_trend_words, { count: line.trend.length, percents: line.trend.map(percent).join(', ') })
      : texts.overview_never,
  };
}
