// Never stuck while loading: the download shows its progress, a download cut
// off or stalled half-way says so in Korean with a 다시 시도 button, and that
// button then loads the game.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { assetPath, axeViolations, launch, serve } from './harness.js';

let server;
let browser;
let wasm;

before(async () => {
  server = await serve();
  browser = await launch();
  wasm = '/' + await assetPath('wasm');
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Answers the first request for the wasm with its full length announced but
// only the first half of its bytes, then `ending(res)`; later requests are
// served whole.
function halfWasmOnce(ending) {
  let done = false;
  server.intercept((path, body, req, res) => {
    if (path !== wasm || done) return false;
    done = true;
    res.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': body.length, 'Cache-Control': 'no-store' });
    res.write(body.subarray(0, Math.floor(body.length / 2)), () => setTimeout(() => ending(res), 300));
    return true;
  });
}

async function retryLoads(page) {
  const retry = page.getByRole('button', { name: '다시 시도' });
  await retry.click();
  await page.locator('#start-button').waitFor({ state: 'visible', timeout: 30000 });
  // The menu may show before the game runs; the game runs then as well.
  await page.waitForFunction(() => window.__larnivoFirstPayloadMs, null, { timeout: 30000 });
  assert.equal(await page.locator('#loading').isVisible(), false);
  assert.equal(await retry.isVisible(), false);
}

test('a download cut off half-way says so, and 다시 시도 loads the game', async () => {
  halfWasmOnce((res) => res.socket.destroy());
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.getByRole('button', { name: '다시 시도' }).waitFor({ state: 'visible', timeout: 10000 });
  assert.equal(await page.locator('#loading-text').textContent(), '게임을 내려받지 못했습니다.');
  assert.match(await page.getByRole('alert').first().textContent(), /인터넷 연결.*‘다시 시도’를 눌러 주세요/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'retry-button');
  assert.deepEqual(await axeViolations(page), []);
  await retryLoads(page);
  await page.close();
});

test('a download that stops bringing bytes shows its share, then says it stalled; 다시 시도 loads the game', async () => {
  const open = [];
  halfWasmOnce((res) => open.push(res));
  const page = await browser.context.newPage();
  await page.addInitScript(() => { window.__larnivoStallMs = 2500; });
  await page.goto(server.url);
  // The progress bar stands part-way while nothing comes.
  await page.waitForFunction(() => {
    const bar = document.getElementById('loading-bar');
    return bar.value > 0 && bar.value < 100;
  }, null, { timeout: 10000 });
  const share = await page.locator('#loading-share').textContent();
  assert.match(share, /^\d{1,2}%$/);
  await page.getByRole('button', { name: '다시 시도' }).waitFor({ state: 'visible', timeout: 10000 });
  assert.equal(await page.locator('#loading-text').textContent(), '게임을 내려받다가 멈췄습니다.');
  await retryLoads(page);
  for (const res of open) res.destroy();
  await page.close();
});

// The face comes first and the menu waits for it; the module and the wasm
// come after, below the menu.
for (const asset of ['face', 'module', 'wasm']) {
  test(`a server that answers with an error for the ${asset} is reported, and 다시 시도 loads the game`, async () => {
    const path = '/' + await assetPath(asset);
    let failing = true;
    server.intercept((requested, body, req, res) => {
      if (requested !== path || !failing) return false;
      res.writeHead(503, { 'Content-Type': 'text/plain' });
      res.end('busy');
      return true;
    });
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.getByRole('button', { name: '다시 시도' }).waitFor({ state: 'visible', timeout: 10000 });
    assert.equal(await page.locator('#loading-text').textContent(), '게임을 내려받지 못했습니다.');
    failing = false;
    await retryLoads(page);
    server.intercept(null);
    await page.close();
  });
}

test('a wasm that arrives damaged is reported, and 다시 시도 downloads it anew', async () => {
  let served = 0;
  server.intercept((path, body, req, res) => {
    if (path !== wasm || served++ > 0) return false;
    const damaged = Buffer.from(body);
    damaged.fill(0x7f, 8, 4096);
    res.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': damaged.length, 'Cache-Control': 'no-store' });
    res.end(damaged);
    return true;
  });
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.getByRole('button', { name: '다시 시도' }).waitFor({ state: 'visible', timeout: 10000 });
  assert.equal(await page.locator('#loading-text').textContent(), '게임을 내려받지 못했습니다.');
  await retryLoads(page);
  assert.equal(served, 2);
  server.intercept(null);
  await page.close();
});
