// The balance report's page in headless Chromium: a small report (one bot player to world 1)
// loads with no console error, and every plot on it has drawn paths (a band and a median line
// whose geometry has length and width in the browser's layout).
// Exits 77 (skipped), saying why in one line, when Chromium or the page tests' npm package is missing.
//   node tests/browser/balance_report_page.mjs HIVE_ISLAND
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const SKIPPED = 77;
const program = process.argv[2];
if (!program) {
  console.error('usage: balance_report_page.mjs HIVE_ISLAND');
  process.exit(2);
}
let browser;
try {
  browser = await import('./browser.mjs');
} catch (error) {
  if (error.code !== 'ERR_MODULE_NOT_FOUND') throw error;
  console.log('skipped: no playwright-core here (scripts/setup --web installs it)');
  process.exit(SKIPPED);
}
const why = browser.missing();
if (why) {
  console.log(`skipped: ${why} (scripts/setup --web installs it)`);
  process.exit(SKIPPED);
}
const { check, open, run, start } = browser;

const folder = mkdtempSync(path.join(os.tmpdir(), 'hive-report-'));
let failed = 1;
try {
  const made = spawnSync(program, ['--balance-report', path.join(folder, 'report.html'), '--players', '1',
    '--styles', 'careful', '--until', 'world:1'], { encoding: 'utf8', timeout: 300000 });
  const s = await start(folder);
  try {
    failed = await run([
      ['the report loads with no console error and every plot has a drawn band and median line', async () => {
        check(made.status === 0 && existsSync(path.join(folder, 'report.html')),
          `the report was not written (exit ${made.status}): ${(made.stderr || '').slice(-400)}`);
        const page = await open(await s.browser.newContext(), `${s.url}report.html`);
        check(await page.locator('h1').textContent() === 'Hive Island balance report', 'the page did not load');
        const plots = await page.$$eval('svg.plot', (svgs) => svgs.map((svg) =>
          [...svg.querySelectorAll('path')].filter((p) => {
            const box = p.getBBox();
            return /^M[-\d.]+,[-\d.]+( L[-\d.]+,[-\d.]+)+/.test(p.getAttribute('d') || '') &&
              p.getTotalLength() > 0 && box.width > 0;
          }).length));
        check(plots.length === 3, `expected 3 plots (coins, wood, lotus leaves), found ${plots.length}`);
        plots.forEach((drawn, i) => check(drawn >= 2, `plot ${i} has ${drawn} drawn paths, not a band and a line`));
        // The browser's own ask for a site icon, which a report file has no need of, is not the page's.
        const errors = page.errors.filter((e) => !e.endsWith('/favicon.ico)'));
        check(errors.length === 0, `console errors: ${errors.join(' | ')}`);
      }],
    ]);
  } finally {
    await s.close();
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
