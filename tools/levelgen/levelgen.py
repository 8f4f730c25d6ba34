#!/usr/bin/env python3
"""Writes the packaged level files from the designs in designs.py.

    tools/levelgen/levelgen.py                 # every level into assets/levels
    tools/levelgen/levelgen.py --levels 13-40  # only these
    tools/levelgen/levelgen.py --out DIR       # into another folder
    tools/levelgen/levelgen.py --check         # compare with the committed files

A design names a board outline, overlays (blockers, floor tiles, special
pieces, walkers, power-ups, hidden items) laid over it from masks, the goals,
the number of colours and the level's mascot and planet. The generator colours
the remaining cells so that the start board holds no ready-made match and
offers several moves, and writes the file. The move limit of each level comes
from moves.json, which tune.py fills from simulated plays. The same inputs
always give the same files.

The build never runs this script; the level files are committed.
"""

import argparse
import json
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from shapes import MASKS, SHAPES  # noqa: E402
from designs import DESIGNS  # noqa: E402

REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
MOVES_FILE = os.path.join(HERE, "moves.json")
FLOORS_FILE = os.path.join(HERE, "floors.json")

BLOCKERS = {21, 22, 23, 24, 25, 26, 27, 55}
BOTTOMS = {31, 32, 34, 35}
OBJECTS = {7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 51, 52}
POWERS = {"b", "h", "v", "x"}


class Cell:
    __slots__ = ("enabled", "blocker", "empty", "obj", "colour", "power", "bottom", "hidden")

    def __init__(self):
        self.enabled = False
        self.blocker = None  # token part, e.g. "22#2"
        self.empty = False  # no piece under the blocker
        self.obj = None  # special kind as text ("7", "13", "?", "10"), None = a colour
        self.colour = 0
        self.power = None  # "b", "h", "v", "x" on a coloured piece
        self.bottom = None  # token part, e.g. "34#2"
        self.hidden = None  # group letter

    def has_piece(self):
        return self.enabled and not self.empty

    def matchable(self):
        """A coloured piece that can take part in a match on the start board."""
        return self.enabled and not self.empty and self.blocker is None and self.obj is None


def kind_of(part):
    return int(part.split("#")[0].rstrip("_"))


def load_numbers(path):
    """A json file of level number -> number (moves.json, floors.json)."""
    if os.path.exists(path):
        with open(path) as f:
            return {int(k): v for k, v in json.load(f).items()}
    return {}


def load_moves():
    return load_numbers(MOVES_FILE)


def grid_of(design):
    """The 9 x 9 cells of a design, indexed [x][y], before colouring."""
    shape = SHAPES[design["shape"]]
    cells = [[Cell() for _ in range(9)] for _ in range(9)]
    for row in range(9):
        y = 8 - row
        for x in range(9):
            cells[x][y].enabled = shape[row][x] == "X"
    used_letters = set()
    for mask_name, code in design.get("layers", []):
        mask = shifted(mask_name)
        letters = {}
        for row in range(9):
            y = 8 - row
            for x in range(9):
                ch = mask[row][x]
                if ch == ".":
                    continue
                c = cells[x][y]
                if code == "off":
                    c.enabled = False
                    continue
                if not c.enabled:
                    continue
                apply_code(c, code, ch, letters, used_letters)
    for column in cells:
        for c in column:
            # Growing blockers from the file never break: nothing under them could be
            # collected, so they stand on bare cells.
            if c.blocker and kind_of(c.blocker) in (26, 27):
                c.bottom, c.hidden = None, None
            if c.hidden and not c.bottom:
                c.hidden = None
    return cells


def shifted(mask_name):
    """A mask by name; "ring1@-1" is the mask moved one column to the left
    (for the boards narrower than nine columns, which start at column 0)."""
    name, _, shift = mask_name.partition("@")
    rows = MASKS[name]
    dx = int(shift or 0)
    out = []
    for r in rows:
        out.append("".join(r[x - dx] if 0 <= x - dx < 9 else "." for x in range(9)))
    return out


