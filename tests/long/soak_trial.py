#!/usr/bin/env python3
"""Ten hours of game time played by the bot at fixed frames from a fresh store, with its memory
watched on the game's own clock.

A plain bot run prints a line each game minute: the worlds open, the live objects (and how many
of them make up the honey jars), components, tweens and routines, the stored keys, the pending SDK
tasks, the heap in use and the resident memory (RSS). The trial reads those lines; the run's pace, which falls as later worlds fill, plays
no part.

Memory may follow what the world holds: worlds open with their islands, bees and objects. What
the trial judges is the growth that does not. The judged stretch starts an hour after the last
world that opens in the run opened (the first game hour when none opens) and runs to the end; it
must last an hour at least, else the run is too short to judge. Over the stretch:
- the heap: it is fitted by least squares as a + b * live objects + d * the most objects held so
  far + c * game minutes. b is what each live object costs; d is what the engine's tables (the
  handle registry, the object and component lists, a pile's children) keep once a peak of objects
  has grown them, as vectors keep their capacity; c (KiB per game minute) times the stretch's
  length is the growth neither explains, which must stay within 5 % of the stretch's mean heap
  + 4 MiB (allocator noise);
- the live objects besides those of the honey jars: the mean of the stretch's last hour may
  exceed the mean of its first hour by no more than 5 % + 500. Jars lying on the piles and the ground are what the
  world holds (a pile stacks without limit until the player cashes it out, and a bot with nothing
  left to buy leaves piles standing for long); any other kind of object that keeps rising once the
  last world is open is one that is never destroyed;
- RSS: the mean of the last hour may exceed the mean of the first hour by no more than 5 % + 4 MiB,
  plus the rise of the heap's peak between them (memory the allocator keeps once a peak has
  needed it).
Fails too when the bot is stuck or the run fails. The table shows each game hour's last minute.
With --asan-binary, a shorter run of the sanitizer build, which must end with no sanitizer report
(its leak check at the exit included); its memory is shown but not judged, as the sanitizer keeps
freed blocks in quarantine."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

GROWTH_RATIO = 0.05
GROWTH_KIB = 4096
OBJECTS_SLACK = 500
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehavior")
MINUTE = re.compile(r"autoplay minute (\d+): (\d+) of 7 worlds open, (\d+) objects \((\d+) in honey jars\), (\d+) components, (\d+) tweens, "
                    r"(\d+) routines, (\d+) stored keys, (\d+) pending SDK tasks; heap (-?\d+) KiB, "
                    r"resident (-?\d+) KiB")
FIELDS = ("minute", "worlds", "objects", "jars", "components", "tweens", "routines", "keys", "tasks", "heap", "rss")


def minutes_of(err):
    """The per-minute lines as dicts, in game order."""
    return [dict(zip(FIELDS, map(int, m.groups()))) for m in MINUTE.finditer(err)]


def mean(values):
    return sum(values) / len(values) if values else 0


def unexplained_slope(rows, most_before):
    """c of heap = a + b * objects + d * most objects so far + c * minute, fitted by least squares
    (KiB per game minute); most_before is the most objects held before the rows."""
    most = most_before
    xs = []
    for r in rows:
        most = max(most, r["objects"])
        xs.append((1.0, float(r["objects"]), float(most), float(r["minute"])))
    ys = [float(r["heap"]) for r in rows]
    k = len(xs[0])
    # The normal equations (X'X) beta = X'y, solved by Gaussian elimination; a regressor that
    # never varies apart from the others (no new peak of objects, say) drops out of the fit.
    a = [[sum(x[i] * x[j] for x in xs) for j in range(k)] + [sum(x[i] * y for x, y in zip(xs, ys))]
         for i in range(k)]
    scale = [a[i][i] or 1.0 for i in range(k)]
    used = []
    for col in range(k):
        pivot = max((r for r in range(k) if r not in used), key=lambda r: abs(a[r][col]))
        if abs(a[pivot][col]) < 1e-9 * scale[col]:
            if col == k - 1:
                return 0.0
            continue
        used.append(pivot)
        for r in range(k):
            if r != pivot:
                f = a[r][col] / a[pivot][col]
                a[r] = [v - f * w for v, w in zip(a[r], a[pivot])]
    row = next(r for r in used if abs(a[r][k - 1]) >= 1e-9 * scale[k - 1])
    return a[row][k] / a[row][k - 1]


def table(label, rows):
    print("%s, each game hour's last minute:" % label)
    print("  %6s %6s %8s %9s %10s %7s %8s %5s %9s %9s" % (
        "minute", "worlds", "objects", "in jars", "components", "tweens", "routines", "keys", "heap MiB", "RSS MiB"))
    hours = {}
    for r in rows:
        hours[r["minute"] // 60] = r
    for _, r in sorted(hours.items()):
        print("  %6d %6d %8d %9d %10d %7d %8d %5d %9.1f %9.1f" % (
            r["minute"], r["worlds"], r["objects"], r["jars"], r["components"], r["tweens"], r["routines"], r["keys"],
            r["heap"] / 1024, r["rss"] / 1024))


def judge(label, rows):
    """Prints the figures; returns the problems."""
    if not rows:
        return ["%s: the run printed no per-minute lines" % label]
    worlds = rows[-1]["worlds"]
    opened = next((r["minute"] for r in rows if r["worlds"] == worlds), 0) if worlds > 1 else 0
    start = opened + 60
    stretch = [r for r in rows if r["minute"] >= start]
    end = rows[-1]["minute"]
    if end - start < 60:
        return ["%s: too short to judge: %d of 7 worlds open at minute %d, the judged stretch would start at "
                "minute %d and end at %d" % (label, worlds, opened, start, end)]
    first = [r for r in stretch if r["minute"] < start + 60]
    last = [r for r in stretch if r["minute"] > end - 60]
    problems = []

    heap = mean([r["heap"] for r in stretch])
    most_before = max([r["objects"] for r in rows if r["minute"] < start], default=0)
    unexplained = unexplained_slope(stretch, most_before) * (end - start)
    allowed = heap * GROWTH_RATIO + GROWTH_KIB
    print("%s: judged from minute %d (world %d opened at minute %d) to %d; heap %.1f MiB on average, growth "
          "the live objects do not explain %+.1f MiB (allowed %.1f MiB)" % (
              label, start, worlds, opened, end, heap / 1024, unexplained / 1024, allowed / 1024))
    if unexplained > allowed:
        problems.append("%s: the heap grew by %.1f MiB more than the live objects explain (more than %.1f MiB)" % (
            label, unexplained / 1024, allowed / 1024))

    o1, o2 = (mean([r["objects"] - r["jars"] for r in rows]) for rows in (first, last))
    print("%s: live objects besides the honey jars %.0f on average in the first hour judged, %.0f in the last "
          "(allowed %.0f)" % (label, o1, o2, o1 * (1 + GROWTH_RATIO) + OBJECTS_SLACK))
    if o2 > o1 * (1 + GROWTH_RATIO) + OBJECTS_SLACK:
        problems.append("%s: the live objects besides the honey jars rose from %.0f to %.0f" % (label, o1, o2))

    r1, r2 = mean([r["rss"] for r in first]), mean([r["rss"] for r in last])
    peak1, peak2 = max(r["heap"] for r in first), max(r["heap"] for r in stretch)
    allowed = r1 * GROWTH_RATIO + GROWTH_KIB + max(0, peak2 - peak1)
    print("%s: RSS %.1f MiB at the start of the run, %.1f MiB mean of the first hour judged, %.1f MiB of the "
          "last, %.1f MiB at the end (growth %+.1f MiB, allowed %.1f MiB with the heap's peak %+.1f MiB)" % (
              label, rows[0]["rss"] / 1024, r1 / 1024, r2 / 1024, rows[-1]["rss"] / 1024, (r2 - r1) / 1024,
              allowed / 1024, (peak2 - peak1) / 1024))
    if r2 - r1 > allowed:
        problems.append("%s: RSS grew from %.1f MiB to %.1f MiB (more than %.1f MiB)" % (
            label, r1 / 1024, r2 / 1024, allowed / 1024))
    return problems


def soak(binary, minutes, label, style, judge_memory=True):
    with tempfile.TemporaryDirectory() as folder:
        prefs = os.path.join(folder, "prefs.sqlite3")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:halt_on_error=0",
                   LSAN_OPTIONS="suppressions=%s" % os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 "..", "lsan.supp"))
        log = open(os.path.join(folder, "stderr.txt"), "w+")
        start = time.monotonic()
        code = subprocess.call([binary, "--headless", "--autoplay", "--style", style, "--until",
                                "minutes:%g" % minutes, "--prefs", prefs], stdout=subprocess.DEVNULL,
                               stderr=log, env=env)
        wall = time.monotonic() - start
        log.seek(0)
        err = log.read()
        log.close()
    played = re.search(r"played (\d+) s of game time in ([\d.]+) s", err)
    rows = minutes_of(err)
    problems = []
    if code != 0:
        problems.append("%s exited %d: %s" % (label, code, err.strip()[-600:]))
    reports = [line for line in err.splitlines() if any(s in line for s in SANITIZER)]
    if reports:
        problems.append("%s: sanitizer report:\n%s" % (label, "\n".join(reports[:20])))
    if not played:
        return problems + ["%s: the bot did not say how long it played" % label]
    if float(played.group(1)) < minutes * 60 - 1:
        problems.append("%s: played %s s of game time, not %g minutes" % (label, played.group(1), minutes))
    print("%s: %s s of game time in %.0f s wall" % (label, played.group(1), wall))
    table(label, rows)
    return problems + (judge(label, rows) if judge_memory else [])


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
