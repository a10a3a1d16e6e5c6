// Players on one device, in the page: the care worker's screen (Ctrl+Alt+M,
// or a 3-second press on the menu's title) adds people by typing and
// refuses names the rules refuse; the picker "누가 하시나요?" lists them by
// name, 손님 last, in pages; a chosen player's games go to their own rows in
// IndexedDB (never the guest's), their records and download are theirs; the
// code is asked; a removal takes the rows along; the picker comes back after
// a while at the menu. A page without players is as it always was, and one
// without IndexedDB works as before.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import {
  accessibleButtons, axeViolations, facts, launch, openGame, pageDir, parseCsv, readBoard, serve, settle,
  storedRecords, waitForPayload,
} from './harness.js';

const HEADER = facts.CSV_HEADER + facts.CSV_LINE_END;
// The texts every title shares, with the page's own.
const TEXTS = facts.TITLES[0].texts;
const fill = (key, values = {}) => TEXTS[key].replace(/\{(\w+)\}/g, (_, k) => String(values[k]));

let server;
let browser;
let page;

before(async () => {
  server = await serve();
  browser = await launch({ hasTouch: true });
  page = await browser.context.newPage();
  await openGame(page, server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// The page's database as it is now (only after the page has opened it).
const database = (target) => target.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open('larnivo');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const db = request.result;
    const names = ['players', 'files', 'retired', 'settings'];
    const tx = db.transaction(names, 'readonly');
    const out = {};
    for (const name of names) {
      const r = tx.objectStore(name).getAll();
      r.onsuccess = () => { out[name] = r.result; };
    }
    tx.oncomplete = () => { db.close(); resolve(out); };
    tx.onerror = () => reject(tx.error);
  };
}));
const playerId = async (target, name) => (await database(target)).players.find((p) => p.name === name)?.id;
// A stored line's fields: the game's rows hold no quoted field.
const rowsOf = async (target, id, file = facts.SESSION_FILE) => ((await database(target)).files
  .find((r) => r.player === id && r.file === file)?.lines ?? []).map((line) => line.split(','));

const isOpen = (target, id) => target.locator('#' + id).evaluate((d) => d.open).catch(() => false);
const waitOpen = (target, id, open = true, timeout = 10000) => target.waitForFunction(
  ([i, o]) => { const d = document.getElementById(i); return !!d && d.open === o; }, [id, open], { timeout });
const statusText = (target) => target.locator('#admin-status').textContent();
const problemText = (target) => target.locator('#admin-problem').textContent();

async function openAdmin(target) {
  await target.keyboard.press('Control+Alt+KeyM');
  await waitOpen(target, 'admin-dialog');
  await settle(target);
}
async function closeAdmin(target) {
  await target.keyboard.press('Escape');
  await waitOpen(target, 'admin-dialog', false);
  await settle(target);
}

// Adds `name` in the care worker's screen by `how` (click or tap).
async function addPlayer(target, name, how) {
  const press = (sel) => (how === 'tap' ? target.locator(sel).tap() : target.locator(sel).click());
  await press('#admin-add');
  await target.locator('#admin-input').waitFor({ state: 'visible' });
  assert.equal(await target.locator('#admin-label').textContent(), TEXTS.page_name_label);
  assert.equal(await target.evaluate(() => document.activeElement.id), 'admin-input');
  await target.keyboard.type(name);
  await settle(target);
  await press('#admin-ok');
  await target.waitForFunction((t) => document.getElementById('admin-status').textContent === t,
    fill('admin_added', { name }));
}

async function startAndAnswerOnce(target) {
  await target.locator('#start-button').click();
  await waitForPayload(target, 'p.hudVisible && p.leftLines[1] === "문항 1 / 6"');
  await settle(target);
  const board = await readBoard(target);
  await target.mouse.click(board.right.x, board.right.y);
  await waitForPayload(target, 'p.toastText !== ""');
}

async function pick(target, name, how = 'click') {
  await waitOpen(target, 'players-dialog');
  await settle(target);
  const button = target.locator('#players-list button', { hasText: name });
  if (how === 'tap') await button.tap();
  else await button.click();
  await waitOpen(target, 'players-dialog', false);
  await settle(target);
}

