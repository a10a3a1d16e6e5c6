// Shared set-up of the browser tests: the built site served on 127.0.0.1 by
// a small static server, Debian's Chromium driven by playwright-core, and
// helpers that read the page as a player sees it.
import { after, before } from 'node:test';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { chromium } from 'playwright-core';
import { listen, siteHandler } from '../../scripts/static_server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const repoRoot = resolve(here, '..', '..');
// The folder `make web` builds into; LARNIVO_WEB_SITE points elsewhere.
export const siteDir = resolve(process.env.LARNIVO_WEB_SITE || join(repoRoot, 'build-web', 'site'));

export const CHROMIUM = process.env.LARNIVO_CHROMIUM || '/usr/bin/chromium';
export const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// The page's modules as the packaging leaves them unhashed beside the site
// (LARNIVO_WEB_PAGE points elsewhere): the tests take the page's constants
// from there.
export const pageDir = resolve(process.env.LARNIVO_WEB_PAGE || join(repoRoot, 'build-web', 'page'));
// The build's Node.js tools (the scripted game's states, the text widths),
// beside the site: LARNIVO_WEB_TOOLS, default the site's ../tools.
export const toolsDir = resolve(process.env.LARNIVO_WEB_TOOLS || join(siteDir, '..', 'tools'));
export const pageModule = (name) => import(pathToFileURL(join(pageDir, name)).href);
export const facts = await pageModule('facts.js');

// A press that comes this soon after a press that changed the screen is
// ignored (one intention, one action), by the game and by the page after its
// own buttons. A test that means two presses waits it out, as a player would.
export const { BOUNCE_MS } = facts;
export const settle = (page) => page.waitForTimeout(BOUNCE_MS + 150);

// The site's file that the page downloads under `name` (module, wasm, face):
// its hashed path, read from the script tag of index.html.
export async function assetPath(name, root = siteDir) {
  const html = await readFile(join(root, 'index.html'), 'utf-8');
  const path = new RegExp(`data-${name}="([^"]+)"`).exec(html)?.[1];
  if (!path) throw new Error(`index.html names no ${name}`);
  return path;
}

// Serves `root` on 127.0.0.1 at a free port, through the server of `make
// serve` (scripts/static_server.mjs). Resolves to { url, close, setRoot,
// intercept }. `setRoot(dir)` serves another folder from the next request
// on; `intercept(fn)` lets a test answer requests itself: fn(path, body, req,
// res) returns true when it has answered. Files are sent as they are and
// never stored, unless `encoded`: then as a web server should (README), the
// .br or .gz copy beside a file when the browser takes it, hashed names
// cached for a year.
export async function serve(root = siteDir, { encoded = false } = {}) {
  let base = resolve(root);
  let hook = null;
  const handler = siteHandler({
    root: () => base,
    encoded,
    answer: (path, body, req, res) => Boolean(hook && hook(path, body, req, res)),
  });
  const { url, close } = await listen(handler);
  return {
    url,
    setRoot: (dir) => { base = resolve(dir); },
    intercept: (fn) => { hook = fn; },
    close,
  };
}

// Debian's Chromium with a fresh profile folder, removed by close(). The
// site's service worker is kept out unless `serviceWorkers: 'allow'` is
// given: the tests that route or cut requests need them to reach the network.
export async function launch(options = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'larnivo-chromium-'));
  const browser = await launchProfile(profile, options);
  return {
    context: browser,
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Chromium on a profile folder that outlives it, as a tablet's browser keeps
// its storage when its tab or the browser dies.
export function launchProfile(profile, options = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: { width: 1440, height: 900 },
    acceptDownloads: true,
    serviceWorkers: 'block',
    ...options,
  });
}

// The same with a separate browser, for contexts of their own (touch).
export async function launchBrowser() {
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
  return browser;
}

// Installed before the page's own script: keeps every payload the game hands
// over (window.__payloads, with the time each came in window.__payloadMs)
// and every action it collects (window.__actions),
// and counts the events that reach the canvas.
export const RECORDER = () => {
  window.__payloads = [];
  window.__payloadMs = [];  // when each payload arrived (performance.now())
  window.__actions = [];
  window.__canvasEvents = {};
  let ui;
  Object.defineProperty(window, '__viltaGameUi', {
    configurable: true,
    get: () => ui,
    set: (value) => {
      const setState = value.setState;
      value.setState = (json) => {
        window.__payloads.push(JSON.parse(json));
        window.__payloadMs.push(performance.now());
        return setState(json);
      };
      const consumeAction = value.consumeAction;
      value.consumeAction = () => {
        const action = consumeAction();
        if (action) window.__actions.push(action);
        return action;
      };
      ui = value;
    },
  });
  document.addEventListener('DOMContentLoaded', () => {
    const canvas = document.getElementById('canvas');
    for (const type of ['mousedown', 'touchstart', 'pointerdown', 'click', 'keydown']) {
      canvas.addEventListener(type, () => {
        window.__canvasEvents[type] = (window.__canvasEvents[type] || 0) + 1;
      });
    }
  });
};

