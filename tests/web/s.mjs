import { chromium } from 'playwright-core';
const url = process.argv[2];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const page = await browser.newPage({ viewport: { width: 450, height: 796 } });
page.on('console', m => { const t = m.text(); if (!/GPU stall|Blocking on the main|preload audio/.test(t)) console.log('[' + m.type() + ']', t.slice(0, 200)); });
page.on('pageerror', e => console.log('[pageerror]', e.stack));
await page.goto(url + '?journey&seed=1');
for (let i = 0; i < 2; i++) {
  await page.waitForTimeout(5000);
  console.log('t', i * 5, JSON.stringify(await page.evaluate(() => ({ f: Module._vantile_frames(), ended: !!window.vantilePage.ended, shots: FS.readdir('/shots').length, hidden: document.hidden }))));
}
await page.screenshot({ path: '/tmp/wbt/smoke2.png' });
await browser.close();
