#!/usr/bin/env python3
"""Mutation fuzzer over the files the game reads: scenes, scenarios, SDK knobs, SDK settings, keys and stores.

Each mutant is one small change to a real file (a value out of range or of the wrong type, a field
removed, deep nesting, a long string, a cut or a flipped byte), or a preference store of random rows
for the keys the game reads (values out of range and of the wrong type, keys that are not UTF-8). It runs through the address-sanitizer
build of hive-island and must end with exit 0, 1 or 2, with exactly one "hive-island:" message when it is
refused (exit 2), and with no sanitizer report and no hang. Failing mutants are kept for reproducing.

Exits 1 when any mutant faults.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "content")

# family: (weight, source files)
FAMILIES = {
    "scene": (3, [os.path.join(FIXTURES, "scenes", "small.json"), os.path.join(FIXTURES, "scenes", "clock.json"),
                  os.path.join(CONTENT, "scenes", "demo.json")]),
    "game scene": (1, [os.path.join(CONTENT, "scenes", "game.json")]),
    "scenario": (3, [os.path.join(ROOT, "tests", "scenarios", "first-worker-bee.json"),
                     os.path.join(ROOT, "tests", "scenarios", "honey-road.json"),
                     os.path.join(ROOT, "tests", "sdk", "scenarios", "sdk-ads.json")]),
    "sdk knobs": (2, [os.path.join(CONTENT, "sdk", "simulation.json")]),
    "settings": (2, [os.path.join(CONTENT, "sdk", "TidewellSettings", "TidewellSettings.json")]),
    "keys": (2, [os.path.join(CONTENT, "sdk", "keys.json")]),
    "store": (3, [os.path.join(ROOT, "game", "core", "Progress.cpp")]),
}

RAW_VALUES = ["1e400", "-1e400", "1e30", "-1e30", "1e10", "-1", "0", "2147483648", "9223372036854775808",
              "-0.0", "4.9e-324", '"soon"', '""', "null", "true", "[]", "{}", "[1, 2, 3]", '{"x": 1}',
              '"' + "A" * 100000 + '"', '"\\u0000"', '"../../../etc/passwd"', '"/tmp"']


# Steps a scenario mutant may gain: extreme times and scales, steps missing what they need.
HOSTILE_STEPS = ['{"timeScale": 1e30}', '{"timeScale": 1e300}', '{"timeScale": -1}', '{"wait": 1e10}',
                 '{"wait": -5}', '{"frames": 1e12}', '{"place": "Player"}', '{"place": "Player", "position": 3}',
                 '{"check": {}}', '{"check": {"pref": "Money"}}', '{"setPrefs": {"Money": 1e400}}',
                 '{"setPrefs": {"": -2147483649}}', '{"click": ""}']


def insert_step(text, rng):
    tree = json.loads(text)
    step = rng.choice(HOSTILE_STEPS)
    at = rng.randrange(len(tree["steps"]) + 1)
    tree["steps"].insert(at, "__FUZZ_STEP__")
    return json.dumps(tree).replace('"__FUZZ_STEP__"', step, 1), "inserted %s as step %d" % (step, at + 1)


def nested(depth):
    return "[" * depth + "]" * depth


def nodes(value, path=()):
    """Every (path, value) in a JSON tree, the root included."""
    yield path, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from nodes(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from nodes(v, path + (i,))


def replace_at(tree, path, new):
    if not path:
        return new
    parent = tree
    for step in path[:-1]:
        parent = parent[step]
    parent[path[-1]] = new
    return tree


def mutate(text, rng):
    """Returns (mutant text, what was done)."""
    roll = rng.random()
    if roll < 0.08:
        cut = rng.randrange(len(text) + 1)
        return text[:cut], "cut at byte %d" % cut
    if roll < 0.14:
        data = bytearray(text.encode())
        at = rng.randrange(len(data))
        data[at] ^= 1 << rng.randrange(8)
        return data.decode("utf-8", "replace"), "flipped a bit of byte %d" % at
    tree = json.loads(text)
    path, old = rng.choice(list(nodes(tree)))
    marker = "__FUZZ_RAW__"
    if roll < 0.22 and path:
        parent = tree
        for step in path[:-1]:
            parent = parent[step]
        del parent[path[-1]]
        return json.dumps(tree), "removed %s" % "/".join(map(str, path))
    if roll < 0.30:
        raw = nested(rng.choice([300, 10000, 100000]))
    elif roll < 0.36 and isinstance(old, list) and old:
        old.extend(old * rng.choice([10, 1000]))
        return json.dumps(tree), "repeated the elements of %s" % "/".join(map(str, path))
    else:
        raw = rng.choice(RAW_VALUES)
    tree = replace_at(tree, path, marker)
    mutant = json.dumps(tree).replace('"%s"' % marker, raw, 1)
    shown = raw if len(raw) < 40 else raw[:12] + "...(%d chars)" % len(raw)
    return mutant, "set %s to %s" % ("/".join(map(str, path)) or "(root)", shown)


def stored_keys(source):
    """(key, match) of every row of the table of stored keys in game/core/Progress.cpp; a key named by a
    constant is looked up where the game defines it."""
    with open(source) as f:
        text = f.read()
    rows = re.findall(r'(?:\{|Flag\()\s*("[^"]+"|[A-Za-z_:]+)\s*,\s*M::(Whole|Indexed|Prefix)', text)
    keys = []
    for name, match in rows:
        if not name.startswith('"'):
            constant = name.split("::")[-1]
            found = None
            for folder, _, files in os.walk(os.path.join(ROOT, "game")):
                for file in files:
                    with open(os.path.join(folder, file)) as f:
                        m = re.search(r'\b%s = "([^"]+)"' % constant, f.read())
                    found = found or (m and m.group(1))
            if not found:
                raise SystemExit("fuzz trial: cannot find the key %s names" % name)
            name = '"%s"' % found
        keys.append((name[1:-1], match))
    if not keys:
        raise SystemExit("fuzz trial: no stored keys found in " + source)
    return keys


STORE_VALUES = [0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 99, 1000, 1001, 65536, -1, -2, 2147483647, -2147483648,
                2147483646, 2 ** 31, -2 ** 31 - 1, 2 ** 63 - 1, 1.5, -0.0, 1e300, "soon", "", "7", b"\xff\x00",
                "A" * 100000]
STORE_SUFFIXES = ["Ground5", "Bee2", "BoostTrail", "24", "0", "6", "2147483648", "\u00e9", ""]


def store_mutant(path, keys, rng):
    """A preference store of random rows for the stored keys; returns what it holds."""
    rows = {}
    for _ in range(rng.randint(1, 40)):
        key, match = rng.choice(keys)
        if match == "Indexed":
            key += str(rng.choice([0, 0, 1, 2, 3, 4, 5, 6, 7, 27, 99999]))
        elif match == "Prefix":
            key += rng.choice(STORE_SUFFIXES)
        rows[key.encode()] = rng.choice(STORE_VALUES)
    if rng.random() < 0.3:
        # A key that is not valid UTF-8, stored as text.
        rows[rng.choice([b"Money\xff", b"\xc3(", b"\xed\xa0\x80Bee0", b"\x80"])] = rng.choice(STORE_VALUES)
    db = sqlite3.connect(path)
    try:
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")
        for key, value in rows.items():
            db.execute("INSERT OR REPLACE INTO prefs VALUES (CAST(? AS TEXT), ?)", (key, value))
        db.commit()
    finally:
        db.close()
    shown = ", ".join("%s=%s" % (k.decode("utf-8", "backslashreplace"),
                                 v if not isinstance(v, str) or len(v) < 20 else "(%d chars)" % len(v))
                      for k, v in list(rows.items())[:12])
    return "a store of %d rows: %s%s" % (len(rows), shown, " ..." if len(rows) > 12 else "")


def content_copy(folder):
    """A content folder of links to the real one, with the sdk and scenes folders copied to be changed."""
    content = os.path.join(folder, "content")
    os.makedirs(content)
    for entry in os.listdir(CONTENT):
        source = os.path.join(CONTENT, entry)
        if entry in ("sdk", "scenes"):
            shutil.copytree(source, os.path.join(content, entry), symlinks=True)
        else:
            os.symlink(source, os.path.join(content, entry))
    return content


def run_mutant(binary, index, family, source, seed, timeout, keep):
    rng = random.Random("%d/%d" % (seed, index))
    with open(source) as f:
        original = f.read()
    if family == "store":
        mutant, what = None, None
    elif family == "scenario" and rng.random() < 0.2:
        mutant, what = insert_step(original, rng)
    else:
        mutant, what = mutate(original, rng)
    folder = tempfile.mkdtemp(prefix="hive-fuzz-")
    try:
        env = dict(os.environ)
        env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(ROOT, "tests", "lsan.supp")
        env.setdefault("ASAN_OPTIONS", "detect_stack_use_after_return=0")
        env["UBSAN_OPTIONS"] = "print_stacktrace=1"
        args = [binary, "--headless", "--prefs", os.path.join(folder, "prefs.sqlite3")]
        target = os.path.join(folder, "mutant.json")
        if family == "scene":
            fixtures = os.path.join(folder, "fixtures")
            os.makedirs(os.path.join(fixtures, "scenes"))
            os.symlink(os.path.join(FIXTURES, "templates"), os.path.join(fixtures, "templates"))
            target = os.path.join(fixtures, "scenes", "fuzz.json")
            args += ["--content", fixtures, "--scene", "fuzz", "--seconds", "1"]
        elif family == "game scene":
            content = content_copy(folder)
            target = os.path.join(content, "scenes", "game.json")
            args += ["--content", content, "--seconds", "1"]
        elif family == "scenario":
            args += ["--scenario", target]
        elif family == "sdk knobs":
            args += ["--sdk-knobs", target, "--seconds", "2"]
        elif family == "settings":
            content = content_copy(folder)
            target = os.path.join(content, "sdk", "TidewellSettings", "TidewellSettings.json")
            args += ["--content", content, "--seconds", "1"]
        elif family == "keys":
            env["TIDEWELL_KEYS_FILE"] = target
            args += ["--seconds", "1"]
        elif family == "store":
            target = os.path.join(folder, "prefs.sqlite3")
            what = store_mutant(target, stored_keys(source), rng)
            shutil.copy(target, target + ".mutant")  # the run writes to the store
            args += ["--seconds", "2", "--dump-state", "-", "--dump-objects", "Director"]
        if mutant is not None:
            with open(target, "w") as f:
                f.write(mutant)
        try:
            r = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout, env=env)
            code, err = r.returncode, r.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            code, err = None, ""
        outcome = classify(code, err)
        if outcome.startswith("FAULT") and keep:
            os.makedirs(keep, exist_ok=True)
            name = "%04d-%s.%s" % (index, family.replace(" ", "-"), "sqlite3" if mutant is None else "json")
            if mutant is None:
                shutil.copy(target + ".mutant", os.path.join(keep, name))
            else:
                with open(os.path.join(keep, name), "w") as f:
                    f.write(mutant)
            with open(os.path.join(keep, name + ".txt"), "w") as f:
                f.write("%s\n%s\n%s\n%s\n" % (what, " ".join(args), outcome, err[-4000:]))
        return index, family, os.path.basename(source), what, outcome
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def classify(code, err):
    if code is None:
        return "FAULT hang"
    if "ERROR: AddressSanitizer" in err or "ERROR: LeakSanitizer" in err:
        return "FAULT sanitizer report"
    if re.search(r"runtime error:", err):
        return "FAULT undefined behaviour"
    if code < 0:
        return "FAULT signal %d" % -code
    if code not in (0, 1, 2):
        return "FAULT exit %d" % code
    if code == 2:
        messages = [line for line in err.splitlines() if line.startswith("hive-island:")]
        if len(messages) != 1:
            return "FAULT exit 2 with %d messages" % len(messages)
    return "exit %d" % code


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "asan", "app", "hive-island"))
    parser.add_argument("--seed", type=int, default=20261224)
    parser.add_argument("--count", type=int, default=600)
    parser.add_argument("--families", default=",".join(FAMILIES),
                        help="comma-separated families to draw from (default: all)")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=30, help="seconds before a mutant counts as hung")
    parser.add_argument("--keep", default=os.path.join(ROOT, "build", "fuzz-faults"),
                        help="folder for the failing mutants")
    args = parser.parse_args()
    shutil.rmtree(args.keep, ignore_errors=True)

    rng = random.Random(args.seed)
    names = [n for n in FAMILIES if n in args.families.split(",")]
    if not names:
        parser.error("--families names none of: " + ", ".join(FAMILIES))
    weights = [FAMILIES[n][0] for n in names]
    plan = []
    for index in range(args.count):
        family = rng.choices(names, weights)[0]
        plan.append((index, family, rng.choice(FAMILIES[family][1])))

    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run_mutant, args.binary, i, fam, src, args.seed, args.timeout, args.keep)
                   for i, fam, src in plan]
        for future in concurrent.futures.as_completed(futures):
            results.append(future.result())
    results.sort()

    table = collections.OrderedDict()
    for _, family, _, _, outcome in results:
        table.setdefault(family, collections.Counter())[outcome] += 1
    outcomes = sorted({o for c in table.values() for o in c}, key=lambda o: (o.startswith("FAULT"), o))
    print("fuzz trial (seed %d, %d mutants, %s)" % (args.seed, args.count, os.path.relpath(args.binary, ROOT)))
    print("%-11s " % "family" + " ".join("%*s" % (max(len(o), 6), o) for o in outcomes))
    for family in names:
        if family in table:
            print("%-11s " % family + " ".join("%*d" % (max(len(o), 6), table[family][o]) for o in outcomes))
    faults = [r for r in results if r[4].startswith("FAULT")]
    for index, family, source, what, outcome in faults[:60]:
        print("  #%d %s (%s): %s -> %s" % (index, family, source, what, outcome[6:]))
    if len(faults) > 60:
        print("  ... and %d more" % (len(faults) - 60))
    if faults:
        print("failing mutants kept in %s" % args.keep)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
