#!/usr/bin/env python3
"""Writes a player profile with plistlib, with integers where the game writes reals
and reals where it writes integers, to test the game's reading rules.

Usage: write_profile.py PATH [binary]
"""
import plistlib
import sys

d = {
    "musicOn": 0,                 # integer as a flag: off
    "soundOn": 2,                 # non-zero: on
    "notifOn": 0.0,               # real zero: off
    "lives": 3.9,                 # real as an integer: truncated
    "lastLivesUpdated": 1700000100,   # integer as a real: widened
    "lastDailyGiftClaimed": 1700000200,
    "adMovesCount": 7,
    "boosters_activated": 1,
    "boosters": {"rocket": 2.7, "gun": 1},
    "collected": [{"id": 3.0, "count": 5}, "not a dict", {"id": 8}],
    "scores": [{"level": 0, "score": 512.9}, {"level": 1.0, "score": 100}, 17, {"score": 40}],
    "achievements": [{"id": 2.0, "grade": "bronze"}, {"grade": "silver"}],
    "lang": "fr",
    "userid": "123-456",
    "welcomed": True,
    "rated": 1.5,
    "intentionally_set_lang": 0,
    "interstitial_count": 2.0,
    "interstitial_last": 1699990000,
    "interstitial_level_limit": 6.0,
    "interstitial_count_limit": 2,
    "interstitial_after_limit": 30.0,
    "interstitial_timeout_limit": 12,
    "terms": 1.0,
    "unknown_key": "dropped at the next save",
}
fmt = plistlib.FMT_BINARY if len(sys.argv) > 2 and sys.argv[2] == "binary" else plistlib.FMT_XML
with open(sys.argv[1], "wb") as f:
    plistlib.dump(d, f, fmt=fmt)
