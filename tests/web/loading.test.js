// Never stuck while loading: the download shows its progress, a download cut
// off or stalled half-way says so in Korean with a 다시 시도 button, and that
// button then loads the game; the menu is usable before the game runs.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import {
  RECORDER, assetPath, axeViolations, facts, launch, pageModule, parseCsv, serve, settle, siteDir, waitForPayload,
} from './harness.js';

const { STORAGE_PREFIX } = await pageModule('session_store.js');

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

// The server answers `path` with an error until the returned function is
// called.
function failing503(path) {
  let failing = true;
  server.intercept((requested, body, req, res) => {
    if (requested !== path || !failing) return false;
    res.writeHead(503, { 'Content-Type': 'text/plain' });
    res.end('busy');
    return true;
  });
  return () => { failing = false; };
}

// The face's page part comes first and the menu waits for it; the module,
// the wasm and the rest of the face come after, below the menu.
for (const asset of ['face-page', 'module', 'wasm', 'face-rest']) {
  test(`a server that answers with an error for the ${asset} is reported, and 다시 시도 loads the game`, async () => {
    const release = failing503('/' + await assetPath(asset));
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.getByRole('button', { name: '다시 시도' }).waitFor({ state: 'visible', timeout: 10000 });
    assert.equal(await page.locator('#loading-text').textContent(), '게임을 내려받지 못했습니다.');
    release();
    await retryLoads(page);
    server.intercept(null);
    await page.close();
  });
}

// Files that arrive whole by the server's word but are not what the page
// names: each is reported, and 다시 시도 downloads it anew.
const SPOILED = [
  { name: 'a wasm that arrives damaged', asset: 'wasm', type: 'application/wasm', spoil: (body) => Buffer.from(body).fill(0x7f, 8, 4096) },
  { name: 'a module that arrives short of its size', asset: 'module', type: 'text/javascript', spoil: (body) => body.subarray(0, body.length - 1000) },
];

