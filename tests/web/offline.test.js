// Installable and offline: the manifest and its icons; a second visit with
// no network at all loads and plays a whole level from the service worker;
// a new version waits whole beside the old one, the menu says it is ready,
// and it replaces the old one as a whole.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  axeViolations, facts, launch, openGame, readBoard, serve, settle, siteDir, waitForPayload,
} from './harness.js';

let browser;
let work;

before(async () => {
  browser = await launch({ serviceWorkers: 'allow' });
  work = await mkdtemp(join(tmpdir(), 'larnivo-sites-'));
});

after(async () => {
  await browser?.close();
  await rm(work, { recursive: true, force: true });
});

// Waits until the service worker has kept the site and controls the page.
async function controlled(page, url) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
    await page.reload();
    await openGame(page, url);
  }
  assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true);
}

const siteCaches = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('larnivo-')));

test('the manifest names the game in Korean, its icons load, and the page is installable in landscape', async () => {
  const server = await serve();
  const page = await browser.context.newPage();
  await openGame(page, server.url);
  const href = await page.locator('link[rel="manifest"]').getAttribute('href');
  const manifest = JSON.parse(await readFile(join(siteDir, href), 'utf-8'));
  assert.match(manifest.name, /반대말/);
  assert.equal(manifest.lang, 'ko');
  assert.equal(manifest.orientation, 'landscape');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.type === 'image/png');
    assert.ok(icon, `a ${size} px icon`);
    const shown = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, icon.src);
    assert.deepEqual(shown, [size, size]);
  }
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
  // Chromium's own verdict, once the service worker runs.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.context().newCDPSession(page);
  const { errors } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await cdp.detach();
  await page.close();
  await server.close();
});

test('a second visit with no network at all asks for every file at once, loads and plays a whole level', async () => {
  const server = await serve();
  const url = server.url;
  const page = await browser.context.newPage();
  await openGame(page, url);
  await controlled(page, url);

  // The server is gone and the browser is offline.
  await server.close();
  await browser.context.setOffline(true);
  // Every request the page makes, with how many of the earlier ones had
  // answered when it was made.
  await page.addInitScript(() => {
    const calls = (window.__fetchCalls = []);
    const fetchOf = window.fetch;
    let answered = 0;
    window.fetch = function (input, init) {
      calls.push({ url: new URL(input instanceof Request ? input.url : input, location.href).href, answeredBefore: answered });
      const reply = fetchOf.call(this, input, init);
      reply.then(() => answered++, () => answered++);
      return reply;
    };
  });
  try {
    await page.reload();
    await openGame(page, url);
    // From the device's cache there is no link to share: the game's files
    // are asked for with the face's page part, not once it has answered.
    const { calls, files } = await page.evaluate(() => ({
      calls: window.__fetchCalls,
      files: { ...document.getElementById('app-script').dataset },
    }));
    for (const key of ['module', 'wasm', 'faceRest']) {
      const call = calls.find((c) => c.url.endsWith('/' + files[key]));
      assert.ok(call, `the ${key} is asked for`);
      assert.equal(call.answeredBefore, 0, `the ${key} is asked for before any answer`);
    }
    // Every part of the face is kept, the later titles' own parts too, and
    // each of those arrives from the device's cache as the game runs.
    const faceParts = Object.entries(files).filter(([key]) => /^face[A-Z]\w*$/.test(key) && !/(Size|Range)$/.test(key));
    assert.ok(faceParts.length >= 2 + (facts.TITLES.length - 1), JSON.stringify(faceParts.map(([k]) => k)));
    const kept = await page.evaluate(async (urls) => {
      const found = [];
      for (const url of urls) if (await caches.match(url)) found.push(url);
      return found;
    }, faceParts.map(([, url]) => url));
    assert.deepEqual(kept, faceParts.map(([, url]) => url));
    await page.waitForFunction((n) => [...document.fonts].filter((f) => f.status === 'loaded').length >= n,
      faceParts.length, { timeout: 30000 });
    await page.locator('#start-button').click();
    await settle(page);
    for (let n = 1; n <= 6; n++) {
      await waitForPayload(page, `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n} / 6"`, 5000);
      const board = await readBoard(page);
      await page.mouse.click(board.right.x, board.right.y);
      await waitForPayload(page, 'p.toastText !== ""');
    }
    const done = await waitForPayload(page, 'p.modalVisible', 5000);
    assert.deepEqual(done.modalLines, ['이번 단계 점수 6 / 6']);
    assert.deepEqual(await page.evaluate(() => document.fonts.check('20px "Larnivo Gothic"', '반대말')), true);
    // The menu's link to the face's licence opens the licence, not the game,
    // with a query as well; the game's address with a query opens the game.
    for (const query of ['', '?from=menu']) {
      await page.goto(url + 'licenses/NanumGothic-OFL.txt' + query);
      assert.match(await page.textContent('body'), /SIL Open Font License/);
    }
    await page.goto(url + '?from=home');
    await page.locator('#start-button').waitFor({ state: 'visible' });
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  } finally {
    await browser.context.setOffline(false);
  }
  await page.close();
});

test('a new version waits whole beside the old one; the menu says so; it then replaces the old one', async () => {
  // Two versions of the site served at one address, as after a deploy.
  const v1 = join(work, 'v1');
  const v2 = join(work, 'v2');
  await cp(siteDir, v1, { recursive: true });
  await cp(siteDir, v2, { recursive: true });
  const index = join(v2, 'index.html');
  await writeFile(index, (await readFile(index, 'utf-8')).replace('<head>', '<head>\n<meta name="larnivo-build" content="v2">'));
  const sw = join(v2, 'sw.js');
  await writeFile(sw, (await readFile(sw, 'utf-8')).replace(/const VERSION = '([^']*)';/, "const VERSION = '$1-v2';"));
  for (const copy of ['index.html.gz', 'index.html.br', 'sw.js.gz', 'sw.js.br']) await rm(join(v2, copy), { force: true });

  const server = await serve(v1);
  const own = await launch({ serviceWorkers: 'allow' });
  const page = await own.context.newPage();
  const build = () => page.evaluate(() => document.querySelector('meta[name="larnivo-build"]')?.content ?? 'v1');
  try {
    await openGame(page, server.url);
    await controlled(page, server.url);
    assert.equal(await build(), 'v1');
    assert.equal(await page.locator('#update-note').isVisible(), false);

    server.setRoot(v2);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.locator('#update-note').waitFor({ state: 'visible', timeout: 15000 });
    assert.match(await page.locator('#update-note').textContent(), /새 버전이 준비되었습니다/);
    assert.deepEqual(await axeViolations(page), []);

    // Until the player takes it, every load is the old version, whole.
    await page.reload();
    await openGame(page, server.url);
    assert.equal(await build(), 'v1');
    assert.equal((await siteCaches(page)).length, 2);
    await page.locator('#update-note').waitFor({ state: 'visible', timeout: 15000 });

    await settle(page);
    await Promise.all([page.waitForEvent('load'), page.locator('#update-button').click()]);
    await page.waitForFunction(() => document.getElementById('start-button').checkVisibility(), null, { timeout: 30000 });
    assert.equal(await build(), 'v2');
    const caches = await siteCaches(page);
    assert.equal(caches.length, 1);
    assert.match(caches[0], /-v2$/);
    assert.equal(await page.locator('#update-note').isVisible(), false);
  } finally {
    await own.close();
    await server.close();
  }
});
