// The game's page in headless Chromium (software WebGL 2): it loads and draws with no console
// error, touch and mouse drags fly the bee, a harvest and a cash-out raise the coins and a reload
// keeps them, a scenario reaches world 1 and world 1 stays open after a reload, an upright phone
// shows every control clear of the banner and follows a turn, the page hidden pauses the game, a
// second tab waits for the first, a damaged store is
// moved aside, and a browser without WebGL 2 is told so. Each case starts on a fresh store (a new browser context) unless it says
// otherwise. Screenshots go to the folder given second. Given the desktop build's program third, the
// SDK's start-up on the page is checked against a headless run's log.
//   node tests/browser/page_test.mjs SITE_FOLDER [SCREENSHOT_FOLDER [HIVE_ISLAND]]
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, missing, open, run, start, touch } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const scenarios = path.join(here, '..', 'scenarios');
const site = process.argv[2];
const shots = process.argv[3] || path.join(site, '..', 'screenshots');
const program = process.argv[4];
if (!site) {
  console.error('usage: page_test.mjs SITE_FOLDER [SCREENSHOT_FOLDER]');
  process.exit(2);
}
const why = missing();
if (why) {
  console.log(`browser tests skipped: ${why}`);
  process.exit(0);
}
mkdirSync(shots, { recursive: true });

const desktop = { viewport: { width: 1280, height: 720 } };
const touchScreen = { ...desktop, hasTouch: true };
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Waits for the first frame (or the page's failure, which fails the case).
async function ready(page) {
  await page.waitForFunction(() => window.hive && (window.hive.firstFrameAt || window.hive.failure), null,
    { timeout: 120000 });
  const failure = await page.evaluate(() => window.hive.failure);
  check(!failure, `the page failed: ${failure}`);
}
const state = (page) => page.evaluate(() => window.hive.state());
// Until every commit of the store has reached IndexedDB.
const synced = (page) => page.waitForFunction(() => {
  const s = window.hive.store;
  return s && !s.busy && s.synced === s.requested;
}, null, { timeout: 30000 });
const scenario = (page, file) =>
  page.evaluate((text) => window.hive.runScenario(text), readFileSync(path.join(scenarios, file), 'utf8'));
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const overlap = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

// The SDK's log lines, each at its first appearance, in order.
const sdkLines = (lines) => [...new Set(lines.map((l) => (l.match(/\[TIDEWELL\].*/) || [])[0]).filter(Boolean))];

// Distinct colours of the canvas scaled down: a blank or single-colour frame has one or two.
const colours = (page) => page.evaluate(() => {
  const small = document.createElement('canvas');
  small.width = 160;
  small.height = 90;
  const g = small.getContext('2d');
  g.drawImage(document.getElementById('canvas'), 0, 0, 160, 90);
  const data = g.getImageData(0, 0, 160, 90).data;
  const seen = new Set();
  for (let i = 0; i < data.length; i += 4) seen.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | data[i + 2] >> 3);
  return seen.size;
});

const s = await start(site);
const fresh = (options) => s.browser.newContext(options);
const game = `${s.url}?scene=game`;
// A fresh store (a new browser context) with the page open at url and its first frame drawn.
async function opened(options, url = game) {
  const context = await fresh(options);
  const page = await open(context, url);
  await ready(page);
  return { context, page };
}

