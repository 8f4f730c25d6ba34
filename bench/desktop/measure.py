#!/usr/bin/env python3
"""The desktop game's figures in a real window: a virtual X display (Xvfb) with a window
manager (openbox), the program started as a player would, one or more builds side by side.

Figures (each the median over --runs runs; builds given together run at the same time, each
on a display of its own, so a busy machine weighs on both alike):

  cpu <screen>      percent of one core the process used over a stretch with the screen as it
                    is: the splash and the map (their own small animations) for 10 s, level 2's
                    goals popup and the settings (nothing moving) for 10 s, level 2 at rest for
                    the 4 s before its first hint (every 7 s a hint nudges two pieces). Read
                    from /proc/PID/stat, from half a second after the screen's marker picture
                    was written.
  journey           the bundled journey (app/journey.script) at 450x796 in real time: the
                    frames' work (events, update, drawing, showing; not the wait for the next
                    frame) from VANTILE_FRAME_TIMES: median, 99th percentile, share over
                    16.7 ms, the longest after the first second; the drawn frames apart when
                    the program marks them; peak resident memory (wait4) and the first frame
                    (the program's "firstFrameMs": main() to the end of the first frame).
  fps 1080x1920     bench/engine_render/figures.script in a 1080x1920 window: frames a second
                    the drawn frames allow at the loop's 60 Hz pace (1000 over the mean of
                    each drawn frame's time, a frame taking at least 1/60 s), the drawn
                    frames' 99th percentile and share over 16.7 ms, and the frames the loop
                    showed per second of the run (a frame like the last is not shown).

Usage:
  bench/desktop/measure.py --program NAME=build/app/vantile [--program old=build-old/vantile]
                           [--runs 1] [--only cpu,journey,fps]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
JOURNEY = os.path.join(ROOT, "app", "journey.script")
FIGURES = os.path.join(ROOT, "bench", "engine_render", "figures.script")
TICKS = os.sysconf("SC_CLK_TCK")

# (marker, seconds measured) of the rest script, in the order it shows them.
REST_SCREENS = [("splash", 10.0), ("goals_popup", 10.0), ("level", 4.0), ("map", 10.0),
                ("settings", 10.0)]


def rest_script():
    """The journey up to the first map, with a marker picture and a long wait at each screen
    measured, then the settings opened from that map."""
    lines = []
    with open(JOURNEY) as f:
        journey = [l.rstrip("\n") for l in f]
    marks = {
        "wait-for splash_play_button 40": ["wait 1", "screenshot mark_splash", "wait 11"],
        "screenshot level2_goals": ["screenshot mark_goals_popup", "wait 11"],
        "screenshot level2": ["screenshot mark_level", "wait 5"],
        "screenshot map": ["screenshot mark_map", "wait 11"],
    }
    for line in journey:
        lines.append(line)
        lines += marks.pop(line, [])
        if line == "screenshot map":
            break
    lines += ["tap-node UI_map_settings_button.png", "wait-for flag_de 5", "wait 1.5",
              "screenshot mark_settings", "wait 11", "quit"]
    return "\n".join(lines) + "\n"


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    k = (len(ordered) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(ordered) - 1)
    return ordered[lo] + (ordered[hi] - ordered[lo]) * (k - lo)


class Display:
    """Xvfb on a free display number with openbox on it."""

    lock = threading.Lock()

    def __init__(self, size="1400x2200"):
        self.server = None
        self.wm = None
        with Display.lock:
            for number in range(150, 250):
                if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists(
                        "/tmp/.X%d-lock" % number):
                    continue
                self.server = subprocess.Popen(
                    ["Xvfb", ":%d" % number, "-screen", "0", size + "x24", "-nolisten", "tcp"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                for _ in range(50):
                    if os.path.exists("/tmp/.X11-unix/X%d" % number):
                        break
                    time.sleep(0.1)
                if self.server.poll() is None:
                    self.name = ":%d" % number
                    break
        if self.server is None or self.server.poll() is not None:
            raise RuntimeError("could not start Xvfb")
        env = dict(os.environ, DISPLAY=self.name)
        if shutil.which("openbox"):
            self.wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def close(self):
        for p in (self.wm, self.server):
            if p is not None:
                p.terminate()
                p.wait()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def run_program(program, script_text, size, display, watch=None, extra_env=None):
    """Runs the program on the script in a window; returns the JSON line, the frame times
    [(ms, drawn)], the peak memory in MB and what `watch` gathered."""
    work = tempfile.mkdtemp(prefix="vantile-measure-")
    try:
        script = os.path.join(work, "run.script")
        with open(script, "w") as f:
            f.write(script_text)
        shots = os.path.join(work, "shots")
        env = dict(os.environ, DISPLAY=display.name,
                   VANTILE_FRAME_TIMES=os.path.join(work, "frames.txt"))
        env.update(extra_env or {})
        args = [program, "--size", size, "--data-dir", os.path.join(work, "data"), "--seed",
                "1", "--script", script, "--screenshot-dir", shots]
        child = subprocess.Popen(args, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
        gathered = {}
        watcher = None
        if watch:
            watcher = threading.Thread(target=watch, args=(child.pid, shots, gathered))
            watcher.start()
        out = child.stdout.read().decode("utf-8", "replace")
        _, status, usage = os.wait4(child.pid, 0)
        if watcher:
            watcher.join()
        code = os.waitstatus_to_exitcode(status)
        line = next((l for l in out.splitlines() if l.startswith("{")), None)
        if code != 0 or line is None:
            raise RuntimeError("%s exited with %d: %s" % (" ".join(args), code, out))
        frames = []
        with open(env["VANTILE_FRAME_TIMES"]) as f:
            for row in f:
                parts = row.split()
                if parts:
                    # A program that marks its drawn frames writes "ms d" for them, "ms u" for
                    # the frames that only updated; an older one writes the time alone.
                    frames.append((float(parts[0]), len(parts) < 2 or parts[1] == "d"))
        return json.loads(line), frames, usage.ru_maxrss / 1024.0, gathered
    finally:
        shutil.rmtree(work, ignore_errors=True)


def watch_rest(pid, shots, gathered):
    for name, seconds in REST_SCREENS:
        marker = os.path.join(shots, "mark_%s.png" % name)
        while not os.path.exists(marker):
            if not os.path.exists("/proc/%d" % pid):
                return
            time.sleep(0.02)
        time.sleep(0.5)
        try:
            c0, t0 = cpu_seconds(pid), time.monotonic()
            time.sleep(seconds)
            c1, t1 = cpu_seconds(pid), time.monotonic()
        except OSError:
            return
        gathered[name] = 100.0 * (c1 - c0) / (t1 - t0)


def measure_cpu(program, display):
    _, _, _, gathered = run_program(program, rest_script(), "450x796", display, watch_rest)
    return {"cpu " + name: gathered.get(name, float("nan")) for name, _ in REST_SCREENS}


def measure_journey(program, display):
    with open(JOURNEY) as f:
        text = f.read()
    result, frames, peak, _ = run_program(program, text, "450x796", display)
    times = [ms for ms, _ in frames]
    drawn = [ms for ms, d in frames if d]
    total = 0.0
    late = 0.0
    for ms in times:  # the longest frame after the first second of frames' work
        total += ms
        if total > 1000.0:
            late = max(late, ms)
    return {
        "journey frames": len(times),
        "journey median ms": statistics.median(times),
        "journey p99 ms": percentile(times, 0.99),
        "journey % over 16.7 ms": 100.0 * sum(1 for t in times if t > 16.7) / len(times),
        "journey longest after 1 s ms": late,
        "journey drawn frames": len(drawn),
        "journey drawn median ms": statistics.median(drawn) if drawn else float("nan"),
        "journey drawn p99 ms": percentile(drawn, 0.99),
        "journey peak MB": peak,
        "first frame ms": result["firstFrameMs"],
    }


def measure_fps(program, display):
    with open(FIGURES) as f:
        text = f.read()
    started = time.monotonic()
    _, frames, _, _ = run_program(program, text, "1080x1920", display)
    wall = time.monotonic() - started
    drawn = [ms for ms, d in frames if d]
    paced = [max(ms, 1000.0 / 60.0) for ms in drawn]
    return {
        "fps 1080x1920 at 60 Hz pace": 1000.0 / statistics.mean(paced),
        "fps 1080x1920 drawn p99 ms": percentile(drawn, 0.99),
        "fps 1080x1920 % over 16.7 ms": 100.0 * sum(1 for t in drawn if t > 16.7) / len(drawn),
        "fps 1080x1920 shown a second": len(drawn) / wall,
    }


MEASURES = {"cpu": measure_cpu, "journey": measure_journey, "fps": measure_fps}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", action="append", required=True,
                        help="NAME=PATH of a build's program; several run side by side")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--only", default="cpu,journey,fps")
    options = parser.parse_args()
    programs = [p.split("=", 1) if "=" in p else (p, p) for p in options.program]
    wanted = [m for m in options.only.split(",") if m]

    results = {name: {} for name, _ in programs}
    for measure in wanted:
        for _ in range(options.runs):
            # The builds side by side, each on its own display.
            outcome = {}

            def one(name, path):
                display = Display()
                try:
                    outcome[name] = MEASURES[measure](os.path.abspath(path), display)
                except RuntimeError as error:
                    print("%s: %s" % (name, error), file=sys.stderr)
                    outcome[name] = {}
                finally:
                    display.close()

            threads = [threading.Thread(target=one, args=p) for p in programs]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            for name, figures in outcome.items():
                for key, value in figures.items():
                    results[name].setdefault(key, []).append(value)

    keys = []
    for name, _ in programs:
        for key in results[name]:
            if key not in keys:
                keys.append(key)
    print("%-32s" % "figure" + "".join("%14s" % name for name, _ in programs))
    for key in keys:
        row = "%-32s" % key
        for name, _ in programs:
            values = results[name].get(key, [])
            row += "%14.2f" % statistics.median(values) if values else "%14s" % "-"
        print(row)


if __name__ == "__main__":
    main()
