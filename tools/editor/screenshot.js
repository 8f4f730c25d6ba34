#!/usr/bin/env node
// Takes the editor's picture for its README in Debian's Chromium (after
// ./scripts/editor --build-only and npm ci): level 50 with its figures and a check problem
// on a cell (a bomb painted on a piece that cannot carry one).
//
//   node tools/editor/screenshot.js OUT.png
'use strict';

const path = require('node:path');
const h = require(path.join(__dirname, '..', '..', 'tests', 'tools', 'editor', 'harness.js'));

(async () => {
  const out = process.argv[2];
  if (!out) {
    console.error('usage: screenshot.js OUT.png');
    process.exit(2);
  }
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.openEditor(browser, server.url, '?level=50');
    await page.keyboard.press('b');
    await h.clickCell(page, 0, 5);
    await h.settled(page);
    await page.keyboard.press('c');
    await page.screenshot({ path: out, fullPage: true });
  } finally {
    await browser.close();
    server.stop();
  }
})();
