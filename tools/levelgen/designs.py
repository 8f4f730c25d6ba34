"""The designs of all levels, in map order.

A design: the board outline (shapes.SHAPES), the overlays laid over it in
order (a mask from shapes.MASKS and what it puts on the cells it marks), the
goals (item kind -> count, or "all" for every such item the design placed),
the number of colours that fall in (or explicit weights) and a note for the
designer's table in assets/levels/README.md.

Overlay codes: a blocker ("22", staged "22#2"; a trailing "_" leaves no piece
under it), a floor tile ("34", "34#2"), a special piece or walker ("7", "13",
"51", "10" for the magic piece, "?"), a power-up on a coloured piece ("b",
"h", "v", "x"), "H" for hidden items (each letter of the mask is one item; the
cells need a floor tile from an earlier overlay), "plain" for a coloured piece
and "off" to remove cells. A later overlay replaces what an earlier one put in
the same layer (blocker, piece, floor).

Levels 1 to 4 keep their hand-written files: their swap tutorials point at
exact cells.
"""

PLANETS = ["ice", "jungle", "mars", "moon"]
MASCOTS = ["alien", "astronaut", "robot", "gorilla", "cat"]

# The first world has its own scenery, two levels per pair of words.
FIRST_WORLD = {
    1: ("astronaut", "moon"), 2: ("astronaut", "moon"),
    3: ("robot", "mars"), 4: ("robot", "mars"),
    5: ("alien", "ice"), 6: ("alien", "ice"),
    7: ("gorilla", "jungle"), 8: ("gorilla", "jungle"),
    9: ("cat", "moon"), 10: ("cat", "moon"),
}


def scenery(n):
    """Mascot and planet of level n: after the first ten, every stretch of ten
    levels is one planet, and the mascot changes every five levels (five
    mascots in turn, so one comes back every 25 levels)."""
    if n in FIRST_WORLD:
        return FIRST_WORLD[n]
    stretch = (n - 11) // 10
    half = (n - 11) // 5
    return MASCOTS[half % len(MASCOTS)], PLANETS[stretch % 4]


DESIGNS = []


def L(n, shape, layers, goals, colors=5, note="", **extra):
    assert n == len(DESIGNS) + 1, "designs must be listed without gaps (%d)" % n
    mascot, planet = scenery(n)
    d = dict(n=n, shape=shape, layers=layers, goals=goals, colors=colors, note=note,
             mascot=mascot, planet=planet)
    d.update(extra)
    DESIGNS.append(d)


def FIXED(n, text, note):
    assert n == len(DESIGNS) + 1
    DESIGNS.append(dict(n=n, text=text, note=note))


A = "all"

# ---------------------------------------------------------------- world 1: first steps
FIXED(1, """1001 13 astronaut moon
5 1 1 2 1 3 1 4 1 5 1
1 1 25
. 5 4 2 3 1 4 1 .
2 4 4 1 2 3 3 2 5
2 3 1 5 3 5 3 3 4
5 5 3 2 5 2 5 4 1
5 1 3 1 1 2 1 3 1
2 5 2 4 3 1 3 2 2
5 4 5 3 5 1 5 1 2
4 4 2 3 2 2 4 2 3
. 3 1 2 3 4 4 3 .
1
5 3 4 4 4 5 3 5 4 6 4
5 3 5 4
""", "swap tutorial: match three; collect one colour")
FIXED(2, """1002 9 astronaut moon
5 1 1 2 1 3 1 4 1 5 1
2 21 12 2 20
. 4 3 5 2 2 5 1 .
1 3 2 4 4 1 2 5 4
5 1 21/3 21/5 2 21/3 21/4 2 1
4 4 5 2 2 3 1 4 4
4 21/5 2 2 21/_ 2 1 21/1 5
1 1 3 5 5 2 4 2 4
1 3 21/5 21/3 4 21/3 21/5 3 2
3 3 4 3 21/_ 3 4 2 4
2 4 4 2 2 1 4 2 2
1
5 3 5 4 4 4 5 5 4 5 5
5 4 5 5
""", "tutorial: one-layer blockers (21) broken by matches beside them")
FIXED(3, """1003 16 robot mars
5 1 1 2 1 3 1 4 1 5 1
1 31 35
1 4 3 1 4 4 5 1 4
3 4 1 5 1 5 1/h 5 5
4 2 1 5 5/v 3 1 1 3
2 5/31 3/31 2/31 4/31 3/31 4/31 1/31 3
5 4/31 2/31 1/31 3/31 2/31 3/31#1 4/31 2
3 1/31 3/31 3/h/31 1/31 3/31 5/31 3/31 2
3 4/31 5/31#1 5/31 3/31 2/31 4/31 3/31 1
. 2/31 5/31 1/31 1/31 3/31 3/31 1/31 .
. 5 3 4 4 2 3 3 .
1
10 0 3 1 3 2 3 3 3 4 2 4 3 5 3 6 3 7 3 8 3
4 2 4 3
""", "tutorial: line pieces (h, v) clear a row or column; floor tiles (31)")
FIXED(4, """1004 9 robot mars
5 1 1 2 1 3 1 4 1 5 1
2 7 6 8 4
5 2 3 2 3 2 5 1 3
2 1 4 1 7 5 5 2 4
3 7 2 3 1 1 3 7 4
1 1 4 8 5 8 4 3 3
8 3 5 4 4 5 4 4 8
3 4 7 2 4 3 7 5 3
5 3 1 2 2 1 5 5 1
1 2 3 3 7 5 4 1 1
2 5 5 4 3 2 3 2 5
1
6 2 3 2 4 2 5 3 4 3 5 4 4
2 4 2 5
""", "tutorial: special items (7, 8) are collected by matches beside them")
L(5, "corners", [("pu2", "b"), ("pu2high", "b")], {1: 30, 4: 30},
  note="bomb pieces: a square of four makes one")
