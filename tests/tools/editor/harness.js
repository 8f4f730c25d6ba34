// What the editor's browser tests share: the page folder that scripts/editor built, served
// by the editor's own server on a free port, and Debian's Chromium driven by Playwright
// (never a downloaded browser).
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const path = require('node:path');
const fs = require('node:fs');

const root = path.resolve(__dirname, '..', '..', '..');
const site = process.env.VANTILE_EDITOR_SITE || path.join(root, 'build-editor', 'site');
const build = process.env.VANTILE_BUILD_DIR || path.join(root, 'build');
const levels = path.join(root, 'assets', 'levels');

function levelPath(n) {
  return path.join(levels, 'level_' + String(n).padStart(3, '0') + '.txt');
}
function levelText(n) {
  return fs.readFileSync(levelPath(n), 'latin1');
}

// Starts the server; resolves with { url, stop }.
function serve() {
  return new Promise((resolve, reject) => {
    if (!fs.existsSync(path.join(site, 'editor-core.wasm'))) {
      reject(new Error('no editor page in ' + site + ': run ./scripts/editor --build-only'));
      return;
    }
    const server = spawn('python3', [path.join(root, 'scripts', 'web-serve.py'), site, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /http:\/\/127\.0\.0\.1:[0-9]+\//.exec(out);
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('the editor server ended (' + code + '): ' + out)));
  });
}

async function launch() {
  const { chromium } = require(path.join(root, 'node_modules', 'playwright-core'));
  return chromium.launch({ executablePath: '/usr/bin/chromium' });
}

// A page of the editor at ?level=N (or none), once its first figures are in.
async function openEditor(browser, url, query) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 }, acceptDownloads: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.errors = errors;
  await page.goto(url + (query || ''));
  await settled(page);
  return page;
}

// Waits until the figures of the level as it stands are in.
async function settled(page) {
  await page.waitForFunction(() => window.editor && window.editor.figures && !window.editor.running,
    null, { timeout: 60000 });
}

// The centre of a board cell (x from the left, y from the bottom) on the page.
async function cellPoint(page, x, y) {
  const box = await page.locator('#board').boundingBox();
  return [box.x + ((x + 0.5) * box.width) / 9, box.y + ((8 - y + 0.5) * box.height) / 9];
}
async function clickCell(page, x, y, options) {
  const [px, py] = await cellPoint(page, x, y);
  await page.mouse.click(px, py, options);
}

// Runs one of the native build's programs; { status, out, err }.
function runNative(program, args) {
  try {
    const out = execFileSync(path.join(build, program), args, { encoding: 'latin1', stdio: ['ignore', 'pipe', 'pipe'] });
    return { status: 0, out, err: '' };
  } catch (e) {
    return { status: e.status, out: String(e.stdout), err: String(e.stderr) };
  }
}

module.exports = { root, site, build, levels, levelPath, levelText, serve, launch, openEditor, settled,
  cellPoint, clickCell, runNative };
