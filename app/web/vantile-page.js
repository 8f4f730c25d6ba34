// The page around the game's WebAssembly (vantile.js, written by emcc): the loading bar of
// the data package, the data folder kept in the browser's storage (IndexedDB through IDBFS),
// the "the game stopped" layer with its crash report, and waking the frame loop when the tab
// comes back. The page's address may carry:
//   ?journey        plays the bundled journey (the tests and the figures use it)
//   &seed=N         seeds the game's random generator
//   &software       draws with the game's own rasteriser instead of WebGL
//   &virtual        the game's time moves a frame interval a frame (a script then plays as
//                   it does headless, for the tests' pictures)
//   &script=TEXT    plays a script (the game's script language, lines separated by \n)
//   ?level=TEXT     plays that level file's text from its goals popup (the level editor's
//                   "Play it"), on a scratch data folder: the player's saved progress in
//                   IndexedDB is neither mounted, read nor written
//   &number=N       the level's number, for its title and reference score (default 1)
// Nothing here reaches outside the page's own folder.
'use strict';

(function () {
  const params = new URLSearchParams(window.location.search);
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const notice = document.getElementById('notice');
  const stopped = document.getElementById('stopped');
  const canvas = document.getElementById('canvas');
  const logTail = [];
  const kLogTail = 32;
  const kDataFolder = '/data';

  // What the tests and the figures read back.
  const page = (window.vantilePage = {
    storage: 'pending',    // 'indexeddb', 'none' when the browser refuses it, 'scratch' for a level
    noticesShown: 0,       // how often the "progress will not be kept" notice was shown
    navigationStart: performance.timeOrigin,
    runtimeReadyMs: null,  // when the game's code was running, after navigation
    flushes: 0,            // data folder flushes completed
    backPresses: 0,        // presses of the browser's back button taken as Escape
    ended: null,           // {rc, result} when the game ended
    stopped: null,         // the reason the game stopped, when it did
    drawing: null,         // what draws: "opengles2" (WebGL), or the engine's rasteriser
    logTail: logTail,
  });

  function remember(line) {
    if (line.startsWith('WEB: drawing with')) page.drawing = line.slice(18);
    logTail.push(line);
    if (logTail.length > kLogTail) logTail.shift();
  }

  function showNotice(text) {
    notice.querySelector('span').textContent = text;
    notice.hidden = false;
    page.noticesShown += 1;
    setTimeout(() => { notice.hidden = true; }, 8000);
  }

  // --- The data folder in IndexedDB ---------------------------------------------------------
  // Every change the game makes is flushed at once; the game holds its next frame until the
  // flush is done (Module.vantileFlushPending), so a reload or a closed tab keeps every save.
  let flushing = false;
  let flushAgain = false;

  function storageRefused(why) {
    if (page.storage === 'none') return;
    page.storage = 'none';
    console.warn('WEB: progress will not be kept: ' + why);
    showStorageNotice(0);
  }

  // The notice is one of the game's texts, in the player's language: it waits for the game to
  // have read them (the refusal is found before the game starts), and falls back to English
  // when the game never gets that far.
  const kNoticeTries = 100;  // a tenth of a second apart
  function showStorageNotice(tries) {
    const text = page.runtimeReadyMs !== null && !page.stopped ? UTF8ToString(Module._vantile_storage_notice()) : '';
    if (text) { showNotice(text); return; }
    if (tries < kNoticeTries) { setTimeout(() => showStorageNotice(tries + 1), 100); return; }
    showNotice('This browser does not let the game store anything:\nyour progress will not be kept.');
  }

  function flush() {
    if (page.storage !== 'indexeddb') return;
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    Module.vantileFlushPending = true;
    FS.syncfs(false, (err) => {
      flushing = false;
      if (err) storageRefused('saving to IndexedDB failed (' + err + ')');
      else page.flushes += 1;
      if (flushAgain) { flushAgain = false; flush(); return; }
      Module.vantileFlushPending = false;
    });
  }

  function mountDataFolder() {
    FS.mkdir(kDataFolder);
    let usable = typeof indexedDB !== 'undefined';
    try {
      if (usable) FS.mount(IDBFS, {}, kDataFolder);
    } catch (e) {
      usable = false;
    }
    if (!usable) { storageRefused('no IndexedDB'); return; }
    addRunDependency('vantile-data-folder');
    FS.syncfs(true, (err) => {
      if (err) {
        try { FS.unmount(kDataFolder); } catch (e) { /* stays a plain folder */ }
        storageRefused('IndexedDB cannot be opened (' + err + ')');
      } else {
        page.storage = 'indexeddb';
      }
      removeRunDependency('vantile-data-folder');
    });
  }

  // --- When the game stops ------------------------------------------------------------------
  // A small layer with a reload button; the report goes into the data folder's crashes/ as
  // the desktop's does. The profile is not touched: its last save is already in storage.
  function writeCrashReport(reason) {
    try {
      const seconds = Math.floor(Date.now() / 1000);
      const lines = ['vantile crash report (web)', 'reason: ' + reason, 'time: ' + new Date().toISOString(),
                     'browser: ' + navigator.userAgent, 'page: ' + window.location.pathname, 'last log lines:']
        .concat(logTail).concat(['end of report', '']);
      try { FS.mkdir(kDataFolder + '/crashes'); } catch (e) { /* exists */ }
      FS.writeFile(kDataFolder + '/crashes/crash-' + seconds + '-web.txt', lines.join('\n'));
      flush();
    } catch (e) {
      console.warn('WEB: the crash report could not be written: ' + e);
    }
  }

  function gameStopped(reason) {
    if (page.stopped) return;
    page.stopped = String(reason).slice(0, 500);
    console.warn('WEB: the game stopped: ' + page.stopped);
    loading.hidden = true;
    stopped.hidden = false;
    writeCrashReport(page.stopped);
  }
  stopped.querySelector('button').addEventListener('click', () => window.location.reload());
  window.addEventListener('error', (e) => gameStopped(e.message || 'an uncaught error'));
  window.addEventListener('unhandledrejection', (e) => gameStopped('an unhandled rejection: ' + (e.reason && e.reason.message || e.reason)));

  // Threads need shared memory, which a browser gives only to a page served with the two
  // cross-origin isolation headers (README.md): say so rather than fail on its absence.
  if (!window.crossOriginIsolated) {
    gameStopped('the page was served without the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp');
  }

  // --- The canvas ---------------------------------------------------------------------------
  // No scrolling, zooming or menu on the game; the browser's own gestures stay off it.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick']) canvas.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => { if (e.target === canvas) e.preventDefault(); }, { passive: false });
  canvas.addEventListener('wheel', (e) => e.preventDefault(), { passive: false });

  // The game's frame loop pauses in the background; these bring it back to look for the
  // events that end it.
  function wake() { if (page.runtimeReadyMs !== null && !page.stopped) Module._vantile_wake(); }
  document.addEventListener('visibilitychange', () => { if (!document.hidden) wake(); });
  window.addEventListener('focus', wake);
  window.addEventListener('pageshow', wake);

  // --- The browser's back button -------------------------------------------------------------
  // A history entry of the page's own is pushed at start, so that a back press stays on the
  // page: while the game is open it acts as the game's Escape (the home button; a shown popup
  // closes), and the entry is pushed again for the next press. When the game has stopped or ended, back leaves the page as usual.
  const kBackEntry = { vantile: 'game' };
  function gameOpen() { return page.runtimeReadyMs !== null && !page.stopped && !page.ended; }
  if (!(history.state && history.state.vantile)) history.pushState(kBackEntry, '');
  window.addEventListener('popstate', () => {
    if (!gameOpen()) { history.back(); return; }
    page.backPresses += 1;
    history.pushState(kBackEntry, '');
    Module._vantile_back();
  });

  // --- Arguments ----------------------------------------------------------------------------
  // A level handed over plays on a scratch folder; its file name carries its number.
  const level = params.get('level');
  const levelNumber = /^\d{1,3}$/.test(params.get('number') || '') ? Math.max(1, Number(params.get('number'))) : 1;
  const levelFile = '/level/level_' + String(levelNumber).padStart(3, '0') + '.txt';
  function writeLevel() {
    page.storage = 'scratch';
    FS.mkdir('/level');
    // The editor holds a file's bytes as the characters 0 to 255 (as it reads them): written
    // back byte for byte (any other text as UTF-8).
    FS.writeFile(levelFile, /^[\u0000-\u00ff]*$/.test(level) ? Uint8Array.from(level, (c) => c.charCodeAt(0)) : level);
    Module.arguments.push('--level', levelFile);
  }

  const args = [];
  if (params.has('journey')) args.push('--journey');
  if (params.has('software')) args.push('--software');
  if (params.has('virtual')) args.push('--virtual-clock');
  if (/^\d{1,10}$/.test(params.get('seed') || '')) args.push('--seed', params.get('seed'));
  const script = params.get('script');

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [level !== null ? writeLevel : mountDataFolder, () => {
      if (script !== null) {
        FS.writeFile('/page.script', script);
        Module.arguments.push('--script', '/page.script');
      }
    }],
    onRuntimeInitialized: () => {
      page.runtimeReadyMs = performance.now();
      loading.hidden = true;
    },
    vantileFlush: flush,
    vantileFlushPending: false,
    vantileEnded: (rc, result) => { page.ended = { rc: rc, result: result, atMs: performance.now() }; },
    vantileFailed: (message) => gameStopped(message),
    onAbort: (what) => gameStopped('abort: ' + what),
    print: (text) => { remember(text); console.log(text); },
    // The game's log lines (warnings included) are not page errors.
    printErr: (text) => { remember(text); console.warn(text); },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + '%';
    },
  };
})();
