// The page's reader of session files, on the same fixture table as the
// desktop program's reader (tests/fixtures/session_files/cases.txt), and its
// week figures. Runs in Node alone: no browser, no built site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { repoRoot } from './harness.js';

const require = createRequire(import.meta.url);
const records = require(join(repoRoot, 'web', 'records.js'));
const fixtures = join(repoRoot, 'tests', 'fixtures', 'session_files');
const KEY = 'mirdal_59_antonym';

const cases = (await readFile(join(fixtures, 'cases.txt'), 'utf-8'))
  .split('\n').filter((line) => line.trim() && !line.startsWith('#'))
  .map((line) => line.trim().split(/\s+/))
  .map(([file, rows, skipped, otherGames]) => ({ file, rows: +rows, skipped: +skipped, otherGames: +otherGames }));

test('every fixture gives its rows and skipped count, as on the desktop', async () => {
  assert.ok(cases.length >= 15);
  for (const c of cases) {
    // Decoded as the page decodes a chosen file.
    const text = new TextDecoder('utf-8').decode(await readFile(join(fixtures, c.file)));
    const got = records.parseSessionText(text, KEY);
    assert.deepEqual([got.rows.length, got.skipped, got.otherGames], [c.rows, c.skipped, c.otherGames], c.file);
  }
});

test('a byte-order mark left in the text is dropped too', async () => {
  const bytes = await readFile(join(fixtures, 'byte_order_mark.csv'));
  const text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
  assert.equal(text.charCodeAt(0), 0xfeff);
  assert.equal(records.parseSessionText(text, KEY).rows.length, 2);
});

test('rows are typed as the game wrote them, quoted fields included', async () => {
  const text = await readFile(join(fixtures, 'quoted_fields.csv'), 'utf-8');
  const { rows } = records.parseSessionText(text, KEY);
  assert.equal(rows[0].status, 'completed');
  assert.equal(rows[0].correct, 104);
  assert.equal(rows[0].wrong, 16);
  assert.equal(rows[0].durationSeconds, 702);
  assert.equal(rows[0].endedAt - rows[0].startedAt, 702000);
  assert.equal(rows[1].language, 'ko,KR');
  assert.equal(rows[2].language, 'say "ko"\r\nnext line');
  assert.equal(rows[2].endedEarly, true);
});

test('weeks run from Monday, and the last thirty sessions are the bars', () => {
  const line = (status, start, seconds, right, wrong) => {
    const s = records.parseLocalTime(start);
    const end = new Date(s + seconds * 1000).toISOString().slice(0, 19);
    return `${KEY},${status},${start},${end},${seconds},ko,0,${right},${wrong},0,0,${right}\r\n`;
  };
  let text = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score\r\n';
  text += line('completed', '2025-03-16T23:59:59', 702, 104, 16);  // Sunday: the week before
  text += line('stopped', '2025-03-17T00:00:00', 89, 5, 2);         // Monday: this week
  text += line('completed', '2025-03-19T09:00:00', 600, 50, 10);
  for (let d = 1; d <= 30; d++) text += line('completed', `2025-01-${String(d).padStart(2, '0')}T10:00:00`, 60, d, 1);
  const model = records.buildModel(records.parseSessionText(text, KEY), records.parseLocalTime('2025-03-19T15:00:00'));
  assert.deepEqual(records.summaryLines(model), [
    '이번 주: 게임 2번, 11분, 맞힌 비율 82%',
    '지난주: 게임 1번, 12분, 맞힌 비율 87%',
  ]);
  assert.equal(model.bars.length, 30);
  // In order of their ends: January first, March last.
  assert.deepEqual([model.bars[0].month, model.bars[0].day, model.bars[0].right], [1, 4, 4]);
  assert.deepEqual([model.bars[29].month, model.bars[29].day, model.bars[29].right, model.bars[29].given], [3, 19, 50, 60]);
  // The Sunday game ran past midnight and ended after Monday's short one.
  assert.equal(model.bars[27].endedEarly, true);
  assert.deepEqual([model.bars[28].day, model.bars[28].right], [16, 104]);
});
