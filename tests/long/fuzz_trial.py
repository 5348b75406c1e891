#!/usr/bin/env python3
"""Mutation fuzzer over the files the game reads: scenes, scenarios, SDK knobs, SDK settings and keys.

Each mutant is one small change to a real file (a value out of range or of the wrong type, a field
removed, deep nesting, a long string, a cut or a flipped byte). It runs through the address-sanitizer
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
    if family == "scenario" and rng.random() < 0.2:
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
            name = "%04d-%s.json" % (index, family.replace(" ", "-"))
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
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=30, help="seconds before a mutant counts as hung")
    parser.add_argument("--keep", default=os.path.join(ROOT, "build", "fuzz-faults"),
                        help="folder for the failing mutants")
    args = parser.parse_args()
    shutil.rmtree(args.keep, ignore_errors=True)

    rng = random.Random(args.seed)
    names = list(FAMILIES)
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