def apply_code(c, code, ch, letters, used_letters):
    if code == "H":  # hidden item groups: one per mask letter
        if ch not in letters:
            letter = next(l for l in "abcdefghijklmnopqrstuvwxyz" if l not in used_letters)
            used_letters.add(letter)
            letters[ch] = letter
        c.hidden = letters[ch]
        return
    if code == "plain":
        c.obj, c.power, c.empty = None, None, False
        return
    if code in POWERS:
        c.obj, c.power, c.empty = None, code, False
        return
    if code == "?":
        c.obj, c.power, c.empty = "?", None, False
        return
    k = kind_of(code)
    if k in BLOCKERS:
        c.blocker = code.rstrip("_")
        c.empty = code.endswith("_")
        if c.empty:
            c.obj, c.power = None, None
    elif k in BOTTOMS:
        c.bottom = code
    elif k in OBJECTS:
        c.obj, c.power, c.empty = str(k), None, False
    else:
        raise ValueError("unknown layer code " + code)


def colours_of(design):
    colours = design.get("colors", 5)
    if isinstance(colours, int):
        return {k: 1 for k in range(1, colours + 1)}
    return dict(colours)


def makes_match(cells, x, y, colour):
    """Would a coloured piece at (x, y) finish a run of three or a square with
    the pieces coloured so far (left of it in its row, and the rows above)?"""

    def same(ax, ay):
        if not (0 <= ax < 9 and 0 <= ay < 9):
            return False
        c = cells[ax][ay]
        return c.matchable() and c.colour == colour

    if same(x - 1, y) and same(x - 2, y):
        return True
    if same(x, y + 1) and same(x, y + 2):
        return True
    if same(x - 1, y) and same(x, y + 1) and same(x - 1, y + 1):
        return True
    return False


def any_match(cells):
    def col(x, y):
        if not (0 <= x < 9 and 0 <= y < 9):
            return None
        c = cells[x][y]
        return c.colour if c.matchable() else None

    for x in range(9):
        for y in range(9):
            k = col(x, y)
            if k is None:
                continue
            if col(x + 1, y) == k and col(x + 2, y) == k:
                return True
            if col(x, y + 1) == k and col(x, y + 2) == k:
                return True
            if col(x + 1, y) == k and col(x, y + 1) == k and col(x + 1, y + 1) == k:
                return True
    return False


def count_moves(cells):
    """Swaps of two neighbouring pieces that make a run of three (a lower
    bound of what the game offers)."""

    def movable(x, y):
        return 0 <= x < 9 and 0 <= y < 9 and cells[x][y].has_piece() and cells[x][y].blocker is None

    def run_at(x, y):
        c = cells[x][y]
        if not c.matchable():
            return False
        k = c.colour

        def same(ax, ay):
            return 0 <= ax < 9 and 0 <= ay < 9 and cells[ax][ay].matchable() and cells[ax][ay].colour == k

        for dx, dy in ((1, 0), (0, 1)):
            n = 1
            i = 1
            while same(x + dx * i, y + dy * i):
                n, i = n + 1, i + 1
            i = 1
            while same(x - dx * i, y - dy * i):
                n, i = n + 1, i + 1
            if n >= 3:
                return True
        return False

    def swap(a, b):
        ca, cb = cells[a[0]][a[1]], cells[b[0]][b[1]]
        for f in ("obj", "colour", "power"):
            va, vb = getattr(ca, f), getattr(cb, f)
            setattr(ca, f, vb)
            setattr(cb, f, va)

    moves = 0
    for x in range(9):
        for y in range(9):
            for dx, dy in ((1, 0), (0, 1)):
                a, b = (x, y), (x + dx, y + dy)
                if not (movable(*a) and movable(*b)):
                    continue
                ca, cb = cells[a[0]][a[1]], cells[b[0]][b[1]]
                if ca.power and cb.power and ca.obj is None and cb.obj is None:
                    moves += 1
                    continue
                if (ca.obj == "10" and cb.matchable()) or (cb.obj == "10" and ca.matchable()):
                    moves += 1
                    continue
                swap(a, b)
                if run_at(*a) or run_at(*b):
                    moves += 1
                swap(a, b)
    return moves


