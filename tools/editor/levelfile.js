// The level file as the editor holds it: the header, the spawn and goal lists
// in file order, the 9 by 9 cells as layers (blocker, piece, power-up, floor
// tile, hidden item group) and the tutorial, read from and written back to the
// level file format. A cell whose token this model cannot write back the same
// (an unknown code, parts after "_", a glued power-up) keeps its token as it
// was until it is painted over, so opening and saving never changes a file the
// designer did not touch. Loaded as a plain script by the page and the workers,
// and by Node.js for the tests.
(function (root) {
  'use strict';

  const POWER_UPS = ['b', 'h', 'v', 'x'];
  const BLOCKERS = [21, 22, 23, 24, 25, 26, 27, 55];
  const FLOORS = [31, 32, 34, 35];
  const PIECES = [1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 51, 52];
  // The code of a hidden item's part ("41" and the item's letter).
  const HIDDEN = 41;
  // Hits a blocker or floor tile of a kind takes (the level format's table). These tables
  // copy the game's level reader; the editor's tests hold them to it (editorKinds).
  const LAYERS = { 21: 1, 22: 3, 23: 3, 24: 3, 25: 5, 26: 1, 27: 1, 55: 5, 31: 1, 32: 1, 34: 3, 35: 4 };

  function emptyCell() {
    return { enabled: true, blocker: null, piece: null, power: null, bottom: null, hidden: null, raw: null };
  }

  // A kind with an optional stage: "22", "22#2".
  function layerPart(layer) {
    return String(layer.kind) + (layer.stage === null ? '' : '#' + layer.stage);
  }

  // The token of a cell, parts in the order the level generator writes them:
  // blocker, piece, power-up, floor tile, hidden item, then "_" for no piece.
  function cellToken(cell) {
    if (cell.raw !== null) return cell.raw;
    if (!cell.enabled) return '.';
    const parts = [];
    if (cell.blocker) parts.push(layerPart(cell.blocker));
    if (cell.piece !== null) {
      parts.push(String(cell.piece));
      if (cell.power) parts.push(cell.power);
    } else if (cell.power) {
      parts.push(cell.power);
    }
    if (cell.bottom) parts.push(layerPart(cell.bottom));
    if (cell.hidden !== null) parts.push(String(HIDDEN) + cell.hidden);
    if (cell.piece === null) parts.push('_');
    return parts.join('/');
  }

  // A "kind" or "kind#stage" part as a layer, or null when it is written otherwise.
  function readLayer(part) {
    const m = /^([1-9][0-9]*)(?:#([0-9]+))?$/.exec(part);
    if (!m) return null;
    return { kind: Number(m[1]), stage: m[2] === undefined ? null : Number(m[2]) };
  }

  // A cell token as layers; `raw` keeps the token when writing the layers back
  // would not give it again.
  function readCell(token) {
    const cell = emptyCell();
    if (token === '.') {
      cell.enabled = false;
      return cell;
    }
    let ended = false;
    for (const part of token.split('/')) {
      if (ended) break;
      if (POWER_UPS.includes(part)) {
        cell.power = part;
      } else if (part === '?') {
        cell.piece = '?';
      } else if (part === '_') {
        ended = true;
      } else if (part === '.') {
        cell.enabled = false;
        ended = true;
      } else if (part.startsWith(String(HIDDEN)) && /^[0-9]{2}[a-z]?$/.test(part)) {
        cell.hidden = part.slice(2);
      } else {
        const layer = readLayer(part);
        if (layer && BLOCKERS.includes(layer.kind)) cell.blocker = layer;
        else if (layer && FLOORS.includes(layer.kind)) cell.bottom = layer;
        else if (layer && layer.stage === null && PIECES.includes(layer.kind)) cell.piece = layer.kind;
        else cell.raw = token;
      }
    }
    if (cell.raw === null && cellToken(cell) !== token) cell.raw = token;
    return cell;
  }

  // Splits a text at whitespace.
  function tokensOf(text) {
    return text.split(/[ \t\n\r\v\f]+/).filter((t) => t.length > 0);
  }

  function wholeNumber(token) {
    return /^-?[0-9]+$/.test(token);
  }

  // Reads a level text. Answers { level } or { error } for a text that is not
  // written as a whole level file (the page shows the level check's own words
  // for those; this reader only decides).
  function read(text) {
    const tokens = tokensOf(text);
    let next = 0;
    const number = (what) => {
      if (next >= tokens.length) throw new Error('the file ends early: ' + what + ' is missing');
      const t = tokens[next++];
      if (!wholeNumber(t)) throw new Error(what + ' is not a whole number');
      return Number(t);
    };
    const word = (what) => {
      if (next >= tokens.length) throw new Error('the file ends early: ' + what + ' is missing');
      return tokens[next++];
    };
    try {
      const level = {};
      level.seed = number('the seed');
      level.moves = number('the move limit');
      level.mascot = word('the mascot');
      level.planet = word('the planet');
      level.colours = [];
      level.coloursCount = number('the spawn count');
      for (let i = 0; i < level.coloursCount; ++i) level.colours.push([number('a spawn kind'), number('a spawn weight')]);
      level.goals = [];
      level.goalsCount = number('the goal count');
      for (let i = 0; i < level.goalsCount; ++i) level.goals.push([number('a goal kind'), number('a goal count')]);
      level.cells = [];
      for (let x = 0; x < 9; ++x) level.cells.push(new Array(9));
      for (let i = 0; i < 81; ++i) {
        level.cells[i % 9][8 - Math.floor(i / 9)] = readCell(word(i + ' of 81 cells'));
      }
      level.tutorial = [];
      level.tutorialCount = number('the tutorial count');
      for (let s = 0; s < level.tutorialCount; ++s) {
        const open = [];
        const k = number('a tutorial cell count');
        for (let c = 0; c < k; ++c) open.push([number('a tutorial cell'), number('a tutorial cell')]);
        const swap = [number('a tutorial swap'), number('a tutorial swap'), number('a tutorial swap'), number('a tutorial swap')];
        level.tutorial.push({ open, swap });
      }
      if (next < tokens.length) throw new Error('tokens after the tutorial');
      return { level };
    } catch (e) {
      return { error: e.message };
    }
  }

  // The count of a list as written: a count of zero or less that skips the list is kept.
  function countOf(written, list) {
    return list.length === 0 && written <= 0 ? written : list.length;
  }

  // The level file text of a level, as the level generator lays it out.
  function write(level) {
    const lines = [];
    lines.push([level.seed, level.moves, level.mascot, level.planet].join(' '));
    const list = (count, pairs) => [countOf(count, pairs)].concat(...pairs).join(' ');
    lines.push(list(level.coloursCount, level.colours));
    lines.push(list(level.goalsCount, level.goals));
    for (let y = 8; y >= 0; --y) {
      const row = [];
      for (let x = 0; x < 9; ++x) row.push(cellToken(level.cells[x][y]));
      lines.push(row.join(' '));
    }
    lines.push(String(countOf(level.tutorialCount, level.tutorial)));
    for (const step of level.tutorial) {
      lines.push([step.open.length].concat(...step.open).join(' '));
      lines.push(step.swap.join(' '));
    }
    return lines.join('\n') + '\n';
  }

  // Cells that keep their token as written (see readCell).
  function rawCells(level) {
    const out = [];
    for (let x = 0; x < 9; ++x) {
      for (let y = 0; y < 9; ++y) if (level.cells[x][y].raw !== null) out.push([x, y]);
    }
    return out;
  }

  // A new level: a full board of four colours in diagonal stripes (no run of three), the
  // second cell of the bottom row made a 1 so that the board has a move; 20 moves.
  function blank() {
    const cells = [];
    for (let x = 0; x < 9; ++x) {
      cells.push([]);
      for (let y = 0; y < 9; ++y) {
        const cell = emptyCell();
        cell.piece = x === 1 && y === 0 ? 1 : 1 + ((x + 2 * y) % 4);
        cells[x].push(cell);
      }
    }
    return {
      seed: 1000, moves: 20, mascot: 'astronaut', planet: 'moon',
      coloursCount: 4, colours: [[1, 1], [2, 1], [3, 1], [4, 1]],
      goalsCount: 1, goals: [[1, 20]],
      cells, tutorialCount: 0, tutorial: [],
    };
  }

  function clone(level) {
    return JSON.parse(JSON.stringify(level));
  }

  const LevelFile = { read, write, readCell, cellToken, rawCells, blank, clone, emptyCell,
    POWER_UPS, BLOCKERS, FLOORS, PIECES, LAYERS, HIDDEN };
  if (typeof module !== 'undefined' && module.exports) module.exports = LevelFile;
  else root.LevelFile = LevelFile;
})(typeof self !== 'undefined' ? self : this);