for (const c of SPOILED) {
  test(`${c.name} is reported, and 다시 시도 downloads it anew`, async () => {
    const path = '/' + await assetPath(c.asset);
    let served = 0;
    server.intercept((requested, body, req, res) => {
      if (requested !== path || served++ > 0) return false;
      const spoiled = c.spoil(body);
      res.writeHead(200, { 'Content-Type': c.type, 'Content-Length': spoiled.length, 'Cache-Control': 'no-store' });
      res.end(spoiled);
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
}

// --- the menu before the game runs ---
//
// On a slow link the page shows its menu as soon as the face has arrived,
// while the module still downloads. The records work at once; a press on
// 시작하기 or 게임 안내 (or their keys) shows the download's progress and is
// carried out, once, when the game runs; and a second press of a double
// press reaches nothing.

// Holds every request for `path` (or for any of an array of paths) until
// release() is called; release(one) lets that one path go alone.
function hold(path, type) {
  const paths = new Set([path].flat());
  let held = [];
  server.intercept((requested, body, req, res) => {
    if (!paths.has(requested)) return false;
    held.push({
      path: requested,
      answer: () => {
        res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store' });
        res.end(body);
      },
    });
    return true;
  });
  return (one) => {
    if (one) paths.delete(one);
    else paths.clear();
    const going = held.filter((h) => !paths.has(h.path));
    held = held.filter((h) => paths.has(h.path));
    going.forEach((h) => h.answer());
  };
}
const holdWasm = () => hold(wasm, 'application/wasm');

// A page whose wasm is held: gives it once its menu shows.
async function earlyMenu(init, context = browser.context) {
  const release = holdWasm();
  const page = await context.newPage();
  await page.addInitScript(RECORDER);
  if (init) await page.addInitScript(init);
  await page.goto(server.url);
  await page.locator('#start-button').waitFor({ state: 'visible', timeout: 15000 });
  assert.equal(await page.evaluate(() => window.__larnivoFirstPayloadMs), undefined, 'the game does not run yet');
  assert.equal(await page.locator('#loading').isVisible(), false);
  assert.match(await page.locator('#menu-loading').textContent(), /^게임을 준비하는 중입니다…/);
  return { page, release };
}

const ROW = 'mirdal_59_antonym,completed,2026-03-01T10:00:00,2026-03-01T10:05:00,300,ko,1,5,1,0,0,5';

test('the menu is usable before the game runs: its records, its download and its layout', async () => {
  const { page, release } = await earlyMenu(`
    localStorage.setItem('${STORAGE_PREFIX}${facts.SESSION_FILE}',
      '${facts.CSV_HEADER}\\r\\n${ROW}\\r\\n');
  `);
  assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 1건');
  // The menu's text is drawn with the game's face, already here.
  assert.equal(await page.evaluate(() => document.fonts.check('20px "Larnivo Gothic"', '시작하기')), true);
  assert.deepEqual(await axeViolations(page), []);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download-button').click()]);
  const rows = parseCsv(await (await download.createReadStream()).toArray().then((c) => Buffer.concat(c).toString('utf8')));
  assert.equal(rows.length, 1);
  assert.equal(Object.values(rows[0]).join(','), ROW);
  await page.locator('#records-button').click();
  await page.locator('#records-dialog').waitFor({ state: 'visible' });
  await page.keyboard.press('Escape');
  await page.locator('#records-dialog').waitFor({ state: 'hidden' });
  release();
  await page.waitForFunction(() => window.__larnivoFirstPayloadMs, null, { timeout: 30000 });
  assert.equal(await page.locator('#menu').isVisible(), true);
  assert.equal(await page.locator('#menu-loading').isVisible(), false);
  assert.deepEqual(await page.evaluate(() => window.__actions), []);
  await page.close();
});

// The menu needs the face's page part only: with the rest of the face held
// back, the menu shows in the face, the wasm arrives, and a press on
// 시작하기 waits; the game starts once the rest is here, and the first
// question's words are drawn in the face.
test('the menu shows with the face\'s page part alone; the game waits for the rest of the face', async () => {
  const release = hold('/' + await assetPath('face-rest'), 'font/woff2');
  const page = await browser.context.newPage();
  await page.addInitScript(RECORDER);
  await page.goto(server.url);
  await page.locator('#start-button').waitFor({ state: 'visible', timeout: 15000 });
  const menuText = await page.locator('#menu').innerText();
  assert.equal(await page.evaluate((t) => document.fonts.check('20px "Larnivo Gothic"', t), menuText), true, menuText);
  // The module and its wasm arrive meanwhile.
  await page.waitForFunction((w) => performance.getEntriesByType('resource').some((r) => r.name.endsWith(w) && r.responseEnd > 0),
    wasm, { timeout: 30000, polling: 50 });
  await page.locator('#start-button').click();
  await page.locator('#loading').waitFor({ state: 'visible' });
  const releasedAt = await page.evaluate(() => performance.now());
  assert.equal(await page.evaluate(() => window.__larnivoFirstPayloadMs), undefined, 'the game waits for the face');
  release();
  const p = await waitForPayload(page, 'p.hudVisible', 30000);
  assert.ok(await page.evaluate(() => window.__larnivoFirstPayloadMs) > releasedAt);
  const words = [...p.leftLines, ...p.rightLines, p.centerLine, ...p.contentBlocks.map((b) => b.text)].join('');
  assert.ok(words.length > 4, JSON.stringify(p).slice(0, 300));
  assert.equal(await page.evaluate((t) => document.fonts.check('40px "Larnivo Gothic"', t), words), true, words);
  server.intercept(null);
  await page.close();
});

// index.html's own script asks for the files before main.js has arrived;
// main.js takes those requests over rather than making them again.
test('each of the game\'s files is asked for once, the early requests taken over', async () => {
  const titleParts = await titlePartPaths();
  const names = ['face-page', 'module', 'wasm', 'face-rest', ...Object.keys(titleParts).map((id) => 'face-title-' + id)];
  const paths = new Map();
  for (const name of names) paths.set('/' + await assetPath(name), name);
  const asked = Object.fromEntries(names.map((n) => [n, 0]));
  let allAsked;
  const everyOne = new Promise((resolve) => { allAsked = resolve; });
  server.intercept((path) => {
    if (paths.has(path)) asked[paths.get(path)]++;
    if (Object.values(asked).every((n) => n > 0)) allAsked();
    return false;
  });
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.__larnivoFirstPayloadMs, null, { timeout: 30000 });
  // The other titles' parts are asked for once the game has started.
  await everyOne;
  assert.deepEqual(asked, Object.fromEntries(names.map((n) => [n, 1])));
  // Nothing was left waiting to be taken over.
  assert.deepEqual(await page.evaluate(() => Object.keys(window.__larnivoEarly || {})), []);
  server.intercept(null);
  await page.close();
});

// Each press made before the game runs, and the state it leads to.
const EARLY_PRESSES = [
  { name: 'a double click on 시작하기', press: (page) => page.locator('#start-button').dblclick(), play: true },
  { name: 'a double tap on 시작하기', press: async (page) => {
    const box = await page.locator('#start-button').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }, play: true, touch: true },
  { name: 'Space twice', press: async (page) => {
    await page.keyboard.press(' ');
    await page.keyboard.press(' ');
  }, play: true },
  { name: 'a click on 게임 안내', press: (page) => page.locator('#guide-button').click(), play: false },
  { name: 'the I key', press: (page) => page.keyboard.press('i'), play: false },
];

for (const c of EARLY_PRESSES) {
  test(`${c.name} before the game runs is carried out once when it runs`, async () => {
    const own = c.touch ? await launch({ hasTouch: true, isMobile: true, viewport: { width: 1180, height: 820 } }) : null;
    try {
      const { page, release } = await earlyMenu(null, (own || browser).context);
      await c.press(page);
      assert.equal(await page.locator('#loading').isVisible(), true);
      assert.equal(await page.locator('#loading-text').textContent(), '게임을 불러오는 중입니다…');
      release();
      if (c.play) {
        const p = await waitForPayload(page, 'p.hudVisible', 30000);
        assert.equal(p.leftLines[1], '문항 1 / 6');
        await settle(page);
        const last = await waitForPayload(page, 'p.hudVisible');
        assert.equal(last.toastText, '', 'no answer was given');
        assert.equal(await page.evaluate(() => window.__actions.filter((a) => a.startsWith('choose')).length), 0);
        assert.deepEqual(await page.evaluate(() => window.__actions), ['start']);
      } else {
        const p = await waitForPayload(page, 'p.modalVisible', 30000);
        assert.equal(p.modalKicker, 'GUIDE');
        await settle(page);
        assert.equal((await waitForPayload(page, 'p.modalVisible')).modalKicker, 'GUIDE');
      }
      await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 3000 });
      assert.equal(await page.locator('#menu').isVisible(), false);
      await page.close();
    } finally {
      await own?.close();
    }
  });
}

// --- nothing moves when the game arrives ---
//
// The menu shows before the game runs; when the game arrives under it, the
// page's layout shift (as Lighthouse counts it: the sum of every shift not
// caused by a press) stays below 0.05. Served as a plain static server does,
// without compressed copies.

const LAYOUT_SHIFT_WATCH = () => {
  window.__shifts = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.hadRecentInput) continue;
      window.__shifts.push({
        value: entry.value,
        at: entry.startTime,
        sources: (entry.sources || []).map((s) => {
          const node = s.node;
          const name = node ? (node.id ? '#' + node.id : node.nodeName + (node.className ? '.' + node.className : '')) : '?';
          const r = (b) => `${Math.round(b.x)},${Math.round(b.y)} ${Math.round(b.width)}x${Math.round(b.height)}`;
          return `${name}: ${r(s.previousRect)} -> ${r(s.currentRect)}`;
        }),
      });
    }
  }).observe({ type: 'layout-shift', buffered: true });
};