test('without players the page is as it always was, and without IndexedDB it still plays', async () => {
  const shape = (target) => target.evaluate(() => ({
    body: [...document.body.children].map((c) => c.id || c.tagName),
    menu: document.getElementById('menu').outerHTML,
  }));
  const withStore = await shape(page);
  assert.equal(await page.locator('#players-dialog, #admin-dialog, #players-greeting, #players-switch').count(), 0);
  // The same page where the browser has no IndexedDB at all.
  const bare = await browser.context.newPage();
  await bare.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await openGame(bare, server.url);
  assert.deepEqual(await shape(bare), withStore);
  await startAndAnswerOnce(bare);
  await bare.keyboard.press('Escape');
  await waitForPayload(bare, 'p.menuVisible');
  assert.equal(parseCsv(await storedRecords(bare)).length, 1, 'the guest\'s row where it always was');
  // The care worker's screen says it cannot keep people here.
  await settle(bare);
  await openAdmin(bare);
  assert.equal(await bare.locator('#admin-prompt').textContent(), TEXTS.page_players_unavailable);
  const shown = await bare.$$eval('#admin-dialog button', (els) => els.filter((b) => b.checkVisibility()).map((b) => b.id));
  assert.deepEqual(shown, ['admin-close']);
  assert.deepEqual(await axeViolations(bare), []);
  await closeAdmin(bare);
  await bare.evaluate(() => localStorage.clear());
  await bare.close();
});

test('the care worker adds two people by typing, with a click and with a tap', async () => {
  await openAdmin(page);
  assert.equal(await page.locator('#admin-title').textContent(), TEXTS.admin_heading);
  assert.equal(await page.locator('#admin-none').textContent(), TEXTS.admin_none);
  assert.deepEqual(await axeViolations(page), []);
  await addPlayer(page, '김영희', 'click');
  await addPlayer(page, '박철수', 'tap');
  const { players } = await database(page);
  assert.deepEqual(players.map((p) => p.name).sort(), ['김영희', '박철수']);
  for (const p of players) {
    assert.match(p.id, /^[a-z0-9]{8}$/);
    assert.match(p.created_at, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/);
  }
  assert.deepEqual(await page.$$eval('#admin-people button', (els) => els.map((b) => b.textContent)), ['김영희', '박철수']);
  assert.deepEqual(await axeViolations(page), []);
});

const REFUSED = [
  ['spaces only', '   ', 'name_empty'],
  ['the guest\'s word', '손님', 'name_reserved'],
  ['a name taken (spaces at the ends do not count)', ' 김영희 ', 'name_taken'],
  ['a control character', '김\u0007영', 'name_bad_character'],
];
for (const [what, name, key] of REFUSED) {
  test(`a name is refused: ${what}`, async () => {
    await page.locator('#admin-add').click();
    await page.locator('#admin-input').fill(name);
    await page.keyboard.press('Enter');
    await page.waitForFunction((t) => document.getElementById('admin-problem').textContent === t, TEXTS[key]);
    assert.equal((await database(page)).players.length, 2, 'nothing was added');
    assert.equal(await page.locator('#admin-input').isVisible(), true, 'the field stays for another try');
    assert.deepEqual(await axeViolations(page), []);
    await page.locator('#admin-cancel').click();
    await page.locator('#admin-input').waitFor({ state: 'hidden' });
    await settle(page);
  });
}

test('a name is cut at twelve characters as it is typed', async () => {
  await page.locator('#admin-add').click();
  await page.locator('#admin-input').waitFor({ state: 'visible' });
  await page.keyboard.type('가나다라마바사아자차카타파하');
  assert.equal(await page.locator('#admin-input').inputValue(), '가나다라마바사아자차카타');
  await page.keyboard.press('Escape');
  await page.locator('#admin-input').waitFor({ state: 'hidden' });
  assert.equal(await isOpen(page, 'admin-dialog'), true, 'Escape leaves the field, not the screen');
  await closeAdmin(page);
});

test('the picker comes first, its buttons named by the names, 손님 last; the choice is greeted', async () => {
  await page.reload();
  await openGame(page, server.url);
  await waitOpen(page, 'players-dialog');
  assert.equal(await page.locator('#players-title').textContent(), TEXTS.players_heading);
  assert.equal(await page.locator('#players-hint').textContent(), TEXTS.players_hint);
  const named = (await accessibleButtons(page)).map((b) => b.name);
  assert.deepEqual(named, ['김영희', '박철수', TEXTS.players_guest], 'only the picker is reachable, in order');
  assert.deepEqual(await axeViolations(page), []);
  // The arrows move the focus; Return chooses.
  assert.equal(await page.evaluate(() => document.activeElement.textContent), '김영희');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), '박철수');
  await page.keyboard.press('ArrowLeft');
  await settle(page);
  await page.keyboard.press('Enter');
  await waitOpen(page, 'players-dialog', false);
  await page.locator('#players-greeting').waitFor();
  assert.equal(await page.locator('#players-greeting').textContent(), fill('players_greeting', { name: '김영희' }));
  assert.equal(await page.locator('#players-switch').textContent(), TEXTS.players_switch);
  assert.deepEqual(await page.evaluate(() => window.__actions.filter((a) => !a.startsWith('title:'))), [],
    'the choosing key reached no game');
  assert.deepEqual(await axeViolations(page), []);
  assert.equal(await page.evaluate(() => document.title).then((t) => t.includes('김영희')), false);
});