// Opens (or, on a page already opened, reopens) the game and waits for the
// menu of the first payload.
const recorded = new WeakSet();
// A served site, a browser and one page with the game loaded, opened before
// the file's tests and closed after them; `ready` receives all three.
export function useGamePage(ready, options = {}) {
  let opened = {};
  before(async () => {
    const server = await serve();
    const browser = await launch(options);
    const page = await browser.context.newPage();
    await openGame(page, server.url);
    opened = { server, browser, page };
    ready(opened);
  });
  after(async () => {
    await opened.browser?.close();
    await opened.server?.close();
  });
}

export async function openGame(page, url) {
  if (!recorded.has(page)) {
    await page.addInitScript(RECORDER);
    recorded.add(page);
    page.failedRequests = [];
    page.on('response', (response) => {
      if (response.status() >= 400) page.failedRequests.push(`${response.status()} ${response.url()}`);
    });
    page.on('requestfailed', async (request) => {
      // Chromium reports a fetch that the page read to its end as a stream
      // as aborted when the stream closes before the network's own "done"
      // comes: its 200 answer arrived whole (the page checks each file's
      // size), so it is no failure.
      if (request.failure()?.errorText === 'net::ERR_ABORTED' && (await request.response())?.status() === 200) return;
      page.failedRequests.push(`failed ${request.url()}`);
    });
  }
  if (page.url() !== url) await page.goto(url);
  await page.waitForFunction(() => window.__payloads && window.__payloads.length > 0, null, { timeout: 30000 });
  await page.locator('#start-button').waitFor({ state: 'visible' });
}

export const lastPayload = (page) => page.evaluate(() => window.__payloads[window.__payloads.length - 1]);

// Waits until the latest payload passes `test` (a function body over `p`).
export async function waitForPayload(page, test, timeout = 10000) {
  await page.waitForFunction(
    (body) => {
      const list = window.__payloads || [];
      const p = list[list.length - 1];
      return !!p && new Function('p', `return (${body});`)(p);
    },
    test,
    { timeout, polling: 'raf' },
  );
  return lastPayload(page);
}

