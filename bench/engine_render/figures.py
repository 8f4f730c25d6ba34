#!/usr/bin/env python3
"""The game's speed and memory figures, taken over a scripted run of the real program.

For each configuration the program is started a few times with a fresh data folder and plays
figures.script (a first start: splash, terms, level 1 with four moves). Each run gives:

  first frame   milliseconds from main() to the end of the splash's first frame (the
                "firstFrameMs" of the program's JSON line)
  frame median, frame p99
                milliseconds of work per frame (events, update, drawing, presenting; not the
                wait for the next frame), written by the engine to VANTILE_FRAME_TIMES.
                Headless, only the first frame and the screenshots' frames are drawn.
  peak MB       the process's peak resident memory over the whole run (wait4's ru_maxrss)

The printed figure of each configuration is the median over its runs.

Configurations (--only NAME to pick some):
  headless-450x796            headless, texture detail chosen by the frame (half here)
  headless-450x796-full       the same with VANTILE_TEXTURE_DETAIL=full (every pixel kept)
  window-900x1592             a window on a virtual X display, SDL's default renderer
  window-900x1592-full        the same with full textures
  software-900x1592           SDL's software renderer (SDL_RENDER_DRIVER=software): the
                              engine draws with its own rasteriser and streams the frame
  software-900x1592-sdl       the same drawn by SDL's software renderer
                              (VANTILE_WINDOW_DRAWING=sdl)

The window runs need a display: DISPLAY, or --xvfb to start Xvfb on a free display number for
the run (and stop it after). Usage:

  bench/engine_render/figures.py --program build/app/vantile [--runs 3] [--xvfb] [--only A,B]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

CONFIGS = [
    ("headless-450x796", True, "450x796", {}),
    ("headless-450x796-full", True, "450x796", {"VANTILE_TEXTURE_DETAIL": "full"}),
    ("window-900x1592", False, "900x1592", {}),
    ("window-900x1592-full", False, "900x1592", {"VANTILE_TEXTURE_DETAIL": "full"}),
    ("software-900x1592", False, "900x1592", {"SDL_RENDER_DRIVER": "software"}),
    ("software-900x1592-sdl", False, "900x1592",
     {"SDL_RENDER_DRIVER": "software", "VANTILE_WINDOW_DRAWING": "sdl"}),
]


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    k = (len(ordered) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(ordered) - 1)
    return ordered[lo] + (ordered[hi] - ordered[lo]) * (k - lo)


def run_once(program, script, headless, size, extra_env, display):
    work = tempfile.mkdtemp(prefix="vantile-figures-")
    try:
        env = dict(os.environ)
        env.update(extra_env)
        env["VANTILE_FRAME_TIMES"] = os.path.join(work, "frames.txt")
        if display:
            env["DISPLAY"] = display
        if headless:
            env.setdefault("SDL_VIDEODRIVER", "dummy")
        args = [program]
        if headless:
            args.append("--headless")
        args += ["--size", size, "--data-dir", os.path.join(work, "data"), "--seed", "1",
                 "--script", script, "--screenshot-dir", os.path.join(work, "shots")]
        child = subprocess.Popen(args, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
        out = child.stdout.read().decode("utf-8", "replace")
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        line = next((l for l in out.splitlines() if l.startswith("{")), None)
        if child.returncode != 0 or line is None:
            raise RuntimeError("%s exited with %d: %s" % (" ".join(args), child.returncode, out))
        result = json.loads(line)
        frames = []
        if os.path.exists(env["VANTILE_FRAME_TIMES"]):  # a program of before the frame times
            with open(env["VANTILE_FRAME_TIMES"]) as f:
                frames = [float(x.split()[0]) for x in f if x.strip()]
        return {
            "first": result["firstFrameMs"],
            "median": statistics.median(frames) if frames else float("nan"),
            "p99": percentile(frames, 0.99),
            "frames": len(frames),
            "peak": usage.ru_maxrss / 1024.0,
        }
    finally:
        shutil.rmtree(work, ignore_errors=True)


def start_xvfb():
    for number in range(99, 140):
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists(
                "/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1920x1800x24"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                return server, ":%d" % number
            if server.poll() is not None:
                break
            time.sleep(0.1)
        server.terminate()
        server.wait()
    raise RuntimeError("could not start Xvfb")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default="build/app/vantile")
    parser.add_argument("--script", default=os.path.join(HERE, "figures.script"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--xvfb", action="store_true", help="start a virtual display")
    parser.add_argument("--only", default="", help="comma-separated configuration names")
    options = parser.parse_args()
    wanted = [c for c in CONFIGS if not options.only or c[0] in options.only.split(",")]

    server, display = None, os.environ.get("DISPLAY", "")
    if options.xvfb and any(not c[1] for c in wanted):
        server, display = start_xvfb()
    try:
        print("%-24s %9s %9s %9s %7s %8s" % ("configuration", "first ms", "median ms",
                                             "p99 ms", "frames", "peak MB"))
        for name, headless, size, env in wanted:
            if not headless and not display:
                print("%-24s skipped: no display (DISPLAY or --xvfb)" % name)
                continue
            runs = [run_once(options.program, options.script, headless, size, env, display)
                    for _ in range(options.runs)]
            figure = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
            print("%-24s %9.1f %9.3f %9.2f %7d %8.1f" % (name, figure["first"], figure["median"],
                                                        figure["p99"], figure["frames"],
                                                        figure["peak"]))
            sys.stdout.flush()
    finally:
        if server is not None:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
