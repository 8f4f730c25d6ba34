// The game in Debian's headless Chromium (scripts/test's web part): the bundled journey
// played by its script against the native headless pictures, a reload in the middle of it,
// touch against mouse, sound after the first tap, the background of a hidden tab, and a
// browser that refuses IndexedDB. Every page must end without a console error.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  frames, launch, nativeBuild, nodeVisible, openPage, pictureDifference, playState, readGameFile, serve,
  waitForGame, waitForGameFile,
} from './harness.mjs';

const kMaxDifference = 6;  // as the window test allows
const kJourneyMs = 15 * 60 * 1000;

let server;
let browser;
let scratch;

before(async () => {
  server = await serve();
  browser = await launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vantile-web-test-'));
});
after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

function assertNoErrors(page) {
  assert.deepEqual(page.errors, [], 'the page logged errors');
}

// The journey's lines up to the first screenshot of level 1, then a long wait: the game
// stays in level 1's tutorial for the test's own input.
function journeyToLevel1() {
  const lines = fs.readFileSync(path.join(import.meta.dirname, '../../app/journey.script'), 'utf8').split('\n');
  const end = lines.findIndex((l) => l.startsWith('screenshot level1_tutorial'));
  return lines.slice(0, end + 1).concat(['wait 3600']).join('\n');
}

// The profile's fields a reload must keep: the player's id and the scores of the levels won.
function keptProfile(base64) {
  const text = Buffer.from(base64, 'base64').toString('utf8');
  const userid = /<key>userid<\/key>\s*<[^>]+>([^<]*)</.exec(text);
  const scores = /<key>scores<\/key>\s*(<array>[\s\S]*?<\/array>)/.exec(text);
  return { userid: userid && userid[1], scores: scores && scores[1].replace(/\s+/g, '') };
}