test('a chosen player\'s level goes to their rows, not the guest\'s', async () => {
  await settle(page);
  await page.locator('#start-button').click();
  for (let n = 1; n <= 6; n++) {
    await waitForPayload(page, `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n} / 6"`);
    if (n === 1) await settle(page);
    const board = await readBoard(page);
    await page.mouse.click(board.right.x, board.right.y);
    await waitForPayload(page, 'p.toastText !== ""');
  }
  await waitForPayload(page, 'p.modalVisible && p.modalKicker === "ROUND CLEAR"', 8000);
  await settle(page);
  await page.click('#modal-secondary');
  await waitForPayload(page, 'p.menuVisible');
  const id = await playerId(page, '김영희');
  await page.waitForFunction(() => document.getElementById('records-note').textContent === '저장된 기록: 1건');
  const rows = await rowsOf(page, id);
  assert.equal(rows.length, 1);
  assert.equal(rows[0].length, facts.CSV_COLUMNS.length);
  const row = Object.fromEntries(facts.CSV_COLUMNS.map((c, i) => [c, rows[0][i]]));
  assert.equal(row.game, facts.SESSION_KEY);
  assert.equal(row.correct_actions, '6');
  assert.equal(await storedRecords(page), null, 'the guest has no row');
  // The records view shows theirs, headed with their name.
  await settle(page);
  await page.locator('#records-button').click();
  await waitOpen(page, 'records-dialog');
  assert.equal(await page.locator('#records-title').textContent(), fill('records_title_player', { name: '김영희' }));
  assert.equal(await page.locator('#records-table tbody tr').count(), 1);
  await settle(page);
  await page.keyboard.press('Escape');
  await waitOpen(page, 'records-dialog', false);
  await settle(page);
});

test('another player, chosen by a tap on 사람 바꾸기, gets the next game; each download is theirs', async () => {
  await page.locator('#players-switch').tap();
  await waitOpen(page, 'players-dialog');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), '김영희', 'the focus on who plays now');
  await pick(page, '박철수', 'tap');
  assert.equal(await page.locator('#players-greeting').textContent(), fill('players_greeting', { name: '박철수' }));
  assert.equal(await page.locator('#records-note').textContent(), TEXTS.page_records_none);
  await startAndAnswerOnce(page);
  await page.keyboard.press('Escape');
  await waitForPayload(page, 'p.menuVisible');
  const [kim, park] = [await playerId(page, '김영희'), await playerId(page, '박철수')];
  await page.waitForFunction(() => document.getElementById('records-note').textContent === '저장된 기록: 1건');
  assert.equal((await rowsOf(page, park)).length, 1);
  assert.equal((await rowsOf(page, kim)).length, 1);
  assert.equal(await storedRecords(page), null);
  await settle(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download-button').click()]);
  assert.equal(download.suggestedFilename(), '박철수_' + facts.SESSION_FILE);
  const bytes = (await readFile(await download.path())).toString('utf-8');
  const expected = HEADER + (await rowsOf(page, park)).map((f) => f.join(',') + '\r\n').join('');
  assert.equal(bytes, expected);
  assert.equal(parseCsv(bytes)[0].status, 'stopped');
  // The game's own file holds this player's rows only.
  const inGame = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile(
    Module.UTF8ToString(Module._larnivo_session_log_path()))));
  assert.equal(inGame, expected);
});