const failed = await run([
  ['the page opens on the splash, hands over to the game and draws it with no console error, under its title and icon', async () => {
    const { context, page } = await opened(desktop, s.url);
    check((await state(page)).scene === 'splash', `the page opened on "${(await state(page)).scene}"`);
    await page.waitForFunction(() => window.hive.state().scene === 'game', null, { timeout: 60000 });
    await page.waitForTimeout(1500);
    check(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
    check(await page.title() === 'Hive Island', `title "${await page.title()}"`);
    const icon = await page.evaluate(() => fetch(document.querySelector('link[rel=icon]').href).then((r) => r.status));
    check(icon === 200, `the icon answers ${icon}`);
    check(!(await page.isVisible('#loading')), 'the loading screen is still up');
    check(page.log.some((l) => l.includes('[TIDEWELL]')), 'the SDK\'s log lines are not in the console');
    const n = await colours(page);
    check(n > 40, `the frame has only ${n} colours`);
    await page.screenshot({ path: path.join(shots, 'desktop-1280x720.png') });
    await context.close();
  }],

  ['the SDK starts on the page with the lines of a headless run, in the same order', async () => {
    check(program, 'no hive-island program given to compare with');
    const prefs = { FlowerTutorial: 1, HoneyTutorial: 1 };  // no hint card stops the clock
    const seconds = 12;
    const folder = mkdtempSync(path.join(os.tmpdir(), 'hive-page-'));
    let headless;
    try {
      writeFileSync(path.join(folder, 'run.json'), JSON.stringify({ prefs, steps: [{ wait: seconds }] }));
      const run = spawnSync(program, ['--headless', '--scene', 'game', '--scenario', path.join(folder, 'run.json'),
        '--prefs', path.join(folder, 'prefs.sqlite3')], { encoding: 'utf8' });
      check(run.status === 0, `the headless run ended with ${run.status}: ${run.stderr}`);
      headless = sdkLines(run.stderr.split('\n'));  // the run's log goes to stderr
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    let { context, page } = await opened(desktop);
    const set = await page.evaluate((p) => window.hive.runScenario(JSON.stringify({ steps: [{ setPrefs: p }] })), prefs);
    check(set.passed, set.message);
    await synced(page);
    await page.close();
    page = await open(context, game);
    await ready(page);
    await page.waitForFunction((t) => window.hive.state().time > t, seconds, { timeout: 120000 });
    const lines = sdkLines(page.log);
    // The page's overlay asks for the banner every frame, which adds lines of its own.
    let at = 0;
    for (const line of headless) {
      const found = lines.indexOf(line, at);
      check(found >= 0, `"${line}" of the headless run is not in the page's log after "${lines[at - 1]}"`);
      at = found + 1;
    }
    check(headless.length > 10, `the headless run logged ${headless.length} SDK lines`);
    await context.close();
  }],

  ['a touch drag flies the bee and starts the sound; so do a mouse drag and the W key', async () => {
    for (const kind of ['touch', 'mouse', 'keys']) {
      const { context, page } = await opened(touchScreen);
      const finger = await touch(page);
      const mouse = {
        press: async (x, y) => {
          await page.mouse.move(x, y);
          await page.mouse.down();
        },
        drag: (x, y) => page.mouse.move(x, y),
        release: () => page.mouse.up(),
      };
      const fingers = { press: finger.start, drag: finger.move, release: finger.end };
      // W held is the joystick pushed up the screen.
      const keys = { press: () => page.keyboard.down('KeyW'), drag: async () => {}, release: () => page.keyboard.up('KeyW') };
      const input = { touch: fingers, mouse, keys }[kind];
      check((await state(page)).audio.state === 'locked', 'sound started before any gesture');
      // The first hint card waits for a tap.
      const tap = kind === 'keys' ? mouse : input;
      await tap.press(640, 360);
      await page.waitForTimeout(100);
      await tap.release();
      await page.waitForTimeout(500);
      const before = (await state(page)).player;
      await input.press(640, 500);
      for (let y = 490; y >= 380; y -= 10) {
        await input.drag(640 + (500 - y) / 4, y);
        await page.waitForTimeout(30);
      }
      // Held until the bee is well on its way: a slow machine draws few frames a second.
      await page.waitForFunction((from) => {
        const p = window.hive.state().player;
        return Math.hypot(p[0] - from[0], p[1] - from[1], p[2] - from[2]) > 1;
      }, before, { timeout: 20000 }).catch(() => {});
      const after = (await state(page)).player;
      await input.release();
      const moved = distance(before, after);
      check(moved > 1, `${kind}: the bee moved ${moved.toFixed(2)} (from ${before} to ${after})`);
      const audio = (await state(page)).audio.state;
      check(audio === 'running', `${kind}: sound is "${audio}" after the first gesture`);
      if (kind === 'touch') await page.screenshot({ path: path.join(shots, 'touch-drag.png') });
      check(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
      await context.close();
    }
  }],

  ['a harvest and a cash-out raise the coin counter, and a reload keeps the coins', async () => {
    const { context, page } = await opened(desktop);
    check((await state(page)).ledger.coins === 10, 'a fresh store does not start on 10 coins');
    const result = await scenario(page, 'honey-road.json');
    check(result.passed, `honey-road: ${result.message}`);
    const after = await state(page);
    check(after.ledger.coins > 10 && after.prefs.Money === after.ledger.coins,
      `coins ${after.ledger.coins}, stored ${after.prefs.Money}`);
    await synced(page);
    await page.reload();
    await ready(page);
    const reloaded = await state(page);
    check(reloaded.ledger.coins === after.ledger.coins,
      `after the reload ${reloaded.ledger.coins} coins, not ${after.ledger.coins}`);
    check(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
    await context.close();
  }],

  ['a scenario reaches world 1 in the page, and after a reload world 1 is still open', async () => {
    const { context, page } = await opened(desktop);
    const first = await scenario(page, 'open-world-1/1-open-world-1.json');
    check(first.passed, `1-open-world-1: ${first.message}`);
    check((await state(page)).prefs.World === 1, 'the store does not say world 1');
    await page.screenshot({ path: path.join(shots, 'world-1.png') });
    await synced(page);
    await page.reload();
    await ready(page);
    const second = await scenario(page, 'open-world-1/2-after-restart.json');
    check(second.passed, `2-after-restart: ${second.message}`);
    await context.close();
  }],

  ['an upright phone (390 x 844 at pixel ratio 3) shows every control on screen and clear of the banner', async () => {
    const { context, page } = await opened(phone);
    // The first hint card stops the clock, and the SDK shows the banner a few seconds of game time in.
    await page.tap('#canvas', { position: { x: 195, y: 422 } });
    await page.waitForFunction(() => window.hive.state().banner, null, { timeout: 60000 });
    const st = await state(page);
    check(st.screen.width === 1170 && st.screen.height === 2532,
      `the canvas is ${st.screen.width} x ${st.screen.height} pixels`);
    const scrolled = await page.evaluate(() => [document.scrollingElement.scrollHeight, innerHeight]);
    check(scrolled[0] <= scrolled[1], `the page scrolls (${scrolled[0]} of ${scrolled[1]})`);
    check(st.controls.length > 0, 'no control on screen');
    for (const c of st.controls) {
      const [x, y, w, h] = c.rect;
      check(x >= 0 && y >= 0 && x + w <= st.screen.width && y + h <= st.screen.height,
        `${c.path} at ${c.rect} is off the screen`);
      check(!overlap(c.rect, st.banner), `${c.path} at ${c.rect} is under the banner at ${st.banner}`);
    }
    await page.screenshot({ path: path.join(shots, 'phone-390x844@3.png') });
    // Turned on its side, the canvas follows.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => window.hive.state().screen.width === 2532, null, { timeout: 10000 });
    check((await state(page)).screen.height === 1170, 'the canvas did not follow the turn');
    check(page.errors.length === 0, `console errors: ${page.errors.join(' | ')}`);
    await context.close();
  }],

  ['the page hidden and shown pause and resume the game, in the order a phone gives the notices', async () => {
    const { context, page } = await opened(desktop);
    const visibility = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await visibility(true);
    await page.waitForFunction(() => window.hive.state().lifecycle.paused, null, { timeout: 10000 });
    const frozen = (await state(page)).frame;
    await page.waitForTimeout(500);
    check((await state(page)).frame === frozen, 'frames ran while the page was hidden');
    await visibility(false);
    await page.waitForFunction((f) => window.hive.state().frame > f, frozen, { timeout: 10000 });
    const notices = (await state(page)).lifecycle.notices;
    check(JSON.stringify(notices) === JSON.stringify(['focus:false', 'pause:true', 'pause:false', 'focus:true']),
      `notices ${notices}`);
    await context.close();
  }],

  ['a second tab says the game is open in another and goes on with its progress once that one closes', async () => {
    const { context, page: first } = await opened(desktop);
    const set = await first.evaluate(() => window.hive.runScenario(JSON.stringify({
      steps: [{ setPrefs: { Money: 77 } }, { frames: 1 }] })));
    check(set.passed, set.message);
    await synced(first);
    const second = await open(context, game);
    await second.waitForFunction(() => window.hive.events.includes('waiting'), null, { timeout: 30000 });
    const text = await second.textContent('#message');
    check(/another tab/.test(text), `the second tab says "${text}"`);
    check(!(await second.evaluate(() => window.hive.firstFrameAt)), 'the second tab started beside the first');
    await first.close();
    const closedAt = Date.now();
    await ready(second);
    console.log(`  the second tab drew its first frame ${((Date.now() - closedAt) / 1000).toFixed(1)} s after the first closed`);
    const st = await state(second);
    check(st.prefs.Money === 77 && st.ledger.coins === 77, `the second tab has ${st.ledger.coins} coins, not 77`);
    await context.close();
  }],

  ['a damaged store is moved aside, kept in IndexedDB, and the game starts on a fresh one', async () => {
    const { context, page } = await opened(desktop);
    const set = await page.evaluate(() => window.hive.runScenario(JSON.stringify({
      steps: [{ setPrefs: { Money: 55 } }, { frames: 1 }] })));
    check(set.passed, set.message);
    await synced(page);
    await page.close();
    // Another page of the site overwrites the stored file in IndexedDB and drops its log, whose
    // pages would otherwise be read in place of the file's.
    const other = await open(context, `${s.url}icon.png`);
    const damaged = await other.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('/data');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const files = request.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const get = files.get('/data/prefs.sqlite3');
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = new Uint8Array(4096).fill(0x5a);
          files.delete('/data/prefs.sqlite3-wal');
          files.put(entry, '/data/prefs.sqlite3').onsuccess = () => resolve(entry.contents.length);
        };
      };
    }));
    check(damaged > 100, `the stored file has ${damaged} bytes`);
    await other.close();
    const again = await open(context, game);
    await ready(again);
    const st = await state(again);
    check(st.ledger.coins === 10 && st.prefs.Money === undefined, `the fresh store has ${st.ledger.coins} coins`);
    check(again.log.some((l) => /could not be read .*moved it to "\/data\/prefs\.sqlite3\.damaged-/.test(l)),
      'no line says the store was moved aside');
    await synced(again);
    const kept = await again.evaluate(() => new Promise((resolve) => {
      indexedDB.open('/data').onsuccess = (e) => {
        const keys = e.target.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
      };
    }));
    check(kept.some((k) => k.startsWith('/data/prefs.sqlite3.damaged-')), `IndexedDB holds ${kept.join(', ')}`);
    await context.close();
  }],

  ['a browser without WebGL 2 is told so', async () => {
    const context = await fresh(desktop);
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
      };
    });
    const page = await open(context, game);
    await page.waitForFunction(() => window.hive && window.hive.failure, null, { timeout: 30000 });
    check(await page.isVisible('#message'), 'no message is shown');
    const text = await page.textContent('#message');
    check(/WebGL 2/.test(text), `the page says "${text}"`);
    await context.close();
  }],
]);
await s.close();
process.exit(failed ? 1 : 0);
