#!/usr/bin/env python3
"""Reads a saved player profile with plistlib and checks every key and its type.

Usage: read_profile.py PATH. Exits 0 when the file is as the game's format says,
else prints what is wrong and exits 1.
"""
import plistlib
import sys

FLAGS = ["musicOn", "soundOn", "notifOn", "boosters_activated"]
INTS = ["lives", "welcomed", "rated", "intentionally_set_lang", "interstitial_count",
        "interstitial_level_limit", "interstitial_count_limit", "interstitial_after_limit",
        "interstitial_timeout_limit", "terms"]
REALS = ["lastLivesUpdated", "lastDailyGiftClaimed", "lastDailyLotteryClaimed",
         "toNotifyFullOfLives", "toNotifyReminder1Day", "toNotifyReminder3Day", "adLivesAfter",
         "adMovesAfter", "adLotteryAfter", "adBoostersAfter", "adMovesCount", "adBoostersCount",
         "interstitial_last"]
TEXTS = ["lang", "userid"]


def main(path):
    errors = []
    with open(path, "rb") as f:
        head = f.read(64)
    if not head.startswith(b"<?xml"):
        errors.append("not an XML property list")
    with open(path, "rb") as f:
        d = plistlib.load(f)
    expected = set(FLAGS + INTS + REALS + TEXTS + ["boosters", "collected", "scores", "achievements"])
    if set(d) != expected:
        errors.append("keys differ: missing %s, extra %s" % (sorted(expected - set(d)), sorted(set(d) - expected)))
    for k in FLAGS:
        if type(d.get(k)) is not bool:
            errors.append("%s is not a flag" % k)
    for k in INTS:
        if type(d.get(k)) is not int:
            errors.append("%s is not an integer" % k)
    for k in REALS:
        if type(d.get(k)) is not float:
            errors.append("%s is not a real" % k)
    for k in TEXTS:
        if type(d.get(k)) is not str:
            errors.append("%s is not a text" % k)
    if d.get("welcomed") not in (0, 1):
        errors.append("welcomed is not 0 or 1")
    if not isinstance(d.get("boosters"), dict) or any(type(v) is not int for v in d["boosters"].values()):
        errors.append("boosters is not a dictionary of integers")
    for key, fields in (("collected", ("id", "count")), ("scores", ("level", "score"))):
        items = d.get(key)
        if not isinstance(items, list):
            errors.append("%s is not an array" % key)
            continue
        for e in items:
            if not isinstance(e, dict) or set(e) != set(fields) or any(type(e[f]) is not int for f in fields):
                errors.append("%s element %r is wrong" % (key, e))
        order = [e.get(fields[0]) for e in items if isinstance(e, dict)]
        if order != sorted(order):
            errors.append("%s is not in ascending order" % key)
    for e in d.get("achievements", []):
        if not isinstance(e, dict) or type(e.get("id")) is not int or type(e.get("grade")) is not str:
            errors.append("achievements element %r is wrong" % (e,))
    # The values the test stored (see ContextFileTest.PythonReadsEveryKeyAndType).
    want = {"lives": 3, "lang": "de", "terms": 1, "rated": 2, "welcomed": 1,
            "boosters": {"bomb": 2, "rocket": 4}}
    for k, v in want.items():
        if d.get(k) != v:
            errors.append("%s is %r, expected %r" % (k, d.get(k), v))
    if d.get("scores") != [{"level": 0, "score": 500}, {"level": 1, "score": 0}, {"level": 2, "score": 300}]:
        errors.append("scores are %r" % (d.get("scores"),))
    if d.get("achievements") != [{"id": 2, "grade": "bronze"}, {"id": 1, "grade": "silver"}]:
        errors.append("achievements are %r" % (d.get("achievements"),))
    if d.get("collected") != [{"id": 3, "count": 9}, {"id": 41, "count": 2}]:
        errors.append("collected is %r" % (d.get("collected"),))
    if abs(d.get("lastLivesUpdated", 0) - 1700000123.25) > 1e-6:
        errors.append("lastLivesUpdated is %r" % d.get("lastLivesUpdated"))
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