test('a player\'s title is theirs: the guest\'s stays as it was kept', async () => {
  const menuTitle = () => page.locator('#menu-title').textContent();
  const synonym = facts.TITLES.find((t) => t.id === 'synonym');
  const antonym = facts.TITLES.find((t) => t.id === 'antonym');
  // 박철수 plays now: 비슷한말 찾기 is chosen for him.
  await page.locator('#other-game-button').click();
  await waitOpen(page, 'title-dialog');
  await settle(page);
  await page.locator('#title-dialog [data-title="synonym"]').click();
  await waitOpen(page, 'title-dialog', false);
  await waitForPayload(page, 'p.title === "synonym" && p.menuVisible');
  assert.equal(await menuTitle(), synonym.texts.page_menu_title);
  assert.equal(await page.evaluate(() => localStorage.getItem('larnivo_title')), null, 'not the device\'s choice');
  await settle(page);
  // 김영희 never chose: she goes on with the title shown.
  await page.locator('#players-switch').click();
  await pick(page, '김영희');
  assert.equal(await menuTitle(), synonym.texts.page_menu_title);
  // The guest gets the device's title back; 박철수 his own.
  await page.locator('#players-switch').click();
  await pick(page, TEXTS.players_guest);
  await waitForPayload(page, 'p.title === "antonym" && p.menuVisible');
  assert.equal(await menuTitle(), antonym.texts.page_menu_title);
  assert.equal(await page.locator('#players-greeting').textContent(), TEXTS.players_greeting_guest);
  await page.locator('#players-switch').click();
  await pick(page, '박철수');
  await waitForPayload(page, 'p.title === "synonym" && p.menuVisible');
  assert.equal(await menuTitle(), synonym.texts.page_menu_title);
  // Back to the antonym game for him, for the tests after.
  await page.locator('#other-game-button').click();
  await waitOpen(page, 'title-dialog');
  await settle(page);
  await page.locator('#title-dialog [data-title="antonym"]').click();
  await waitForPayload(page, 'p.title === "antonym" && p.menuVisible');
  await settle(page);
});

test('a player\'s game in a tab that closes mid-game is recorded once, as stopped, in their rows', async () => {
  const kim = await playerId(page, '김영희');
  const before = (await rowsOf(page, kim)).length;
  const other = await browser.context.newPage();
  await openGame(other, server.url);
  await pick(other, '김영희');
  await startAndAnswerOnce(other);
  await other.close({ runBeforeUnload: true });
  await page.reload();
  await openGame(page, server.url);
  await pick(page, '김영희');
  await page.waitForFunction((n) => document.getElementById('records-note').textContent === `저장된 기록: ${n}건`,
    before + 1);
  const rows = await rowsOf(page, kim);
  assert.equal(rows.length, before + 1);
  const last = Object.fromEntries(facts.CSV_COLUMNS.map((c, i) => [c, rows[rows.length - 1][i]]));
  assert.equal(last.status, 'stopped');
  assert.equal(last.correct_actions, '1');
  assert.equal(await storedRecords(page), null, 'nothing went to the guest');
  assert.equal(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('larnivo.open-game.')).length), 0);
  // 박철수 plays again for the tests after.
  await page.locator('#players-switch').click();
  await pick(page, '박철수');
});

test('a press held 3 seconds on the title opens the care worker\'s screen; a shorter one does nothing', async () => {
  await settle(page);
  const box = await page.locator('#menu-title').boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const actionsBefore = await page.evaluate(() => window.__actions.length);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.waitForTimeout(1500);
  await page.mouse.up();
  await page.waitForTimeout(2500);
  assert.equal(await isOpen(page, 'admin-dialog'), false, 'let go after 1.5 s: nothing');
  assert.equal(await page.evaluate(() => window.__actions.length), actionsBefore, 'and the game was told nothing');
  const started = Date.now();
  await page.mouse.down();
  await waitOpen(page, 'admin-dialog', true, 8000);
  const held = Date.now() - started;
  await page.mouse.up();
  assert.ok(held >= 2900, `opened after ${held} ms`);
  await closeAdmin(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'start-button');
});

