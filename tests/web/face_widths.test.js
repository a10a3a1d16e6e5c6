// The module measures the board's prompt with a table of the page's face
// made at build time, not with SDL_ttf: tools/face_metrics_check (built with
// the module's toolchain, run by Node.js) holds every width and line skip the
// fitting can ask for, of every prompt of every title at every size tried,
// against SDL_ttf's on the cut face. The site serves that face in two parts
// (the page's characters, then the rest): each character is drawn from the
// same glyph, with the same advance, as in the face the table was made from,
// and the page's part holds every character of the page's own texts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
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
out = {"whole": sorted(whole.getBestCmap())}
for name, path in zip(("page", "rest"), sys.argv[2:4]):
    part = TTFont(path)
    codes = sorted(part.getBestCmap())
    out[name] = codes
    out[name + "_differ"] = [c for c in codes if c not in whole.getBestCmap() or glyph(part, c) != glyph(whole, c)]
print(json.dumps(out))
`;

// U+XXXX and U+XXXX-YYYY pieces as a test of a code point.
function inRange(range) {
  const pieces = range.split(',').map((p) => p.trim().replace(/^U\+/i, '').split('-').map((h) => parseInt(h, 16)));
  return (code) => pieces.some(([a, b = a]) => code >= a && code <= b);
}

test('the face\'s two parts draw each character as the whole face does, and the page\'s part holds the page\'s texts', async () => {
  const page = join(siteDir, await assetPath('face-page'));
  const rest = join(siteDir, await assetPath('face-rest'));
  const { stdout } = await run('/usr/bin/python3', ['-c', COMPARE, wholeFace, page, rest], { maxBuffer: 16 << 20 });
  const parts = JSON.parse(stdout);
  assert.deepEqual(parts.page_differ, []);
  assert.deepEqual(parts.rest_differ, []);
  // Together the two hold the whole face's characters, none twice.
  assert.deepEqual([...parts.page, ...parts.rest].sort((a, b) => a - b), parts.whole);
  // The ranges the page gives them claim their own characters only.
  const html = await readFile(join(siteDir, 'index.html'), 'utf-8');
  const range = (key) => inRange(new RegExp(`data-face-${key}-range="([^"]+)"`).exec(html)[1]);
  const pageRange = range('page');
  const restRange = range('rest');
  assert.deepEqual(parts.page.filter((c) => !pageRange(c) || restRange(c)), []);
  assert.deepEqual(parts.rest.filter((c) => !restRange(c) || pageRange(c)), []);
  // Every character of the page's texts and of the titles' names and lines
  // is in the page's part: the menu never waits for, nor flashes into, the rest.
  const held = new Set(parts.page);
  const texts = [...Object.values(facts.TEXTS), ...facts.TITLES.flatMap((t) => [t.name, t.line, ...Object.values(t.texts)])];
  const missing = new Set();
  for (const text of texts) for (const ch of String(text)) if (ch.trim() && !held.has(ch.codePointAt(0))) missing.add(ch);
  assert.deepEqual([...missing], []);
  // The rest is no small part: the words of the titles are in it.
  assert.ok(parts.rest.length > 100, `${parts.rest.length} characters in the rest`);
});