L(6, "full", [("posts", "21_"), ("centre3", "31")], {21: A, 31: A},
  note="blockers and floor tiles together")
L(7, "full", [("col4", "21_")], {21: A, 3: 24},
  note="booster tutorial: the rocket clears the blocked column")
L(8, "full", [("xdiag", "31"), ("pu2low", "x")], {31: A, 5: 35},
  note="cross pieces (L and T shapes) clear both diagonals")
L(9, "roof", [("centre1", "10")], {2: 35, 5: 35},
  note="the magic piece (five in a line) takes a whole colour", teach="10")
L(10, "box8", [("pupair", "v"), ("centre1", "h"), ("pu4", "b"), ("posts", "21_")],
  {21: A, 3: 25}, note="two power-ups swapped together fire both", teach="pair")

# ---------------------------------------------------------------- 11-20: three-layer blockers (ice)
L(11, "full", [("dots", "22_")], {22: A}, note="three-layer blockers (22)", teach="22")
L(12, "full", [("ring2", "22#2_"), ("centre1", "22_")], {22: A},
  note="22 already cracked (stage 2): a vault around the centre")
L(13, "octagon", [("smalldiamond", "21_")],
  {21: A, 4: 40}, note='first shaped board: the octagon')
L(14, "wide8", [("rows01", "32")], {32: A}, note="floor tiles 32", teach="32")
L(15, "split", [("row0", "32#1"), ("dots", "22_")], {22: A, 32: A},
  note="32 and 22 together (a stage on a one-layer tile means nothing)")
L(16, "hgate", [("xdiag", "23_")], {23: A}, note="three-layer blockers 23", teach="23")
L(17, "wide7", [("posts@-1", "23#2_")], {23: A, 2: 14},
  note="first narrow board, seven columns; 23 at stage 2")
L(18, "swiss", [("spec6", "11")],
  {11: A, 5: 60}, note='special item 11', teach="11")
L(19, "heart", [("plus", "22_"), ("row4", "31")], {22: A, 31: A},
  note="the heart: blockers over floor tiles")
L(20, "octagon", [("ring2", "23_"), ("spec2", "11"), ("centre1", "22#3_")],
  {23: A, 11: A}, note="hard: a vault of 23 with items 11 in its walls")

# ---------------------------------------------------------------- 21-30: deep floors (jungle)
L(21, "full", [("centre3", "34")], {34: A}, note="three-layer floor tiles 34", teach="34")
L(22, "bowl", [("row0", "34#2"), ("row2", "34#3")],
  {34: A}, note='34 already worn (stages 2 and 3)')
L(23, "stairs", [("vee", "24_")], {24: A}, note="three-layer blockers 24", teach="24")
L(24, "full", [("pairs", "24#2_"), ("row0", "34#2")],
  {24: A, 34: A}, note='24 at stage 2 with 34')
L(25, "lsteps", [("spec4", "12"), ("spec2", "12")],
  {12: A, 3: 50}, note='special item 12', teach="12")
L(26, "twins", [("dots", "24#2_"), ("row0", "31")], {24: A, 31: A},
  note="two boards side by side")
L(27, "wide6", [("row0", "34#3"), ("n6dots", "22_")], {34: A, 22: A},
  note="six columns")
L(28, "corners", [("ring2", "23#2_"), ("spec4", "12"), ("row0", "32")], {12: A, 23: A, 32: A},
  note="items 12 around a vault")
L(29, "hourglass", [("vee", "24#2_"), ("row0", "31")], {24: A, 31: A}, note="the hourglass")
L(30, "full", [("xdiag", "24#2_"), ("spec6", "12"), ("centre1", "34")],
  {24: A, 12: A, 34: A}, note="hard: diagonals of 24 round a floor tile")

# ---------------------------------------------------------------- 31-40: down to the bottom (mars)
L(31, "full", [("carry2", "51")], {51: A, 2: 10}, note="pieces carried to the bottom row (51)", teach="51")
L(32, "tee", [("carrylow", "51"), ("hbar", "21_")], {51: A, 21: A},
  note="carried pieces past blockers")
L(33, "notch", [("centre2x", "35")], {35: A}, note="four-layer floor tiles 35", teach="35")
L(34, "bottomcut", [("rows01", "35#3"), ("row2", "35#4")], {35: A}, note="35 at stages 3 and 4")
L(35, "gate", [("spec4", "52"), ("spec2", "52")],
  {52: A, 1: 65}, note='special item 52', teach="52")
L(36, "funnel", [("carrylow", "51"), ("dots", "22_")], {51: A, 22: A},
  note="the funnel narrows toward the bottom")
L(37, "bottomcut", [("row0", "35#3"), ("pairs", "23#2_")],
  {35: A, 23: A}, note='35 and 23')
L(38, "twins", [("posts", "24#2_"), ("spec4", "52")], {52: A, 24: A},
  note="items 52 under blockers")
