// The module measures the board's prompt with a table of the page's face
// made at build time, not with SDL_ttf: tools/face_metrics_check (built with
// the module's toolchain, run by Node.js) holds every width and line skip the
// fitting can ask for, of every prompt of every title at every size tried,
// against SDL_ttf's on the face the site serves.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { siteDir, toolsDir } from './harness.js';

const run = promisify(execFile);

test('the table of the page\'s face measures every fitted text as SDL_ttf does', async () => {
  const faces = (await readdir(join(siteDir, 'fonts'))).filter((f) => /^larnivo-gothic\.[0-9a-f]+\.ttf$/.test(f));
  assert.equal(faces.length, 1, `one face in the site: ${faces}`);
  const result = await run(process.execPath, [join(toolsDir, 'larnivo_face_metrics_check.js'), join(siteDir, 'fonts', faces[0])],
    { maxBuffer: 16 << 20, encoding: 'utf8' }).catch((error) => error);
  assert.equal(result.code ?? 0, 0, `${result.stdout}\n${result.stderr}`);
  const [, prompts, widths, differ] = /^(\d+) prompts, (\d+) widths, .* (\d+) differ$/m.exec(result.stdout) || [];
  assert.equal(differ, '0', result.stdout);
  // Every title's prompts were reached: the antonym's 20 levels alone ask more than a hundred.
  assert.ok(Number(prompts) > 100 && Number(widths) > Number(prompts), result.stdout);
});