test('the code: set twice (a mismatch starts over), asked after, a wrong one refused; then taken away', async () => {
  await openAdmin(page);
  const enter = async (code) => {
    await page.locator('#admin-input').fill(code);
    await page.keyboard.press('Enter');
  };
  await page.locator('#admin-code').click();
  assert.equal(await page.locator('#admin-prompt').textContent(), TEXTS.code_set_prompt);
  assert.equal(await page.locator('#admin-input').getAttribute('inputmode'), 'numeric');
  assert.equal(await page.locator('#admin-label').textContent(), TEXTS.page_code_label);
  assert.deepEqual(await axeViolations(page), []);
  await enter('1234');
  await page.waitForFunction((t) => document.getElementById('admin-prompt').textContent === t, TEXTS.code_set_again);
  await enter('4321');
  await page.waitForFunction((t) => document.getElementById('admin-problem').textContent === t, TEXTS.code_set_mismatch);
  assert.equal(await page.locator('#admin-prompt').textContent(), TEXTS.code_set_prompt);
  await enter('1234');
  await page.waitForFunction((t) => document.getElementById('admin-prompt').textContent === t, TEXTS.code_set_again);
  await enter('1234');
  await page.waitForFunction((t) => document.getElementById('admin-status').textContent === t, TEXTS.code_set_done, { timeout: 20000 });
  const kept = await page.evaluate(() => localStorage.getItem('larnivo_admin_code'));
  const m = /^pbkdf2-sha256\$(\d+)\$([0-9a-f]{32})\$([0-9a-f]{64})$/.exec(kept);
  assert.ok(m, `kept as a PBKDF2 hash: ${kept}`);
  assert.ok(Number(m[1]) >= 310000);
  await closeAdmin(page);

  await openAdmin(page);
  assert.equal(await page.locator('#admin-prompt').textContent(), TEXTS.code_ask);
  assert.equal(await page.locator('#admin-people').isVisible(), false, 'nobody is shown before the code');
  assert.deepEqual(await axeViolations(page), []);
  await enter('9999');
  await page.waitForFunction((t) => document.getElementById('admin-problem').textContent === t, TEXTS.code_wrong, { timeout: 20000 });
  assert.equal(await page.locator('#admin-input').inputValue(), '');
  await enter('1234');
  await page.locator('#admin-people').waitFor({ state: 'visible', timeout: 20000 });
  await settle(page);
  await page.locator('#admin-clear-code').click();
  await page.waitForFunction((t) => document.getElementById('admin-status').textContent === t, TEXTS.code_cleared);
  assert.equal(await page.evaluate(() => localStorage.getItem('larnivo_admin_code')), null);
  await closeAdmin(page);
});

test('renaming a player: the field holds the name, a taken one is refused, the greeting follows', async () => {
  await openAdmin(page);
  await page.locator('#admin-rename').click();
  assert.equal(await problemText(page), TEXTS.admin_pick_first);
  await page.locator('#admin-people button', { hasText: '박철수' }).click();
  await settle(page);
  await page.locator('#admin-rename').click();
  await page.locator('#admin-input').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#admin-prompt').textContent(), fill('name_rename_prompt', { name: '박철수' }));
  assert.equal(await page.locator('#admin-input').inputValue(), '박철수');
  await page.locator('#admin-input').fill('김영희');
  await page.keyboard.press('Enter');
  await page.waitForFunction((t) => document.getElementById('admin-problem').textContent === t, TEXTS.name_taken);
  await page.locator('#admin-input').fill('박철수 씨');
  await page.keyboard.press('Enter');
  await page.waitForFunction((t) => document.getElementById('admin-status').textContent === t,
    fill('admin_renamed', { name: '박철수 씨' }));
  assert.deepEqual((await database(page)).players.map((p) => p.name).sort(), ['김영희', '박철수 씨']);
  await closeAdmin(page);
  assert.equal(await page.locator('#players-greeting').textContent(), fill('players_greeting', { name: '박철수 씨' }));
  // And back, for the tests after.
  await openAdmin(page);
  await page.locator('#admin-people button', { hasText: '박철수 씨' }).click();
  await settle(page);
  await page.locator('#admin-rename').click();
  await page.locator('#admin-input').fill('박철수');
  await page.keyboard.press('Enter');
  await page.waitForFunction((t) => document.getElementById('admin-status').textContent === t,
    fill('admin_renamed', { name: '박철수' }));
  await closeAdmin(page);
});

test('a double click on a name in the picker is one choice', async () => {
  await page.evaluate(() => { window.__actions = []; });
  await page.locator('#players-switch').click();
  await waitOpen(page, 'players-dialog');
  await settle(page);
  await page.locator('#players-list button', { hasText: '김영희' }).dblclick();
  await waitOpen(page, 'players-dialog', false);
  await settle(page);
  assert.equal(await page.locator('#players-greeting').textContent(), fill('players_greeting', { name: '김영희' }));
  assert.equal(await isOpen(page, 'players-dialog'), false);
  assert.deepEqual(await page.evaluate(() => window.__actions), [], 'the second press reached nothing under it');
  await page.locator('#players-switch').click();
  await pick(page, '박철수');
});

