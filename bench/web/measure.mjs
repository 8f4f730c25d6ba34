// The browser build's figures (a measuring script, not a test), in Debian's headless Chromium
// with the files served from 127.0.0.1:
//   - the transfer size of the site folder gzip-compressed as a server sends it, and the .wasm's
//   - the splash's first frame and its play button after navigation (medians of several loads,
//     each in a fresh context: nothing cached)
//   - the frame times over the bundled journey (the work of a frame: median and 99th
//     percentile, from the game's own result line), with WebGL and with the engine's rasteriser
//   - the page's JavaScript heap and the WebAssembly memory at the end of the journey
//
//   node bench/web/measure.mjs [--loads N] [--no-journey]     (--loads 0: no start-up figures)
// VANTILE_WEB_SITE: the site folder (default build-web/site).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { kViewport, launch, openPage, serve, site } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const loads = args.includes('--loads') ? Number(args[args.indexOf('--loads') + 1]) : 5;
const journey = !args.includes('--no-journey');

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

function transferSizes() {
  let raw = 0, gz = 0;
  const rows = [];
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, { level: 6 }).length;
    raw += bytes.length;
    gz += packed;
    rows.push(`  ${name.padEnd(18)} ${mb(bytes.length).padStart(10)} ${mb(packed).padStart(10)} gzipped`);
  }
  console.log('transfer size (gzip level 6, as a server sends it):');
  console.log(rows.join('\n'));
  console.log(`  ${'whole folder'.padEnd(18)} ${mb(raw).padStart(10)} ${mb(gz).padStart(10)} gzipped`);
}

// Navigation to the first frame, and to the splash's play button (a script that waits for it
// and quits): milliseconds after navigation started.
async function startTimes(browser, url) {
  const firstFrame = [], playButton = [], runtime = [];
  for (let i = 0; i < loads; i++) {
    const page = await openPage(browser, null);
    await page.goto(url + '?seed=1&script=' + encodeURIComponent('wait-for splash_play_button 40\nquit'));
    await page.waitForFunction(() => window.vantilePage.runtimeReadyMs !== null && Module._vantile_frames() >= 1, null, { polling: 'raf', timeout: 60000 });
    firstFrame.push(await page.evaluate(() => performance.now()));
    await page.waitForFunction(() => window.vantilePage.ended, null, { timeout: 60000 });
    const seen = await page.evaluate(() => ({ ready: window.vantilePage.runtimeReadyMs, ended: window.vantilePage.ended.atMs }));
    runtime.push(seen.ready);
    playButton.push(seen.ended);
    await page.context().close();
  }
  const show = (xs) => `median ${median(xs).toFixed(0)} ms (${xs.map((x) => x.toFixed(0)).join(', ')})`;
  console.log(`start-up over ${loads} fresh loads at ${kViewport.width}x${kViewport.height}:`);
  console.log('  the game running (data package loaded, data folder read): ' + show(runtime));
  console.log('  the splash\'s first frame: ' + show(firstFrame));
  console.log('  the splash\'s play button: ' + show(playButton));
}

async function journeyFigures(browser, url, software) {
  const page = await openPage(browser, url + '?journey&seed=1' + (software ? '&software' : ''));
  const started = Date.now();
  await page.waitForFunction(() => window.vantilePage.ended || window.vantilePage.stopped, null, { timeout: 20 * 60000, polling: 1000 });
  const wall = (Date.now() - started) / 1000;
  const ended = await page.evaluate(() => window.vantilePage.ended);
  if (!ended) throw new Error('the journey stopped: ' + await page.evaluate(() => window.vantilePage.stopped));
  const r = JSON.parse(ended.result);
  const memory = await page.evaluate(() => ({
    heap: performance.memory ? performance.memory.usedJSHeapSize : 0,
    wasm: Module.HEAP8.buffer.byteLength,
    held: Module._vantile_held_frames(),
    // From the game's first frame to its end, on the page's clock: the rate of the loop
    // itself, without the page's loading before it or this script's polling after it.
    runningS: (window.vantilePage.ended.atMs - window.vantilePage.runtimeReadyMs) / 1000,
  }));
  const running = memory.runningS - r.firstFrameMs / 1000;
  console.log(`journey with ${software ? "the engine's rasteriser" : 'WebGL'}: ${r.frames} frames in ${wall.toFixed(0)} s ` +
    `(${(r.frames / wall).toFixed(1)} a second; ${(r.frames / running).toFixed(1)} a second over the ${running.toFixed(1)} s from the first frame to the end, ` +
    `${memory.held} animation frames held for the storage), ${r.drawnFrames} drawn: work of a drawn frame median ` +
    `${r.drawnMsMedian.toFixed(2)} ms, 99th percentile ${r.drawnMsP99.toFixed(2)} ms; of an updated one median ` +
    `${r.updateMsMedian.toFixed(2)} ms, 99th percentile ${r.updateMsP99.toFixed(2)} ms; ` +
    `first frame ${r.firstFrameMs.toFixed(0)} ms after the code started; at the end JavaScript heap ${mb(memory.heap)}, ` +
    `WebAssembly memory ${mb(memory.wasm)}`);
  await page.context().close();
}

transferSizes();
const server = await serve();
const browser = await launch();
try {
  if (loads > 0) await startTimes(browser, server.url);
  if (journey) {
    await journeyFigures(browser, server.url, false);
    await journeyFigures(browser, server.url, true);
  }
} finally {
  await browser.close();
  server.stop();
}