// The windows Lighthouse and the tests use: a desktop, Lighthouse's desktop
// and phone, a phone on its side, a tablet.
const WINDOWS = [
  { width: 1440, height: 900 }, { width: 1350, height: 940 }, { width: 412, height: 823 },
  { width: 823, height: 412 }, { width: 1180, height: 820 },
];

for (const viewport of WINDOWS) {
  test(`the page loading and the game arriving after the menu move nothing (${viewport.width} x ${viewport.height})`, async () => {
    const own = await launch({ viewport });
    try {
      const { page, release } = await earlyMenu(LAYOUT_SHIFT_WATCH, own.context);
      release();
      await page.waitForFunction(() => window.__larnivoFirstPayloadMs, null, { timeout: 30000 });
      // A layout shift is reported after the frame that made it: a marker
      // moved on purpose is reported after every shift of the frames
      // before it, the game's arrival among them.
      await page.evaluate(() => new Promise((done) => {
        const marker = document.createElement('div');
        marker.id = 'shift-marker';
        marker.style.cssText = 'position:fixed;left:0;top:0;width:200px;height:200px;background:#000;z-index:99';
        document.body.appendChild(marker);
        requestAnimationFrame(() => requestAnimationFrame(() => {
          const seen = window.__shifts.length;
          marker.style.top = '150px';
          const wait = () => {
            const mine = window.__shifts.slice(seen).findIndex((s) => s.sources.some((x) => x.startsWith('#shift-marker:')));
            if (mine < 0) {
              requestAnimationFrame(wait);
              return;
            }
            window.__shifts.splice(seen + mine, 1);
            marker.remove();
            done();
          };
          requestAnimationFrame(wait);
        }));
      }));
      const shifts = await page.evaluate(() => window.__shifts);
      const total = shifts.reduce((sum, s) => sum + s.value, 0);
      assert.ok(total < 0.05, `layout shift ${total.toFixed(3)}:\n${shifts.map((s) => `${s.value.toFixed(3)} ${s.sources.join('; ')}`).join('\n')}`);
      assert.equal(await page.locator('#menu').isVisible(), true);
      await page.close();
    } finally {
      await own.close();
    }
  });
}

