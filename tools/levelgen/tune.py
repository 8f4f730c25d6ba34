#!/usr/bin/env python3
"""Tunes the move limit of every level to the difficulty curve, by simulation.

    tools/levelgen/tune.py                    # every level, 1000 plays per try
    tools/levelgen/tune.py --levels 41-50,57  # only these
    tools/levelgen/tune.py --report           # no tuning: play the committed files once
    tools/levelgen/tune.py --stars --levels 11-20   # size the points floors (floors.json)

The bot of vantile-sim plays each level's board the same way whatever the move
limit is (it never looks at the moves left), so a play that is won with M
moves is also won with M + 1, and the win rate grows with the limit. tune.py
searches, for every level at once, the limit whose win rate comes closest to
the level's target (see target()), writes it to moves.json and regenerates
the level files. It needs a Release build (build/tools/levelsim/vantile-sim).

--stars sizes each level's points floor instead (floors.json): a floor goal
laid in one of the generator's pictures. A larger floor scores more, so the
search finds, level by level, the smallest floor with which a share of the
wins (STARS3_TARGET) earns three stars against the level's reference score;
the floor is a goal, so each trial size has its move limit tuned again.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from designs import DESIGNS, STRETCHES  # noqa: E402

# The simulator; VANTILE_SIM names another copy (e.g. one that a rebuild
# cannot replace while a long search runs).
SIM = os.environ.get("VANTILE_SIM", os.path.join(REPO, "build", "tools", "levelsim", "vantile-sim"))
MOVES_FILE = os.path.join(HERE, "moves.json")
FLOORS_FILE = os.path.join(HERE, "floors.json")
LOWEST, HIGHEST = 10, 60
# Levels meant as short puzzles (few moves, every one counts) may go lower.
PUZZLE_LOWEST = 4


def lowest(n):
    """The smallest move limit level n may get."""
    design = next(d for d in DESIGNS if d["n"] == n)
    return PUZZLE_LOWEST if design.get("puzzle") or n <= 10 else LOWEST
# Share of the wins that should earn three stars; the floor that reaches it
# leaves nearly every win above the first star (the wins' scores lie close
# together).
STARS3_TARGET = 0.15
# With --one-star, the share of the wins that should earn at least one star: for
# levels whose floor for three stars costs too many moves, the smaller floor that
# gives nearly every win its first star.
STARS1_TARGET = 0.95
# The largest points floor the search tries (more would turn a level into a
# floor level), and on a level with a tutorial, a quarter of the board.
FLOOR_MOST, TUTORIAL_FLOOR_MOST = 40, 20


# A stretch of ten levels or more takes a breath: the level this far into it
# is a rest, this much easier than the line it sits on.
REST_AT, REST_LIFT = 0.6, 0.12


def target(n):
    """Win rate the bot should reach on level n.

    The first ten levels are easy. From level 11 on the map runs in the
    stretches above: the first level of a stretch is a relief, the levels
    after it get harder, with a rest inside the longer stretches, and the last
    is the hardest; reliefs and hard levels both get harder along the map
    (reliefs from 90 % to 68 %, hard levels from 50 % to 14 %). Level 201 is a
    last relief and 202 the last hard level."""
    if n <= 10:
        return 0.95
    if n == 201:
        return 0.66
    if n == 202:
        return 0.13
    first, last = next((a, b) for a, b in STRETCHES if a <= n <= b)
    along = (first - 11) / 190.0
    start = 0.90 - 0.22 * along
    hard = 0.50 - 0.36 * (last - 11) / 189.0
    if n == last:
        return round(hard, 3)
    length = last - first + 1
    place = n - first
    before_hard = hard + 0.15
    line = start - (start - before_hard) * place / max(length - 2, 1)
    if length >= 10 and place == round(REST_AT * (length - 1)):
        line = min(start, line + REST_LIFT)
    return round(line, 3)


# The bot seeds every search plays with (--seeds): the figures it judges by
# are their means, so that a limit does not fit one seed's luck.
SEEDS = [0]


def simulate(levels, moves, runs, threads, workdir, floors=None):
    """Writes the levels with the given limits (and points floors) into workdir
    and plays them once per seed of SEEDS; the figures are the seeds' means."""
    limits = os.path.join(workdir, "moves.json")
    with open(limits, "w") as f:
        json.dump({str(k): v for k, v in sorted(moves.items())}, f)
    command = [sys.executable, os.path.join(HERE, "levelgen.py"), "--out", workdir,
               "--moves", limits]
    if floors is not None:
        sizes = os.path.join(workdir, "floors.json")
        with open(sizes, "w") as f:
            json.dump({str(k): v for k, v in sorted(floors.items())}, f)
        command += ["--floors", sizes]
    subprocess.run(command, check=True)
    result = {}
    for seed in SEEDS:
        for first, last in runs_of(sorted(levels)):
            out = subprocess.run([SIM, "--dir", workdir, "--runs", str(runs), "--threads",
                                  str(threads), "--levels", "%d-%d" % (first, last),
                                  "--seed", str(seed)],
                                 check=True, capture_output=True, text=True).stdout
            for line in out.splitlines():
                d = json.loads(line)
                if d["level"] not in result:
                    result[d["level"]] = d
                    continue
                for key, value in d.items():
                    if key != "level" and isinstance(value, (int, float)):
                        result[d["level"]][key] += value
    for d in result.values():
        for key, value in d.items():
            if key not in ("level", "stuck", "runs", "reference") and isinstance(value, (int, float)):
                d[key] = value / len(SEEDS)
    return result