test('removing a player asks first, then takes their rows along; the one playing becomes the guest', async () => {
  const park = await playerId(page, '박철수');
  const kim = await playerId(page, '김영희');
  await openAdmin(page);
  await page.locator('#admin-remove').click();
  assert.equal(await problemText(page), TEXTS.admin_pick_first);
  await page.locator('#admin-people button', { hasText: '박철수' }).click();
  assert.equal(await page.locator('#admin-people button', { hasText: '박철수' }).getAttribute('aria-pressed'), 'true');
  await settle(page);
  await page.locator('#admin-remove').click();
  await page.locator('#admin-ok').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#admin-prompt').textContent(),
    fill('remove_question', { name: '박철수' }) + ' ' + fill('remove_games', { games: 1 }));
  assert.equal(await page.locator('#admin-ok').textContent(), TEXTS.remove_yes);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'admin-cancel', 'the safe choice has the focus');
  assert.deepEqual(await axeViolations(page), []);
  await settle(page);
  await page.locator('#admin-ok').click();
  await page.waitForFunction((t) => document.getElementById('admin-status').textContent === t,
    fill('admin_removed', { name: '박철수' }));
  const db = await database(page);
  assert.deepEqual(db.players.map((p) => p.name), ['김영희']);
  const linesOf = (id) => db.files.filter((r) => r.player === id).reduce((n, r) => n + r.lines.length, 0);
  assert.equal(linesOf(park), 0, 'their rows are gone');
  assert.equal(db.files.filter((r) => r.player === park).length, 0, 'and their records');
  assert.equal(linesOf(kim), 2, 'the others\' stay');
  assert.ok(db.retired.some((r) => r.id === park), 'the id is never given again');
  await closeAdmin(page);
  assert.equal(await page.locator('#players-greeting').textContent(), TEXTS.players_greeting_guest);
  assert.equal(await page.locator('#records-note').textContent(), TEXTS.page_records_none);
});

test('after a while at the menu without input the picker comes back, never during a game', async () => {
  const idle = await browser.context.newPage();
  await idle.addInitScript(() => { window.__larnivoIdleMs = 2000; });
  await openGame(idle, server.url);
  await pick(idle, '김영희');
  await idle.locator('#start-button').click();
  await waitForPayload(idle, 'p.hudVisible');
  // Three times the pause, in a game: nothing comes.
  await idle.waitForTimeout(6000);
  assert.equal(await isOpen(idle, 'players-dialog'), false);
  await idle.keyboard.press('Escape');
  await waitForPayload(idle, 'p.menuVisible');
  const back = Date.now();
  await waitOpen(idle, 'players-dialog', true, 15000);
  assert.ok(Date.now() - back >= 1500, 'not before the time');
  assert.equal(await idle.evaluate(() => document.activeElement.textContent), '김영희');
  await pick(idle, TEXTS.players_guest);
  assert.equal(await idle.locator('#players-greeting').textContent(), TEXTS.players_greeting_guest);
  await idle.close();
});

test('storage that refuses a player\'s rows: said in Korean, the rows stay with the page until it works; space running low is said', async () => {
  const tab = await browser.context.newPage();
  await tab.addInitScript(() => {
    window.__refuseRows = false;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function refusing(...args) {
      if (window.__refuseRows && this.name === 'files') throw new DOMException('full', 'QuotaExceededError');
      return put.apply(this, args);
    };
    window.__persistAsked = 0;
    navigator.storage.persist = () => { window.__persistAsked++; return Promise.resolve(true); };
    navigator.storage.estimate = () => Promise.resolve({ usage: 95, quota: 100 });
  });
  await openGame(tab, server.url);
  await pick(tab, '김영희');
  const warning = tab.locator('#storage-warning');
  await tab.waitForFunction((t) => document.getElementById('storage-warning').textContent === t, TEXTS.page_storage_nearly_full);
  assert.equal(await warning.isVisible(), true);
  assert.ok(await tab.evaluate(() => window.__persistAsked) >= 1, 'persistent storage asked for');
  const kim = await playerId(tab, '김영희');
  const before = (await rowsOf(tab, kim)).length;
  await tab.evaluate(() => { window.__refuseRows = true; });
  await startAndAnswerOnce(tab);
  await tab.keyboard.press('Escape');
  await waitForPayload(tab, 'p.menuVisible');
  await tab.waitForFunction((t) => document.getElementById('storage-warning').textContent === t, TEXTS.page_players_storage_failed);
  assert.equal((await rowsOf(tab, kim)).length, before, 'nothing half-stored');
  assert.equal(await tab.locator('#records-note').textContent(), `저장된 기록: ${before + 1}건`, 'the row stays with the page');
  await settle(tab);
  const [download] = await Promise.all([tab.waitForEvent('download'), tab.locator('#download-button').click()]);
  assert.equal(parseCsv((await readFile(await download.path())).toString('utf-8')).length, before + 1);
  // Storing works again: the next save takes the waiting row along.
  await tab.evaluate(() => { window.__refuseRows = false; });
  await settle(tab);
  await startAndAnswerOnce(tab);
  await tab.keyboard.press('Escape');
  await waitForPayload(tab, 'p.menuVisible');
  await tab.waitForFunction((t) => document.getElementById('storage-warning').textContent === t, TEXTS.page_storage_nearly_full);
  assert.equal((await rowsOf(tab, kim)).length, before + 2);
  await tab.close();
});

