// The module measures the board's prompt with a table of the page's face
// made at build time, not with SDL_ttf: tools/face_metrics_check (built with
// the module's toolchain, run by Node.js) holds every width and line skip the
// fitting can ask for, of every prompt of every title at every size tried,
// against SDL_ttf's on the cut face. The site serves that face in parts (the
// page's characters, the rest, and each later title's own): each character
// is drawn from the same glyph, with the same advance, as in the face the
// table was made from, the page's part holds every character of the page's
// own texts, and each title's states show only characters of the parts its
// start waits for.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gunzipSync } from 'node:zlib';
import { assetPath, facts, siteDir, toolsDir } from './harness.js';

const run = promisify(execFile);
const wholeFace = join(siteDir, '..', 'fonts', 'larnivo-gothic.ttf');

test('the table of the page\'s face measures every fitted text as SDL_ttf does', async () => {
  const result = await run(process.execPath, [join(toolsDir, 'larnivo_face_metrics_check.js'), wholeFace],
    { maxBuffer: 16 << 20, encoding: 'utf8' }).catch((error) => error);
  assert.equal(result.code ?? 0, 0, `${result.stdout}\n${result.stderr}`);
  const [, prompts, widths, differ] = /^(\d+) prompts, (\d+) widths, .* (\d+) differ$/m.exec(result.stdout) || [];
  assert.equal(differ, '0', result.stdout);
  // Every title's prompts were reached: the antonym's 20 levels alone ask more than a hundred.
  assert.ok(Number(prompts) > 100 && Number(widths) > Number(prompts), result.stdout);
});

// Each part's characters, and those whose glyph (outline, advance, side
// bearing) differs from the whole face's.
const COMPARE = `
import json, sys
from fontTools.ttLib import TTFont
whole = TTFont(sys.argv[1])
def glyph(font, code):
    name = font.getBestCmap()[code]
    g = font["glyf"][name]
    g.expand(font["glyf"])
    outline = [list(part) for part in g.getCoordinates(font["glyf"])] if g.numberOfContours else []
    return font["hmtx"][name], repr(outline)
out = {"whole": sorted(whole.getBestCmap()), "parts": {}}
for name, path in json.loads(sys.argv[2]).items():
    part = TTFont(path)
    codes = sorted(part.getBestCmap())
    out["parts"][name] = {"codes": codes,
                          "differ": [c for c in codes if c not in whole.getBestCmap() or glyph(part, c) != glyph(whole, c)]}
print(json.dumps(out))
`;

// U+XXXX and U+XXXX-YYYY pieces as a test of a code point.
function inRange(range) {
  const pieces = range.split(',').map((p) => p.trim().replace(/^U\+/i, '').split('-').map((h) => parseInt(h, 16)));
  return (code) => pieces.some(([a, b = a]) => code >= a && code <= b);
}

// The face's parts the page names (page, rest, title-<id>): each one's
// characters, glyphs and range, read once.
let partsRead = null;
function readParts() {
  partsRead ??= (async () => {
    const html = await readFile(join(siteDir, 'index.html'), 'utf-8');
    const tag = /<script id="app-script"[^>]*>/.exec(html)[0];
    const files = Object.fromEntries([...tag.matchAll(/data-face-([a-z][a-z0-9_-]*?)="([^"]+)"/g)]
      .filter(([, name]) => !/-(size|range)$/.test(name)).map(([, name, file]) => [name, join(siteDir, file)]));
    const { stdout } = await run('/usr/bin/python3', ['-c', COMPARE, wholeFace, JSON.stringify(files)], { maxBuffer: 16 << 20 });
    const read = JSON.parse(stdout);
    for (const [name, part] of Object.entries(read.parts)) {
      part.claims = inRange(new RegExp(`data-face-${name}-range="([^"]+)"`).exec(tag)[1]);
    }
    return read;
  })();
  return partsRead;
}

test('the face\'s parts draw each character as the whole face does, and the page\'s part holds the page\'s texts', async () => {
  const { whole, parts } = await readParts();
  // The page's part, the rest, and a part for each title after the first.
  assert.deepEqual(Object.keys(parts).sort(),
    ['page', 'rest', ...facts.TITLES.slice(1).map((t) => 'title-' + t.id)].sort());
  for (const [name, part] of Object.entries(parts)) assert.deepEqual(part.differ, [], name);
  // Together they hold the whole face's characters, none twice.
  assert.deepEqual(Object.values(parts).flatMap((p) => p.codes).sort((a, b) => a - b), whole);
  // The ranges the page gives them claim their own characters only.
  for (const [name, part] of Object.entries(parts)) {
    for (const [other, them] of Object.entries(parts)) {
      const wrong = part.codes.filter((c) => them.claims(c) !== (other === name));
      assert.deepEqual(wrong, [], `${name}'s characters as ${other}'s range claims them`);
    }
  }
  // Every character of the page's texts and of the titles' names and lines
  // is in the page's part: the menu never waits for, nor flashes into, the rest.
  const held = new Set(parts.page.codes);
  const texts = [...Object.values(facts.TEXTS), ...facts.TITLES.flatMap((t) => [t.name, t.line, ...Object.values(t.texts)])];
  const missing = new Set();
  for (const text of texts) for (const ch of String(text)) if (ch.trim() && !held.has(ch.codePointAt(0))) missing.add(ch);
  assert.deepEqual([...missing], []);
  // The rest is no small part: the engine's texts and the first title's words are in it.
  assert.ok(parts.rest.codes.length > 100, `${parts.rest.codes.length} characters in the rest`);
});

// Every state a whole scripted game of each title hands the page (the
// recorded fixture, which module_payloads.test.js holds to the module's)
// shows only characters of the parts that title's start waits for: the
// page's, the rest and its own.
test('every state of each title\'s game shows only characters of the parts its start waits for', async () => {
  const { parts } = await readParts();
  const states = gunzipSync(await readFile(new URL('./fixtures/payloads.jsonl.gz', import.meta.url))).toString('utf8')
    .split('\n').filter(Boolean).map((line) => JSON.parse(line));
  const first = facts.TITLES[0].id;
  const seen = new Set();
  for (const state of states) {
    const id = state.title || first;
    seen.add(id);
    const held = new Set(['page', 'rest', 'title-' + id].flatMap((name) => parts[name]?.codes ?? []));
    const shown = new Set();
    const walk = (value) => {
      if (typeof value === 'string') for (const ch of value) shown.add(ch);
      else if (value && typeof value === 'object') Object.values(value).forEach(walk);
    };
    walk(state);
    const outside = [...shown].filter((ch) => ch.trim() && !held.has(ch.codePointAt(0)));
    assert.deepEqual(outside, [], `a state of ${id}: ${JSON.stringify(state).slice(0, 200)}`);
  }
  // Every title's game was among them.
  assert.deepEqual([...seen].sort(), facts.TITLES.map((t) => t.id).sort());
});