def runs_of(levels):
    """Consecutive stretches (first, last) of a sorted list of level numbers."""
    stretches = []
    for n in levels:
        if stretches and stretches[-1][1] == n - 1:
            stretches[-1][1] = n
        else:
            stretches.append([n, n])
    return [tuple(s) for s in stretches]


def main():
    ap = argparse.ArgumentParser(description="Tunes the move limits by simulation.")
    ap.add_argument("--levels", default="")
    ap.add_argument("--runs", type=int, default=1000)
    ap.add_argument("--threads", type=int, default=6)
    ap.add_argument("--one-star", action="store_true",
                    help="with --stars: size the floors for one star on nearly every win")
    ap.add_argument("--near", type=int, default=0,
                    help="search the moves only this far from the current limits")
    ap.add_argument("--seeds", default="0",
                    help="bot seeds to play each try with, e.g. 0,1 (their means count)")
    ap.add_argument("--report", action="store_true")
    ap.add_argument("--stars", action="store_true", help="size the points floors, not the moves")
    ap.add_argument("--markdown", action="store_true",
                    help="with --report: the curve as the table of assets/levels/README.md")
    args = ap.parse_args()
    SEEDS[:] = [int(x) for x in args.seeds.split(",")]
    n_all = [d["n"] for d in DESIGNS]
    wanted = n_all
    if args.levels:
        wanted = []
        for part in args.levels.split(","):
            a, _, b = part.partition("-")
            wanted += [n for n in n_all if int(a) <= n <= int(b or a) and n not in wanted]
    moves = {}
    if os.path.exists(MOVES_FILE):
        with open(MOVES_FILE) as f:
            moves = {int(k): v for k, v in json.load(f).items()}
    for n in n_all:
        moves.setdefault(n, 20)

    work = tempfile.mkdtemp(prefix="vantile-tune-")
    if args.stars:
        return tune_floors(wanted, moves, args.runs, args.threads, work, args.one_star)
    if args.report:
        t0 = time.time()
        res = simulate(wanted, moves, args.runs, args.threads, work)
        if args.markdown:
            print_markdown(wanted, res, moves)
        else:
            print_table(wanted, res, moves, time.time() - t0)
        return 0

    moves = tune_moves(wanted, moves, args.runs, args.threads, work, near=args.near)
    with open(MOVES_FILE, "w") as f:
        json.dump({str(k): v for k, v in sorted(moves.items())}, f, indent=0)
        f.write("\n")
    subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py")], check=True)
    return 0


def tune_moves(wanted, moves, runs, threads, work, floors=None, near=0):
    """The move limits of the wanted levels whose win rates come closest to
    their targets (the others as in moves), by bisection over all of them at
    once; with `near`, only within that many moves of the current limits (a
    level whose target lies outside the window keeps its nearest end)."""
    moves = dict(moves)
    top = {n: min(HIGHEST, moves[n] + near) if near else HIGHEST for n in wanted}
    lo = {n: max(lowest(n), moves[n] - near) - 1 if near else lowest(n) - 1 for n in wanted}
    hi = dict(top)  # win rate at or above target, once checked
    rate = {n: {} for n in wanted}
    trial = dict(moves)
    for n in wanted:
        trial[n] = top[n]
    res = simulate(wanted, trial, runs, threads, work, floors)
    for n in wanted:
        rate[n][top[n]] = res[n]["win_rate"]
        if res[n]["stuck"]:
            print("level %d: %d stuck plays" % (n, res[n]["stuck"]))
    rounds = 0
    while True:
        open_levels = [n for n in wanted if hi[n] - lo[n] > 1 and rate[n][top[n]] >= target(n)]
        if not open_levels:
            break
        rounds += 1
        for n in open_levels:
            trial[n] = (lo[n] + hi[n]) // 2
        res = simulate(open_levels, trial, runs, threads, work, floors)
        for n in open_levels:
            m = trial[n]
            rate[n][m] = res[n]["win_rate"]
            if rate[n][m] >= target(n):
                hi[n] = m
            else:
                lo[n] = m
        print("round %d: %d levels open" % (rounds, len(open_levels)), file=sys.stderr)
    for n in wanted:
        if rate[n][top[n]] < target(n):
            print("level %d: %.3f with %d moves, below its target %.2f"
                  % (n, rate[n][top[n]], top[n], target(n)))
            moves[n] = top[n]
            continue
        best = hi[n]
        below = lo[n]
        if below in rate[n] and abs(rate[n][below] - target(n)) < abs(rate[n][best] - target(n)):
            # Just under the target is closer than just over it; the first ten stay above.
            if n > 10:
                best = below
        moves[n] = best
    return moves


