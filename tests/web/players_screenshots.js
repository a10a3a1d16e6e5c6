// Screenshots of the players' screens to look at (not a test): the picker
// with a few people and with thirty (paged), the menu greeting a player, and
// the care worker's screen, at a desktop, a laptop and an upright tablet.
//
//   node tests/web/players_screenshots.js [OUTPUT_DIR]   (default build-web/screenshots)
// The site comes from LARNIVO_WEB_SITE or build-web/site, as in the tests.
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { launchBrowser, openGame, repoRoot, serve, settle } from './harness.js';

const out = resolve(process.argv[2] || join(repoRoot, 'build-web', 'screenshots'));
const VIEWPORTS = [
  { name: 'desktop-1440x900', viewport: { width: 1440, height: 900 } },
  { name: 'laptop-1100x740', viewport: { width: 1100, height: 740 } },
  { name: 'tablet-820x1180', viewport: { width: 820, height: 1180 }, hasTouch: true },
];
const FEW = ['김영희', '박철수', '이순자', '최만복'];
const MANY = [
  '강말순', '고영자', '권순덕', '김복례', '김영희', '김정숙', '남궁옥분', '박철수', '배순임', '서정자', '손말자', '송영길',
  '신복순', '안정애', '오금순', '유화자', '윤옥자', '이순자', '이영수', '임순례', '장복남', '전말녀', '정귀례', '조영순',
  '주옥희', '지순녀', '최만복', '한금례', '허정남', '황보순자',
];

// Puts `names` into the page's store as people (the page has opened it).
const setPeople = (page, names) => page.evaluate((list) => new Promise((done, fail) => {
  const request = indexedDB.open('larnivo');
  request.onsuccess = () => {
    const db = request.result;
    const tx = db.transaction('players', 'readwrite');
    tx.objectStore('players').clear();
    list.forEach((name, i) => tx.objectStore('players').add({
      id: 'shot' + String(i).padStart(4, '0'), name, created_at: '2026-01-01T09:00:00',
    }));
    tx.oncomplete = () => { db.close(); done(); };
    tx.onerror = () => fail(tx.error);
  };
}), names);

await mkdir(out, { recursive: true });
const server = await serve();
const browser = await launchBrowser();
try {
  for (const { name, viewport, hasTouch } of VIEWPORTS) {
    const context = await browser.newContext({ viewport, hasTouch: !!hasTouch, serviceWorkers: 'block' });
    const page = await context.newPage();
    const shot = async (what) => {
      const path = join(out, `${name}-players-${what}.png`);
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      await page.screenshot({ path });
      console.log(path);
    };
    await openGame(page, server.url);
    for (const [what, names] of [['picker-few', FEW], ['picker-thirty', MANY]]) {
      await setPeople(page, names);
      await page.reload();
      await openGame(page, server.url);
      await page.evaluate(() => document.fonts.ready);
      await page.locator('#players-dialog').waitFor({ state: 'visible' });
      await settle(page);
      await shot(what);
    }
    await page.locator('#players-list button', { hasText: '강말순' }).click();
    await page.locator('#players-greeting').waitFor();
    await settle(page);
    await shot('menu-greeting');
    await page.keyboard.press('Control+Alt+KeyM');
    await page.locator('#admin-dialog').waitFor({ state: 'visible' });
    await settle(page);
    await page.locator('#admin-people button', { hasText: '김영희' }).click();
    await shot('admin');
    await settle(page);
    await page.locator('#admin-add').click();
    await page.locator('#admin-input').fill('손님');
    await page.keyboard.press('Enter');
    await page.locator('#admin-problem').filter({ hasText: '손님' }).waitFor();
    await shot('admin-name-refused');
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