L(39, "castle", [("carry4", "51"), ("row0", "31")], {51: A, 31: A},
  note="the castle's battlements")
L(40, "octagon", [("ring2", "22#2_"), ("spec2", "52"), ("carry35", "51")],
  {51: A, 22: A, 52: A}, note="hard: carried pieces through a vault")

# ---------------------------------------------------------------- 41-50: buried relics (moon)
L(41, "full", [("hid2", "31"), ("hid2", "H")], {41: A, 4: 14},
  note="hidden items under floor tiles (41)", teach="41")
L(42, "short8", [("hid2", "34#2"), ("hid2", "H")],
  {41: A}, note='hidden items under worn three-layer floors')
L(43, "weave", [("quest", "?")],
  {3: 40, 5: 40}, note='"?" pieces: they fall, only a hit removes them', teach="?")
L(44, "wide8", [("spec4", "25_"), ("centre1", "25_")], {25: A}, note="five-layer blockers 25",
  teach="25")
L(45, "corners", [("dots", "25#3_"), ("centre1", "25#5_")], {25: A},
  note="25 at stages 3 and 5")
L(46, "plateau", [("hid2", "35#2"), ("hid2", "H"), ("top4", "22_")], {41: A, 22: A},
  note="hidden items under four-layer floors")
L(47, "donut", [("quest2", "?"), ("centre2x", "23_")], {23: A, 2: 16}, note="the donut")
L(48, "vase", [("hidmid", "34#2"), ("hidmid", "H"), ("spec4", "24_")], {41: A, 24: A},
  note="the vase")
L(49, "windows", [("top5", "25#4_")], {25: A, 6: 10}, colors={1: 2, 2: 2, 3: 2, 4: 2, 5: 2, 6: 1},
  note="windows; a rare sixth colour falls in, blockers on the top row slow the refill",
  teach="c6")
L(50, "full", [("hid2", "34#2"), ("hid2", "H"), ("centre1", "25_"), ("quest", "?")],
  {41: A, 25: A, 1: 16}, note="hard: relics, a 25 and ? pieces")

# ---------------------------------------------------------------- 51-60: walkers (ice)
L(51, "full", [("walk1", "15")],
  {15: A, 1: 50}, note='a walker (15) that leaves pieces 1', teach="15")
L(52, "keyhole", [("walk2", "16")], {16: A, 6: 12}, colors={1: 2, 2: 2, 3: 2, 4: 2, 5: 2, 6: 1}, teach="16",
  note="walkers 16 leave pieces 6, the rare colour")
L(53, "lsteps", [("walk3", "17"), ("pu4", "22_")], {17: A, 5: 18, 22: A}, teach="17",
  skip_colourings=1,
  note="walkers 17 leave pieces 5")
L(54, "shield", [("centre2x", "55_")], {55: A}, note="five-layer blockers 55", teach="55")
L(55, "cone", [("dots", "55#3_"), ("spec4", "55#4_")],
  {55: A, 2: 45}, note='55 at stages 3 and 4')
L(56, "pillars", [("walk1", "18"), ("walkhigh", "17"), ("rows01", "31")],
  {18: A, 17: A, 31: A}, note="pillars: walker 18 leaves pieces of the sixth colour", teach="18",
  skip_colourings=1)
L(57, "octagon", [("smalldiamond", "34#2"), ("centre1", "55_")], {55: A, 34: A},
  note="a 55 on a worn floor")
L(58, "comb", [("zigzag", "23#2_"), ("walk3", "16")],
  {16: A, 23: A, 6: 10, 4: 25}, colors={1: 2, 2: 2, 3: 2, 4: 2, 5: 2, 6: 1}, note='the comb')
L(59, "heart", [("hidmid", "34#3"), ("hidmid", "H"), ("pu2high", "55#2_")], {41: A, 55: A},
  note="relics in the heart")
L(60, "full", [("dots", "55#4_"), ("hid2", "34"), ("hid2", "H"), ("walk2", "18"), ("walk4", "15")],
  {41: A, 55: A, 15: A, 18: A}, note="hard: walkers among 55 and relics")

# ---------------------------------------------------------------- 61-70: growth and tile layers (jungle)
L(61, "full", [("grow1", "27_")],
  {27: 12}, note='growing blockers (27) cover pieces', teach="27")
L(62, "hgate", [("toprows", "31"), ("grow2", "27_")], {27: 8, 31: A}, note="two growth roots")
L(63, "full", [("walk1", "19")], {31: 10}, note="walker 19 lays floor tiles 31", teach="19")
L(64, "stairs", [("walk4", "14")],
  {32: 40}, note='walkers 14 lay floor tiles 32', teach="14")
L(65, "wide8", [("grow3", "27_"), ("dots", "22_")], {27: 8, 22: A}, note="growth and 22")
L(66, "hook", [("walk2", "19"), ("walk1", "14")],
  {31: 10, 32: 8}, note='both tile layers')
L(67, "short7", [("gmid2", "27_"), ("row4", "34#2")], {27: 6, 34: A},
  note="a short board of seven rows")
L(68, "twins", [("walk2", "19"), ("cols3", "23#3_")], {31: 10, 23: A},
  note="walkers 19 on two boards")
L(69, "funnel", [("grow1", "27_"), ("walk1", "19")], {27: 10, 31: 20},
  note="growth at the funnel's foot")
L(70, "octagon", [("grow1", "27_"), ("ring2", "22#2_"), ("walk4", "19")], {27: 8, 22: A, 31: 10},
  note="hard: growth, a vault and floor layers")

