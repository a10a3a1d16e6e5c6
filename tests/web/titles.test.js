// Several titles in one site: the menu's "다른 게임" opens the page's chooser;
// a title chosen by click, tap or keys shows its name and texts, is told to
// the game (title:<id>) and remembered; each title keeps its rows under its
// own key and file, and the antonym's stay where they always were.
//
// Played through the game where the built program holds the titles; on a
// build whose game holds one, what the page does on its own is tested on the
// built site packaged with three titles (harness.titlesSite).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import {
  TITLE_NAMES, axeViolations, facts, launch, launchBrowser, openGame, parseCsv, serve, settle, spilledTexts, titlesSite,
  waitForPayload,
} from './harness.js';

let site;
let server;
let browser;
let page;
let TITLES;
let HEADER;

before(async () => {
  site = await titlesSite();
  ({ TITLES, CSV_HEADER: HEADER } = await import(new URL(`file://${site.page}/facts.js`).href));
  HEADER += '\r\n';
  server = await serve(site.site);
  browser = await launch();
  page = await browser.context.newPage();
  await openGame(page, server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
  await site?.remove?.();
});

const title = (id) => TITLES.find((t) => t.id === id);
const storageKey = (id) => 'larnivo.sessions.' + title(id).session_file;
const stored = (target, id) => target.evaluate((key) => localStorage.getItem(key), storageKey(id));
const actions = (target) => target.evaluate(() => window.__actions.slice());
const menuTitle = (target) => target.locator('#menu-title').textContent();

// A session file's text of `rows` rows of `key`, finished games a day apart.
function rowsText(key, count) {
  const columns = HEADER.trim().split(',');
  const lines = [];
  for (let i = 0; i < count; i++) {
    const day = String(i + 1).padStart(2, '0');
    const values = {
      game: key, status: 'completed', started_at: `2026-03-${day}T10:00:00`, ended_at: `2026-03-${day}T10:05:00`,
      duration_seconds: 300, language: 'ko', correct_actions: 5, wrong_actions: 1, score: 5,
    };
    lines.push(columns.map((c) => (c in values ? values[c] : 0)).join(','));
  }
  return HEADER + lines.map((l) => l + '\r\n').join('');
}

// Chooses `id` in the chooser by `how` (click, tap or keys).
async function choose(target, id, how = 'click') {
  const opener = target.locator('#other-game-button');
  if (how === 'tap') await opener.tap();
  else if (how === 'keys') await target.keyboard.press('KeyG');
  else await opener.click();
  const dialog = target.locator('#title-dialog');
  await dialog.waitFor({ state: 'visible' });
  await settle(target);
  const card = target.locator(`#title-dialog [data-title="${id}"]`);
  if (how === 'tap') await card.tap();
  else if (how === 'keys') {
    const ids = TITLES.map((t) => t.id);
    const from = ids.indexOf(await target.evaluate(() => document.activeElement.dataset.title));
    const to = ids.indexOf(id);
    for (let i = 0; i < Math.abs(to - from); i++) await target.keyboard.press(to > from ? 'ArrowDown' : 'ArrowUp');
    assert.equal(await target.evaluate(() => document.activeElement.dataset.title), id);
    await target.keyboard.press('Enter');
  } else await card.click();
  await dialog.waitFor({ state: 'hidden' });
  // A title whose part of the face is not here yet is switched to once it is.
  await target.locator('#loading').waitFor({ state: 'hidden', timeout: 30000 });
  await settle(target);
}

test('the chooser lists the titles, keeps the focus in it and gives it back', async () => {
  assert.equal(await menuTitle(page), title('antonym').texts.page_menu_title, 'a device that never chose shows the first');
  const opener = page.locator('#other-game-button');
  assert.equal(await opener.textContent(), '다른 게임');
  await opener.click();
  await page.locator('#title-dialog').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#chooser-title').textContent(), '무엇을 할까요?');
  const cards = await page.$$eval('#title-dialog .chooser-choice', (els) => els.map((el) => ({
    id: el.dataset.title,
    name: el.querySelector('.chooser-name').textContent,
    line: el.querySelector('.chooser-line').textContent,
    current: el.getAttribute('aria-current'),
    height: el.getBoundingClientRect().height,
  })));
  assert.deepEqual(cards.map((c) => [c.id, c.name, c.line, c.current]),
    TITLES.map((t) => [t.id, t.name, t.line, t.id === 'antonym' ? 'true' : null]));
  assert.deepEqual(TITLES.map((t) => t.name), Object.values(TITLE_NAMES));
  for (const c of cards) assert.ok(c.height >= 88, `${c.name} is a large button (${c.height}px)`);
  // The focus is on the current title; the arrows move it and stop at the ends.
  const focused = () => page.evaluate(() => document.activeElement.dataset.title || document.activeElement.id);
  assert.equal(await focused(), 'antonym');
  const walk = [['ArrowDown', 'synonym'], ['ArrowRight', 'proverb'], ['ArrowDown', 'proverb'], ['ArrowUp', 'synonym'],
    ['ArrowLeft', 'antonym'], ['ArrowUp', 'antonym']];
  for (const [key, expected] of walk) {
    await page.keyboard.press(key);
    assert.equal(await focused(), expected, key);
  }
  assert.deepEqual(await axeViolations(page), []);
  // No key reached the game while the dialog was open.
  assert.deepEqual(await actions(page), []);
  await page.keyboard.press('Escape');
  await page.locator('#title-dialog').waitFor({ state: 'hidden' });
  assert.equal(await focused(), 'other-game-button');
  assert.equal(await menuTitle(page), title('antonym').texts.page_menu_title);
  await settle(page);
  // 닫기 closes the same way.
  await opener.click();
  await settle(page);
  await page.locator('#chooser-close').click();
  await page.locator('#title-dialog').waitFor({ state: 'hidden' });
  assert.equal(await page.evaluate(() => localStorage.getItem('larnivo_title')), null, 'closing chooses nothing');
  await settle(page);
});

const CHOICES = [['synonym', 'click'], ['proverb', 'keys'], ['antonym', 'click']];
for (const [id, how] of CHOICES) {
  test(`${TITLE_NAMES[id]} chosen by ${how}: its name in the menu, told to the game once, remembered`, async () => {
    await page.evaluate(() => { window.__actions = []; });
    await choose(page, id, how);
    const t = title(id);
    assert.equal(await menuTitle(page), t.texts.page_menu_title);
    assert.equal(await page.locator('.menu-subtitle').textContent(), t.texts.page_menu_subtitle);
    assert.equal(await page.evaluate(() => document.querySelector('title').textContent), t.texts.page_title);
    assert.equal(await page.evaluate(() => document.title), t.texts.page_title);
    assert.equal(await page.evaluate(() => localStorage.getItem('larnivo_title')), id);
    await page.waitForFunction((a) => window.__actions.includes(a), `title:${id}`);
    assert.deepEqual(await actions(page), [`title:${id}`]);
    if (site.gameKnowsTitles) await waitForPayload(page, `p.title === "${id}" && p.menuVisible`);
    assert.deepEqual(await axeViolations(page), []);
  });
}

test('the menu and the chooser fit at every size: nothing runs out of its box or the window', async () => {
  for (const viewport of [{ width: 1440, height: 900 }, { width: 1100, height: 740 }, { width: 1024, height: 768 },
    { width: 844, height: 390 }]) {
    await page.setViewportSize(viewport);
    assert.deepEqual(await spilledTexts(page), [], `the menu at ${viewport.width}x${viewport.height}`);
    await page.locator('#other-game-button').click();
    await page.locator('#title-dialog').waitFor({ state: 'visible' });
    assert.deepEqual(await spilledTexts(page), [], `the chooser at ${viewport.width}x${viewport.height}`);
    await settle(page);
    await page.keyboard.press('Escape');
    await page.locator('#title-dialog').waitFor({ state: 'hidden' });
    await settle(page);
  }
  await page.setViewportSize({ width: 1440, height: 900 });
});

test('one double click on a title is one choice', async () => {
  await page.evaluate(() => { window.__actions = []; });
  await page.locator('#other-game-button').click();
  await settle(page);
  await page.locator('#title-dialog [data-title="synonym"]').dblclick();
  await page.locator('#title-dialog').waitFor({ state: 'hidden' });
  await settle(page);
  assert.equal(await page.locator('#title-dialog').evaluate((d) => d.open), false, 'the second press opened nothing');
  assert.deepEqual(await actions(page), ['title:synonym']);
  assert.equal(await menuTitle(page), title('synonym').texts.page_menu_title);
});

test('the choice is remembered after a reload and told to the game before anything else', async () => {
  await page.reload();
  await openGame(page, server.url);
  assert.equal(await menuTitle(page), title('synonym').texts.page_menu_title);
  await page.waitForFunction(() => window.__actions.length > 0);
  assert.equal((await actions(page))[0], 'title:synonym');
});

test('each title keeps its rows under its own key and file; the first title\'s key is as it was', async () => {
  const antonym = rowsText(title('antonym').session_key, 2);
  const synonym = rowsText(title('synonym').session_key, 3);
  await page.evaluate(([a, ak, s, sk]) => {
    localStorage.clear();
    localStorage.setItem(ak, a);
    localStorage.setItem(sk, s);
  }, [antonym, storageKey('antonym'), synonym, storageKey('synonym')]);
  assert.equal(storageKey('antonym'), 'larnivo.sessions.mirdal_59_antonym_sessions.csv');
  await page.reload();
  await openGame(page, server.url);
  // Before the game started, every title's rows went into its own file.
  const files = await page.evaluate((names) => names.map((name) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/session_logs/' + name));
    } catch {
      return null;
    }
  }), TITLES.map((t) => t.session_file));
  assert.deepEqual(files, [antonym, synonym, null]);
  assert.equal(await menuTitle(page), title('antonym').texts.page_menu_title);
  assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 2건');

  await choose(page, 'synonym');
  assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 3건');
  await page.locator('#records-button').click();
  await page.locator('#records-dialog').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#records-table tbody tr').count(), 3);
  await settle(page);
  await page.locator('#records-close').click();
  await page.locator('#records-dialog').waitFor({ state: 'hidden' });
  await settle(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download-button').click()]);
  assert.equal(download.suggestedFilename(), title('synonym').session_file);
  assert.equal(await readFile(await download.path(), 'utf-8'), synonym);
  await settle(page);

  await choose(page, 'proverb');
  assert.equal(await page.locator('#records-note').textContent(), '아직 저장된 기록이 없습니다.');
  assert.equal(await stored(page, 'antonym'), antonym, 'the antonym\'s rows are untouched');
  assert.equal(await stored(page, 'synonym'), synonym);
});