test('thirty people: the picker pages them, in dictionary order, 손님 last', async () => {
  // Twenty-nine more people straight into the store, with names of several scripts.
  const names = [];
  for (let i = 0; i < 29; i++) names.push(['이', '가', '하', 'Z', '나'][i % 5] + String.fromCharCode(0xAC00 + i * 37));
  await page.evaluate((list) => new Promise((resolve, reject) => {
    const request = indexedDB.open('larnivo');
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('players', 'readwrite');
      list.forEach((name, i) => tx.objectStore('players').add({
        id: 'p' + String(i).padStart(7, '0'), name, created_at: '2026-01-01T09:00:00',
      }));
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), names);
  await page.reload();
  await openGame(page, server.url);
  await waitOpen(page, 'players-dialog');
  const cp = (s) => [...s].map((c) => c.codePointAt(0));
  const byCodePoint = (a, b) => {
    const [x, y] = [cp(a), cp(b)];
    for (let i = 0; i < Math.min(x.length, y.length); i++) if (x[i] !== y[i]) return x[i] - y[i];
    return x.length - y.length;
  };
  const expected = [...names, '김영희'].sort(byCodePoint).concat([TEXTS.players_guest]);
  const seen = [];
  // Thirty people and the guest: six to a page.
  for (let p = 1; p <= 6; p++) {
    assert.equal(await page.locator('#players-page').textContent(), fill('players_page', { page: p, pages: 6 }));
    assert.equal(await page.locator('#players-prev').isDisabled(), p === 1);
    assert.equal(await page.locator('#players-next').isDisabled(), p === 6);
    seen.push(...await page.$$eval('#players-list button', (els) => els.map((b) => b.textContent)));
    if (p === 1) assert.deepEqual(await axeViolations(page), []);
    if (p < 6) {
      await settle(page);
      if (p % 2) await page.locator('#players-next').click();
      else await page.keyboard.press('PageDown');
    }
  }
  assert.deepEqual(seen, expected);
  await page.keyboard.press('PageUp');
  assert.equal(await page.locator('#players-page').textContent(), fill('players_page', { page: 5, pages: 6 }));
  await page.locator('#players-list button').first().click();
  await waitOpen(page, 'players-dialog', false);
});

// The store itself, in a page of the unjoined modules.
test('the store: 30 people x 730 games stay fast; order, ids, and failures that lose nothing', async () => {
  const modules = await serve(pageDir);
  const lab = await browser.context.newPage();
  try {
    await lab.goto(modules.url + '/facts.js');
    const result = await lab.evaluate(async () => {
      const m = await import('/player_store.js');
      const out = {};
      const store = await m.openPlayerStore(indexedDB, { name: 'larnivo-measure' });
      const row = (i) => ['mirdal_59_antonym', 'completed', `2026-01-01T09:${String(i % 60).padStart(2, '0')}:00`,
        '2026-01-01T09:59:00', '300', 'ko', '1', String(i), '1', '0', '0', String(i)];
      const people = [];
      for (let p = 0; p < 30; p++) people.push(await store.add('사람' + p));
      let t = performance.now();
      for (const person of people) {
        const rows = [];
        for (let i = 0; i < 730; i++) rows.push(row(i));
        await store.appendRows(person.id, 'mirdal_59_antonym_sessions.csv', rows);
      }
      out.fillMs = performance.now() - t;
      t = performance.now();
      await store.appendRows(people[7].id, 'mirdal_59_antonym_sessions.csv', [row(999)]);
      out.appendMs = performance.now() - t;
      t = performance.now();
      const list = await store.players();
      out.playersMs = performance.now() - t;
      let slowest = 0;
      for (const person of people) {
        const s = performance.now();
        const rows = await store.rows(person.id, 'mirdal_59_antonym_sessions.csv');
        slowest = Math.max(slowest, performance.now() - s);
        if (rows.length !== (person === people[7] ? 731 : 730)) throw new Error('rows lost');
      }
      out.rowsSlowestMs = slowest;
      const seventh = await store.rows(people[7].id, 'mirdal_59_antonym_sessions.csv');
      out.inOrder = seventh.every((r, i) => r[7] === String(i < 730 ? i : 999));
      t = performance.now();
      out.games = await store.gamesOf(people[3].id);
      out.gamesMs = performance.now() - t;
      t = performance.now();
      await store.remove(people[3].id);
      out.removeMs = performance.now() - t;
      out.afterRemove = (await store.rows(people[3].id, 'mirdal_59_antonym_sessions.csv')).length;
      out.names = list.map((p) => p.name);
      out.ids = list.map((p) => p.id);
      // A batch with a bad row is stored whole or not at all.
      const before = (await store.rows(people[1].id, 'f.csv')).length;
      out.badBatch = await store.appendRows(people[1].id, 'f.csv', [row(1), null, row(2)]).then(() => 'stored', (e) => e.textKey);
      out.badBatchKept = (await store.rows(people[1].id, 'f.csv')).length - before;
      out.removedAppend = await store.appendRows(people[3].id, 'f.csv', [row(1)]).then(() => 'stored', (e) => e.textKey);
      out.taken = await store.add(' 사람1 ').then(() => 'added', (e) => e.textKey);
      out.reserved = await store.rename(people[2].id, '손님').then(() => 'renamed', (e) => e.textKey);
      out.missing = await m.openPlayerStore(undefined).then(() => 'opened', (e) => e.textKey);
      out.refused = await m.openPlayerStore({ open() { throw new DOMException('no', 'SecurityError'); } })
        .then(() => 'opened', (e) => e.textKey);
      // A removed id is never drawn again: the first draw gives it back.
      const gone = people[3].id;
      const alphabet = 'abcdefghijklmnopqrstuvwxyz0123456789';
      let draws = 0;
      const crypto = {
        getRandomValues(bytes) {
          draws++;
          for (let i = 0; i < bytes.length; i++) {
            bytes[i] = draws === 1 && i < 8 ? alphabet.indexOf(gone[i]) : (i * 11 + draws) % 36;
          }
          return bytes;
        },
      };
      const again = await m.openPlayerStore(indexedDB, { name: 'larnivo-measure', crypto });
      const fresh = await again.add('새사람');
      out.freshDiffers = fresh.id !== gone && /^[a-z0-9]{8}$/.test(fresh.id);
      out.drewAgain = draws > 1;
      out.order = ['나', 'A', '가', '\u{1F600}', '\uFFFD', '가나'].sort(m.compareNames);
      store.close();
      again.close();
      return out;
    });
    console.log(`store timings: fill ${result.fillMs.toFixed(0)} ms, append ${result.appendMs.toFixed(1)} ms, `
      + `players ${result.playersMs.toFixed(1)} ms, slowest rows ${result.rowsSlowestMs.toFixed(1)} ms, `
      + `gamesOf ${result.gamesMs.toFixed(1)} ms, remove ${result.removeMs.toFixed(1)} ms`);
    for (const key of ['appendMs', 'playersMs', 'rowsSlowestMs', 'gamesMs', 'removeMs']) {
      assert.ok(result[key] < 1500, `${key}: ${result[key]} ms on 22,000 rows`);
    }
    assert.equal(result.inOrder, true);
    assert.equal(result.games, 730);
    assert.equal(result.afterRemove, 0);
    assert.equal(new Set(result.ids).size, 30);
    assert.deepEqual(result.names.slice(0, 3), ['사람0', '사람1', '사람10']);
    assert.equal(result.badBatch, 'page_players_storage_failed');
    assert.equal(result.badBatchKept, 0);
    assert.equal(result.removedAppend, 'page_players_storage_failed');
    assert.equal(result.taken, 'name_taken');
    assert.equal(result.reserved, 'name_reserved');
    assert.equal(result.missing, 'page_players_unavailable');
    assert.equal(result.refused, 'page_players_storage_failed');
    assert.equal(result.freshDiffers, true);
    assert.equal(result.drewAgain, true);
    assert.deepEqual(result.order, ['A', '가', '가나', '나', '\uFFFD', '\u{1F600}']);
  } finally {
    await lab.close();
    await modules.close();
  }
});
