// Every state a whole scripted game of each title hands to the page
// (tools/web_payloads.cpp, built with the module's toolchain and run by
// Node.js) is byte for byte the one in fixtures/payloads.jsonl.gz, recorded
// when the module still measured its texts with SDL_ttf: how the module
// measures may change, what the page receives may not.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gunzipSync } from 'node:zlib';
import { toolsDir } from './harness.js';

const run = promisify(execFile);

test('a whole scripted game of every title hands the page the recorded states', async () => {
  const { stdout } = await run(process.execPath, [join(toolsDir, 'larnivo_web_payloads.js')],
    { maxBuffer: 64 << 20, encoding: 'utf8' });
  const expected = gunzipSync(await readFile(new URL('./fixtures/payloads.jsonl.gz', import.meta.url))).toString('utf8');
  const got = stdout.split('\n');
  const want = expected.split('\n');
  for (let i = 0; i < Math.max(got.length, want.length); i++) {
    assert.equal(got[i], want[i], `state ${i + 1} of ${want.length - 1}`);
  }
});