// The records view and "모두의 기록" come with nothing of the page's first
// download: their code and style sheets are asked for the first time one
// opens, and that one press opens it, styled.
test('the records view arrives with its style sheet on its first opening, which that one press opens', async () => {
  const html = await readFile(join(siteDir, 'index.html'), 'utf-8');
  const preloaded = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((m) => m[1]);
  const files = await readdir(siteDir);
  const late = files.filter((n) => /\.js$/.test(n) && n !== 'sw.js' && !n.startsWith('larnivo.') && !preloaded.includes(n));
  const sheets = files.filter((n) => /^(records|overview)\.[0-9a-f]{10}\.css$/.test(n));
  assert.ok(late.length > 0, 'the views are files of their own');
  assert.equal(sheets.length, 2);
  const page = await browser.context.newPage();
  await page.addInitScript(RECORDER);
  await page.goto(server.url);
  await page.waitForFunction(() => window.__larnivoFirstPayloadMs, null, { timeout: 30000 });
  await page.locator('#start-button').waitFor({ state: 'visible' });
  const asked = () => page.evaluate(() => performance.getEntriesByType('resource')
    .map((r) => new URL(r.name).pathname.slice(1)));
  const atStart = await asked();
  assert.deepEqual([...late, ...sheets].filter((n) => atStart.includes(n)), [], 'nothing of the views at start');
  await settle(page);
  await page.locator('#records-button').click();
  await page.locator('#records-dialog').waitFor({ state: 'visible' });
  const opened = await asked();
  assert.ok(opened.some((n) => /^records\./.test(n)), 'its style sheet');
  assert.ok(!opened.some((n) => /^overview\./.test(n)), 'not the overview\'s');
  assert.ok(late.some((n) => opened.includes(n)), 'its code');
  const { width, wanted } = await page.locator('#records-dialog').evaluate((d) => ({
    width: parseFloat(getComputedStyle(d).width), wanted: Math.min(window.innerWidth * 0.96, 1100),
  }));
  assert.ok(Math.abs(width - wanted) < 1, `records.css lays it out: ${width} px, not ${wanted} px`);
  await page.keyboard.press('Escape');
  await page.locator('#records-dialog').waitFor({ state: 'hidden' });
  await page.close();
});

// --- the titles' own parts of the face ---
//
// Each title after the first has a part of the face of its own (the
// characters only it shows). The game starts once the parts the title shown
// needs are here; the others are asked for after the game's files, and a
// title is switched to only once its part is here, with the download's
// progress over the menu until then.

// Each title's own part of the face, by id: its path on the server.
async function titlePartPaths() {
  const parts = {};
  for (const t of facts.TITLES.slice(1)) {
    const path = await assetPath('face-title-' + t.id).catch(() => null);
    if (path) parts[t.id] = '/' + path;
  }
  return parts;
}
const partsSkip = (facts.TITLES || []).length < 2 && 'the built program holds one title';

