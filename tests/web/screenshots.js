// Screenshots of the page to look at (not a test): the menu, the play
// screen, the messages after an answer, the level-complete dialog and the
// guide, at a desktop and at two tablet viewports; and the game-complete
// dialog, drawn from a state handed to the page directly (a whole game takes
// two minutes; the browser tests play one).
//
//   node tests/web/screenshots.js [OUTPUT_DIR]     (default build-web/screenshots)
// The site comes from LARNIVO_WEB_SITE or build-web/site, as in the tests.
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { launchBrowser, openGame, readBoard, repoRoot, serve, settle, waitForPayload } from './harness.js';

const out = resolve(process.argv[2] || join(repoRoot, 'build-web', 'screenshots'));
const VIEWPORTS = [
  { name: 'desktop-1440x900', viewport: { width: 1440, height: 900 }, hasTouch: false },
  { name: 'tablet-1024x768', viewport: { width: 1024, height: 768 }, hasTouch: true },
  { name: 'tablet-820x1180', viewport: { width: 820, height: 1180 }, hasTouch: true },
  { name: 'phone-844x390', viewport: { width: 844, height: 390 }, hasTouch: true },
  // Held upright, a phone shows only the request to turn it.
  { name: 'phone-390x844', viewport: { width: 390, height: 844 }, hasTouch: true, upright: true },
];

await mkdir(out, { recursive: true });
const server = await serve();
const browser = await launchBrowser();
try {
  for (const { name, viewport, hasTouch, upright } of VIEWPORTS) {
    const context = await browser.newContext({ viewport, hasTouch, serviceWorkers: 'block' });
    const page = await context.newPage();
    const shot = async (what) => {
      await page.waitForTimeout(250);  // the message's fade-in
      const path = join(out, `${name}-${what}.png`);
      await page.screenshot({ path });
      console.log(path);
    };
    if (upright) {
      await page.goto(server.url);
      await page.locator('#rotate').waitFor({ state: 'visible' });
      await shot('rotate');
      await context.close();
      continue;
    }
    await openGame(page, server.url);
    await page.evaluate(() => document.fonts.ready);
    await shot('menu');
    await page.locator('#guide-button').click();
    await waitForPayload(page, 'p.modalVisible');
    await shot('guide');
    await settle(page);
    await page.locator('#modal-primary').click();
    await waitForPayload(page, 'p.menuVisible');
    await settle(page);
    await page.locator('#start-button').click();
    await settle(page);
    for (let n = 1; n <= 6; n++) {
      await waitForPayload(page, `p.hudVisible && p.toastText === "" && p.leftLines[1] === "문항 ${n} / 6"`, 5000);
      if (n === 1) await shot('play');
      const board = await readBoard(page);
      const target = n === 2 ? board.wrong : board.right;
      await page.mouse.click(target.x, target.y);
      await waitForPayload(page, 'p.toastText !== ""');
      if (n === 1) await shot('feedback-right');
      if (n === 2) await shot('feedback-wrong');
    }
    const levelDone = await waitForPayload(page, 'p.modalVisible', 5000);
    await shot('level-complete');
    // The game hands over nothing new while it waits on this dialog.
    await page.evaluate((state) => window.__viltaGameUi.setState(JSON.stringify(state)), {
      ...levelDone, modalKicker: 'COMPLETE', modalTitle: '모든 단계를 마쳤습니다',
      modalBody: '메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.', modalLines: ['전체 점수 117 / 120'],
      primaryAction: 'menu', primaryLabel: '메인으로', secondaryAction: '', secondaryLabel: '',
    });
    await shot('game-complete');
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