def colour_cells(cells, colours, rng):
    kinds = sorted(colours)
    for y in range(8, -1, -1):
        for x in range(9):
            c = cells[x][y]
            if not c.has_piece() or c.obj is not None:
                continue
            options = [k for k in kinds if c.blocker is not None or not makes_match(cells, x, y, k)]
            if not options:
                return False
            c.colour = rng.choice(options)
    return True


def supply_holes(cells, with_blockers):
    """Enabled cells that falling pieces can never reach (the board's refill
    rule: straight from above, or diagonally past an obstacle)."""
    supply = [[0] * 10 for _ in range(9)]

    def blocked(x, y):
        return with_blockers and cells[x][y].blocker is not None

    for y in range(8, -1, -1):
        for x in range(9):
            c = cells[x][y]
            if not c.enabled or blocked(x, y):
                supply[x][y] = 0
            elif y == 8 or supply[x][y + 1] > 0:
                supply[x][y] = 2
            elif (x < 8 and supply[x + 1][y + 1] > 0) or (x > 0 and supply[x - 1][y + 1] > 0):
                supply[x][y] = 1
    return [(x, y) for x in range(9) for y in range(9)
            if cells[x][y].enabled and not blocked(x, y) and supply[x][y] == 0]


# ---------------------------------------------------------------- tutorials

WALKERS = {"13", "14", "15", "16", "17", "18", "19"}


def runs_after_swap(cells, a, b):
    """The cells of the runs of three or more that swapping a and b makes
    (through a or b), or an empty set. The cells are left as they were."""

    def colour(x, y):
        if not (0 <= x < 9 and 0 <= y < 9):
            return None
        c = cells[x][y]
        return c.colour if c.matchable() else None

    ca, cb = cells[a[0]][a[1]], cells[b[0]][b[1]]
    fields = ("obj", "colour", "power")
    saved = [(getattr(ca, f), getattr(cb, f)) for f in fields]
    for f, (va, vb) in zip(fields, saved):
        setattr(ca, f, vb)
        setattr(cb, f, va)
    found = set()
    for x, y in (a, b):
        k = colour(x, y)
        if k is None:
            continue
        for dx, dy in ((1, 0), (0, 1)):
            run = [(x, y)]
            for sign in (1, -1):
                i = 1
                while colour(x + sign * dx * i, y + sign * dy * i) == k:
                    run.append((x + sign * dx * i, y + sign * dy * i))
                    i += 1
            if len(run) >= 3:
                found.update(run)
    for f, (va, vb) in zip(fields, saved):
        setattr(ca, f, va)
        setattr(cb, f, vb)
    return found


def movable(cells, x, y):
    return 0 <= x < 9 and 0 <= y < 9 and cells[x][y].has_piece() and cells[x][y].blocker is None


def neighbours(x, y):
    return [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
            if 0 <= x + dx < 9 and 0 <= y + dy < 9]