// The antonym pairs of the word bank, read from its source.
let pairs = null;
export async function wordPairs() {
  if (!pairs) {
    const source = await readFile(join(repoRoot, 'titles', 'antonym', 'levels.h'), 'utf-8');
    pairs = [...source.matchAll(/WordEntry\{"([^"]+)", "([^"]+)"/g)].map((m) => [m[1], m[2]]);
    if (pairs.length < 20) throw new Error('the word bank was not found in titles/antonym/levels.h');
  }
  return pairs;
}

// What in the visible parts of `selector` falls short for older eyes and
// fingers: text below a contrast of 4.5:1 against the background it is drawn
// on, and buttons or links smaller than 44 x 44 CSS pixels.
export const legibilityFaults = (page, selector) => page.$$eval(selector, (roots) => {
  const rgb = (text) => (text.match(/[\d.]+/g) || []).map(Number);
  const luminance = ([r, g, b]) => {
    const f = (c) => { const v = c / 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const background = (el) => {
    for (let node = el; node && node.nodeType === 1; node = node.parentElement) {
      const c = rgb(getComputedStyle(node).backgroundColor);
      if (c.length === 3 || (c.length === 4 && c[3] >= 0.85)) return c.slice(0, 3);
    }
    return [255, 255, 255];
  };
  const faults = [];
  for (const root of roots) {
    for (const el of [root, ...root.querySelectorAll('*')]) {
      if (!el.checkVisibility()) continue;
      const ownText = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
      if (ownText) {
        const [a, b] = [luminance(rgb(getComputedStyle(el).color)), luminance(background(el))];
        const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
        if (ratio < 4.5) faults.push(`"${el.textContent.trim()}" at contrast ${ratio.toFixed(2)}`);
      }
      if (el.matches('button, a')) {
        const r = el.getBoundingClientRect();
        if (r.width < 44 || r.height < 44) faults.push(`"${el.textContent.trim()}" is ${r.width} x ${r.height}`);
      }
    }
  }
  return faults;
});

// Boxes of the board whose text runs out of them, as "text: w x h in W x H".
export const overflowingBlocks = (page) => page.$$eval('#blocks .block', (els) => els
  .filter((el) => el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1)
  .map((el) => `${el.textContent}: ${el.scrollWidth} x ${el.scrollHeight} in ${el.clientWidth} x ${el.clientHeight}`));

// The board as shown: the prompt's word, and the answer boxes with their
// centres in page coordinates.
export async function readBoard(page) {
  const boxes = await page.$$eval('#blocks .block', (els) => els.map((el) => {
    const r = el.getBoundingClientRect();
    return { text: el.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }));
  if (boxes.length !== 5) throw new Error(`expected a prompt and four answers, got ${boxes.length} boxes`);
  const [prompt, ...answers] = boxes;
  const word = /'([^']+)'/.exec(prompt.text)?.[1];
  if (!word) throw new Error(`no word in the prompt "${prompt.text}"`);
  const bank = await wordPairs();
  const isPair = (a, b) => bank.some(([w, o]) => (w === a && o === b) || (w === b && o === a));
  const right = answers.filter((a) => isPair(word, a.text));
  if (right.length !== 1) throw new Error(`no single right answer to "${word}" among ${answers.map((a) => a.text)}`);
  return { prompt, word, answers, right: right[0], wrong: answers.find((a) => a !== right[0]) };
}

// "문항 2 / 6" -> 2; "단계 3" -> 3; "점수 1" -> 1.
export const hudNumber = (payload, label) => {
  const line = [...payload.leftLines, ...payload.rightLines].find((l) => l.startsWith(label));
  return line ? Number(/\d+/.exec(line)[0]) : null;
};

// The session file as the page keeps it in the browser's storage.
export const storedRecords = (page) => page.evaluate((file) => {
  for (let i = 0; i < localStorage.length; i++) {
    const key = localStorage.key(i);
    if (key.endsWith(file)) return localStorage.getItem(key);
  }
  return null;
}, facts.SESSION_FILE);

export const parseCsv = (text) => {
  if (!text.endsWith('\r\n')) throw new Error('the session file does not end in CR LF');
  const records = text.slice(0, -2).split('\r\n').map((line) => line.split(','));
  const [header, ...rows] = records;
  return rows.map((row) => Object.fromEntries(header.map((name, i) => [name, row[i]])));
};

// axe-core's findings on the page as it is now, one line per rule broken:
// "rule: the elements". The page's canvas region counts like the rest.
const require = createRequire(import.meta.url);
let axeSource = null;
export async function axeViolations(page) {
  if (!axeSource) axeSource = await readFile(require.resolve('axe-core/axe.min.js'), 'utf-8');
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// Texts of the page that run out of their box: each visible text must lie
// inside the nearest element that draws a box around it (status bar, board
// box, message, button, dialog card, menu, prompts) and inside the window.
export const spilledTexts = (page) => page.evaluate(() => {
  const BOXES = '.hud, .block, .toast, .button, .modal-card, .menu-inner, .rotate-inner, .loading-inner, .storage-warning';
  const faults = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const el = node.parentElement;
    if (!node.textContent.trim() || !el || !el.checkVisibility({ visibilityProperty: true })) continue;
    if (el.closest('[hidden], .visually-hidden, [inert]')) continue;
    // Across, the text itself; down, its line boxes (the glyphs of a tight
    // line height reach a little beyond them by design).
    const range = document.createRange();
    range.selectNodeContents(node);
    const t = range.getBoundingClientRect();
    const e = el.getBoundingClientRect();
    const r = { left: t.left, right: t.right, top: Math.max(t.top, e.top), bottom: Math.min(t.bottom, e.bottom) };
    const box = el.closest(BOXES);
    const inside = (outer) => r.left >= outer.left - 1 && r.right <= outer.right + 1
      && r.top >= outer.top - 1 && r.bottom <= outer.bottom + 1;
    const name = `"${node.textContent.trim().slice(0, 30)}"`;
    if (box && !inside(box.getBoundingClientRect())) faults.push(`${name} runs out of ${box.className}`);
    const scroller = el.closest('.screen');
    if (!scroller && !inside({ left: 0, top: 0, right: innerWidth, bottom: innerHeight })) faults.push(`${name} runs out of the window`);
  }
  return faults;
});

// The accessibility tree as Chromium gives it to screen readers: the
// buttons with their names and pressed states, and the live regions.
export async function accessibleButtons(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored && ['button', 'ToggleButton', 'togglebutton'].includes(n.role?.value)).map((n) => ({
      name: n.name?.value ?? '',
      pressed: n.properties?.find((p) => p.name === 'pressed')?.value?.value ?? null,
    }));
  } finally {
    await cdp.detach();
  }
}