# ---------------------------------------------------------------- 71-80: growth that eats (mars)
L(71, "full", [("grow2", "26_")],
  {26: 10}, note='growing blockers 26 swallow pieces', teach="26")
L(72, "full", [("walk1", "13")],
  {12: 10}, note='walker 13 leaves items 12', teach="13")
L(73, "plateau", [("grow1", "26_"), ("pairs", "21_")],
  {26: 9, 21: A, 1: 25}, note='26 and 21')
L(74, "hookl", [("walk2", "13"), ("spec4", "24#2_")],
  {12: 12, 24: A, 4: 25}, note='walkers 13 and 24')
L(75, "notch", [("grow1", "26_"), ("hid2", "31"), ("hid2", "H")],
  {26: 9, 41: A, 3: 25}, note='growth over relics')
L(76, "castle", [("walk1", "13"), ("row0", "34#3")],
  {12: 9, 34: A}, note='walker in the castle')
L(77, "hourglass", [("grow1", "26_"), ("hidmid", "34"), ("hidmid", "H")], {26: 6, 41: A},
  note="growth in the hourglass")
L(78, "wide7", [("walk1@-1", "13"), ("spec4@-1", "55#3_")], {12: 6, 55: A},
  note="narrow board, walker 13 and 55")
L(79, "bridge", [("grow2", "26_"), ("row4", "35#3")], {26: 6, 35: A}, note="the bridge")
L(80, "full", [("grow2", "26_"), ("walk2", "13"), ("pu2", "24#2_")],
  {26: 9, 12: 9, 24: A}, note='hard: growth, walkers and blockers')

# ---------------------------------------------------------------- 81-90: deep stone (moon)
L(81, "short8", [("centre3", "34#2"), ("ring2", "22#3_")],
  {34: A, 22: A, 5: 40}, note='worn floors in a thin vault')
L(82, "corners", [("centre3", "35#4"), ("pu2", "v")],
  {35: A}, note="a short puzzle: two line pieces and a floor to clear", puzzle=True)
L(83, "roof", [("diamond", "34#3"), ("spec4", "24#2_")], {34: A, 24: A}, note="a diamond floor")
L(84, "octagon", [("ring1", "31"), ("centre3", "25#3_")], {31: A, 25: A}, note="a block of 25")
L(85, "bowl", [("zigzag", "22_")], {22: A}, note="a zigzag")
L(86, "heart", [("middle3", "35#3"), ("pu2", "b")], {35: A}, note="a heart of floor")
L(87, "tee", [("vee", "55#4_"), ("lowcorners", "34#2")],
  {55: A, 34: A}, note='a V of 55')
L(88, "hourglass", [("middle3", "31"), ("pu2high", "23_"), ("pu2low", "23_")], {31: A, 23: A},
  note="the waist of the hourglass")
L(89, "short8", [("posts", "24#3_"), ("row3", "34#2")], {24: A, 34: A}, note="twin posts")
L(90, "full", [("ring1", "22#3_"), ("spec4", "25#4_"), ("centre3", "35#3"), ("corners2", "31")],
  {22: A, 25: A, 35: A, 31: A}, note="hard: the big vault")

# ---------------------------------------------------------------- 91-100: on the move (ice)
L(91, "bowl", [("carrylow", "51"), ("walk1", "19")],
  {51: A, 31: 6}, note='carried pieces and a walker that lays tiles')
L(92, "funnel", [("carrymid", "51"), ("dots", "23#2_")], {51: A, 23: A},
  note="the funnel again: crates to break on the way down")
L(93, "wide8", [("walk2", "14"), ("carrymid", "51")], {51: A, 32: 8},
  note="walkers 14 swap carried pieces about")
L(94, "corners", [("carry3", "51"), ("dots", "23#3_")], {51: A, 23: A},
  note="carried pieces between 23")
L(95, "castle", [("walk4", "19"), ("carry4", "51")], {31: 10, 51: A}, note="tiles on the way down")
L(96, "notch", [("walk2", "14"), ("carry2", "51")], {32: 6, 51: A},
  note="walkers 14 and carried pieces")
L(97, "wide7", [("carry2@-1", "51"), ("walk1@-1", "19"), ("posts@-1", "21_")],
  {51: A, 31: 8, 21: A}, note="a narrow board full of movers")
L(98, "bridge", [("carry17low", "51"), ("walk1", "14")],
  {51: A, 32: 6}, note="down the bridge's legs")
L(99, "octagon", [("walk2", "19"), ("carrymid", "51"), ("top3cols", "22_")], {31: 8, 51: A, 22: A},
  note="walkers, carried pieces and 22")
L(100, "full", [("carry3", "51"), ("walk2", "19")],
  {51: A, 31: 6}, note='hard: everything moves')

# ---------------------------------------------------------------- 101-110: buried (jungle)
L(101, "box8", [("hidbig", "31"), ("hidbig", "H"), ("quest", "?")],
  {41: A, 2: 45}, note='two big relics')
L(102, "hgate", [("hid4", "34#2"), ("hid4", "H")], {41: A}, note="four relics")
L(103, "corners", [("hidcols", "35#3"), ("hidcols", "H"), ("quest2", "?")], {41: A},
  note="standing relics")
L(104, "hookl", [("hid3low", "34#3"), ("hid3low", "H"), ("top3cols", "22_")],
  {41: A, 22: A}, note='relics on the bottom row')
