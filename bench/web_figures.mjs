// Figures of the browser build, beside the desktop's in the same run: the download (raw and
// gzip-compressed), the time from the page's start to its first frame, and the frame time of the
// game scene at 1280 x 720 (a fresh store, the follow camera on the player) in headless Chromium on
// software WebGL (SwiftShader) against the desktop renderer under Xvfb (Mesa llvmpipe). Each
// browser frame waits for its drawing (?bench=1), as render_bench's glFinish does.
//   node bench/web_figures.mjs SITE_FOLDER RENDER_BENCH [--loads N] [--seconds S]
// Run it under taskset to hold both to the same cores. Needs xvfb-run (scripts/setup --tools).
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { start } from '../tests/browser/browser.mjs';

const [site, renderBench] = process.argv.slice(2);
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const loads = option('--loads', 3), seconds = option('--seconds', 10);
if (!site || !renderBench) {
  console.error('usage: web_figures.mjs SITE_FOLDER RENDER_BENCH [--loads N] [--seconds S]');
  process.exit(2);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;

console.log('download          raw        gzip -9');
let raw = 0, packed = 0;
for (const file of ['game.wasm', 'game.js', 'game.data', 'index.html', 'loader.js', 'icon.png']) {
  const bytes = readFileSync(path.join(site, file));
  const z = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += z;
  console.log(`${file.padEnd(14)} ${kb(statSync(path.join(site, file)).size).padStart(10)} ${kb(z).padStart(10)}`);
}
console.log(`${'all'.padEnd(14)} ${kb(raw).padStart(10)} ${kb(packed).padStart(10)}`);

const s = await start(site);
const firsts = [], medians = [], p90s = [], rates = [];
for (let i = 0; i < loads; i++) {
  const context = await s.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(`${s.url}?scene=game&bench=1`);
  await page.waitForFunction(() => window.hive && window.hive.firstFrameAt, null, { timeout: 120000 });
  firsts.push(await page.evaluate(() => window.hive.firstFrameAt));
  const before = await page.evaluate(() => window.hive.state().frame);
  await page.waitForTimeout(seconds * 1000);
  const st = await page.evaluate(() => window.hive.state());
  medians.push(st.frames.medianMs);
  p90s.push(st.frames.p90Ms);
  rates.push((st.frame - before) / seconds);
  await context.close();
}
await s.close();
console.log(`\npage start to first frame: median ${median(firsts).toFixed(0)} ms of ${loads} loads ` +
  `(${firsts.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`browser frame (step + draw + wait): median ${median(medians).toFixed(1)} ms, ` +
  `p90 ${median(p90s).toFixed(1)} ms, ${median(rates).toFixed(0)} frames/s`);

const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', renderBench,
  '--benchmark_filter=BM_GameFrame', '--benchmark_format=json'], { encoding: 'utf8' });
const b = JSON.parse(out).benchmarks[0];
console.log(`desktop frame under Xvfb (render_bench BM_GameFrame): median ${b.median_ms.toFixed(1)} ms, ` +
  `p90 ${b.p90_ms.toFixed(1)} ms`);