def shown_by(cells, teach, a, b):
    """What the swap a-b shows of the mechanic `teach`: (how much of it the
    swap reaches, the cells the tutorial leaves uncovered), or None when the
    swap does not show it at all."""
    ca, cb = cells[a[0]][a[1]], cells[b[0]][b[1]]
    if teach == "pair":
        if ca.power and cb.power and ca.obj is None and cb.obj is None:
            return 1, {a, b}
        return None
    if teach == "10":
        if (ca.obj == "10" and cb.matchable()) or (cb.obj == "10" and ca.matchable()):
            return 1, {a, b}
        return None
    run = runs_after_swap(cells, a, b)
    if not run:
        return None
    touched = set()
    if teach == "c6":
        # The sixth colour: the run itself is of it (it takes its place or
        # moves into it).
        for x, y in run:
            src = cells[b[0]][b[1]] if (x, y) == a else cells[a[0]][a[1]] if (x, y) == b else cells[x][y]
            if src.colour == 6 and src.obj is None:
                touched.add((x, y))
        return (len(touched), run | {a, b}) if touched else None
    if teach in POWERS:
        # The power piece is one of the run (it keeps its place or moves into it).
        for x, y in run:
            c = cells[x][y]
            src = cells[b[0]][b[1]] if (x, y) == a else cells[a[0]][a[1]] if (x, y) == b else c
            if src.power == teach:
                touched.add((x, y))
        return (len(touched), run | {a, b}) if touched else None
    k = int(teach) if teach.isdigit() else teach
    if k in (26, 27):
        # The start board grows once before the first move, onto a cell next to
        # a root, so the swap keeps two cells away from every root (the shoot
        # cannot reach it) and shows the roots three cells away.
        roots = [(x, y) for x in range(9) for y in range(9)
                 if cells[x][y].enabled and cells[x][y].blocker and kind_of(cells[x][y].blocker) == k]
        near = run | {a, b}
        if any(abs(x - rx) + abs(y - ry) <= 2 for x, y in near for rx, ry in roots):
            return None
        touched = {(rx, ry) for rx, ry in roots
                   if any(abs(x - rx) + abs(y - ry) == 3 for x, y in near)}
        return (len(touched), near | touched) if touched else None
    if str(k) in WALKERS:
        # Walkers step once as the start board settles, onto a neighbour and
        # leaving their trail behind, so the swap keeps two cells away from
        # every walker (the step cannot spoil it) and shows the walkers two
        # cells away, next to where they may step.
        walkers = [(x, y) for x in range(9) for y in range(9)
                   if cells[x][y].enabled and cells[x][y].obj == str(k)]
        near = run | {a, b}
        if any(abs(x - wx) + abs(y - wy) <= 1 for x, y in near for wx, wy in walkers):
            return None
        touched = {(wx, wy) for wx, wy in walkers
                   if any(abs(x - wx) + abs(y - wy) == 2 for x, y in run)}
        return (len(touched), near | touched) if touched else None
    for x, y in run:
        c = cells[x][y]
        if k in BOTTOMS and c.bottom and kind_of(c.bottom) == k:
            touched.add((x, y))
        elif k == 41 and c.hidden:
            touched.add((x, y))
        elif k == 51:
            # A piece under a carried one: clearing it lets the carried piece fall.
            for above in range(y + 1, 9):
                o = cells[x][above]
                if o.enabled and o.obj == "51":
                    touched.add((x, above))
                    break
        elif k in BLOCKERS or k == "?" or str(k) in OBJECTS_TEXT:
            for nx, ny in neighbours(x, y):
                o = cells[nx][ny]
                if not o.enabled:
                    continue
                if k in BLOCKERS and o.blocker and kind_of(o.blocker) == k:
                    touched.add((nx, ny))
                elif k == "?" and o.obj == "?" and o.blocker is None:
                    touched.add((nx, ny))
                elif str(k) == o.obj and o.blocker is None:
                    touched.add((nx, ny))
    if not touched:
        return None
    return len(touched), run | {a, b} | touched


OBJECTS_TEXT = {str(k) for k in OBJECTS}


def tutorial_swap(cells, teach):
    """The one-step tutorial of a level that introduces `teach` (a kind, a
    power-up letter, "10" for the magic piece or "pair" for two power-ups):
    the swap that shows the most of it, first in board order among equals,
    with the cells to leave uncovered; None when no swap shows it."""
    best = None
    for x in range(9):
        for y in range(9):
            for dx, dy in ((1, 0), (0, 1)):
                a, b = (x, y), (x + dx, y + dy)
                if not (movable(cells, *a) and movable(cells, *b)):
                    continue
                got = shown_by(cells, teach, a, b)
                if got is not None and (best is None or got[0] > best[0]):
                    best = (got[0], a, b, got[1])
    if best is None:
        return None
    _, a, b, open_cells = best
    return a, b, sorted(open_cells)


def tutorial_text(step):
    a, b, open_cells = step
    cells = " ".join("%d %d" % c for c in open_cells)
    return "1\n%d %s\n%d %d %d %d" % (len(open_cells), cells, a[0], a[1], b[0], b[1])


# ---------------------------------------------------------------- points floors

# A level whose wins score too little against its reference gets a points floor:
# a floor goal the designs did not draw, sized by tune.py --stars (floors.json).
# It is a goal like any other (the level asks for all of it), so its points come
# from play, and it is laid in one of a few pictures so that levels do not look
# alike under the same tiles.
POINTS_FLOOR_KINDS = (31, 32, 34, 35)


_FLOOR_USES = {}