L(105, "castle", [("hidmid", "35#2"), ("hidmid", "H"), ("quest", "?"), ("rows01", "31")],
  {41: A, 31: A}, note="a relic in the heart")
L(106, "donut", [("hidbars", "34#3"), ("hidbars", "H")], {41: A},
  note="relics around the donut")
L(107, "swiss", [("hid2", "31"), ("hid2", "H"), ("hidmid", "34#3"), ("hidmid", "H"),
                ("quest2", "?")], {41: A}, note="three relics under two kinds of floor")
L(108, "vase", [("hid3low", "35#4"), ("hid3low", "H"), ("spec4", "25#4_")],
  {41: A, 25: A, 4: 30}, note='relics in the foot of the vase')
L(109, "windows", [("hid2", "34#2"), ("hid2", "H"), ("quest", "?")],
  {41: A, 2: 60}, note='relics under the windows')
L(110, "full", [("hid2", "35#3"), ("hid2", "H"), ("quest2", "?"), ("centre2x", "55#4_")],
  {41: A, 55: A}, note="hard: relics around a block of 55")

# ---------------------------------------------------------------- 111-120: narrow passages (mars)
L(111, "wide7", [("rows01", "31")], {31: A, 3: 14}, note="seven columns")
L(112, "box7", [("n6dots", "22#2_"), ("row2", "34#2")], {22: A, 34: A}, note="six columns")
L(113, "tower7", [("carry35@-1", "51"), ("dots@-1", "21_")], {51: A, 21: A}, note="the tower")
L(114, "short7", [("row2", "34#2"), ("dots", "23#3_")], {34: A, 23: A}, note="seven rows")
L(115, "short6", [("row3", "31"), ("spec3", "12")], {31: A, 12: A}, note="six rows")
L(116, "wide6", [("n6posts", "24#3_"), ("n6carry", "51")], {24: A, 51: A},
  note="carried pieces on six columns")
L(117, "wide7", [("hid2@-1", "34#2"), ("hid2@-1", "H"), ("walk1@-1", "15")], {41: A, 15: A},
  note="relics on seven columns")
L(118, "tower7", [("grow1@-1", "27_"), ("row4", "35#3")], {27: 5, 35: A}, note="growth in the tower")
L(119, "short7", [("gsides2", "26_"), ("walk2", "13")],
  {26: 8, 12: 8}, note='a short board that eats')
L(120, "wide6", [("n6ring", "25#4_"), ("row0", "35#3"), ("n6carry", "52")],
  {25: A, 35: A, 52: A}, note="hard: a narrow vault")

# ---------------------------------------------------------------- 121-130: treasures (moon)
L(121, "weave", [("spec6", "7"), ("spec2", "8")],
  {7: A, 8: A, 3: 45}, note='items 7 and 8 again')
L(122, "hook", [("dots", "22#2_"), ("dots", "11")],
  {11: A, 22: A, 1: 30}, note='items 11 under blockers')
L(123, "corners", [("spec4", "22#2_"), ("spec4", "52"), ("spec2", "12")],
  {52: A, 12: A, 22: A, 2: 45}, note='items 52 under 22')
L(124, "octagon", [("centre2x", "23_"), ("centre2x", "7"), ("lowcorners", "31")],
  {7: A, 23: A, 31: A, 3: 30}, note='items 7 under 23')
L(125, "house", [("pairs", "24#2_"), ("pairs", "8"), ("quest", "?")],
  {8: A, 24: A, 4: 60}, note='items 8 under 24')
L(126, "vase", [("spec3", "11"), ("spec2", "12"), ("row4", "34#2")],
  {11: A, 12: A, 34: A, 5: 30}, note='items on a worn floor')
L(127, "hgate", [("xdiag", "25#4_"), ("xdiag", "52")], {52: A, 25: A}, note="an X of hidden items 52")
L(128, "twins", [("posts", "22#3_"), ("posts", "7")], {7: A, 22: A}, note="items 7 in twin posts")
L(129, "pillars", [("spec6", "8"), ("spec3", "55#3_"), ("spec3", "11")],
  {8: A, 11: A, 55: A, 1: 30}, note='items between pillars')
L(130, "full", [("ring2", "24#3_"), ("ring2", "12"), ("spec4", "7"), ("centre1", "52"),
                ("row0", "31")], {12: A, 7: A, 52: A, 24: A, 31: A},
  note="hard: the treasure vault")

# ---------------------------------------------------------------- 131-140: overgrowth (ice)
L(131, "plateau", [("grow1", "27_"), ("spec2", "25#4_")],
  {27: 9, 25: A, 2: 40}, note='growth and 25')
L(132, "corners", [("grow1", "26_"), ("dots", "55#4_")], {26: 6, 55: A}, note="eating growth and 55")
L(133, "keyhole", [("grow2", "27_"), ("top5", "55#3_")], {27: 8, 55: A}, note="55 on the top row")
L(134, "short8", [("gmid2", "26_"), ("row3", "34#3")], {26: 6, 34: A}, note="a short board that eats")
L(135, "roof", [("grow2", "27_"), ("centre2x", "25#3_"), ("spec3", "8")],
  {27: 12, 25: A, 8: A, 4: 20}, note='growth in the corners')
L(136, "stairs", [("grow1", "26_"), ("hidbig", "34#2"), ("hidbig", "H")], {26: 6, 41: A},
  note="a root below relics")