test('a dead tab\'s open game is recorded as stopped under its own title', async () => {
  const before = await stored(page, 'antonym');
  const started = Date.now() - 120000;
  await page.evaluate(([key, record]) => localStorage.setItem('larnivo.open-game.dead-tab', JSON.stringify(record)),
    [null, { game: title('proverb').session_key, startedMs: started, updatedMs: started + 60000, correct: 2, wrong: 1 }]);
  await page.reload();
  await openGame(page, server.url);
  const rows = parseCsv(await stored(page, 'proverb'));
  assert.equal(rows.length, 1);
  assert.equal(rows[0].game, title('proverb').session_key);
  assert.equal(rows[0].status, 'stopped');
  assert.equal(rows[0].correct_actions, '2');
  assert.equal(await stored(page, 'antonym'), before);
  assert.equal(await page.evaluate(() => localStorage.getItem('larnivo.open-game.dead-tab')), null);
  assert.equal(await page.locator('#records-note').textContent(), '저장된 기록: 1건');
});

test('a title is chosen by tap, and a choice made before the game runs is told to it before the kept press', async () => {
  const touch = await launchBrowser();
  try {
    const context = await touch.newContext({ hasTouch: true, viewport: { width: 1024, height: 768 }, serviceWorkers: 'block' });
    const tablet = await context.newPage();
    // The game's module waits until the choice and the press are made.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await tablet.route(/larnivo\.[0-9a-f]+\.js$/, async (route) => {
      await held;
      await route.continue();
    });
    await tablet.addInitScript(() => {
      window.__actions = [];
      let ui;
      Object.defineProperty(window, '__viltaGameUi', {
        configurable: true,
        get: () => ui,
        set: (value) => {
          const consume = value.consumeAction;
          value.consumeAction = () => {
            const action = consume();
            if (action) window.__actions.push(action);
            return action;
          };
          ui = value;
        },
      });
    });
    await tablet.goto(server.url);
    await tablet.locator('#start-button').waitFor({ state: 'visible' });
    await choose(tablet, 'proverb', 'tap');
    assert.equal(await menuTitle(tablet), title('proverb').texts.page_menu_title);
    await tablet.locator('#start-button').tap();
    release();
    await tablet.waitForFunction(() => window.__actions.length >= 2, null, { timeout: 30000 });
    assert.deepEqual((await actions(tablet)).slice(0, 2), ['title:proverb', 'start']);
    await tablet.waitForFunction(() => document.querySelector('#menu').hidden, null, { timeout: 10000 });
  } finally {
    await touch.close();
  }
});