def floor_uses():
    """Floor kind -> the levels whose designs lay it (cached)."""
    if not _FLOOR_USES:
        for d in DESIGNS:
            if "text" in d:
                kinds = {int(p.split("#")[0]) for tok in d["text"].split() for p in tok.split("/")
                         if p[:2].isdigit() and int(p[:2]) in BOTTOMS}
            else:
                cells = grid_of(d)
                kinds = {kind_of(c.bottom) for col in cells for c in col if c.enabled and c.bottom}
            for k in kinds:
                _FLOOR_USES.setdefault(k, []).append(d["n"])
    return _FLOOR_USES


def points_floor_kind(design, cells):
    """The floor kind a level's points floor is laid with: no goal yet, no
    kind a walker of the level lays, and a kind the map shows in the thirty
    levels before (so a points floor never brings back a kind long away); a
    kind the board does not show yet if there is one, one-layer kinds first;
    None when no kind is left."""
    pieces = {cells[x][y].obj for x in range(9) for y in range(9) if cells[x][y].enabled}
    laid = {31} if "19" in pieces else set()
    if "14" in pieces:
        laid.add(32)
    used = {kind_of(cells[x][y].bottom) for x in range(9) for y in range(9)
            if cells[x][y].enabled and cells[x][y].bottom}
    n = design["n"]
    recent = {k for k, levels in floor_uses().items()
              if any(n - REMIND_AFTER <= m < n for m in levels)}
    allowed = [k for k in POINTS_FLOOR_KINDS
               if k not in design["goals"] and k not in laid and k in recent]
    for k in allowed:
        if k not in used:
            return k
    return allowed[0] if allowed else None


def _floor_order(n, mx, my):
    """The picture a level's points floor grows in, by level number: the key
    that orders the free cells (a smaller floor is the start of a larger one)."""
    pictures = [
        lambda x, y: ((x - mx) ** 2 + (y - my) ** 2, x, y),  # a patch in the middle
        lambda x, y: (y, abs(x - mx), x),  # rows from the bottom up
        lambda x, y: ((x + y) % 2, (x - mx) ** 2 + (y - my) ** 2, x, y),  # a chequer
        lambda x, y: (-abs(x - mx), y, x),  # columns from the sides in
        lambda x, y: (abs(abs(x - mx) - abs(y - my)), abs(x - mx) + abs(y - my), x, y),  # an X
        lambda x, y: (-max(abs(x - mx), abs(y - my)), y, x),  # a frame from the edge in
        lambda x, y: (y % 2, y, abs(x - mx), x),  # stripes, every second row
    ]
    return pictures[n % len(pictures)]


def points_floor_cells(cells, n, level=0):
    """The first n cells a points floor covers: cells without a floor tile and
    away from the growth roots, in the order of the level's picture (ties in
    board order), so a larger floor grows out of a smaller one."""
    # Growth covers the cells next to its roots first, and a tile under a grown
    # blocker cannot be hit: the floor keeps three cells away from every root.
    roots = [(x, y) for x in range(9) for y in range(9)
             if cells[x][y].enabled and cells[x][y].blocker
             and kind_of(cells[x][y].blocker) in (26, 27)]
    free = [(x, y) for x in range(9) for y in range(9)
            if cells[x][y].enabled and cells[x][y].bottom is None
            and all(abs(x - rx) + abs(y - ry) > 2 for rx, ry in roots)]
    xs = [x for x in range(9) for y in range(9) if cells[x][y].enabled]
    ys = [y for x in range(9) for y in range(9) if cells[x][y].enabled]
    mx = (min(xs) + max(xs)) / 2.0
    my = (min(ys) + max(ys)) / 2.0
    order = _floor_order(level, mx, my)
    free.sort(key=lambda c: order(*c))
    return free[:n]


def lay_points_floor(design, cells, n):
    """Lays n tiles of points floor (at most the free cells) and returns its
    kind and the number laid, for the goals (None, 0 for no floor)."""
    if n <= 0:
        return None, 0
    kind = points_floor_kind(design, cells)
    if kind is None:
        raise SystemExit("level %d: no floor kind left for a points floor" % design["n"])
    laid = points_floor_cells(cells, n, design["n"])
    for x, y in laid:
        cells[x][y].bottom = str(kind)
    return kind, len(laid)