L(137, "donut", [("grow2", "27_"), ("spec4", "55#3_")],
  {27: 10, 55: A}, note='growth round the donut')
L(138, "bottomcut", [("grow1", "26_"), ("zigzag", "25#4_")],
  {26: 9, 25: A, 5: 40}, note='a zigzag of 25')
L(139, "castle", [("grow3", "27_"), ("ring2", "55#4_"), ("walk1", "17")], {27: 8, 55: A, 17: A},
  note="a walker locked in a vault")
L(140, "hookl", [("row8", "35#3"), ("grow2", "26_"), ("vee", "55#4_")],
  {26: 8, 55: A, 35: A}, note='hard: growth under a V of 55')

# ---------------------------------------------------------------- 141-150: the parade (jungle)
L(141, "weave", [("walk3", "15")],
  {15: A, 1: 55}, note='three walkers')
L(142, "castle", [("walk2", "16"), ("walk1", "17"), ("row0", "31")], {16: A, 17: A, 31: A},
  note="mixed walkers")
L(143, "octagon", [("walk2", "19"), ("walkhigh", "14")],
  {31: 25, 32: 25}, note='tile layers')
L(144, "swiss", [("walk4", "18"), ("dots", "22#2_")],
  {18: A, 6: 18, 22: A}, colors={1: 2, 2: 2, 3: 2, 4: 2, 5: 2, 6: 1}, note='four walkers 18')
L(145, "hourglass", [("walk2", "19"), ("row0", "34#3")],
  {31: 8, 34: A}, note='walkers 19')
L(146, "box8", [("walk3", "17"), ("hid2", "31"), ("hid2", "H")],
  {17: A, 41: A, 5: 60}, note='walkers over relics')
L(147, "twins", [("walk2", "15"), ("walk4", "16"), ("spec4", "25#4_")],
  {15: A, 16: A, 25: A, 2: 30}, note='walkers on twin boards')
L(148, "comb", [("walk3", "18"), ("walkhigh", "14"), ("top5", "23#2_")], {18: A, 32: 8, 23: A},
  note="walkers in the comb")
L(149, "windows", [("walk1", "13"), ("row8", "35#3")], {12: 4, 35: A},
  note="a walker and deep floors")
L(150, "full", [("pu4", "55#4_"), ("walk2", "15"), ("walkhigh", "19"), ("row0", "34#3")],
  {15: A, 31: 6, 55: A, 34: A}, note="hard: the whole parade")

# ---------------------------------------------------------------- 151-160: the deep mine (mars)
L(151, "wide8", [("carry3", "51"), ("hid2", "31"), ("hid2", "H")], {51: A, 41: A},
  note="carry pieces and dig")
L(152, "funnel", [("carrylow", "51"), ("hidmid", "34#2"), ("hidmid", "H"), ("pu4", "22_")],
  {51: A, 41: A, 22: A},
  note="a relic in the funnel")
L(153, "castle", [("carrymid", "51"), ("row0", "35#3")],
  {51: A, 35: A, 3: 25}, note='four carried pieces')
L(154, "octagon", [("carry2", "51"), ("hid3low", "34#2"), ("hid3low", "H")], {51: A, 41: A},
  note="relics at the bottom")
L(155, "castle", [("carry2", "51"), ("ring2", "22#3_")], {51: A, 22: A},
  note="through the castle")
L(156, "bowl", [("carry1", "51"), ("hidmid", "31"), ("hidmid", "H"), ("posts", "21_")],
  {51: A, 41: A, 21: A},
  note="down through the heart")
L(157, "notch", [("carrymid", "51"), ("spec2", "23#2_"), ("hidbars", "34#2"), ("hidbars", "H")],
  {51: A, 41: A, 23: A}, note="blockers under the carried pieces")
L(158, "bridge", [("carry17low", "52"), ("hid2", "31"), ("hid2", "H")],
  {52: A, 41: A}, note='items and relics in the legs')
L(159, "vase", [("carry2", "51"), ("hidcols", "34#2"), ("hidcols", "H"), ("spec4", "22_")],
  {51: A, 41: A, 22: A}, note="down the vase")
L(160, "full", [("carry2", "51"), ("hid2", "35#3"), ("hid2", "H"), ("centre1", "55#3_")],
  {51: A, 41: A, 55: A}, note='hard: the deepest mine')

# ---------------------------------------------------------------- 161-170: strange shapes (moon)
L(161, "crown", [("centre5", "31")],
  {31: A, 2: 60}, note='the heart again')
L(162, "lsteps", [("middle3", "34#2"), ("pu2high", "b")],
  {34: A, 3: 45}, note='a worn waist')
L(163, "vase", [("spec4", "22#2_"), ("rows01", "31")], {22: A, 31: A}, note="the vase")
L(164, "keyhole", [("row4", "35#3"), ("quest", "?"), ("pu2low", "24#2_")], {35: A, 24: A},
  note="windows")
L(165, "castle", [("ring1", "31"), ("centre2x", "55#4_")],
  {31: A, 55: A, 4: 45}, note="the castle's yard")
L(166, "donut", [("hidbars", "34#2"), ("hidbars", "H"), ("walk4", "16")],
  {41: A, 16: A, 3: 25}, note='walkers round the donut')
