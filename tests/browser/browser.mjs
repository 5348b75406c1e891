// Drives Debian's Chromium, headless, for tests of a page: the one helper the page tests share.
// It serves a folder on 127.0.0.1 (app/web/serve.mjs), launches /usr/bin/chromium through
// playwright-core (which never downloads a browser), gathers each page's console and errors, and
// runs named cases, printing one line each and the total as "N passed, N failed".
import { existsSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../app/web/serve.mjs';

// HIVE_CHROMIUM, or the chromium on PATH (Debian's is /usr/bin/chromium).
export const CHROMIUM = process.env.HIVE_CHROMIUM ||
  (process.env.PATH || '').split(path.delimiter).map((d) => path.join(d, 'chromium')).find((f) => existsSync(f)) ||
  '/usr/bin/chromium';

// Software WebGL 2 (SwiftShader through ANGLE), as a machine without a GPU has it; sound muted
// but started on a gesture as a browser starts it; none of the browser's own network traffic.
export function chromiumArgs() {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
    '--autoplay-policy=user-gesture-required', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  return args;
}

// Why the browser tests cannot run here, or null.
export function missing() {
  return existsSync(CHROMIUM) ? null : `no Chromium at ${CHROMIUM}`;
}

export async function start(site) {
  const server = await serve(site);
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: chromiumArgs(), headless: true });
  return {
    url: server.url,
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A page whose console lines and uncaught errors are kept: page.log is every line as
// "type: text", page.errors the console errors (with the address they came from) and uncaught
// exceptions.
export async function open(context, url) {
  const page = await context.newPage();
  watch(page);
  await page.goto(url);
  return page;
}

export function watch(page) {
  page.log = [];
  page.errors = [];
  page.on('console', (m) => {
    page.log.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') page.errors.push(m.location().url ? `${m.text()} (${m.location().url})` : m.text());
  });
  page.on('pageerror', (e) => page.errors.push(`uncaught: ${e.message}`));
  return page;
}

// Touches through the DevTools protocol, as a phone's finger gives them.
export async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    start: (x, y) => send('touchStart', [{ x, y, id: 1 }]),
    move: (x, y) => send('touchMove', [{ x, y, id: 1 }]),
    end: () => send('touchEnd', []),
  };
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs the cases in order; a case is [name, async function]. Returns the number that failed.
export async function run(cases) {
  let passed = 0, failed = 0;
  for (const [name, body] of cases) {
    const began = Date.now();
    try {
      await body();
      passed++;
      console.log(`PASS ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}: ${error.message}`);
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed;
}
