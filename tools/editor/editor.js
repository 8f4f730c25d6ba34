// The level editor's page: the palette, the board drawn with the game's own
// atlas, the level's settings, the live difficulty from the workers' plays and
// the level check's problems. The page never runs the rules itself: every
// change goes to the workers (worker.js), which answer with the check's
// problems and the plays' results; a newer change cancels what is still running.
'use strict';

(function () {
  const L = self.LevelFile;
  const CELL = 64;

  // ------------------------------------------------------------ the palette

  const NAMES = {
    1: 'ringed sphere', 2: 'star', 3: 'triangle', 4: 'diamond', 5: 'hexagon', 6: 'rounded square',
    7: 'meteor rock', 8: 'ice crystal', 10: 'magic piece', 11: 'satellite dish', 12: 'alien egg',
    13: 'walker (leaves alien eggs)', 14: 'walker (lays alien goo)', 15: 'walker (leaves spheres)',
    16: 'walker (leaves squares)', 17: 'walker (leaves hexagons)', 18: 'walker (leaves squares)',
    19: 'walker (lays moon dust)', 51: 'carried piece (collected at the bottom)', 52: 'fuel canister',
    100: 'mystery box',
    21: 'glass dome', 22: 'ice block', 23: 'metal crate', 24: 'asteroid boulder',
    25: 'force-field crystal', 55: 'alien cocoon', 26: 'growing vine (eats pieces)', 27: 'growing moss',
    31: 'moon dust', 32: 'alien goo', 34: 'metal floor plate', 35: 'lava crust', 41: 'buried relic',
  };
  const POWER_NAMES = { b: 'bomb', h: 'horizontal line', v: 'vertical line', x: 'cross' };
  const HIDDEN_SIZES = ['1x1', '2x1', '1x2', '2x2', '3x1', '1x3', '3x2', '2x3', '3x3'];

  function pieceFrame(kind) {
    return kind === '?' ? 'obj_100.png' : 'obj_' + String(kind).padStart(2, '0') + '.png';
  }
  function layerFrame(layer) {
    const name = 'obj_' + String(layer.kind).padStart(2, '0');
    if (L.LAYERS[layer.kind] === 1) return name + '.png';
    const stage = layer.stage === null || layer.stage < 1 ? 1 : layer.stage;
    return name + '_' + String(stage).padStart(2, '0') + '.png';
  }

  // Each tool: what it paints (kind of layer and value), its key and its picture.
  const TOOLS = [];
  function tool(group, id, key, label, frame, paint, extra) {
    TOOLS.push(Object.assign({ group, id, key, label, frame, paint }, extra || {}));
  }
  [1, 2, 3, 4, 5, 6].forEach((k) => tool('Colours', 'piece' + k, String(k), 'piece ' + k + ': ' + NAMES[k], pieceFrame(k), { piece: k }));
  tool('Special pieces', 'piece10', 'm', 'piece 10: ' + NAMES[10], pieceFrame(10), { piece: 10 });
  [7, 8, 11, 12, 52].forEach((k) => tool('Special pieces', 'piece' + k, '', 'piece ' + k + ': ' + NAMES[k], pieceFrame(k), { piece: k }));
  tool('Special pieces', 'piece?', '?', '"?": ' + NAMES[100], pieceFrame('?'), { piece: '?' });
  tool('Special pieces', 'piece51', 'k', 'piece 51: ' + NAMES[51], pieceFrame(51), { piece: 51 });
  [['b', 'obj_01_b.png'], ['h', 'obj_horizontal.png'], ['v', 'obj_vertical.png'], ['x', 'obj_cross.png']].forEach(([p, f]) =>
    tool('Power-ups', 'power' + p, p, 'power-up "' + p + '": ' + POWER_NAMES[p] + ' (on a coloured piece)', f, { power: p }));
  [[21, 'g'], [22, 'i'], [23, 'c'], [24, 'a'], [25, 'f'], [55, 'o']].forEach(([k, key]) =>
    tool('Blockers', 'blocker' + k, key, 'blocker ' + k + ': ' + NAMES[k], layerFrame({ kind: k, stage: null }), { blocker: k }, { hits: L.LAYERS[k] }));
  [[26, 'w'], [27, 'q']].forEach(([k, key]) =>
    tool('Growth', 'blocker' + k, key, 'blocker ' + k + ': ' + NAMES[k], layerFrame({ kind: k, stage: null }), { blocker: k }));
  [[31, 'd'], [32, 'u'], [34, 'p'], [35, 'l']].forEach(([k, key]) =>
    tool('Floor tiles', 'bottom' + k, key, 'floor ' + k + ': ' + NAMES[k], layerFrame({ kind: k, stage: null }), { bottom: k }, { hits: L.LAYERS[k] }));
  tool('Hidden items', 'hidden', 'r', 'hidden item 41: ' + NAMES[41] + ' (under floor tiles: a cell without one gets moon dust)', 'obj_41.png', { hidden: true });
  [13, 14, 15, 16, 17, 18, 19].forEach((k) => tool('Walkers', 'piece' + k, '', 'piece ' + k + ': ' + NAMES[k], pieceFrame(k), { piece: k }));
  tool('Board', 'empty', 'e', 'no piece: the cell starts empty', null, { empty: true });
  tool('Board', 'hole', 'n', 'hole: no cell here (the board\'s outline)', null, { hole: true });

  // ------------------------------------------------------------ state

  const state = {
    level: L.blank(),
    text: '',
    number: 0,
    name: 'new level',
    tool: TOOLS[0],
    hits: {},          // tool id -> hits chosen
    hiddenSize: '2x2',
    emptyUnder: true,  // a blocker leaves the cell under it empty ("_")
    undo: [],
    redo: [],
    problems: [],
    figures: null,     // the simulator's line of the last finished run
    live: null,        // figures of the run under way
    running: false,
    stale: 0,          // batches of plays that came back for a run already cancelled
    words: { planets: [], mascots: [] },
    curve: [],
    atlas: null,
  };

  const $ = (id) => document.getElementById(id);
  const board = $('board');
  const ctx = board.getContext('2d');

  function message(text, bad) {
    $('message').textContent = text;
    $('message').classList.toggle('bad', !!bad);
  }

  // ------------------------------------------------------------ the atlas

  function loadAtlas() {
    return Promise.all([
      fetch('art/items.json').then((r) => r.json()),
      new Promise((resolve, reject) => {
        const img = new Image();
        img.onload = () => resolve(img);
        img.onerror = reject;
        img.src = 'art/items.png';
      }),
    ]).then(([atlas, image]) => { state.atlas = { frames: atlas.frames, width: atlas.width, image }; });
  }

  // Draws a frame centred at (cx, cy), scaled so that a board cell of the art
  // (168 points) is `cell` pixels; `fit` scales it into a box instead.
  function drawFrame(g, name, cx, cy, cell, fit) {
    if (!state.atlas || !name) return;
    const f = state.atlas.frames[name];
    if (!f) return;
    let scale = cell / 168;
    if (fit) scale = Math.min(fit[0] / f.sourceW, fit[1] / f.sourceH);
    const w = f.w * scale;
    const h = f.h * scale;
    const x = cx + f.offsetX * scale - w / 2;
    const y = cy - f.offsetY * scale - h / 2;
    // The page's copy of the atlas may be smaller than the game's; frames keep the game's numbers.
    const t = state.atlas.image.naturalWidth / state.atlas.width;
    g.drawImage(state.atlas.image, f.x * t, f.y * t, f.w * t, f.h * t, x, y, w, h);
  }

  function iconCanvas(frame, size, draw) {
    const c = document.createElement('canvas');
    c.width = size * 2;
    c.height = size * 2;
    const g = c.getContext('2d');
    if (draw) draw(g, c.width);
    else drawFrame(g, frame, c.width / 2, c.height / 2, c.width * 0.95);
    return c;
  }

  // ------------------------------------------------------------ drawing the board

  function hiddenGroups(level) {
    const groups = {};
    for (let x = 0; x < 9; ++x) {
      for (let y = 0; y < 9; ++y) {
        const c = level.cells[x][y];
        if (c.enabled && c.hidden !== null) (groups[c.hidden] = groups[c.hidden] || []).push([x, y]);
      }
    }
    return groups;
  }

  function drawBoard() {
    const level = state.level;
    ctx.clearRect(0, 0, board.width, board.height);
    const at = (x, y) => [x * CELL + CELL / 2, (8 - y) * CELL + CELL / 2];
    for (let x = 0; x < 9; ++x) {
      for (let y = 0; y < 9; ++y) {
        const c = level.cells[x][y];
        const [cx, cy] = at(x, y);
        if (!c.enabled) {
          ctx.fillStyle = '#07081399';
          ctx.fillRect(x * CELL + 1, (8 - y) * CELL + 1, CELL - 2, CELL - 2);
          continue;
        }
        drawFrame(ctx, 'base_01.png', cx, cy, CELL);
        if (c.bottom) drawFrame(ctx, layerFrame(c.bottom), cx, cy, CELL);
      }
    }
    // Hidden items lie under the pieces, one picture over each group's cells.
    for (const cells of Object.values(hiddenGroups(level))) {
      const xs = cells.map((c) => c[0]);
      const ys = cells.map((c) => c[1]);
      const x0 = Math.min(...xs), x1 = Math.max(...xs), y0 = Math.min(...ys), y1 = Math.max(...ys);
      const w = (x1 - x0 + 1) * CELL, h = (y1 - y0 + 1) * CELL;
      ctx.globalAlpha = 0.8;
      drawFrame(ctx, 'obj_41.png', x0 * CELL + w / 2, (8 - y1) * CELL + h / 2, CELL, [w * 0.9, h * 0.9]);
      ctx.globalAlpha = 1;
      ctx.strokeStyle = '#ffcc4d88';
      ctx.setLineDash([4, 3]);
      ctx.strokeRect(x0 * CELL + 3, (8 - y1) * CELL + 3, w - 6, h - 6);
      ctx.setLineDash([]);
    }
    for (let x = 0; x < 9; ++x) {
      for (let y = 0; y < 9; ++y) {
        const c = level.cells[x][y];
        if (!c.enabled) continue;
        const [cx, cy] = at(x, y);
        if (c.piece !== null) {
          const bomb = c.power === 'b' && typeof c.piece === 'number' && c.piece >= 1 && c.piece <= 6;
          drawFrame(ctx, bomb ? 'obj_' + String(c.piece).padStart(2, '0') + '_b.png' : pieceFrame(c.piece), cx, cy, CELL);
        }
        const overlay = { h: 'obj_horizontal.png', v: 'obj_vertical.png', x: 'obj_cross.png' }[c.power];
        if (overlay) drawFrame(ctx, overlay, cx, cy, CELL);
        // A bomb on what cannot show one (no piece, a special piece): a small one in the corner.
        if (c.power === 'b' && !(typeof c.piece === 'number' && c.piece >= 1 && c.piece <= 6)) {
          drawFrame(ctx, 'obj_01_b.png', cx + CELL * 0.25, cy + CELL * 0.25, CELL * 0.45);
        }
        if (c.blocker) drawFrame(ctx, layerFrame(c.blocker), cx, cy, CELL);
        if (c.blocker && L.LAYERS[c.blocker.kind] > 1) {
          const hits = hitsOf(c.blocker);
          ctx.fillStyle = '#000a';
          ctx.fillRect(x * CELL + CELL - 17, (8 - y) * CELL + 3, 14, 14);
          ctx.fillStyle = '#fff';
          ctx.font = 'bold 11px sans-serif';
          ctx.textAlign = 'center';
          ctx.fillText(String(hits), x * CELL + CELL - 10, (8 - y) * CELL + 14);
        }
        if (c.raw !== null) {
          ctx.fillStyle = '#fff';
          ctx.font = '10px sans-serif';
          ctx.textAlign = 'left';
          ctx.fillText(c.raw.slice(0, 10), x * CELL + 3, (8 - y) * CELL + CELL - 4);
        }
      }
    }
    // The check's problems, on their cells.
    const marked = new Set();
    state.problems.forEach((p) => { if (p.cell) marked.add(p.cell[0] + ',' + p.cell[1]); });
    ctx.lineWidth = 3;
    ctx.strokeStyle = '#ff5d6c';
    for (const key of marked) {
      const [x, y] = key.split(',').map(Number);
      ctx.strokeRect(x * CELL + 2, (8 - y) * CELL + 2, CELL - 4, CELL - 4);
      ctx.fillStyle = '#ff5d6c';
      ctx.beginPath();
      ctx.arc(x * CELL + 12, (8 - y) * CELL + 12, 8, 0, 2 * Math.PI);
      ctx.fill();
      ctx.fillStyle = '#fff';
      ctx.font = 'bold 12px sans-serif';
      ctx.textAlign = 'center';
      ctx.fillText('!', x * CELL + 12, (8 - y) * CELL + 16);
    }
    ctx.lineWidth = 1;
    if (state.flash) {
      const [x, y] = state.flash;
      ctx.strokeStyle = '#ffcc4d';
      ctx.lineWidth = 4;
      ctx.strokeRect(x * CELL + 1, (8 - y) * CELL + 1, CELL - 2, CELL - 2);
      ctx.lineWidth = 1;
    }
  }

  // Hits left on a blocker or floor tile: a stage s > 0 starts it cracked.
  function hitsOf(layer) {
    const layers = L.LAYERS[layer.kind] || 1;
    if (layer.stage === null || layer.stage < 1 || layers === 1) return layers;
    return Math.max(layers - layer.stage + 1, 0);
  }
  function stageFor(kind, hits) {
    const layers = L.LAYERS[kind] || 1;
    return hits >= layers ? null : layers - hits + 1;
  }

  // ------------------------------------------------------------ painting

  function freeLetter(level) {
    const used = new Set(Object.keys(hiddenGroups(level)));
    for (const l of 'abcdefghijklmnopqrstuvwxyz') if (!used.has(l)) return l;
    return null;
  }

  // Applies the tool (or its eraser) to one cell. Hidden items cover several
  // cells from the one clicked, to the right and down.
  function paintCell(level, x, y, erase, letter) {
    const t = state.tool.paint;
    const c = level.cells[x][y];
    c.raw = null;
    if (t.hole) {
      if (erase) c.enabled = true;
      else Object.assign(c, L.emptyCell(), { enabled: false });
      return;
    }
    if (!c.enabled && erase) return;
    if (!c.enabled) {
      Object.assign(c, L.emptyCell());
      c.piece = 1;
    }
    if (t.piece !== undefined) {
      if (erase) { if (c.piece === t.piece) { c.piece = null; c.power = null; } return; }
      c.piece = t.piece;
      if (!(typeof t.piece === 'number' && t.piece <= 6)) c.power = null;
    } else if (t.power) {
      c.power = erase ? null : t.power;
    } else if (t.blocker) {
      if (erase) { if (c.blocker) { c.blocker = null; if (c.piece === null) c.piece = 1; } return; }
      const hits = state.hits[state.tool.id] || L.LAYERS[t.blocker];
      c.blocker = { kind: t.blocker, stage: stageFor(t.blocker, hits) };
      if (state.emptyUnder) { c.piece = null; c.power = null; }
    } else if (t.bottom) {
      if (erase) { c.bottom = null; return; }
      const hits = state.hits[state.tool.id] || L.LAYERS[t.bottom];
      c.bottom = { kind: t.bottom, stage: stageFor(t.bottom, hits) };
    } else if (t.hidden) {
      if (erase) {
        const g = c.hidden;
        if (g === null) return;
        for (const col of level.cells) for (const cell of col) if (cell.hidden === g) cell.hidden = null;
        return;
      }
      c.hidden = letter;
      // A hidden item shows only under a floor tile: a cell without one gets moon dust.
      if (!c.bottom) c.bottom = { kind: 31, stage: null };
    } else if (t.empty) {
      if (erase) { if (c.piece === null) c.piece = 1; return; }
      c.piece = null;
      c.power = null;
    }
  }

  // The cells a stroke at (x, y) paints: the cell, the hidden item's area, and
  // their mirror images.
  function strokeCells(x, y) {
    let cells = [[x, y]];
    if (state.tool.paint.hidden) {
      const [w, h] = state.hiddenSize.split('x').map(Number);
      cells = [];
      for (let dx = 0; dx < w; ++dx) for (let dy = 0; dy < h; ++dy) cells.push([x + dx, y - dy]);
      cells = cells.filter(([cx, cy]) => cx >= 0 && cx < 9 && cy >= 0 && cy < 9);
    }
    return cells;
  }
  function mirrors() {
    const out = [[false, false]];
    if ($('mirror-x').checked) out.push([true, false]);
    if ($('mirror-y').checked) out.push([false, true]);
    if ($('mirror-x').checked && $('mirror-y').checked) out.push([true, true]);
    return out;
  }

  function paintAt(x, y, erase) {
    const level = state.level;
    const seen = new Set();
    for (const [mx, my] of mirrors()) {
      const cells = strokeCells(x, y).map(([cx, cy]) => [mx ? 8 - cx : cx, my ? 8 - cy : cy]);
      const fresh = cells.filter(([cx, cy]) => !seen.has(cx + ',' + cy));
      if (fresh.length === 0) continue;
      const letter = state.tool.paint.hidden && !erase ? freeLetter(level) : null;
      if (state.tool.paint.hidden && !erase && letter === null) {
        message('every group letter a to z is in use', true);
        return;
      }
      for (const [cx, cy] of fresh) {
        seen.add(cx + ',' + cy);
        paintCell(level, cx, cy, erase, letter);
      }
    }
    changed();
  }

  let stroke = null;
  function cellOf(e) {
    const r = board.getBoundingClientRect();
    const x = Math.floor(((e.clientX - r.left) / r.width) * 9);
    const y = 8 - Math.floor(((e.clientY - r.top) / r.height) * 9);
    return x >= 0 && x < 9 && y >= 0 && y < 9 ? [x, y] : null;
  }
  board.addEventListener('contextmenu', (e) => e.preventDefault());
  board.addEventListener('pointerdown', (e) => {
    const cell = cellOf(e);
    if (!cell) return;
    board.setPointerCapture(e.pointerId);
    stroke = { before: state.text, erase: e.button === 2 || e.altKey, last: cell.join(',') };
    paintAt(cell[0], cell[1], stroke.erase);
  });
  board.addEventListener('pointermove', (e) => {
    if (!stroke || state.tool.paint.hidden) return;
    const cell = cellOf(e);
    if (!cell || cell.join(',') === stroke.last) return;
    stroke.last = cell.join(',');
    paintAt(cell[0], cell[1], stroke.erase);
  });
  const endStroke = () => {
    if (!stroke) return;
    if (state.text !== stroke.before) {
      state.undo.push(stroke.before);
      state.redo = [];
    }
    stroke = null;
    updateButtons();
  };
  board.addEventListener('pointerup', endStroke);
  board.addEventListener('pointercancel', endStroke);

  // ------------------------------------------------------------ changes, undo

  // A change made outside a stroke (settings, open, undo) is one undo step.
  function edit(apply) {
    const before = state.text;
    apply();
    changed();
    if (state.text !== before) {
      state.undo.push(before);
      state.redo = [];
    }
    updateButtons();
  }

  function changed() {
    const text = L.write(state.level);
    if (text === state.text) return;
    state.text = text;
    drawBoard();
    showSettings();
    analyse();
  }

  function setText(text) {
    const read = L.read(text);
    if (read.error) return false;
    state.level = read.level;
    state.text = '';
    changed();
    state.text = text;
    return true;
  }

  function undo() {
    if (state.undo.length === 0) return;
    state.redo.push(state.text);
    setText(state.undo.pop());
    updateButtons();
  }
  function redo() {
    if (state.redo.length === 0) return;
    state.undo.push(state.text);
    setText(state.redo.pop());
    updateButtons();
  }
  function updateButtons() {
    $('undo').disabled = state.undo.length === 0;
    $('redo').disabled = state.redo.length === 0;
  }

  // ------------------------------------------------------------ settings

  function kindIcon(kind, size) {
    let frame = null;
    if (L.BLOCKERS.includes(kind) || L.FLOORS.includes(kind)) frame = layerFrame({ kind, stage: null });
    else if (kind === 41) frame = 'obj_41.png';
    else frame = pieceFrame(kind === 100 ? '?' : kind);
    return iconCanvas(frame, size);
  }

  const GOAL_KINDS = [1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 51, 52, 100, 21, 22, 23, 24, 25, 55, 26, 27, 31, 32, 34, 35, 41];

  function showSettings() {
    const level = state.level;
    const set = (id, v) => { if (document.activeElement !== $(id)) $(id).value = v; };
    set('moves', level.moves);
    set('seed', level.seed);
    set('number', state.number || '');
    fillSelect($('mascot'), state.words.mascots, level.mascot);
    fillSelect($('planet'), state.words.planets, level.planet);

    const colours = $('colours');
    colours.textContent = '';
    const weights = new Map(level.colours);
    for (const kind of [1, 2, 3, 4, 5, 6]) {
      const box = document.createElement('label');
      box.className = 'colour';
      box.title = 'spawn weight of piece ' + kind + ' (0: never falls in)';
      box.append(kindIcon(kind, 13));
      const input = document.createElement('input');
      input.type = 'number';
      input.min = '0';
      input.style.width = '3.5em';
      input.value = weights.has(kind) ? weights.get(kind) : 0;
      input.dataset.kind = kind;
      input.addEventListener('change', () => edit(() => setWeight(kind, Number(input.value) || 0)));
      box.append(input);
      colours.append(box);
    }
    for (const [kind, weight] of level.colours) {
      if (kind >= 1 && kind <= 6) continue;
      const span = document.createElement('span');
      span.className = 'small';
      span.textContent = 'kind ' + kind + ': ' + weight;
      colours.append(span);
    }

    const goals = $('goals');
    goals.textContent = '';
    level.goals.forEach(([kind, count], i) => {
      const row = document.createElement('div');
      row.className = 'goal';
      row.append(kindIcon(kind, 13));
      const select = document.createElement('select');
      const kinds = GOAL_KINDS.includes(kind) ? GOAL_KINDS : GOAL_KINDS.concat([kind]);
      for (const k of kinds) {
        const o = document.createElement('option');
        o.value = k;
        o.textContent = k + ': ' + (NAMES[k] || 'kind ' + k);
        select.append(o);
      }
      select.value = kind;
      select.addEventListener('change', () => edit(() => { level.goals[i][0] = Number(select.value); }));
      const input = document.createElement('input');
      input.type = 'number';
      input.min = '1';
      input.value = count;
      input.addEventListener('change', () => edit(() => { level.goals[i][1] = Number(input.value) || 0; }));
      const remove = document.createElement('button');
      remove.textContent = '×';
      remove.title = 'remove this goal';
      remove.addEventListener('click', () => edit(() => { level.goals.splice(i, 1); level.goalsCount = level.goals.length; }));
      row.append(select, input, remove);
      goals.append(row);
    });
    $('drop-tutorial').hidden = level.tutorial.length === 0;
    $('tutorial').textContent = level.tutorial.length === 0
      ? 'none'
      : level.tutorial.map((s, i) => 'step ' + (i + 1) + ': swap (' + s.swap[0] + ',' + s.swap[1] + ') with (' + s.swap[2] + ',' + s.swap[3] + '), ' + s.open.length + ' cells open').join('; ');
  }

  function setWeight(kind, weight) {
    const level = state.level;
    const list = level.colours.filter(([k]) => k !== kind);
    if (weight > 0) list.push([kind, weight]);
    list.sort((a, b) => a[0] - b[0]);
    level.colours = list;
    level.coloursCount = list.length;
  }

  function fillSelect(select, words, current) {
    const all = words.includes(current) ? words : words.concat([current]);
    if (select.dataset.words !== all.join(' ')) {
      select.textContent = '';
      for (const w of all) {
        const o = document.createElement('option');
        o.value = w;
        o.textContent = w;
        select.append(o);
      }
      select.dataset.words = all.join(' ');
    }
    select.value = current;
  }

  $('moves').addEventListener('change', () => edit(() => { state.level.moves = Number($('moves').value) || 0; }));
  $('seed').addEventListener('change', () => edit(() => { state.level.seed = Number($('seed').value) || 0; }));
  $('mascot').addEventListener('change', () => edit(() => { state.level.mascot = $('mascot').value; }));
  $('planet').addEventListener('change', () => edit(() => { state.level.planet = $('planet').value; }));
  $('number').addEventListener('change', () => { state.number = Number($('number').value) || 0; state.text = ''; changed(); });
  $('add-goal').addEventListener('click', () => edit(() => {
    state.level.goals.push([1, 10]);
    state.level.goalsCount = state.level.goals.length;
  }));
  $('drop-tutorial').addEventListener('click', () => edit(() => {
    state.level.tutorial = [];
    state.level.tutorialCount = 0;
  }));
  $('runs').addEventListener('change', () => { state.text = ''; changed(); });
  $('sim-seed').addEventListener('change', () => { state.text = ''; changed(); });

  // ------------------------------------------------------------ the palette UI

  function buildPalette() {
    const palette = $('palette');
    palette.textContent = '';
    let group = null;
    let tools = null;
    for (const t of TOOLS) {
      if (t.group !== group) {
        group = t.group;
        const box = document.createElement('div');
        box.className = 'group';
        const h = document.createElement('h3');
        h.textContent = group;
        tools = document.createElement('div');
        tools.className = 'tools';
        box.append(h, tools);
        palette.append(box);
      }
      const b = document.createElement('button');
      b.className = 'tool';
      b.dataset.tool = t.id;
      b.title = t.label + (t.key ? ' (key ' + t.key + ')' : '');
      b.append(iconCanvas(t.frame, 22, t.frame ? null : (g, s) => {
        g.fillStyle = t.paint.hole ? '#070813' : '#2a3070';
        g.fillRect(4, 4, s - 8, s - 8);
        if (t.paint.hole) {
          g.strokeStyle = '#9aa3c0';
          g.setLineDash([5, 4]);
          g.strokeRect(6, 6, s - 12, s - 12);
        } else {
          drawFrame(g, 'base_01.png', s / 2, s / 2, s * 0.9);
        }
      }));
      if (t.key) {
        const k = document.createElement('span');
        k.className = 'key';
        k.textContent = t.key;
        b.append(k);
      }
      b.addEventListener('click', () => choose(t));
      tools.append(b);
    }
    const name = document.createElement('p');
    name.id = 'tool-name';
    const option = document.createElement('div');
    option.id = 'tool-option';
    option.className = 'option';
    palette.append(name, option);
    choose(state.tool);
  }

  function choose(t) {
    state.tool = t;
    document.querySelectorAll('.tool').forEach((b) => b.classList.toggle('chosen', b.dataset.tool === t.id));
    $('tool-name').textContent = t.label;
    const option = $('tool-option');
    option.textContent = '';
    if (t.hits && t.hits > 1) {
      option.append(optionSelect('hits to break ([ and ])', range(1, t.hits), state.hits[t.id] || t.hits, (v) => { state.hits[t.id] = v; }));
    }
    if (t.paint.hidden) {
      option.append(optionSelect('size, columns x rows ([ and ])', HIDDEN_SIZES, state.hiddenSize, (v) => { state.hiddenSize = v; }));
    }
    if (t.paint.blocker) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = state.emptyUnder;
      box.addEventListener('change', () => { state.emptyUnder = box.checked; });
      label.append(box, ' no piece under it');
      option.append(document.createElement('br'), label);
    }
  }
  function range(a, b) {
    const out = [];
    for (let i = a; i <= b; ++i) out.push(i);
    return out;
  }
  function optionSelect(text, values, current, set) {
    const label = document.createElement('label');
    label.textContent = text + ' ';
    const select = document.createElement('select');
    select.id = 'tool-value';
    for (const v of values) {
      const o = document.createElement('option');
      o.value = v;
      o.textContent = v;
      select.append(o);
    }
    select.value = current;
    select.addEventListener('change', () => set(typeof values[0] === 'number' ? Number(select.value) : select.value));
    label.append(select);
    return label;
  }
  function stepOption(delta) {
    const select = $('tool-value');
    if (!select) return;
    const i = Math.min(Math.max(select.selectedIndex + delta, 0), select.options.length - 1);
    select.selectedIndex = i;
    select.dispatchEvent(new Event('change'));
  }

  document.addEventListener('keydown', (e) => {
    if (e.target.matches('input, select, textarea')) return;
    const key = e.key.toLowerCase();
    if ((e.ctrlKey || e.metaKey) && key === 'z') {
      e.preventDefault();
      if (e.shiftKey) redo(); else undo();
      return;
    }
    if ((e.ctrlKey || e.metaKey) && key === 'y') { e.preventDefault(); redo(); return; }
    if ((e.ctrlKey || e.metaKey) && key === 's') { e.preventDefault(); save(); return; }
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (e.key === '[') { stepOption(-1); return; }
    if (e.key === ']') { stepOption(1); return; }
    if (e.key === ',') { $('mirror-x').checked = !$('mirror-x').checked; return; }
    if (e.key === ';') { $('mirror-y').checked = !$('mirror-y').checked; return; }
    const t = TOOLS.find((x) => x.key && x.key === e.key);
    if (t) choose(t);
  });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);

  // ------------------------------------------------------------ the workers

  const WORKERS = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
  const workers = [];
  let jobId = 0;
  let ready = 0;
  const onReady = [];
  for (let i = 0; i < WORKERS; ++i) {
    const w = new Worker('worker.js');
    w.onmessage = (e) => fromWorker(i, e.data);
    workers.push(w);
  }
  // The core is fetched and compiled once; each worker instantiates the same module.
  WebAssembly.compileStreaming(fetch('editor-core.wasm')).then(
    (module) => workers.forEach((w) => w.postMessage({ type: 'module', module })),
    (e) => message('the rules could not be loaded: ' + e.message, true));

  let job = null;
  function fromWorker(index, msg) {
    if (msg.type === 'ready') {
      if (++ready === 1) while (onReady.length) onReady.shift()();
      return;
    }
    if (!job || msg.id !== job.id) {
      if (msg.type === 'plays') state.stale++;
      return;
    }
    if (msg.type === 'check') {
      state.problems = msg.problems;
      showProblems();
      drawBoard();
      if (job.onChecked) job.onChecked(msg.problems);
    } else if (msg.type === 'plays') {
      const values = msg.runs.trim().split(' ').map(Number);
      for (let i = 0; i * 7 < values.length; ++i) job.runs[msg.first + i] = values.slice(i * 7, i * 7 + 7);
      job.done += values.length / 7;
      if (job.firstFigures === null) job.firstFigures = performance.now() - job.started;
      showLive();
      if (job.done === job.count) {
        job.allPlayed = performance.now() - job.started;
        workers[0].postMessage({ type: 'summary', id: job.id, number: state.number, reference: job.reference,
          runs: job.runs.map((r) => r.join(' ')).join(' ') });
      }
    } else if (msg.type === 'summary') {
      state.line = msg.line;
      state.figures = JSON.parse(msg.line);
      state.figures.firstMs = job.firstFigures;
      state.figures.allMs = job.allPlayed;
      state.running = false;
      showFigures();
    }
  }

  // Reference scores by level number, from the packaged levels' simulator lines.
  const referenceTable = {};
  function reference(number) {
    return referenceTable[number] || 0;
  }

  // Every change: the check at once, then the plays, spread over the workers.
  function analyse() {
    const text = state.text;
    const count = Math.max(1, Math.min(100000, Number($('runs').value) || 200));
    const seed = Math.max(0, Number($('sim-seed').value) || 0);
    workers.forEach((w) => w.postMessage({ type: 'cancel' }));
    job = { id: ++jobId, text, count, done: 0, runs: new Array(count), started: performance.now(),
      firstFigures: null, allPlayed: null, reference: reference(state.number) };
    state.running = true;
    state.live = null;
    $('difficulty').classList.add('running');
    workers[0].postMessage({ type: 'check', id: job.id, number: state.number, text, planets: state.words.planets.join(' ') });
    const per = Math.ceil(count / workers.length);
    workers.forEach((w, i) => {
      const first = i * per;
      const n = Math.min(per, count - first);
      if (n > 0) w.postMessage({ type: 'play', id: job.id, text, first, count: n, seed, reference: job.reference });
    });
  }

  // ------------------------------------------------------------ figures

  // The Wilson score interval of a share at 90 % (z = 1.645).
  function wilson(wins, n) {
    if (n === 0) return [0, 1];
    const z = 1.645;
    const p = wins / n;
    const d = 1 + (z * z) / n;
    const centre = (p + (z * z) / (2 * n)) / d;
    const half = (z * Math.sqrt((p * (1 - p)) / n + (z * z) / (4 * n * n))) / d;
    return [Math.max(0, centre - half), Math.min(1, centre + half)];
  }
  const pct = (v) => (100 * v).toFixed(1) + ' %';

  function showLive() {
    const runs = job.runs.filter((r) => r);
    const wins = runs.filter((r) => r[0] === 1);
    const mean = (list) => (list.length ? list.reduce((a, b) => a + b, 0) / list.length : 0);
    showNumbers({
      runs: runs.length, wins: wins.length,
      movesMean: mean(runs.map((r) => r[2])), movesLeftMean: mean(wins.map((r) => r[6])),
      stars: [0, 1, 2, 3].map((s) => (wins.length ? wins.filter((r) => r[5] === s).length / wins.length : 0)),
      stuck: runs.filter((r) => r[1] === 1).length,
    }, true);
  }

  function showFigures() {
    const f = state.figures;
    showNumbers({
      runs: f.runs, wins: Math.round(f.win_rate * f.runs), movesMean: f.moves_mean,
      movesLeftMean: f.moves_left_mean, stars: [f.stars_0, f.stars_1, f.stars_2, f.stars_3], stuck: f.stuck,
      p90: f.moves_p90,
    }, false);
    $('difficulty').classList.remove('running');
    $('timing').textContent = 'first figures ' + Math.round(f.firstMs) + ' ms, all ' + Math.round(f.allMs) + ' ms';
    drawCurve(f.win_rate);
  }

  function showNumbers(n, live) {
    const rate = n.runs ? n.wins / n.runs : 0;
    const [lo, hi] = wilson(n.wins, n.runs);
    $('winrate').textContent = pct(rate);
    $('interval').textContent = '90 % interval ' + pct(lo) + ' to ' + pct(hi) + (live ? ' (still playing)' : '');
    $('plays').textContent = n.runs + ' of ' + job.count;
    $('moves-used').textContent = n.movesMean.toFixed(1) + ' of ' + state.level.moves + (n.p90 !== undefined ? ' (90 %: ' + n.p90 + ')' : '');
    $('moves-left').textContent = n.wins ? n.movesLeftMean.toFixed(1) : '–';
    $('stars').textContent = !job.reference ? 'none without a reference score'
      : n.wins ? n.stars.map((s, i) => i + '★\u00a0' + Math.round(100 * s) + '\u00a0%').join(' ') : '–';
    $('reference').textContent = job.reference ? String(job.reference) : 'none (a level number from 1 to 202 has one)';
    $('stuck').textContent = String(n.stuck);
    if (live) $('timing').textContent = 'playing…';
  }

  function drawCurve(rate) {
    const c = $('curve');
    const g = c.getContext('2d');
    g.clearRect(0, 0, c.width, c.height);
    const left = 32, bottom = c.height - 16, top = 8, width = c.width - left - 8;
    g.strokeStyle = '#343b66';
    g.fillStyle = '#9aa3c0';
    g.font = '10px sans-serif';
    g.textAlign = 'right';
    for (const v of [0, 0.5, 1]) {
      const y = bottom - v * (bottom - top);
      g.beginPath(); g.moveTo(left, y); g.lineTo(left + width, y); g.stroke();
      g.fillText(Math.round(v * 100) + '%', left - 3, y + 3);
    }
    g.textAlign = 'center';
    g.fillText('packaged levels 1 to ' + state.curve.length, left + width / 2, c.height - 3);
    const n = state.curve.length;
    g.fillStyle = '#7d88d8';
    state.curve.forEach((r, i) => {
      g.fillRect(left + (i / Math.max(n - 1, 1)) * width - 1, bottom - r * (bottom - top) - 1, 2, 2);
    });
    if (rate === undefined) return;
    const y = bottom - rate * (bottom - top);
    g.strokeStyle = '#ffcc4d';
    g.setLineDash([4, 3]);
    g.beginPath(); g.moveTo(left, y); g.lineTo(left + width, y); g.stroke();
    g.setLineDash([]);
    if (state.number >= 1 && state.number <= n) {
      g.fillStyle = '#ffcc4d';
      g.beginPath();
      g.arc(left + ((state.number - 1) / Math.max(n - 1, 1)) * width, y, 4, 0, 2 * Math.PI);
      g.fill();
    }
    const harder = state.curve.filter((r) => r > rate).length;
    $('curve-text').textContent = n ? 'Harder than ' + Math.round((100 * harder) / n) + ' % of the ' + n + ' packaged levels (their win rates at 100 plays).' : '';
  }

  function showProblems() {
    const list = $('problems');
    list.textContent = '';
    for (const p of state.problems) {
      const li = document.createElement('li');
      li.textContent = p.line;
      if (p.cell) {
        li.className = 'cell';
        li.addEventListener('click', () => {
          state.flash = p.cell;
          drawBoard();
          setTimeout(() => { state.flash = null; drawBoard(); }, 900);
        });
      }
      list.append(li);
    }
    const s = $('check-summary');
    s.textContent = state.problems.length === 0 ? 'no problem' : state.problems.length + (state.problems.length === 1 ? ' problem' : ' problems');
    s.className = 'small ' + (state.problems.length === 0 ? 'ok' : 'bad');
  }

  // ------------------------------------------------------------ open and save

  function numberOfName(name) {
    const m = /level_([0-9]{3})\.txt$/.exec(name);
    return m ? Number(m[1]) : 0;
  }

  // Opens a level text: the check reads it first, and a text it cannot read
  // as a level file is refused with the check's own words.
  function open(text, name, number) {
    return new Promise((resolve) => {
      const id = ++jobId;
      const listen = (e) => {
        if (e.data.type !== 'check' || e.data.id !== id) return;
        workers[0].removeEventListener('message', listen);
        const reading = e.data.problems.filter((p) => p.reading);
        const read = L.read(text);
        if (reading.length > 0 || read.error) {
          message('Cannot open ' + name + ': ' + (reading.length ? reading.map((p) => p.text).join('; ') : read.error), true);
          resolve(false);
          return;
        }
        const before = state.text;
        state.level = read.level;
        state.name = name;
        state.number = number;
        $('file-name').textContent = name;
        state.text = '';
        changed();
        if (before) {
          state.undo.push(before);
          state.redo = [];
        }
        updateButtons();
        message('');
        resolve(true);
      };
      workers[0].addEventListener('message', listen);
      workers[0].postMessage({ type: 'check', id, number, text, planets: '' });
    });
  }

  function openFile(file) {
    const reader = new FileReader();
    reader.onload = () => {
      const bytes = new Uint8Array(reader.result);
      // Level files are ASCII; anything else reaches the check as it is.
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      open(text, file.name, numberOfName(file.name));
    };
    reader.readAsArrayBuffer(file);
  }

  function saveName() {
    if (state.number > 0) return 'level_' + String(state.number).padStart(3, '0') + '.txt';
    return /\.txt$/.test(state.name) ? state.name : 'level.txt';
  }
  // The file's bytes: a file read byte by byte (characters 0 to 255) is written back the
  // same, whatever bytes it held.
  function bytesOf(text) {
    if (!/^[\u0000-\u00ff]*$/.test(text)) return new TextEncoder().encode(text);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  function save() {
    const blob = new Blob([bytesOf(state.text)], { type: 'text/plain' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = saveName();
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    message('saved ' + a.download);
  }

  $('open').addEventListener('change', (e) => {
    if (e.target.files[0]) openFile(e.target.files[0]);
    e.target.value = '';
  });
  $('save').addEventListener('click', save);

  // ------------------------------------------------------------ play it
  // The browser game beside the page (game/, copied there by ./scripts/editor once
  // ./scripts/web has built it) plays the level as drawn from its goals popup, on a scratch
  // profile: the text and number go in its address, and the player's saved progress is not
  // touched.
  const kHowToBuildTheGame = 'The browser game is not built: run ./scripts/web --build-only, then ./scripts/editor again';
  let gameBuilt = null;
  function gameIsBuilt() {
    if (gameBuilt === null) {
      gameBuilt = fetch('game/vantile.wasm', { method: 'HEAD' }).then((r) => r.ok, () => false);
    }
    return gameBuilt;
  }
  function gameAddress() {
    const number = state.number >= 1 && state.number <= 999 ? '&number=' + state.number : '';
    return 'game/?level=' + encodeURIComponent(state.text) + number;
  }
  $('play').addEventListener('click', async () => {
    if (!(await gameIsBuilt())) {
      message(kHowToBuildTheGame, true);
      return;
    }
    if (!window.open(gameAddress(), '_blank')) message('The browser blocked the game\'s tab: allow pop-ups for this page', true);
  });
  $('new').addEventListener('click', () => {
    const before = state.text;
    state.level = L.blank();
    state.name = 'new level';
    state.number = 0;
    $('file-name').textContent = state.name;
    state.text = '';
    changed();
    state.undo.push(before);
    state.redo = [];
    updateButtons();
  });
  let dragDepth = 0;
  document.addEventListener('dragenter', (e) => { e.preventDefault(); dragDepth++; $('drop').hidden = false; });
  document.addEventListener('dragleave', () => { if (--dragDepth <= 0) { dragDepth = 0; $('drop').hidden = true; } });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    dragDepth = 0;
    $('drop').hidden = true;
    if (e.dataTransfer.files[0]) openFile(e.dataTransfer.files[0]);
  });

  // ------------------------------------------------------------ start

  function levelPath(n) {
    return 'levels/level_' + String(n).padStart(3, '0') + '.txt';
  }

  async function start() {
    const [words, curve] = await Promise.all([
      fetch('words.json').then((r) => r.json()),
      fetch('curve.json').then((r) => r.json()),
      loadAtlas(),
    ]);
    state.words = words;
    state.curve = curve.map((line) => line.win_rate);
    // The packaged levels' lines carry their reference scores; other numbers have none.
    for (const line of curve) referenceTable[line.level] = line.reference;
    buildPalette();
    drawCurve();
    await new Promise((resolve) => (ready > 0 ? resolve() : onReady.push(resolve)));
    const asked = Number(new URLSearchParams(location.search).get('level'));
    let opened = false;
    if (asked >= 1) {
      const r = await fetch(levelPath(asked));
      if (r.ok) opened = await open(await r.text(), 'level_' + String(asked).padStart(3, '0') + '.txt', asked);
      else message('there is no packaged level ' + asked, true);
    }
    if (!opened) {
      state.level = L.blank();
      $('file-name').textContent = state.name;
      state.text = '';
      changed();
    }
    state.undo = [];
    updateButtons();
    if (!(await gameIsBuilt())) $('play').title = kHowToBuildTheGame;
  }

  // For the tests and for curious designers in the console.
  self.editor = {
    get text() { return state.text; },
    get figures() { return state.figures; },
    get line() { return state.line; },
    get running() { return state.running; },
    get problems() { return state.problems; },
    get workers() { return workers.length; },
    get stale() { return state.stale; },
    open: (text, name) => open(text, name || 'level.txt', numberOfName(name || '')),
    choose: (id) => choose(TOOLS.find((t) => t.id === id)),
    read: (text) => L.read(text),
    write: (level) => L.write(level),
    started: start(),
  };
})();