describe('the game in a browser', { concurrency: false }, () => {
  test('the bundled journey plays as it does headless, picture by picture', { timeout: kJourneyMs + 120000 }, async () => {
    const native = path.join(scratch, 'native');
    const run = spawnSync(path.join(nativeBuild, 'app/vantile'),
      ['--headless', '--size', '450x796', '--seed', '1', '--data-dir', path.join(native, 'data'),
        '--screenshot-dir', path.join(native, 'shots')], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const names = fs.readdirSync(path.join(native, 'shots')).filter((n) => n.endsWith('.png')).sort();
    assert.ok(names.length > 20, 'the native journey took its screenshots');

    // On the virtual clock, a frame interval a frame, the browser plays the script exactly as
    // the headless program does (in real time the wheel's prize is another draw of the
    // shared generator, which the particles also draw from every frame).
    const page = await openPage(browser, server.url + '?journey&seed=1&virtual');
    await page.waitForFunction(() => window.vantilePage.ended || window.vantilePage.stopped, null,
      { timeout: kJourneyMs, polling: 500 });
    const ended = await page.evaluate(() => window.vantilePage.ended);
    assert.ok(ended, 'the game did not stop: ' + await page.evaluate(() => window.vantilePage.stopped));
    const result = JSON.parse(ended.result);
    assert.equal(ended.rc, 0, ended.result);
    assert.equal(result.ok, true, ended.result);
    assert.equal(result.finished, true);

    const compare = await browser.newPage();
    const differences = [];
    const keep = process.env.VANTILE_WEB_SHOTS;  // a folder to keep the browser's pictures in
    if (keep) fs.mkdirSync(keep, { recursive: true });
    for (const name of names) {
      const web = await readGameFile(page, '/shots/' + name);
      assert.ok(web, name + ' was not taken in the browser');
      if (keep) fs.writeFileSync(path.join(keep, name), Buffer.from(web, 'base64'));
      const diff = await pictureDifference(compare, fs.readFileSync(path.join(native, 'shots', name)).toString('base64'), web);
      assert.notEqual(diff, null, name + ': the pictures differ in size');
      differences.push([diff, name]);
    }
    differences.sort((a, b) => b[0] - a[0]);
    console.log('largest differences: ' + differences.slice(0, 5).map(([d, n]) => `${n} ${d.toFixed(2)}`).join(', '));
    const over = differences.filter(([d, n]) => d > kMaxDifference).map(([d, n]) => `${n} ${d.toFixed(2)}`);
    assert.deepEqual(over, [], 'pictures further than the window test allows from the headless ones');
    await compare.close();
    assertNoErrors(page);
    await page.context().close();
  });

  test('a reload in the middle of the journey keeps the profile', { timeout: 180000 }, async () => {
    const page = await openPage(browser, server.url + '?journey&seed=1');
    await waitForGameFile(page, '/shots/win_popup.png', 120000);
    await page.waitForFunction(() => !Module.vantileFlushPending);
    const before = keptProfile(await readGameFile(page, '/data/context.plist'));
    assert.ok(before.userid && before.scores && before.scores.includes('<integer>0</integer>'),
      'level 1 won is in the profile');
    await page.reload();
    await waitForGame(page);
    const saved = await readGameFile(page, '/data/context.plist');
    assert.ok(saved, 'the profile came back from IndexedDB');
    assert.deepEqual(keptProfile(saved), before);
    assert.equal(await page.evaluate(() => window.vantilePage.storage), 'indexeddb');
    assertNoErrors(page);
    await page.context().close();
  });

  test('a swap by touch is the same swap by mouse', { timeout: 180000 }, async () => {
    const url = server.url + '?seed=1&script=' + encodeURIComponent(journeyToLevel1());
    const swap = async (page, input) => {
      await waitForGameFile(page, '/shots/level1_tutorial.png', 90000);
      const from = await playState(page, 5, 3);
      const to = await playState(page, 5, 4);
      assert.ok(from && to, 'level 1 is being played');
      assert.equal(from.moves, 0);
      await input(page, from, to);
      await page.waitForFunction(() => {
        const out = Module._malloc(16);
        Module._vantile_play_state(0, 0, out);
        const moves = Module.getValue(out + 8, 'float');
        Module._free(out);
        return moves === 1;
      }, null, { timeout: 10000 });
      await page.waitForTimeout(4000);  // the board comes to rest
      const state = await playState(page, 0, 0);
      return { state, picture: (await page.screenshot()).toString('base64') };
    };
    const steps = 8;
    const mousePage = await openPage(browser, url);
    const byMouse = await swap(mousePage, async (page, a, b) => {
      await page.mouse.move(a.x, a.y);
      await page.mouse.down();
      await page.mouse.move(b.x, b.y, { steps });
      await page.mouse.up();
    });
    const touchPage = await openPage(browser, url, { hasTouch: true });
    const byTouch = await swap(touchPage, async (page, a, b) => {
      const cdp = await page.context().newCDPSession(page);
      const point = (t) => [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
      for (let i = 1; i <= steps; i++) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
        await page.waitForTimeout(16);
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    });
    assert.equal(byTouch.state.moves, 1, 'one touch made one move, not two');
    assert.equal(byTouch.state.score, byMouse.state.score);
    const diff = await pictureDifference(mousePage, byMouse.picture, byTouch.picture);
    assert.ok(diff <= kMaxDifference, `touch and mouse pictures differ by ${diff}`);
    for (const page of [mousePage, touchPage]) {
      assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
      assertNoErrors(page);
      await page.context().close();
    }
  });

  test('the keyboard plays as on the desktop: Escape is the home button, and closes its popup', { timeout: 120000 }, async () => {
    const page = await openPage(browser, server.url + '?seed=1&script=' + encodeURIComponent(journeyToLevel1()));
    await waitForGameFile(page, '/shots/level1_tutorial.png', 90000);
    await page.focus('#canvas');  // the keyboard goes to the page, as after a first tap
    assert.equal(await nodeVisible(page, 'quit_close'), false);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(1000);
    assert.equal(await nodeVisible(page, 'quit_close'), true, 'Escape opened the quit popup');
    await page.keyboard.press('Escape');
    await page.waitForTimeout(1000);
    assert.equal(await nodeVisible(page, 'quit_close'), false, 'Escape closed it again');
    assert.ok(await playState(page, 0, 0), 'still in level 1');
    assertNoErrors(page);
    await page.context().close();
  });

  test("the browser's back button acts as Escape and never leaves the page while the game is open", { timeout: 120000 }, async () => {
    const page = await openPage(browser, server.url + '?seed=1&script=' + encodeURIComponent(journeyToLevel1()));
    await waitForGameFile(page, '/shots/level1_tutorial.png', 90000);
    const address = page.url();
    for (const [shown, what] of [[true, 'opened the quit popup'], [false, 'closed it again']]) {
      await page.goBack();
      await page.waitForTimeout(1000);
      assert.equal(page.url(), address, 'the page was not left');
      assert.equal(await nodeVisible(page, 'quit_close'), shown, 'back ' + what);
    }
    assert.equal(await page.evaluate(() => window.vantilePage.backPresses), 2);
    assert.ok(await playState(page, 0, 0), 'still in level 1');
    assert.equal(await page.evaluate(() => window.vantilePage.ended), null, 'the game goes on');
    assertNoErrors(page);
    await page.context().close();
  });

  test('sound starts after the first tap, not before', { timeout: 120000 }, async () => {
    // Headless Chromium lets any page play sound; a browser in front of a person keeps an
    // audio context suspended until the page has had a gesture. The page is given that rule.
    const gestureRule = () => {
      const Original = window.AudioContext;
      window.AudioContext = window.webkitAudioContext = class extends Original {
        constructor(...args) {
          super(...args);
          super.suspend();
        }
        resume() {
          return navigator.userActivation.hasBeenActive ? super.resume() : Promise.reject(new DOMException('no gesture yet', 'NotAllowedError'));
        }
      };
    };
    const page = await openPage(browser, server.url + '?seed=1', {}, gestureRule);
    await waitForGame(page);
    await page.waitForTimeout(3000);  // the splash's music has been asked for
    const state = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    assert.equal(await state(), 'suspended');
    await page.mouse.click(225, 100);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    assertNoErrors(page);
    await page.context().close();
  });

  test('a hidden tab stops the frame loop, showing it again restarts it', { timeout: 120000 }, async () => {
    const page = await openPage(browser, server.url + '?seed=1');
    await waitForGame(page);
    await page.waitForTimeout(2000);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const running = await frames(page);
    await page.waitForTimeout(500);
    assert.ok(await frames(page) > running, 'frames run while the tab shows');
    await setHidden(true);
    await page.waitForTimeout(500);
    const stoppedAt = await frames(page);
    await page.waitForTimeout(1500);
    assert.equal(await frames(page), stoppedAt, 'no frame while the tab is hidden');
    await setHidden(false);
    await page.waitForTimeout(1000);
    assert.ok(await frames(page) > stoppedAt, 'frames again once the tab shows');
    assertNoErrors(page);
    await page.context().close();
  });

  const surfaces = [['WebGL', ''], ["the engine's rasteriser", '&software']];
  for (const [name, query] of surfaces) {
    test(`${name}: the canvas fills the page at the screen's pixel density through resizes and rotation`, { timeout: 120000 }, async () => {
      const page = await openPage(browser, server.url + '?seed=1' + query, { deviceScaleFactor: 2 });
      await waitForGame(page);
      const canvasSize = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      assert.deepEqual(await canvasSize(), [900, 1592]);
      for (const [w, h] of [[796, 450], [360, 640]]) {  // a phone turned, then a smaller one
        await page.setViewportSize({ width: w, height: h });
        await page.waitForFunction(([w, h]) => document.getElementById('canvas').width === w * 2 &&
          document.getElementById('canvas').height === h * 2, [w, h], { timeout: 5000 });
        const before = await frames(page);
        await page.waitForTimeout(300);
        assert.ok(await frames(page) > before, 'frames go on after the resize');
      }
      const drawing = await page.evaluate(() => window.vantilePage.drawing);
      assert.match(drawing, query ? /the engine's rasteriser/ : /^opengles2$/);
      assert.equal(await page.evaluate(() => document.scrollingElement.scrollHeight <= window.innerHeight), true);
      assertNoErrors(page);
      await page.context().close();
    });
  }

  // The notice is the game's own text in the player's language (a first start follows the
  // browser's): the expected texts are read from the packaged lang.plist.
  function storageNotice(lang) {
    const plist = fs.readFileSync(path.join(import.meta.dirname, '../../assets/lang.plist'), 'utf8');
    const entry = /<key>web_storage_refused<\/key>\s*<dict>([\s\S]*?)<\/dict>\s*<\/dict>/.exec(plist);
    assert.ok(entry, 'lang.plist has the notice');
    const text = new RegExp(`<key>${lang}</key>\\s*<dict>[\\s\\S]*?<key>text</key>\\s*<string>([^<]*)</string>`).exec(entry[1] + '</dict>');
    assert.ok(text, `the notice has a ${lang} text`);
    return text[1].replace(/\\n/g, '\n').replace(/&amp;/g, '&');
  }

  const refusals = [
    ['no IndexedDB at all', 'en-US', 'en', () => { Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined }); }],
    ['IndexedDB refusing to open', 'de-DE', 'de', () => {
      IDBFactory.prototype.open = function () { throw new DOMException('refused by the test', 'SecurityError'); };
    }],
  ];
  for (const [name, locale, lang, refuse] of refusals) {
    test(`${name}: the game plays and says once, in the player's language (${lang}), that progress will not be kept`, { timeout: 120000 }, async () => {
      const page = await openPage(browser, server.url + '?journey&seed=1', { locale }, refuse);
      await waitForGameFile(page, '/shots/level1_tutorial.png', 90000);
      const seen = await page.evaluate(() => ({
        storage: window.vantilePage.storage, notices: window.vantilePage.noticesShown,
        text: document.querySelector('#notice span').textContent, stopped: window.vantilePage.stopped,
      }));
      assert.equal(seen.storage, 'none');
      assert.equal(seen.notices, 1);
      assert.equal(seen.text, storageNotice(lang));
      assert.equal(seen.stopped, null);
      assert.ok(await readGameFile(page, '/data/context.plist'), 'the game saved in memory and went on');
      assertNoErrors(page);
      await page.context().close();
    });
  }

  test('an uncaught error shows the stopped layer, writes a crash report and keeps the profile', { timeout: 180000 }, async () => {
    const page = await openPage(browser, server.url + '?seed=1&script=' + encodeURIComponent(journeyToLevel1()));
    await waitForGameFile(page, '/shots/level1_tutorial.png', 90000);
    await page.waitForFunction(() => !Module.vantileFlushPending);
    const before = keptProfile(await readGameFile(page, '/data/context.plist'));
    await page.evaluate(() => setTimeout(() => { throw new Error('stopped by the test'); }, 0));
    await page.waitForFunction(() => window.vantilePage.stopped !== null);
    assert.equal(await page.isVisible('#stopped'), true);
    const reports = await page.evaluate(() => FS.readdir('/data/crashes').filter((n) => n.startsWith('crash-')));
    assert.equal(reports.length, 1);
    const report = Buffer.from(await readGameFile(page, '/data/crashes/' + reports[0]), 'base64').toString();
    assert.match(report, /stopped by the test/);
    assert.match(report, /end of report/);
    await page.waitForFunction(() => !Module.vantileFlushPending);
    await page.click('#stopped button');
    await waitForGame(page);
    assert.deepEqual(keptProfile(await readGameFile(page, '/data/context.plist')), before);
    assert.ok(await readGameFile(page, '/data/crashes/' + reports[0]), 'the report is kept');
    assert.deepEqual(page.errors, ['uncaught: stopped by the test']);
    await page.context().close();
  });
});