L(167, "comb", [("lowchecker", "35#4"), ("carry2", "51")], {35: A, 51: A}, note="between the teeth")
L(168, "bridge", [("toprows", "34#2"), ("top5", "23#2_")], {34: A, 23: A}, note="the bridge's deck")
L(169, "pillars", [("top3", "31"), ("grow2", "27_")], {27: 8, 31: A}, note="growth between pillars")
L(170, "heart", [("middle3", "35#4"), ("spec3", "25#5_"), ("quest2", "?"), ("carry1", "51")],
  {35: A, 25: A, 51: A}, note="hard: the heart's floor")

# ---------------------------------------------------------------- 171-180: the fortress (ice)
L(171, "hgate", [("dots", "21_"), ("pu2", "22_")],
  {21: A, 22: A, 1: 30}, note='gates of the fortress')
L(172, "short8", [("ring2", "23#2_"), ("centre1", "24_")], {23: A, 24: A}, note="a keep")
L(173, "corners", [("zigzag", "22#2_"), ("spec4", "25#3_")], {22: A, 25: A}, note="walls")
L(174, "weave", [("vee", "55#4_")], {55: A}, note="a V of 55")
L(175, "octagon", [("posts", "24#2_"), ("centre1", "55_")], {24: A, 55: A}, note="posts and a 55")
L(176, "wide8", [("xdiag", "23_"), ("hbar", "25#4_")], {23: A, 25: A}, note="an X and a bar")
L(177, "twins", [("dots", "22#3_"), ("row0", "24#3_")],
  {22: A, 24: A}, note='twin walls')
L(178, "lsteps", [("grow1", "27_"), ("zigzag", "55#4_"), ("pu4", "21_")],
  {27: 6, 55: A, 21: A, 3: 25}, note='growth at the gate')
L(179, "hourglass", [("cols2", "24#2_"), ("centre1", "25#4_")],
  {24: A, 25: A, 1: 25}, note='walls in the hourglass')
L(180, "full", [("ring1", "23#3_"), ("corners2", "22#3_"), ("spec2", "25#4_"), ("centre1", "55#3_")],
  {23: A, 22: A, 25: A, 55: A}, note="hard: the citadel")

# ---------------------------------------------------------------- 181-190: every floor (jungle)
L(181, "slant", [("row0", "31"), ("row8", "32")], {31: A, 32: A}, note="two thin floors")
L(182, "gem", [("centre5", "34#2")], {34: A}, note="a square floor in the gem")
L(183, "house", [("centre5", "35#3")], {35: A}, note="a block of deep floor")
L(184, "split", [("ring1", "32"), ("centre3", "35#2")], {32: A, 35: A}, note="rings of floor")
L(185, "plateau", [("middle3", "31"), ("hid3low", "34#3"), ("hid3low", "H")], {41: A, 31: A},
  note="relics below a floor band")
L(186, "swiss", [("middle3", "34#2"), ("pu2", "h")], {34: A}, note="a heart of three layers")
L(187, "roof", [("centre5", "35#3"), ("walk2", "19"), ("walkhigh", "14")], {35: A, 31: 8, 32: 8},
  note="walkers tile round a deep floor")
L(188, "wide7", [("lowerhalf", "31"), ("hidcols@-1", "34#2"), ("hidcols@-1", "H")], {31: A, 41: A},
  note="a floor wall to wall")
L(189, "castle", [("row0", "35#3"), ("quest", "?")], {35: A}, note="the castle's cellar")
L(190, "weave", [("hid2", "34#2"), ("hid2", "H"), ("spec2", "24#2_")], {41: A, 24: A},
  note="hard: two relics deep down")

# ---------------------------------------------------------------- 191-202: the grand tour (mars, moon)
L(191, "bowl", [("spec6", "7"), ("row0", "31"), ("pu1", "x")], {7: A, 31: A}, note="a gentle start")
L(192, "octagon", [("carry2", "51"), ("dots", "22#2_"), ("row0", "34#3")], {51: A, 22: A, 34: A},
  note="carried pieces past 22")
L(193, "hook", [("walk2", "17"), ("grow1", "27_"), ("hidbig", "35#3"), ("hidbig", "H")],
  {17: A, 27: 5, 41: A}, note="walkers, growth and relics")
L(194, "gate", [("posts", "24#3_"), ("spec4", "11")], {11: A, 24: A, 2: 40},
  note="items 11 in the posts")
L(195, "heart", [("carry1", "51"), ("smalldiamond", "25#5_"), ("quest", "?")], {51: A, 25: A},
  note="past a diamond of 25")
L(196, "house", [("walk2", "18"), ("xdiag", "55#4_")], {18: A, 6: 10, 55: A}, colors={1: 2, 2: 2, 3: 2, 4: 2, 5: 2, 6: 1},
  note="walkers and an X")
L(197, "notch", [("grow2", "27_"), ("hidmid", "34#2"), ("hidmid", "H"), ("pu2high", "23_")],
  {27: 8, 41: A, 23: A}, note="growth in the hourglass")
L(198, "wide8", [("carry4", "51"), ("walk2", "14"), ("lowchecker", "34#3")],
  {51: A, 32: 6, 34: A}, note="three goals at once")
L(199, "windows", [("grow1", "26_"), ("row8", "35#3"), ("pu2low", "22#2_")], {26: 6, 35: A, 22: A},
  note="windows that eat")
L(200, "full", [("ring1", "24#3_"), ("carry3", "51"), ("centre1", "55#3_")], {24: A, 51: A, 55: A},
  note="hard: carried pieces locked in the vault walls")
