#!/usr/bin/env node
// Measures the level editor in Debian's Chromium (after ./scripts/editor --build-only and
// npm ci): plays per second of one worker against vantile-sim on one thread, the time from a
// stroke to the first figures and to every play of the run, and the page's transfer size.
// Prints one line per figure; nothing is asserted.
//
//   node tools/editor/measure.js [PLAYS]      (default 1000 plays per level for the speed)
'use strict';

const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const h = require(path.join(__dirname, '..', '..', 'tests', 'tools', 'editor', 'harness.js'));

const plays = Number(process.argv[2]) || 1000;
const levels = [1, 27, 100, 200];

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    // Transfer size of a first visit to ?level=27, and what gzip would make of it.
    const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
    const bodies = [];
    page.on('response', async (r) => {
      try { bodies.push([r.url(), (await r.body()).length, zlib.gzipSync(await r.body()).length]); } catch (e) { /* a redirect */ }
    });
    await page.goto(server.url + '?level=27');
    await h.settled(page);
    const bytes = bodies.reduce((a, b) => a + b[1], 0);
    const gz = bodies.reduce((a, b) => a + b[2], 0);
    console.log('page transfer: %d files, %d KB (%d KB gzipped)', bodies.length, Math.round(bytes / 1024), Math.round(gz / 1024));
    for (const [url, n, z] of bodies.sort((a, b) => b[1] - a[1]).slice(0, 4)) {
      console.log('  %s %d KB (%d KB gzipped)', url.replace(server.url, ''), Math.round(n / 1024), Math.round(z / 1024));
    }
    console.log('workers: %d', await page.evaluate(() => editor.workers));

    // A stroke (one cell painted) to the first figures and to all 200 plays.
    for (const n of [27, 100]) {
      await page.evaluate(async (n) => {
        const name = 'level_' + String(n).padStart(3, '0') + '.txt';
        await editor.open(await (await fetch('levels/' + name)).text(), name);
      }, n);
      await h.settled(page);
      const first = [];
      const all = [];
      await page.keyboard.press('c');
      for (let i = 0; i < 12; ++i) {
        await h.clickCell(page, i % 6, 8 - Math.floor(i / 6), { button: i % 2 ? 'right' : 'left' });
        await h.settled(page);
        const f = await page.evaluate(() => editor.figures);
        first.push(f.firstMs);
        all.push(f.allMs);
      }
      console.log('level %d: stroke to first figures median %d ms (%d to %d), to 200 plays median %d ms (%d to %d), %d strokes',
        n, Math.round(median(first)), Math.round(Math.min(...first)), Math.round(Math.max(...first)),
        Math.round(median(all)), Math.round(Math.min(...all)), Math.round(Math.max(...all)), first.length);
    }

    // One worker alone against vantile-sim on one thread.
    for (const n of levels) {
      const ms = await page.evaluate(async ({ n, plays }) => {
        const text = await (await fetch('levels/level_' + String(n).padStart(3, '0') + '.txt')).text();
        const w = new Worker('worker.js');
        w.postMessage({ type: 'module', module: await WebAssembly.compileStreaming(fetch('editor-core.wasm')) });
        await new Promise((resolve) => { w.onmessage = (e) => { if (e.data.type === 'ready') resolve(); }; });
        const started = performance.now();
        await new Promise((resolve) => {
          w.onmessage = (e) => { if (e.data.type === 'played') resolve(); };
          w.postMessage({ type: 'play', id: 1, text, first: 0, count: plays, seed: 0, reference: 0 });
        });
        const elapsed = performance.now() - started;
        w.terminate();
        return elapsed;
      }, { n, plays });
      // The simulator's own time for the plays (its last line), without the process start.
      const sim = spawnSync(path.join(h.build, 'tools/levelsim/vantile-sim'),
        ['--levels', String(n), '--runs', String(plays), '--threads', '1'], { encoding: 'utf8' });
      const nativeMs = 1000 * Number(/threads, ([0-9.]+) s/.exec(sim.stderr)[1]);
      console.log('level %d, %d plays: worker %d plays/s, native %d plays/s (%s x)', n, plays,
        Math.round((plays * 1000) / ms), Math.round((plays * 1000) / nativeMs), (ms / nativeMs).toFixed(2));
    }
    await page.close();
  } finally {
    await browser.close();
    server.stop();
  }
})();