// The content tables the game is built without, by title id: their paths
// on the server (data-table-<id>-<stem> on the script tag).
async function titleTablePaths() {
  const html = await readFile(join(siteDir, 'index.html'), 'utf-8');
  const tables = {};
  for (const [, id, path] of html.matchAll(/data-table-([a-z0-9]+)-[a-z0-9-]+?(?<!-size)="([^"]+)"/g)) {
    (tables[id] ||= []).push('/' + path);
  }
  return tables;
}

// The characters of `text` that no loaded face of the page's family claims
// (a character no face claims is drawn in another face; FontFaceSet.check
// says true for it).
const outsideFace = (page, text) => page.evaluate((t) => {
  const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Larnivo Gothic' && f.status === 'loaded');
  const claims = (face, code) => face.unicodeRange.split(',').some((piece) => {
    const [a, b = a] = piece.trim().replace(/^U\+/i, '').split('-').map((h) => parseInt(h, 16));
    return code >= a && code <= b;
  });
  return [...t].filter((ch) => ch.trim() && !faces.some((f) => claims(f, ch.codePointAt(0)))).join('');
}, text);
const boardWords = (p) => [...p.leftLines, ...p.rightLines, p.centerLine, ...p.contentBlocks.map((b) => b.text)].join('');

// When each file was asked for (performance.now(), by address).
const FETCH_TIMES = () => {
  window.__fetchAt = {};
  const fetchOf = window.fetch;
  window.fetch = function (input, init) {
    const url = new URL(input instanceof Request ? input.url : input, location.href).pathname;
    if (!(url in window.__fetchAt)) window.__fetchAt[url] = performance.now();
    return fetchOf.call(this, input, init);
  };
};

test('the first question shows while the other titles\' parts of the face are held; they are asked for after the game\'s files', { skip: partsSkip }, async () => {
  const parts = await titlePartPaths();
  assert.ok(Object.keys(parts).length > 0, 'the titles after the first have parts of their own');
  // Their content tables, which the game is built without, wait as well.
  const tables = Object.values(await titleTablePaths()).flat();
  assert.ok(tables.length > 0, 'the game is built without the later titles\' tables');
  // The wasm is held too, until the menu shows: none of the parts is asked
  // for while the game's files are on their way.
  const release = hold([wasm, ...Object.values(parts), ...tables], 'application/octet-stream');
  const page = await browser.context.newPage();
  await page.addInitScript(RECORDER);
  await page.addInitScript(FETCH_TIMES);
  await page.goto(server.url);
  await page.locator('#start-button').waitFor({ state: 'visible', timeout: 15000 });
  await page.locator('#start-button').click();
  await page.locator('#loading').waitFor({ state: 'visible' });
  const askedEarly = await page.evaluate((paths) => paths.filter((path) => path in window.__fetchAt),
    [...Object.values(parts), ...tables]);
  assert.deepEqual(askedEarly, []);
  release(wasm);
  const p = await waitForPayload(page, 'p.hudVisible', 30000);
  assert.equal(p.leftLines[1], '문항 1 / 6');
  assert.equal(await outsideFace(page, boardWords(p)), '', boardWords(p));
  // Asked for once the module and its wasm were here, not beside them.
  const { at, gameFilesEnd } = await page.evaluate((files) => ({
    at: window.__fetchAt,
    gameFilesEnd: Math.max(...performance.getEntriesByType('resource')
      .filter((r) => files.some((f) => r.name.endsWith(f))).map((r) => r.responseEnd)),
  }), ['/' + await assetPath('module'), wasm]);
  for (const path of [...Object.values(parts), ...tables]) {
    assert.ok(at[path] >= gameFilesEnd, `${path} asked for at ${at[path]}, the game's files here at ${gameFilesEnd}`);
  }
  // Once they come, they are among the page's faces.
  release();
  await page.waitForFunction((n) => [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Larnivo Gothic'
    && f.status === 'loaded').length === n, 2 + Object.keys(parts).length, { timeout: 30000 });
  server.intercept(null);
  await page.close();
});