def token(c):
    if not c.enabled:
        return "."
    parts = []
    if c.blocker:
        parts.append(c.blocker)
    if not c.empty:
        if c.obj is not None:
            parts.append(c.obj)
        else:
            parts.append(str(c.colour))
            if c.power:
                parts.append(c.power)
    if c.bottom:
        parts.append(c.bottom)
    if c.hidden:
        parts.append("41" + c.hidden)
    if c.empty and c.blocker:
        parts.append("_")
    return "/".join(parts)


def count_all(cells, kind):
    n = 0
    groups = set()
    for x in range(9):
        for y in range(9):
            c = cells[x][y]
            if not c.enabled:
                continue
            if c.blocker and kind_of(c.blocker) == kind:
                n += 1
            if c.bottom and kind_of(c.bottom) == kind:
                n += 1
            if c.has_piece() and c.obj is not None and c.obj != "?" and int(c.obj) == kind:
                n += 1
            if kind == 41 and c.hidden and c.bottom:
                groups.add(c.hidden)
    return len(groups) if kind == 41 else n


def build(design, moves, floors=0):
    n = design["n"]
    if "text" in design:  # a level kept as written by hand
        head, rest = design["text"].split("\n", 1)
        seed, _, mascot, planet = head.split()
        return "%s %d %s %s\n%s" % (seed, moves, mascot, planet, rest)
    colours = colours_of(design)
    # A design may skip colourings whose tutorial the settled start board spoils
    # (a walker's first step or its trail can set off a match under the swap).
    skip = design.get("skip_colourings", 0)
    for attempt in range(skip, skip + 500):
        cells = grid_of(design)
        rng = random.Random(n * 7919 + attempt * 104729)
        if not colour_cells(cells, colours, rng):
            continue
        if any_match(cells):
            continue
        if count_moves(cells) < design.get("min_moves", 3):
            continue
        tutorial = None
        shown = design.get("teach") or design.get("remind")
        if shown:
            tutorial = tutorial_swap(cells, shown)
            if tutorial is None:
                continue
        break
    else:
        raise SystemExit("level %d: no start board without matches and with moves" % n)

    for x in range(9):
        for y in range(9):
            c = cells[x][y]
            if c.enabled and c.obj == "51" and y == 0:
                raise SystemExit("level %d: a carried piece starts on the bottom row" % n)
            if c.enabled and c.blocker and c.obj in ("13", "14", "15", "16", "17", "18", "19"):
                raise SystemExit("level %d: a walker under a blocker at %d,%d" % (n, x, y))
    holes = supply_holes(cells, False)
    if holes:
        raise SystemExit("level %d: cells the refill never reaches: %s" % (n, holes))
    # The points floor goes down first: it is a goal of its own.
    floor_kind, floor_tiles = lay_points_floor(design, cells, floors)
    goals = {}
    for kind, count in design["goals"].items():
        goals[kind] = count_all(cells, kind) if count == "all" else count
        if goals[kind] <= 0:
            raise SystemExit("level %d: goal %d has nothing to collect" % (n, kind))
    if floor_tiles:
        goals[floor_kind] = floor_tiles
    lines = ["%d %d %s %s" % (1000 + n, moves, design["mascot"], design["planet"])]
    lines.append(" ".join([str(len(colours))] + ["%d %d" % kv for kv in sorted(colours.items())]))
    lines.append(" ".join([str(len(goals))] + ["%d %d" % kv for kv in goals.items()]))
    for y in range(8, -1, -1):
        lines.append(" ".join(token(cells[x][y]) for x in range(9)))
    lines.append(tutorial_text(tutorial) if tutorial else "0")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- near-copies

# Two levels whose board, blockers and objects agree on this share of the
# cells that carry any of them are one level twice: the check refuses them.
NEAR_COPY_SHARE = 0.80


