// Screenshots of the titles to look at (not a test): the chooser ("무엇을
// 할까요?") and each title's menu, at a desktop and a smaller laptop window.
//
//   node tests/web/titles_screenshots.js [OUTPUT_DIR]   (default build-web/screenshots)
// The site comes from LARNIVO_WEB_SITE or build-web/site, as in the tests;
// on a build whose game holds one title, that site packaged with three
// (harness.titlesSite).
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { launchBrowser, openGame, repoRoot, serve, settle, titlesSite } from './harness.js';

const out = resolve(process.argv[2] || join(repoRoot, 'build-web', 'screenshots'));
const VIEWPORTS = [
  { name: 'desktop-1440x900', viewport: { width: 1440, height: 900 } },
  { name: 'laptop-1100x740', viewport: { width: 1100, height: 740 } },
];

await mkdir(out, { recursive: true });
const site = await titlesSite();
const server = await serve(site.site);
const browser = await launchBrowser();
try {
  for (const { name, viewport } of VIEWPORTS) {
    const context = await browser.newContext({ viewport, serviceWorkers: 'block' });
    const page = await context.newPage();
    const shot = async (what) => {
      const path = join(out, `${name}-${what}.png`);
      await page.screenshot({ path });
      console.log(path);
    };
    await openGame(page, server.url);
    await page.evaluate(() => document.fonts.ready);
    const ids = await page.$$eval('#title-dialog .chooser-choice', (els) => els.map((el) => el.dataset.title));
    await shot('menu-antonym');
    for (const id of ids.slice(1)) {
      await page.locator('#other-game-button').click();
      await page.locator('#title-dialog').waitFor({ state: 'visible' });
      await settle(page);
      if (id === ids[1]) await shot('chooser');
      await page.locator(`#title-dialog [data-title="${id}"]`).click();
      await page.locator('#title-dialog').waitFor({ state: 'hidden' });
      await settle(page);
      await page.locator('#start-button').focus();
      await page.evaluate(() => document.activeElement.blur());
      await shot(`menu-${id}`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
  await site.remove?.();
}