// A title chosen while its part of the face is held, or answered with an
// error: the progress shows over the menu and nothing is switched; once the
// part is here (after 다시 시도 for the error), the title is switched to,
// told to the game once, and its first question is drawn in the face.
const PART_WAITS = [
  { name: 'its part of the face held', fail: false },
  { name: 'its part of the face answered with an error', fail: true },
  { name: 'its content table held', fail: false, table: true },
];
for (const c of PART_WAITS) {
  test(`a title with ${c.name} is chosen: the menu waits for it, then switches once`, { skip: partsSkip }, async () => {
    let [[id, path]] = Object.entries(await titlePartPaths());
    if (c.table) [[id, [path]]] = Object.entries(await titleTablePaths());
    const chosen = facts.TITLES.find((t) => t.id === id);
    let release;
    if (c.fail) {
      release = failing503(path);
    } else {
      release = hold(path, c.table ? 'text/tab-separated-values' : 'font/woff2');
    }
    // A browser of its own: the choice is remembered.
    const own = await launch();
    const page = await own.context.newPage();
    await page.addInitScript(RECORDER);
    await page.goto(server.url);
    await page.waitForFunction(() => window.__larnivoFirstPayloadMs, null, { timeout: 30000 });
    await page.locator('#start-button').waitFor({ state: 'visible' });
    const menuTitle = () => page.locator('#menu-title').textContent();
    const before = await menuTitle();
    await page.locator('#other-game-button').click();
    await page.locator('#title-dialog').waitFor({ state: 'visible' });
    await settle(page);
    await page.locator(`#title-dialog [data-title="${id}"]`).click();
    await page.locator('#loading').waitFor({ state: 'visible' });
    if (c.fail) {
      await page.getByRole('button', { name: '다시 시도' }).waitFor({ state: 'visible', timeout: 10000 });
      assert.equal(await page.locator('#loading-text').textContent(), '게임을 내려받지 못했습니다.');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'retry-button');
    } else {
      assert.equal(await page.locator('#loading-text').textContent(), '게임을 불러오는 중입니다…');
    }
    assert.equal(await menuTitle(), before, 'not switched before its part is here');
    // A press on the menu under the progress (Return on the button that
    // kept the focus) does nothing.
    await page.locator('#other-game-button').dispatchEvent('click');
    assert.equal(await page.locator('#title-dialog').evaluate((d) => d.open), false);
    assert.deepEqual(await page.evaluate(() => window.__actions.filter((a) => a.startsWith('title:'))), []);
    release();
    if (c.fail) {
      // A press this soon after the chooser closed would be let go.
      await settle(page);
      await page.getByRole('button', { name: '다시 시도' }).click();
    }
    await page.locator('#loading').waitFor({ state: 'hidden', timeout: 30000 });
    assert.equal(await menuTitle(), chosen.texts.page_menu_title);
    await waitForPayload(page, `p.title === "${id}" && p.menuVisible`, 30000);
    assert.deepEqual(await page.evaluate(() => window.__actions.filter((a) => a.startsWith('title:'))), [`title:${id}`]);
    await settle(page);
    await page.locator('#start-button').click();
    const p = await waitForPayload(page, `p.hudVisible && p.title === "${id}"`, 30000);
    assert.equal(await outsideFace(page, boardWords(p)), '', boardWords(p));
    server.intercept(null);
    await own.close();
  });
}

// A device that chose a later title opens with it: the game waits for that
// title's part as it waits for the rest, and plays it in the face.
test('a page opening with a later title runs the game once that title\'s part is here', { skip: partsSkip }, async () => {
  const [[id, path]] = Object.entries(await titlePartPaths());
  const release = hold(path, 'font/woff2');
  const own = await launch();
  const page = await own.context.newPage();
  await page.addInitScript(RECORDER);
  await page.addInitScript((chosen) => localStorage.setItem('larnivo_title', chosen), id);
  await page.goto(server.url);
  await page.locator('#start-button').waitFor({ state: 'visible', timeout: 15000 });
  await page.waitForFunction((w) => performance.getEntriesByType('resource').some((r) => r.name.endsWith(w) && r.responseEnd > 0),
    wasm, { timeout: 30000, polling: 50 });
  await page.locator('#start-button').click();
  await page.locator('#loading').waitFor({ state: 'visible' });
  assert.equal(await page.evaluate(() => window.__larnivoFirstPayloadMs), undefined, 'the game waits for the title\'s part');
  release();
  const p = await waitForPayload(page, `p.hudVisible && p.title === "${id}"`, 30000);
  assert.equal(await outsideFace(page, boardWords(p)), '', boardWords(p));
  assert.deepEqual(await page.evaluate(() => window.__actions), [`title:${id}`, 'start']);
  server.intercept(null);
  await own.close();
});
