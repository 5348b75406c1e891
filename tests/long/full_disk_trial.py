#!/usr/bin/env python3
"""Plays headless sessions on a disk that fills at a random moment (a file-size limit on the process).

Each session must say so (a warning line), say that the store is saving again only after a failure
and only when a commit reached the file, list in its state dump exactly the values the store file
lacks, end with exit 4 when some are unsaved (0 when none are), and keep every value it did not list.
A session run again with room must save everything and exit 0. Exits 1 on any fault.
"""
import argparse
import json
import os
import random
import resource
import signal
import sqlite3
import subprocess
import sys
import tempfile

# Single writes first, then payments into plots, whose steps each store the purse and the units in
# flight as one batch: a disk that fills early sees batches fail too.
STEPS = [{"frames": 1}] + [{"setPrefs": {"Trial%d" % i: i}} for i in range(40)] + [
    {"place": "Player", "position": [1.4, 0, -0.2]}, {"wait": 1.5},
    {"place": "Player", "position": [-0.95, 0, 1.15]}, {"wait": 1.2},
    {"place": "Player", "position": [0, 0, 3.0]}, {"wait": 4.0},
]


def limited(bytes_):
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # writes past the limit fail as on a full disk
        soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
        resource.setrlimit(resource.RLIMIT_FSIZE, (bytes_, hard))
    return apply


def stored(path):
    db = sqlite3.connect(path)
    try:
        return dict(db.execute("SELECT key, value FROM prefs"))
    finally:
        db.close()


def session(binary, folder, limit):
    prefs = os.path.join(folder, "prefs.sqlite3")
    scenario = os.path.join(folder, "s.json")
    with open(scenario, "w") as f:
        # The first hints marked shown: a hint card stops time, and the payments with it.
        json.dump({"scene": "game", "prefs": {"Money": 60, "FlowerTutorial": 1, "HoneyTutorial": 1}, "steps": STEPS}, f)
    args = [binary, "--headless", "--prefs", prefs, "--scenario", scenario, "--dump-state", "-", "--dump-objects", "none"]
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120,
                       preexec_fn=limited(limit))
    problems = []
    if r.returncode not in (0, 4):
        return ["exit %d: %s" % (r.returncode, r.stderr.strip()[-300:])], False
    dump = json.loads(r.stdout)
    unsaved = set(dump.get("unsavedPrefs", []))
    in_file = stored(prefs)
    if r.returncode != (4 if unsaved else 0):
        problems.append("exit %d with %d unsaved values" % (r.returncode, len(unsaved)))
    if unsaved and ("could not save" not in r.stderr or "progress not saved" not in r.stderr):
        problems.append("no warning or no exit message")
    # The store's reports alternate: a failure, then (when a commit reaches the file again) the recovery.
    reports = [line for line in r.stderr.splitlines() if "Preference store" in line and
               ("could not save" in line or "is saving again" in line)]
    kinds = ["again" if "is saving again" in line else "failed" for line in reports]
    for i, kind in enumerate(kinds):
        if kind != ("failed" if i % 2 == 0 else "again"):
            problems.append("report %d of %d says %s after %s" % (
                i + 1, len(kinds), "it is saving again" if kind == "again" else "it could not save",
                "another such report" if i else "nothing"))
            break
    if unsaved and kinds and kinds[-1] == "again":
        problems.append("said it is saving again, yet %d values are unsaved at the end" % len(unsaved))
    for key, value in dump["prefs"].items():
        if key not in unsaved and in_file.get(key) != value:
            problems.append("%s=%s reported stored, file has %s" % (key, value, in_file.get(key)))
        if key in unsaved and in_file.get(key) == value:
            problems.append("%s listed unsaved but stored" % key)
    # Room again: the same session saves all and exits 0.
    again = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
    if again.returncode != 0 or json.loads(again.stdout or "{}").get("unsavedPrefs"):
        problems.append("with room again: exit %d" % again.returncode)
    return problems, bool(unsaved)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/default/app/hive-island")
    parser.add_argument("--seed", type=int, default=20261224)
    parser.add_argument("--sessions", type=int, default=30)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    faults, filled = [], 0
    for i in range(args.sessions):
        # The 32 KiB index SQLite keeps beside the file must fit, then the log fills after some commits
        # (a session's log grows to about 150 KiB), or never.
        limit = rng.randrange(33 * 1024, 192 * 1024)
        with tempfile.TemporaryDirectory(prefix="hive-full-") as folder:
            problems, full = session(args.binary, folder, limit)
        filled += full
        faults += ["session %d (limit %d bytes): %s" % (i + 1, limit, p) for p in problems]
    print("full-disk trial (seed %d)" % args.seed)
    print("%8s %14s %7s" % ("sessions", "disk filled in", "faults"))
    print("%8d %14d %7d" % (args.sessions, filled, len(faults)))
    for f in faults[:40]:
        print("  " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
