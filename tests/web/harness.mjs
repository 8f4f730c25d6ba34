// What the browser tests and the measuring script share: the page served on 127.0.0.1
// (scripts/web-serve.py), Debian's Chromium driven by playwright-core (never a downloaded
// browser), pages that record their console errors, files read out of the game's virtual
// file system, and the picture difference the window test uses.
//
//   VANTILE_WEB_SITE   the built site folder (scripts/web --build-only prints it)
//   VANTILE_BUILD_DIR  the native Release build (its app/vantile draws the headless pictures)
import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.VANTILE_WEB_SITE || path.join(root, 'build-web/site');
export const nativeBuild = process.env.VANTILE_BUILD_DIR || path.join(root, 'build');
export const kViewport = { width: 450, height: 796 };
// The design space the game lays out in (app/Screen.h): the page letterboxes it.
export const kDesign = { width: 1592, height: 2816 };

// Starts the server; resolves to { url, stop }.
export async function serve() {
  const child = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const url = await new Promise((resolve, reject) => {
    lines.once('line', resolve);
    child.once('exit', (code) => reject(new Error('web-serve.py ended with ' + code)));
  });
  return { url, stop: () => child.kill('SIGTERM') };
}

export async function launch(options = {}) {
  return chromium.launch({ executablePath: '/usr/bin/chromium', ...options });
}

// A page of its own context, recording console errors and uncaught page errors.
export async function openPage(browser, url, contextOptions = {}, initScript = null) {
  const context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: 1, ...contextOptions });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push('uncaught: ' + e.message));
  if (url) await page.goto(url);
  return page;
}

// Waits until the game's code runs (the data package loaded, the data folder read back).
export async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(() => window.vantilePage && window.vantilePage.runtimeReadyMs !== null &&
    typeof Module._vantile_frames === 'function', null, { timeout });
}

export async function frames(page) {
  return page.evaluate(() => Module._vantile_frames());
}

// A file of the page's virtual file system as base64, or null when missing.
export async function readGameFile(page, name) {
  return page.evaluate((n) => {
    try {
      const bytes = FS.readFile(n);
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(s);
    } catch (e) {
      return null;
    }
  }, name);
}

export async function waitForGameFile(page, name, timeout) {
  await page.waitForFunction((n) => { try { FS.stat(n); return true; } catch (e) { return false; } }, name,
    { timeout, polling: 100 });
}

// The level being played: a cell's point on the page (CSS pixels), moves made and score.
export async function playState(page, column, row) {
  return page.evaluate(({ column, row, design }) => {
    const out = Module._malloc(16);
    const ok = Module._vantile_play_state(column, row, out);
    const v = [0, 1, 2, 3].map((i) => Module.getValue(out + 4 * i, 'float'));
    Module._free(out);
    if (!ok) return null;
    const w = window.innerWidth, h = window.innerHeight;
    const scale = Math.min(w / design.width, h / design.height);
    const ox = (w - design.width * scale) / 2, oy = (h - design.height * scale) / 2;
    return { x: ox + v[0] * scale, y: oy + (design.height - v[1]) * scale, moves: v[2], score: v[3] };
  }, { column, row, design: kDesign });
}

// Mean absolute difference per channel (the largest of red, green and blue, 0..255) of two
// PNG pictures of the same size, decoded by the browser; null when the sizes differ.
export async function pictureDifference(page, pngA, pngB) {
  return page.evaluate(async ({ a, b }) => {
    const decode = async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return null;
    const sums = [0, 0, 0];
    for (let i = 0; i < x.data.length; i += 4) {
      for (let c = 0; c < 3; c++) sums[c] += Math.abs(x.data[i + c] - y.data[i + c]);
    }
    return Math.max(...sums) / (x.width * x.height);
  }, { a: pngA, b: pngB });
}

// Whether a visible node of that name is in the running scene.
export async function nodeVisible(page, name) {
  return page.evaluate((n) => {
    const bytes = 4 * n.length + 1;
    const at = Module._malloc(bytes);
    Module.stringToUTF8(n, at, bytes);
    const seen = Module._vantile_node_visible(at) === 1;
    Module._free(at);
    return seen;
  }, name);
}