// --- several titles ---

const run = (command, args) => new Promise((done, fail) => {
  execFile(command, args, { maxBuffer: 1 << 24 }, (error, stdout, stderr) => (error ? fail(new Error(stderr || error.message)) : done(stdout)));
});

// Cuts FULL down to BUILT's characters and those of TEXTS (fontTools, from
// Debian's python3-fonttools, as scripts/subset-web-font): BUILT FULL OUT TEXTS.
const FIXTURE_FACE = `
import json, sys
from fontTools import subset
from fontTools.ttLib import TTFont
built, full, out, texts = sys.argv[1:5]
chars = set(TTFont(built).getBestCmap()) | {ord(c) for t in json.loads(texts) for s in t for c in s}
options = subset.Options()
options.layout_features = ["*"]
options.name_IDs = ["*"]
options.hinting = False
font = subset.load_font(full, options)
sub = subset.Subsetter(options)
sub.populate(unicodes=chars)
sub.subset(font)
subset.save_font(font, out, options)
`;

// The titles every site of the program holds, in their order.
export const TITLE_NAMES = { antonym: '반대말 찾기', synonym: '비슷한말 찾기', proverb: '속담 잇기' };

// A site with the program's three titles. The built site when its facts list
// them; else the built site packaged anew from facts that add the two new
// titles to the built one (their texts the first title's, with their own
// names), for what the page does on its own: the chooser, the texts, the
// rows of each title. `gameKnowsTitles` says whether the game itself plays
// them (the built facts list them).
export async function titlesSite() {
  if (facts.TITLES && facts.TITLES.length >= 3) return { site: siteDir, page: pageDir, gameKnowsTitles: true };
  const build = resolve(siteDir, '..');
  const built = JSON.parse(await readFile(join(build, 'page_facts.json'), 'utf-8'));
  const line = { synonym: '낱말과 뜻이 비슷한 말을 고릅니다.', proverb: '속담의 빈칸에 알맞은 말을 고릅니다.' };
  const number = { synonym: 60, proverb: 61 };
  const titles = [{
    id: 'antonym', name: TITLE_NAMES.antonym, line: '낱말과 뜻이 반대인 말을 고릅니다.',
    session_key: built.session_key, session_file: built.session_file, texts: built.texts,
  }];
  for (const id of ['synonym', 'proverb']) {
    titles.push({
      id, name: TITLE_NAMES[id], line: line[id],
      session_key: `mirdal_${number[id]}_${id}`, session_file: `mirdal_${number[id]}_${id}_sessions.csv`,
      texts: {
        ...built.texts, page_title: `Larnivo · ${TITLE_NAMES[id]}`, page_menu_title: TITLE_NAMES[id],
        page_menu_subtitle: line[id],
      },
    });
  }
  const dir = await mkdtemp(join(tmpdir(), 'larnivo-titles-'));
  const factsPath = join(dir, 'page_facts.json');
  await writeFile(factsPath, JSON.stringify({ ...built, titles }));
  // The built face holds the characters of the built sources only: the face
  // of this site is cut from the full face to those and the added texts'.
  const face = join(dir, 'face.ttf');
  await run('/usr/bin/python3', ['-c', FIXTURE_FACE, join(build, 'fonts', 'larnivo-gothic.ttf'),
    process.env.LARNIVO_WEB_FACE_SOURCE || '/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf', face,
    JSON.stringify(titles.map((t) => [t.name, t.line, ...Object.values(t.texts)]))]);
  await run('python3', [join(repoRoot, 'scripts', 'package_web_site.py'), join(dir, 'site'), join(build, 'module'),
    join(repoRoot, 'web'), face, factsPath, join(repoRoot, 'assets', 'licenses')]);
  return { site: join(dir, 'site'), page: join(dir, 'page'), gameKnowsTitles: false, remove: () => rm(dir, { recursive: true, force: true }) };
}