def layout_of(text):
    """The layout of a level file's grid: per cell (x, y) either None (a cell
    with nothing but a coloured piece) or what a player sees there: "off" for a
    missing cell, else (blocker kind, object, relic), where the object is a
    special piece's kind or a placed power-up's letter. Stages, colours and
    floor tiles are left out: they change a look or a count, not the board the
    player plays on."""
    tokens = text.split()
    n_colours = int(tokens[4])
    at = 5 + 2 * n_colours
    n_goals = int(tokens[at])
    at += 1 + 2 * n_goals
    grid = tokens[at:at + 81]
    out = {}
    for i, tok in enumerate(grid):
        x, y = i % 9, 8 - i // 9
        if tok == ".":
            out[(x, y)] = "off"
            continue
        blocker = obj = 0
        relic = False
        for part in tok.split("/"):
            if part in ("_", ""):
                continue
            if part in POWERS:
                obj = part
                continue
            if part == "?":
                obj = 100
                continue
            if len(part) == 3 and part[0] == "4" and not part[2].isdigit():
                relic = True
                continue
            k = int(part.split("#")[0])
            if k in BLOCKERS:
                blocker = k
            elif k in OBJECTS:
                obj = k
        sig = (blocker, obj, relic)
        out[(x, y)] = None if sig == (0, 0, False) else sig
    return out


def agreement(a, b):
    """The share of the cells that carry anything on either layout where both
    agree (1.0 for two bare full boards)."""
    cells = [c for c in a if a[c] is not None or b[c] is not None]
    if not cells:
        return 1.0
    return sum(1 for c in cells if a[c] == b[c]) / len(cells)


# A map of many board shapes: at least this many outlines, and at most this share
# of the levels on the full nine by nine board.
MIN_SHAPES = 40
MAX_FULL_SHARE = 1.0 / 3.0


def outline_of(layout):
    """The missing cells of a layout: its board's outline."""
    return frozenset(c for c, v in layout.items() if v == "off")


def shape_problems(layouts):
    """What the map's outlines lack, as lines for --check (none when it is varied)."""
    outlines = [outline_of(lay) for lay in layouts.values()]
    problems = []
    if len(set(outlines)) < MIN_SHAPES:
        problems.append("the map has %d board outlines, fewer than %d" % (len(set(outlines)), MIN_SHAPES))
    full = sum(1 for o in outlines if not o)
    if full > MAX_FULL_SHARE * len(outlines):
        problems.append("%d of %d levels use the full board, more than one in three"
                        % (full, len(outlines)))
    return problems


def near_copies(layouts):
    """Pairs (n, m, share) of levels whose layouts agree on NEAR_COPY_SHARE or more."""
    found = []
    numbers = sorted(layouts)
    for i, n in enumerate(numbers):
        for m in numbers[i + 1:]:
            share = agreement(layouts[n], layouts[m])
            if share >= NEAR_COPY_SHARE:
                found.append((n, m, share))
    return found


# ---------------------------------------------------------------- mechanics along the map

# What a walker leaves behind shows that kind too (the sixth colour as "c6").
LAID_BY = {"13": "12", "14": "32", "19": "31", "16": "c6", "18": "c6"}
# A mechanic is used again at least once in every stretch of this many levels
# for this many levels after it is taught, and a mechanic that comes back after
# more than REMIND_AFTER levels away is shown again with a one-step reminder.
KEEP_STRETCH, KEEP_FOR, REMIND_AFTER = 20, 60, 30


def mechanics_of(text):
    """The mechanics a level file shows: blocker, floor and special piece
    kinds as text ("22", "35", "51", "?"), "41" for relics, what its walkers
    leave, and "c6" when the sixth colour falls in."""
    tokens = text.split()
    n_colours = int(tokens[4])
    kinds = {int(tokens[5 + 2 * i]) for i in range(n_colours)}
    at = 5 + 2 * n_colours
    at += 1 + 2 * int(tokens[at])
    found = {"c6"} if 6 in kinds else set()
    for tok in tokens[at:at + 81]:
        for part in tok.split("/"):
            if part in ("_", ".", "") or part in POWERS:
                continue
            if part == "?":
                found.add("?")
            elif len(part) == 3 and part[0] == "4" and not part[2].isdigit():
                found.add("41")
            elif int(part.split("#")[0]) >= 7:
                found.add(str(int(part.split("#")[0])))
    for walker, laid in LAID_BY.items():
        if walker in found:
            found.add(laid)
    return found


