// `make serve` (scripts/serve-web-site): the site as a web server should send
// it. Chromium loads the game through it, the large files arrive as their
// brotli copies, hashed names may be kept for a year, the rest is
// revalidated, and nothing outside the site is served.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { assetPath, launch, openGame, repoRoot, siteDir } from './harness.js';

let server;
let url;
let browser;

const freePort = () => new Promise((ok) => {
  const probe = createServer();
  probe.listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => ok(port));
  });
});

before(async () => {
  const port = await freePort();
  server = spawn(join(repoRoot, 'scripts', 'serve-web-site'), [siteDir, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((ok, fail) => {
    server.once('exit', (code) => fail(new Error(`serve-web-site ended with ${code}`)));
    server.stdout.on('data', (chunk) => { if (String(chunk).includes('Serving')) ok(); });
  });
  url = `http://127.0.0.1:${port}/`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('the game loads through it, its large files sent as their brotli copies', async () => {
  const page = await browser.context.newPage();
  const responses = new Map();
  page.on('response', (r) => responses.set(new URL(r.url()).pathname, r));
  await openGame(page, url);
  const wasm = responses.get('/' + await assetPath('wasm'));
  const headers = await wasm.allHeaders();
  assert.equal(headers['content-encoding'], 'br');
  assert.equal(headers['content-type'], 'application/wasm');
  assert.equal(headers['cache-control'], 'public, max-age=31536000, immutable');
  assert.match(headers.vary, /Accept-Encoding/);
  assert.equal((await responses.get('/').allHeaders())['cache-control'], 'no-cache');
  await page.close();
});

test('gzip for a browser without brotli, the file as it is for one without either', async () => {
  const path = await assetPath('module');
  for (const [accept, coding] of [['gzip', 'gzip'], ['identity', undefined], ['br;q=0, gzip', 'gzip']]) {
    const response = await fetch(url + path, { headers: { 'Accept-Encoding': accept } });
    assert.equal(response.headers.get('content-encoding') ?? undefined, coding, accept);
    await response.arrayBuffer();
  }
  for (const name of ['sw.js', 'manifest.webmanifest']) {
    const response = await fetch(url + name);
    assert.equal(response.headers.get('cache-control'), 'no-cache', name);
    await response.arrayBuffer();
  }
});

test('nothing outside the site, and no compressed copy by its own name', async () => {
  for (const path of ['../README.md', '%2e%2e/README.md', `${await assetPath('wasm')}.br`, 'missing.js']) {
    const response = await fetch(url + path);
    assert.equal(response.status, 404, path);
    await response.arrayBuffer();
  }
});