def load_floors():
    if os.path.exists(FLOORS_FILE):
        with open(FLOORS_FILE) as f:
            return {int(k): v for k, v in json.load(f).items()}
    return {}


def floor_room(design):
    """How many tiles a level's points floor can have (0: none)."""
    import levelgen  # noqa: E402 (the generator's own rules)
    if "text" in design:
        return 0  # a level kept as written by hand
    most = FLOOR_MOST
    if design.get("teach") or design.get("remind"):
        most = TUTORIAL_FLOOR_MOST  # a tutorial's board shows its one new thing first
    cells = levelgen.grid_of(design)
    if levelgen.points_floor_kind(design, cells) is None:
        return 0
    return min(len(levelgen.points_floor_cells(cells, 81)), most)


def tune_floors(wanted, moves, runs, threads, work, one_star=False):
    """Bisects each level's points floor for the smallest one with which a
    share of the wins (STARS3_TARGET) earns three stars. The floor is a goal,
    so every trial size gets its move limits tuned again before its stars are
    counted; floors.json and moves.json are written at the end."""
    by_n = {d["n"]: d for d in DESIGNS}
    floors = load_floors()
    room = {n: floor_room(by_n[n]) for n in wanted}
    levels = [n for n in wanted if room[n] > 0]
    trial = dict(floors)
    share, tuned = {n: {} for n in levels}, {n: {} for n in levels}
    too_big = {n: set() for n in levels}

    def play(open_levels):
        nonlocal moves
        found = tune_moves(open_levels, moves, runs, threads, work, trial)
        res = simulate(open_levels, found, runs, threads, work, trial)
        for n in open_levels:
            f = trial.get(n, 0)
            # A floor with which no limit reaches the level's target is too big:
            # it counts as one above the stars' target.
            unwinnable = found[n] >= HIGHEST and res[n]["win_rate"] < target(n) - 0.02
            if unwinnable:
                too_big[n].add(f)
            reached = 1.0 - res[n]["stars_0"] if one_star else res[n]["stars_3"]
            share[n][f] = 1.0 if unwinnable else reached
            tuned[n][f] = found[n]
            print("level %d floor %d: %d moves, win %.3f, stars 0 %.3f, 3 %.3f"
                  % (n, f, found[n], res[n]["win_rate"], res[n]["stars_0"], res[n]["stars_3"]),
                  file=sys.stderr)

    for n in levels:
        trial[n] = 0
    play(levels)
    lo = {n: 0 for n in levels}  # below the target (or the floor 0)
    hi = {n: room[n] + 1 for n in levels}  # at or above the target, once seen
    goal = STARS1_TARGET if one_star else STARS3_TARGET
    for n in levels:
        if share[n][0] >= goal:
            hi[n] = 0
    rounds = 0
    while True:
        open_levels = [n for n in levels if hi[n] - lo[n] > 1]
        if not open_levels:
            break
        rounds += 1
        for n in open_levels:
            trial[n] = (lo[n] + hi[n]) // 2
        play(open_levels)
        for n in open_levels:
            if share[n][trial[n]] >= goal:
                hi[n] = trial[n]
            else:
                lo[n] = trial[n]
        print("floor round %d: %d levels open" % (rounds, len(open_levels)), file=sys.stderr)
    for n in wanted:
        if n not in share:
            floors.pop(n, None)
            continue
        # The smallest floor that reaches the target, or the largest below it
        # when that one is too big to be won.
        size = hi[n] if hi[n] in tuned[n] and hi[n] not in too_big[n] else lo[n]
        moves[n] = tuned[n][size]
        if size > 0:
            floors[n] = size
        else:
            floors.pop(n, None)
    with open(FLOORS_FILE, "w") as f:
        json.dump({str(k): v for k, v in sorted(floors.items())}, f, indent=0)
        f.write("\n")
    with open(MOVES_FILE, "w") as f:
        json.dump({str(k): v for k, v in sorted(moves.items())}, f, indent=0)
        f.write("\n")
    subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py")], check=True)
    return 0


def print_table(levels, res, moves, seconds):
    print("level target win moves mean stuck")
    for n in levels:
        d = res[n]
        print("%3d %.2f %.3f %2d %5.2f %d" % (n, target(n), d["win_rate"], moves[n], d["moves_mean"],
                                             d["stuck"]))
    print("%d levels, %.1f s" % (len(levels), seconds))


def print_markdown(levels, res, moves):
    """One row per stretch of ten levels: win rate % / mean moves used / limit."""
    print("| levels | " + " | ".join(str(i) for i in range(1, 11)) + " |")
    print("|---" * 11 + "|")
    starts = [1] + list(range(11, 203, 10))
    for a in starts:
        b = 10 if a == 1 else a + 9
        cells = []
        for n in range(a, b + 1):
            if n in res:
                d = res[n]
                cells.append("%d / %.1f / %d" % (round(100 * d["win_rate"]), d["moves_mean"], moves[n]))
            elif n <= max(levels):
                cells.append("")
        if any(cells):
            print("| %d-%d | " % (a, min(b, max(levels))) + " | ".join(cells) + " |")


if __name__ == "__main__":
    sys.exit(main())