def mechanic_problems(designs, texts):
    """What the map's teaching lacks, as lines for --check: a mechanic first
    shown without its tutorial (teach=) or beside another new one, one left
    out of a stretch of KEEP_STRETCH levels within KEEP_FOR levels of its
    first level, and one that comes back after more than REMIND_AFTER levels
    without its reminder (remind=). Levels kept as written by hand teach what
    their own tutorials show and are not judged."""
    problems = []
    uses = {}
    for d in designs:
        for m in mechanics_of(texts[d["n"]]):
            uses.setdefault(m, []).append(d["n"])
    by_n = {d["n"]: d for d in designs}
    new_at = {}
    for m, levels in uses.items():
        new_at.setdefault(levels[0], []).append(m)
    for n, ms in sorted(new_at.items()):
        d = by_n[n]
        if "text" in d:
            continue
        if len(ms) > 1:
            problems.append("level %d: shows %s for the first time; one new thing per level"
                            % (n, " and ".join(sorted(ms))))
        for m in ms:
            if d.get("teach") != m:
                problems.append("level %d: first shows %s without teaching it (teach=)" % (n, m))
    last = max(by_n)
    for m, levels in sorted(uses.items()):
        first = levels[0]
        for start in range(first, min(first + KEEP_FOR, last), KEEP_STRETCH):
            end = min(start + KEEP_STRETCH, last)
            if not any(start < n <= end for n in levels):
                problems.append("%s: taught on level %d but not used on levels %d to %d"
                                % (m, first, start + 1, end))
        for before, n in zip(levels, levels[1:]):
            if n - before > REMIND_AFTER and by_n[n].get("remind") != m:
                problems.append("level %d: %s comes back after %d levels without a reminder "
                                "(remind=)" % (n, m, n - before))
    for d in designs:
        if d.get("teach") and d.get("remind"):
            problems.append("level %d: one tutorial step per level (teach= or remind=)" % d["n"])
    return problems


def parse_range(text, last):
    if not text:
        return 1, last
    a, _, b = text.partition("-")
    return int(a), int(b or a)


def main():
    ap = argparse.ArgumentParser(description="Writes the level files from designs.py.")
    ap.add_argument("--out", default=os.path.join(REPO, "assets", "levels"))
    ap.add_argument("--levels", default="")
    ap.add_argument("--check", action="store_true", help="compare with the files in --out")
    ap.add_argument("--moves", default="", help="a moves.json to use instead of the tuned one")
    ap.add_argument("--floors", default="", help="a floors.json to use instead of the tuned one")
    args = ap.parse_args()
    moves = load_moves()
    if args.moves:
        moves.update(load_numbers(args.moves))
    floors = load_numbers(FLOORS_FILE)
    if args.floors:
        floors.update(load_numbers(args.floors))
    first, last = parse_range(args.levels, len(DESIGNS))
    os.makedirs(args.out, exist_ok=True)
    differ = 0
    if args.check:
        # Near-copies are judged on the whole map, without the points floors.
        layouts = {d["n"]: layout_of(build(d, 1, 0)) for d in DESIGNS}
        # Teaching is judged on the designs too: a points floor only adds uses
        # of kinds shown in the levels just before.
        for n, m, share in near_copies(layouts):
            print("levels %d and %d: %d %% of their cells agree (a near-copy)"
                  % (n, m, round(100 * share)))
            differ += 1
        texts = {d["n"]: build(d, 1, 0) for d in DESIGNS}
        for line in mechanic_problems(DESIGNS, texts):
            print(line)
            differ += 1
        for line in shape_problems(layouts):
            print(line)
            differ += 1
    for d in DESIGNS:
        if not first <= d["n"] <= last:
            continue
        text = build(d, moves.get(d["n"], d.get("moves", 20)), floors.get(d["n"], 0))
        path = os.path.join(args.out, "level_%03d.txt" % d["n"])
        if args.check:
            old = open(path).read() if os.path.exists(path) else ""
            if old != text:
                print("differs: " + path)
                differ += 1
            continue
        with open(path, "w") as f:
            f.write(text)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
