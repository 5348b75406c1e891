#!/usr/bin/env python3
"""Ten hours of game time played by the bot at fixed frames from a fresh store, with the process's
resident memory (RSS) watched all along.

RSS is read every tenth of a wall second and each reading is placed on the game clock by the
run's pace (the game minutes played over the run's wall seconds); the series keeps one reading per
game minute (the last within it). The first game hour is warm-up (the scene's caches, the store,
the allocator's pools fill). The judgement compares the mean RSS of the last game hour with the
mean of the hour after warm-up: the run fails when it grew by more than 5 % + 4 MiB (allocator
noise and the few objects of worlds opened late). A run shorter than six hours uses its sixths in
place of the hours. Fails too when the bot is stuck or the run fails. With --asan-binary, a shorter
run of the sanitizer build, which must end with no sanitizer report (its leak check at the exit
included); its memory is shown but not judged, as the sanitizer keeps freed blocks in quarantine."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

GROWTH_RATIO = 0.05
GROWTH_KIB = 4096
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehavior")


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def per_game_minute(samples, minutes, wall):
    """One (game minute, KiB) per minute: the last reading placed within it."""
    rate = minutes / wall if wall > 0 else 0
    by_minute = {}
    for t, kib in samples:
        m = int(t * rate)
        if m < minutes:
            by_minute[m] = kib
    return sorted(by_minute.items())


def mean(values):
    return sum(values) / len(values) if values else 0


def judge(label, minutes, wall, series, warmup, window):
    """Prints the figures; returns the problems."""
    first = [k for m, k in series if warmup <= m < warmup + window]
    last = [k for m, k in series if minutes - window <= m < minutes]
    if len(first) < window // 2 or len(last) < window // 2:
        return ["%s: too few memory samples (%d after warm-up, %d at the end)" % (label, len(first), len(last))]
    a, b = mean(first), mean(last)
    tolerance = a * GROWTH_RATIO + GROWTH_KIB
    print("%s: %g game minutes in %.0f s wall; RSS %.1f MiB at the start, %.1f MiB mean of game minutes "
          "%d-%d, %.1f MiB mean of minutes %d-%d, %.1f MiB at the end (%d per-minute samples; "
          "growth %+.1f MiB, allowed %.1f MiB)" % (
              label, minutes, wall, series[0][1] / 1024, a / 1024, warmup, warmup + window, b / 1024,
              minutes - window, minutes, series[-1][1] / 1024, len(series), (b - a) / 1024, tolerance / 1024))
    if b - a > tolerance:
        return ["%s: memory grew from %.1f MiB to %.1f MiB (more than %.1f MiB)" % (
            label, a / 1024, b / 1024, tolerance / 1024)]
    return []


def soak(binary, minutes, label, style, judge_memory=True):
    with tempfile.TemporaryDirectory() as folder:
        prefs = os.path.join(folder, "prefs.sqlite3")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:halt_on_error=0",
                   LSAN_OPTIONS="suppressions=%s" % os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 "..", "lsan.supp"))
        log = open(os.path.join(folder, "stderr.txt"), "w+")
        start = time.monotonic()
        proc = subprocess.Popen([binary, "--headless", "--autoplay", "--style", style, "--until",
                                 "minutes:%g" % minutes, "--prefs", prefs], stdout=subprocess.DEVNULL,
                                stderr=log, env=env)
        samples = []
        while proc.poll() is None:
            kib = rss_kib(proc.pid)
            if kib:
                samples.append((time.monotonic() - start, kib))
            time.sleep(0.1)
        wall = time.monotonic() - start
        log.seek(0)
        err = log.read()
        log.close()
    played = re.search(r"played (\d+) s of game time in ([\d.]+) s", err)
    problems = []
    if proc.returncode != 0:
        problems.append("%s exited %d: %s" % (label, proc.returncode, err.strip()[-600:]))
    reports = [line for line in err.splitlines() if any(s in line for s in SANITIZER)]
    if reports:
        problems.append("%s: sanitizer report:\n%s" % (label, "\n".join(reports[:20])))
    if not played:
        return problems + ["%s: the bot did not say how long it played" % label]
    if float(played.group(1)) < minutes * 60 - 1:
        problems.append("%s: played %s s of game time, not %g minutes" % (label, played.group(1), minutes))
    hour = max(1, min(60, int(minutes // 6)))
    growth = judge(label, minutes, wall, per_game_minute(samples, minutes, wall), hour, hour)
    return problems + (growth if judge_memory else [])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--asan-binary")
    parser.add_argument("--minutes", type=float, default=600)
    parser.add_argument("--asan-minutes", type=float, default=60)
    parser.add_argument("--style", default="careful")
    args = parser.parse_args()
    problems = soak(args.binary, args.minutes, "soak", args.style)
    if args.asan_binary and os.path.exists(args.asan_binary):
        # Its memory is shown, not judged: the sanitizer holds freed blocks back (a quarantine of
        # 256 MiB) and its leak check at the exit is the judge.
        problems += soak(args.asan_binary, args.asan_minutes, "asan soak", args.style, judge_memory=False)
    for p in problems:
        print(p)
    print("soak trial: %s" % ("failed" if problems else "passed"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