// The game plays the new titles only where its build holds them.
const gameSkip = !(facts.TITLES && facts.TITLES.length >= 3) && 'the built game holds one title: the page\'s side is tested above';
for (const id of ['synonym', 'proverb']) {
  test(`a level of ${TITLE_NAMES[id]} played: its row under its own key and in its records view`, { skip: gameSkip }, async () => {
    await choose(page, id);
    await waitForPayload(page, `p.title === "${id}" && p.menuVisible`);
    const antonymBefore = await stored(page, 'antonym');
    const ownBefore = (await stored(page, id)) ? parseCsv(await stored(page, id)).length : 0;
    await page.locator('#start-button').click();
    for (let n = 1; n <= 6; n++) {
      await waitForPayload(page, `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n} / 6"`, 10000);
      await settle(page);
      const answers = page.locator('#blocks .block-answer');
      const box = await answers.nth(n % (await answers.count())).boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await waitForPayload(page, 'p.toastText !== ""');
    }
    // The level's end (cleared or not): back to the menu, which writes the
    // game's row.
    await waitForPayload(page, 'p.modalVisible', 5000);
    await settle(page);
    if (await page.locator('#modal-secondary').isVisible()) await page.locator('#modal-secondary').click();
    else await page.keyboard.press('Escape');
    await waitForPayload(page, 'p.menuVisible');
    await page.waitForFunction(([key, count]) => {
      const text = localStorage.getItem(key);
      return !!text && text.split('\r\n').length - 2 > count;
    }, [storageKey(id), ownBefore], { timeout: 10000 });
    const rows = parseCsv(await stored(page, id));
    assert.equal(rows.length, ownBefore + 1);
    assert.equal(rows.at(-1).game, title(id).session_key);
    assert.equal(rows.at(-1).correct_actions * 1 + rows.at(-1).wrong_actions * 1, 6);
    assert.equal(await stored(page, 'antonym'), antonymBefore, 'the antonym\'s rows are untouched');
    await settle(page);
    await page.locator('#records-button').click();
    await page.locator('#records-dialog').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#records-table tbody tr').count(), rows.length);
    await settle(page);
    await page.locator('#records-close').click();
    await page.locator('#records-dialog').waitFor({ state: 'hidden' });
    await settle(page);
  });
}
