// The level editor in Debian's Chromium (node --test; scripts/test's editor part): a
// packaged level opened, painted, checked, undone and saved; the workers' figures against
// vantile-sim's line; the level check's words against vantile-levelcheck's; bad files
// refused; every packaged level through the page's reader and writer.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness.js');

let server;
let browser;
test.before(async () => {
  server = await h.serve();
  browser = await h.launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vantile-editor-test-'));
test.after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// The level check's lines for a text, from the program.
function checkerLines(text) {
  const file = path.join(scratch, 'level_027.txt');
  fs.writeFileSync(file, text, 'latin1');
  const r = h.runNative('tools/levelcheck/vantile-levelcheck',
    ['--config', path.join(h.root, 'assets', 'config.plist'), file]);
  return { status: r.status, lines: r.out.split('\n').filter((l) => l.length > 0) };
}

test('level 27: paint, see the figures and the check change, undo to the same bytes, save', async () => {
  const page = await h.openEditor(browser, server.url, '?level=27');
  const original = h.levelText(27);
  assert.equal(await page.evaluate(() => editor.text), original);
  const before = await page.evaluate(() => editor.figures);
  const beforeLine = await page.evaluate(() => editor.line);
  assert.equal(before.runs, 200);
  assert.deepEqual(await page.evaluate(() => editor.problems), []);

  // One stroke of metal crates over the fourth row from the top, columns 0 to 3.
  await page.keyboard.press('c');
  const [x0, y0] = await h.cellPoint(page, 0, 5);
  const [x1, y1] = await h.cellPoint(page, 3, 5);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y1, { steps: 12 });
  await page.mouse.up();
  await h.settled(page);
  const painted = await page.evaluate(() => editor.text);
  const rows = painted.split('\n');
  assert.equal(rows[6], '23/_ 23/_ 23/_ 23/_ 1 5 . . .', painted);
  const after = await page.evaluate(() => editor.figures);
  assert.notEqual(after.win_rate, before.win_rate, 'four crates and the same win rate');
  // No check problem, as the program says too; saved, the file passes the program's check.
  assert.deepEqual(await page.evaluate(() => editor.problems), []);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  assert.equal(download.suggestedFilename(), 'level_027.txt');
  const saved = path.join(scratch, 'saved_' + download.suggestedFilename());
  await download.saveAs(saved);
  assert.equal(fs.readFileSync(saved, 'latin1'), painted);
  const check = h.runNative('tools/levelcheck/vantile-levelcheck',
    ['--config', path.join(h.root, 'assets', 'config.plist'), saved]);
  assert.equal(check.status, 0, check.out + check.err);

  // A check message where one is due: one ice block fewer than the goal asks for.
  await page.keyboard.press('i');
  await h.clickCell(page, 1, 6, { button: 'right' });
  await h.settled(page);
  const lines = (await page.evaluate(() => editor.problems)).map((p) => p.line);
  assert.deepEqual(lines, ['level 27: goal kind 22 wants 6 but the board holds only 5']);
  assert.deepEqual(await page.locator('#problems li').allTextContents(), lines);

  // Two strokes undone: the packaged file, byte for byte; redone: the last state again.
  const erased = await page.evaluate(() => editor.text);
  await page.keyboard.press('Control+z');
  assert.equal(await page.evaluate(() => editor.text), painted);
  await page.keyboard.press('Control+z');
  assert.equal(await page.evaluate(() => editor.text), original);
  await h.settled(page);
  assert.equal(await page.evaluate(() => editor.line), beforeLine);
  await page.keyboard.press('Control+Shift+z');
  await page.keyboard.press('Control+Shift+z');
  assert.equal(await page.evaluate(() => editor.text), erased);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the check shows each problem in the program\'s words and on its cell', async () => {
  const page = await h.openEditor(browser, server.url, '?level=27');
  // A bomb on the cell that holds only an ice block, and a mirrored one on the other side.
  await page.keyboard.press(',');
  await page.keyboard.press('b');
  await h.clickCell(page, 1, 6);
  await h.settled(page);
  const text = await page.evaluate(() => editor.text);
  assert.equal(text.split('\n')[5], '3 22/b/_ 2 2 22/_ 3 . 1/b .', 'the mirror opens the hole in column 7');
  const problems = await page.evaluate(() => editor.problems);
  const expected = checkerLines(text);
  assert.equal(expected.status, 1);
  assert.deepEqual(problems.map((p) => p.line), expected.lines);
  const onCell = problems.filter((p) => p.cell);
  assert.ok(onCell.some((p) => p.cell[0] === 1 && p.cell[1] === 6 && /a power-up without a piece in '22\/b\/_'/.test(p.text)),
    JSON.stringify(problems));
  await page.close();
});

test('the workers\' figures are vantile-sim\'s line for the same level, seed and plays', async () => {
  const cases = [{ level: 27, seed: 3, runs: 200 }, { level: 50, seed: 0, runs: 120 }, { level: 140, seed: 7, runs: 60 }];
  const page = await h.openEditor(browser, server.url, '?level=1');
  for (const c of cases) {
    await page.evaluate(async (c) => {
      const r = await fetch('levels/level_' + String(c.level).padStart(3, '0') + '.txt');
      await editor.open(await r.text(), 'level_' + String(c.level).padStart(3, '0') + '.txt');
      const set = (id, v) => {
        const input = document.getElementById(id);
        input.value = v;
        input.dispatchEvent(new Event('change'));
      };
      set('runs', c.runs);
      set('sim-seed', c.seed);
    }, c);
    await h.settled(page);
    const line = await page.evaluate(() => editor.line);
    const sim = h.runNative('tools/levelsim/vantile-sim',
      ['--levels', String(c.level), '--runs', String(c.runs), '--seed', String(c.seed), '--threads', '2']);
    assert.equal(sim.status, 0, sim.err);
    assert.equal(line, sim.out.trim(), 'level ' + c.level);
  }
  await page.close();
});

test('a change cancels the plays still running', async () => {
  const page = await h.openEditor(browser, server.url, '?level=100');
  // Many thousand plays: far more batches than the workers play before the next change.
  await page.evaluate(() => {
    const runs = document.getElementById('runs');
    runs.value = 50000;
    runs.dispatchEvent(new Event('change'));
  });
  await page.waitForFunction(() => document.getElementById('plays').textContent.startsWith('1'));
  await page.keyboard.press('c');
  await h.clickCell(page, 4, 4);
  const painted = await page.evaluate(() => editor.text);
  await page.evaluate(() => {
    const runs = document.getElementById('runs');
    runs.value = 100;
    runs.dispatchEvent(new Event('change'));
  });
  await h.settled(page);
  assert.equal(await page.evaluate(() => editor.figures.runs), 100);
  assert.equal(await page.evaluate(() => editor.text), painted);
  // What came back of the cancelled runs: at most a batch or two per worker.
  const stale = await page.evaluate(() => editor.stale);
  const workers = await page.evaluate(() => editor.workers);
  assert.ok(stale <= 2 * workers * 2, stale + ' batches of cancelled runs for ' + workers + ' workers');
  await page.close();
});

test('a file that is not a level file is refused with the check\'s words and opens nothing', async () => {
  const page = await h.openEditor(browser, server.url, '?level=27');
  const text = h.levelText(27);
  const cases = [
    { what: 'cut short', bytes: text.slice(0, 120), says: 'the file ends early: ' },
    { what: 'a word for a number', bytes: text.replace('1027 26', '1027 many'), says: 'the move limit is not a whole number' },
    { what: 'left-overs', bytes: text + '5 5\n', says: '2 tokens after the tutorial' },
    { what: 'not text', bytes: text.slice(0, 40) + '\0\0\0' + text.slice(40), says: 'NUL bytes' },
  ];
  for (const c of cases) {
    // The last case's words are still shown: cleared, so that the wait sees this case's.
    await page.evaluate(() => { document.getElementById('message').textContent = ''; });
    await page.setInputFiles('#open', { name: 'level_099.txt', mimeType: 'text/plain', buffer: Buffer.from(c.bytes, 'latin1') });
    await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('Cannot open'));
    const said = await page.locator('#message').textContent();
    assert.ok(said.includes(c.says), c.what + ': ' + said);
    assert.equal(await page.evaluate(() => editor.text), text, c.what);
  }
  // A good file opens (from the picker) with its number taken from its name.
  await page.setInputFiles('#open', { name: 'level_140.txt', mimeType: 'text/plain', buffer: fs.readFileSync(h.levelPath(140)) });
  await page.waitForFunction((t) => editor.text === t, h.levelText(140));
  assert.equal(await page.inputValue('#number'), '140');
  await page.close();
});

test('a file with bytes outside ASCII opens with its check problem and saves byte for byte', async () => {
  const page = await h.openEditor(browser, server.url, '?level=27');
  const bytes = Buffer.from(h.levelText(27).replace('gorilla jungle', 'gorilla\xe9 jungle'), 'latin1');
  await page.setInputFiles('#open', { name: 'level_027.txt', mimeType: 'text/plain', buffer: bytes });
  await page.waitForFunction(() => editor.problems.length > 0 && !editor.running);
  assert.deepEqual(await page.evaluate(() => editor.problems.map((p) => p.line)),
    checkerLines(bytes.toString('latin1')).lines);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const saved = path.join(scratch, 'latin1_' + download.suggestedFilename());
  await download.saveAs(saved);
  assert.ok(fs.readFileSync(saved).equals(bytes));
  await page.close();
});

test('every packaged level goes through the page\'s reader and writer unchanged', async () => {
  const page = await h.openEditor(browser, server.url);
  const texts = fs.readdirSync(h.levels).filter((f) => /^level_[0-9]{3}\.txt$/.test(f)).sort()
    .map((f) => [f, fs.readFileSync(path.join(h.levels, f), 'latin1')]);
  assert.equal(texts.length, 202);
  const bad = await page.evaluate((texts) => texts.filter(([, t]) => {
    const r = LevelFile.read(t);
    // Written back from its layers, not kept as written.
    return r.error || LevelFile.rawCells(r.level).length > 0 || LevelFile.write(r.level) !== t;
  }).map(([f]) => f), texts);
  assert.deepEqual(bad, []);
  await page.close();
});

test('the page\'s tables of kinds and hits are the game\'s, as its level reader reads each code', async () => {
  // The core the workers run, in Node.js: what every one-part token "1" .. "99" becomes.
  const createEditorCore = require(path.join(h.site, 'editor-core.js'));
  const core = await createEditorCore({ wasmBinary: fs.readFileSync(path.join(h.site, 'editor-core.wasm')) });
  const game = JSON.parse(core.ccall('editorKinds', 'string', [], []));
  const LevelFile = require(path.join(h.root, 'tools', 'editor', 'levelfile.js'));
  const hits = (kinds) => Object.fromEntries(kinds.map((k) => [String(k), LevelFile.LAYERS[k]]));
  assert.deepEqual([...LevelFile.PIECES].sort((a, b) => a - b), game.pieces);
  assert.deepEqual(hits(LevelFile.BLOCKERS), game.blockers);
  assert.deepEqual(hits(LevelFile.FLOORS), game.floors);
  // Every kind with hits is a blocker or a floor tile; nothing else has a count.
  assert.deepEqual(Object.keys(LevelFile.LAYERS).sort(),
    Object.keys(game.blockers).concat(Object.keys(game.floors)).sort());
  assert.deepEqual(game.hidden, [LevelFile.HIDDEN]);
});

// Every record of every IndexedDB database of the page's origin (the browser game keeps its
// data folder there), as comparable JSON.
async function savedData(page) {
  return page.evaluate(async () => {
    const all = {};
    const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
    for (const { name } of await indexedDB.databases()) {
      const db = await request(indexedDB.open(name));
      for (const store of db.objectStoreNames) {
        const tx = db.transaction(store, 'readonly').objectStore(store);
        const [keys, values] = [await request(tx.getAllKeys()), await request(tx.getAll())];
        all[name + ' ' + store] = JSON.stringify([keys, values],
          (k, v) => (ArrayBuffer.isView(v) ? Array.from(v) : v));
      }
      db.close();
    }
    return all;
  });
}

test('"Play it" opens the browser game on the drawn level\'s goals popup; the saved profile is untouched', { timeout: 180000 }, async () => {
  assert.ok(fs.existsSync(path.join(h.site, 'game', 'vantile.wasm')),
    'no browser game beside the editor: run ./scripts/web --build-only, then ./scripts/editor --build-only');
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  // The player's progress first: the game as a player starts it, its profile kept in IndexedDB.
  const player = await context.newPage();
  await player.goto(server.url + 'game/');
  await player.waitForFunction(() => window.vantilePage && window.vantilePage.storage === 'indexeddb' &&
    window.vantilePage.flushes > 0 && !Module.vantileFlushPending, null, { timeout: 60000 });
  await player.close();
  const look = await context.newPage();
  await look.goto(server.url + 'words.json');
  const before = await savedData(look);
  assert.ok(Object.values(before).some((records) => records.includes('context.plist')), 'the player has a saved profile');

  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(server.url + '?level=27');
  await h.settled(page);
  // A change, so that the game gets the level as drawn rather than the packaged file.
  await page.keyboard.press('c');
  await h.clickCell(page, 0, 7);
  await h.settled(page);
  const drawn = await page.evaluate(() => editor.text);
  assert.notEqual(drawn, h.levelText(27));
  const [game] = await Promise.all([context.waitForEvent('page'), page.click('#play')]);
  await game.waitForFunction(() => window.vantilePage && window.vantilePage.runtimeReadyMs !== null, null, { timeout: 60000 });
  await game.waitForFunction(() => {
    const name = 'goals_play';
    const at = Module._malloc(name.length + 1);
    Module.stringToUTF8(name, at, name.length + 1);
    const seen = Module._vantile_node_visible(at) === 1;
    Module._free(at);
    return seen;
  }, null, { timeout: 60000, polling: 200 });
  const played = await game.evaluate(() => ({
    storage: window.vantilePage.storage,
    text: Array.from(FS.readFile('/level/level_027.txt'), (b) => String.fromCharCode(b)).join(''),
    scratchProfile: FS.analyzePath('/scratch/context.plist').exists,
    dataFolder: FS.analyzePath('/data').exists,
    stopped: window.vantilePage.stopped,
  }));
  assert.deepEqual(played, { storage: 'scratch', text: drawn, scratchProfile: true, dataFolder: false, stopped: null });
  await game.close();
  assert.deepEqual(await savedData(page), before);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('"Play it" without a browser game beside the page says how to build it', async () => {
  const page = await h.openEditor(browser, server.url, '?level=27');
  await page.route('**/game/**', (route) => route.fulfill({ status: 404, body: '' }));
  await page.reload();
  await h.settled(page);
  await page.click('#play');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  assert.match(await page.locator('#message').textContent(), /not built: run \.\/scripts\/web --build-only/);
  assert.equal(page.context().pages().length, 1, 'no tab opened');
  await page.close();
});