L(201, "plateau", [("centre3", "31"), ("pu2", "b")],
  {31: A, 4: 35}, note='relief before the end')
L(202, "full", [("ring2", "55#4_"), ("centre1", "10"), ("corners2", "35#4"), ("carry17", "51"), ("pu2", "25#4_")],
  {55: A, 35: A, 51: A, 25: A}, note='the last level')

# ---------------------------------------------------------------- kept alive

# Every mechanic comes back at least once in every twenty levels for the sixty
# after it is taught, and rarely stays away for more than thirty: these small
# additions to the designs above are what keeps it so (the generator's check
# tells when a change leaves a gap). Each is (level, overlays, goals).
KEEP_ALIVE = [
    (13, [("spec2", "7")], {7: A}),
    (17, [("walk1", "10")], {}),
    (19, [("spec2", "8")], {8: A}),
    (27, [("n6carry", "7")], {7: A}),
    (37, [("spec2", "8"), ("walk1", "10")], {8: A}),
    (45, [("spec2", "11"), ("row8", "32")], {11: A, 32: A}),
    (47, [("spec2", "7")], {7: A}),
    (55, [("spec2", "12")], {12: A}),
    (57, [("spec2", "8"), ("walk1", "10"), ("corners2", "21_")], {8: A, 21: A}),
    (62, [("spec2", "11")], {11: A}),
    (66, [("carry35", "51")], {51: A}),
    (65, [("spec2", "7"), ("row8", "35#3")], {7: A, 35: A}),
    (67, [("corners2", "25#4_")], {25: A}),
    (69, [("spec2", "52")], {52: A}),
    (78, [("spec2", "?")], {}),
    (81, [("walk1", "10"), ("carry17low", "7")], {7: A}),
    (83, [("spec2", "8")], {8: A}),
    (84, [("walkhigh", "17")], {17: A}),
    (85, [("walk1", "15")], {15: A}),
    (86, [("spec2", "11")], {11: A}),
    (88, [("walk1", "16"), ("grow1", "27_")], {16: A, 27: 5}),
    (89, [("walk1", "18")], {18: A}),
    (92, [("spec2", "52")], {52: A}),
    (101, [("walkhigh", "12")], {12: A}),
    (102, [("walk1", "13")], {12: 3}),
    (103, [("walk1", "7")], {7: A}),
    (104, [("walk1", "10")], {}),
    (106, [("grow1", "27_")], {27: 5}),
    (105, [("spec2", "8")], {8: A}),
    (106, [("spec2", "15")], {15: A}),
    (107, [("walkhigh", "11")], {11: A}),
    (109, [("walk1", "16")], {16: A}),
    (111, [("walk1", "26_")], {26: 5}),
    (112, [("walkhigh", "18"), ("carrylow", "17")], {18: A, 17: A}),
    (114, [("walkhigh", "14")], {32: 6}),
    (118, [("walkhigh", "19")], {31: 6}),
    (122, [("row8", "32")], {32: A}),
    (124, [("walk1", "10")], {}),
    (131, [("walk1", "16")], {16: A}),
    (133, [("walkhigh", "18")], {18: A}),
    (134, [("corners2", "21_")], {21: A}),
    (135, [("carry35", "51")], {51: A}),
    (145, [("walkhigh", "?")], {}),
    (148, [("pu4", "24#2_")], {24: A}),
    (152, [("spec2", "11")], {11: A}),
    (153, [("walk1", "10")], {}),
    (158, [("walk1", "7")], {7: A}),
    (162, [("grow1", "26_")], {26: 5}),
    (165, [("walkhigh", "19")], {31: 6}),
    (168, [("walkhigh", "14")], {32: 6}),
    (171, [("walkhigh", "18")], {18: A}),
    (172, [("carry17low", "17")], {17: A}),
    (175, [("spec2", "11")], {11: A}),
    (176, [("carrymid", "7")], {7: A}),
    (182, [("walk1", "10")], {}),
    (183, [("grow1", "26_")], {26: 5}),
]
# A mechanic back after more than thirty levels away is shown again with a
# one-step reminder (its text is in TUTORIAL_STEPS with the other tutorials).
REMINDERS = {111: "26"}

for _n, _layers, _goals in KEEP_ALIVE:
    _d = DESIGNS[_n - 1]
    _d["layers"] = _d["layers"] + _layers
    _d["goals"] = {**_d["goals"], **_goals}
for _n, _kind in REMINDERS.items():
    DESIGNS[_n - 1]["remind"] = _kind

# The stretches of the map after the first ten levels: (first, last) level.
# Their lengths differ (6 to 14 levels); each ends with a hard level of its own
# kind: a vault or fortress of blockers (20, 40, 90, 120, 180), a big collection
# (34, 146), a short puzzle (82), a mine or a parade (60, 100, 150, 160). tune.py
# sets the targets along them.
STRETCHES = [(11, 20), (21, 34), (35, 40), (41, 50), (51, 58), (59, 70), (71, 82),
             (83, 90), (91, 100), (101, 107), (108, 120), (121, 130), (131, 140),
             (141, 146), (147, 160), (161, 170), (171, 180), (181, 190), (191, 200)]
HARD = {last for _, last in STRETCHES} | {202}

# The hard level of every stretch from 90 on lets a sixth colour fall in.
for _d in DESIGNS:
    if _d["n"] >= 90 and _d["n"] in HARD and "text" not in _d:
        _d["colors"] = 6
