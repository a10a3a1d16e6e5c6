// Shared set-up of the browser tests: the built site served on 127.0.0.1 by
// a small static server, Debian's Chromium driven by playwright-core, and
// helpers that read the page as a player sees it.
import { createServer } from 'node:http';
import { after, before } from 'node:test';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const repoRoot = resolve(here, '..', '..');
// The folder `make web` builds into; LARNIVO_WEB_SITE points elsewhere.
export const siteDir = resolve(process.env.LARNIVO_WEB_SITE || join(repoRoot, 'build-web', 'site'));

// The game ignores a press that comes this soon after a press that changed
// the screen (one intention, one action); a test that means two presses
// waits it out, as a player would.
export const BOUNCE_MS = 600;
export const settle = (page) => page.waitForTimeout(BOUNCE_MS + 100);

export const CHROMIUM = process.env.LARNIVO_CHROMIUM || '/usr/bin/chromium';
export const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// Serves `root` on 127.0.0.1 at a free port. Resolves to { url, close }.
export async function serve(root = siteDir) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      let path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw new Error('outside the site');
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', ok);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }),
  };
}

// Debian's Chromium with a fresh profile folder, removed by close().
export async function launch() {
  const profile = await mkdtemp(join(tmpdir(), 'larnivo-chromium-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: { width: 1440, height: 900 },
    acceptDownloads: true,
  });
  return {
    context: browser,
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// The same with a separate browser, for contexts of their own (touch).
export async function launchBrowser() {
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
  return browser;
}

// Installed before the page's own script: keeps every payload the game hands
// over (window.__payloads) and counts the events that reach the canvas.
export const RECORDER = () => {
  window.__payloads = [];
  window.__canvasEvents = {};
  let ui;
  Object.defineProperty(window, '__viltaGameUi', {
    configurable: true,
    get: () => ui,
    set: (value) => {
      const setState = value.setState;
      value.setState = (json) => {
        window.__payloads.push(JSON.parse(json));
        return setState(json);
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
export function useGamePage(ready) {
  let opened = {};
  before(async () => {
    const server = await serve();
    const browser = await launch();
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
    page.on('requestfailed', (request) => page.failedRequests.push(`failed ${request.url()}`));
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
    const source = await readFile(join(repoRoot, 'title', 'levels.h'), 'utf-8');
    pairs = [...source.matchAll(/WordEntry\{"([^"]+)", "([^"]+)"/g)].map((m) => [m[1], m[2]]);
    if (pairs.length < 20) throw new Error('the word bank was not found in title/levels.h');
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
export const storedRecords = (page) => page.evaluate(() => {
  for (let i = 0; i < localStorage.length; i++) {
    const key = localStorage.key(i);
    if (key.endsWith('mirdal_59_antonym_sessions.csv')) return localStorage.getItem(key);
  }
  return null;
});

export const parseCsv = (text) => {
  if (!text.endsWith('\r\n')) throw new Error('the session file does not end in CR LF');
  const records = text.slice(0, -2).split('\r\n').map((line) => line.split(','));
  const [header, ...rows] = records;
  return rows.map((row) => Object.fromEntries(header.map((name, i) => [name, row[i]])));
};
