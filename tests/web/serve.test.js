// `make serve` (scripts/serve-web-site): the site as a web server should send
// it. Chromium loads the game through it, the large files arrive as their
// brotli copies, hashed names may be kept for a year, the rest is
// revalidated, and nothing outside the site is served.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { request } from 'node:http';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { assetPath, launch, openGame, repoRoot, serve, siteDir } from './harness.js';
import { serveSite } from '../../scripts/static_server.mjs';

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

// --- the server itself, on a small site of its own -------------------------
//
// scripts/static_server.mjs serves both `make serve` and the tests
// (harness.js's serve()); its rules on files a built site does not have.
const small = {};

before(async () => {
  small.dir = await mkdtemp(join(tmpdir(), 'larnivo-serve-'));
  const site = join(small.dir, 'site');
  await mkdir(join(site, 'sub'), { recursive: true });
  await writeFile(join(site, 'index.html'), '<p>index</p>');
  small.script = Buffer.from('console.log(1);\n'.repeat(200));
  await writeFile(join(site, 'app.0123456789.js'), small.script);
  await writeFile(join(site, 'app.0123456789.js.br'), brotliCompressSync(small.script));
  await writeFile(join(site, 'app.0123456789.js.gz'), gzipSync(small.script));
  await writeFile(join(site, 'notes.txt'), 'notes');
  await writeFile(join(small.dir, 'secret.txt'), 'outside the site');
  await symlink(join(small.dir, 'secret.txt'), join(site, 'sub', 'link.txt'));
  await mkdir(join(small.dir, 'other'));
  await writeFile(join(small.dir, 'other', 'index.html'), '<p>other</p>');
  small.site = site;
  small.encoded = await serveSite(site);
  small.plain = await serve(site);
});

after(async () => {
  await small.encoded?.close();
  await small.plain?.close();
  if (small.dir) await rm(small.dir, { recursive: true, force: true });
});

// A raw request, so that the path goes out exactly as written (fetch would
// tidy "../" and "//" away).
function get(base, path, { method = 'GET', headers = {} } = {}) {
  const { port } = new URL(base);
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

test('the server listens on 127.0.0.1 only', () => {
  assert.equal(small.encoded.server.address().address, '127.0.0.1');
  assert.equal(new URL(small.plain.url).hostname, '127.0.0.1');
});

const REFUSED = [
  ['a path that climbs out', '/../secret.txt'],
  ['a climb written in escapes', '/%2e%2e/secret.txt'],
  ['a climb from a subfolder', '/sub/../../secret.txt'],
  ['a symbolic link out of the site', '/sub/link.txt'],
  ['a doubled slash before a name outside', '//secret.txt'],
  ['an escape that does not decode', '/%E0%A4%A.txt'],
  ['a NUL byte', '/index.html%00.txt'],
  ['a folder', '/sub'],
  ['a file that is not there', '/missing.js'],
];
for (const [name, path] of REFUSED) {
  test(`refused with 404, in both modes: ${name}`, async () => {
    for (const base of [small.encoded.url, small.plain.url]) {
      const response = await get(base, path);
      assert.equal(response.status, 404, `${base} ${path}`);
      assert.doesNotMatch(response.body.toString(), /outside the site/);
    }
  });
}

test('a web server: the copy the browser takes, Vary whenever a copy exists, HEAD without a body', async () => {
  const cases = [
    ['br, gzip', 'br'], ['gzip', 'gzip'], ['BR', 'br'], ['br;q=0, gzip', 'gzip'],
    ['br;q=0, gzip;q=0', undefined], ['identity', undefined], ['', undefined],
  ];
  for (const [accept, coding] of cases) {
    const response = await get(small.encoded.url, '/app.0123456789.js', { headers: { 'Accept-Encoding': accept } });
    assert.equal(response.status, 200, accept);
    assert.equal(response.headers['content-encoding'], coding, accept);
    assert.equal(response.headers.vary, 'Accept-Encoding', accept);
    assert.equal(response.headers['cache-control'], 'public, max-age=31536000, immutable', accept);
    const body = coding === 'br' ? brotliDecompressSync(response.body)
      : coding === 'gzip' ? gunzipSync(response.body) : response.body;
    assert.deepEqual(body, small.script, accept);
  }
  const notes = await get(small.encoded.url, '/notes.txt', { headers: { 'Accept-Encoding': 'br' } });
  assert.equal(notes.headers.vary, undefined);
  assert.equal(notes.headers['cache-control'], 'no-cache');
  assert.equal(notes.headers['content-type'], 'text/plain; charset=utf-8');
  const head = await get(small.encoded.url, '/', { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String('<p>index</p>'.length));
  assert.equal(head.body.length, 0);
  const post = await get(small.encoded.url, '/', { method: 'POST' });
  assert.equal(post.status, 405);
  assert.equal((await get(small.encoded.url, '/app.0123456789.js.gz')).status, 404);
});

test("the tests' server: files as they are, never stored; intercept and setRoot", async () => {
  const plain = await get(small.plain.url, '/app.0123456789.js', { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.headers['cache-control'], 'no-store');
  assert.deepEqual(plain.body, small.script);
  const seen = [];
  small.plain.intercept((path, body, req, res) => {
    seen.push([path, body.length]);
    if (path !== '/notes.txt') return false;
    res.writeHead(503, { 'Content-Type': 'text/plain' });
    res.end('busy');
    return true;
  });
  try {
    assert.equal((await get(small.plain.url, '/notes.txt')).status, 503);
    assert.equal((await get(small.plain.url, '/?x=1')).body.toString(), '<p>index</p>');
    assert.equal((await get(small.plain.url, '/missing.js')).status, 404);
    assert.deepEqual(seen, [['/notes.txt', 5], ['/index.html', 12]]);
  } finally {
    small.plain.intercept(null);
  }
  assert.equal((await get(small.plain.url, '/notes.txt')).status, 200);
  small.plain.setRoot(join(small.dir, 'other'));
  try {
    assert.equal((await get(small.plain.url, '/')).body.toString(), '<p>other</p>');
    assert.equal((await get(small.plain.url, '/notes.txt')).status, 404);
  } finally {
    small.plain.setRoot(small.site);
  }
});
