#!/usr/bin/env python3
"""The include rule between the layers (include_rules.txt): reads it, checks the sources against it
and builds the include roots the compiler is given.

    include_rules.py --root SOURCE_DIR [--roots OUT_DIR] [--cmake FILE] [--stamp FILE]

Prints one line per forbidden include, "file:line: row may not include header (...)", and exits 1
when there is any. With --roots, OUT_DIR/<row>/ holds links to exactly the headers the sources of
that row reach, each allowed where it is included, so a source compiled with that root alone finds
nothing else of ours; a row that may include everything has no root of its own (the source root
serves). With --cmake, FILE sets HIVE_INCLUDE_ROOT_<source> to the root of every source's row, for
cmake/IncludeRules.cmake. Files are rewritten only when what they hold changes.
"""

import argparse
import os
import re
import shutil
import sys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_rules.txt")
TOPS = ["engine", "platform", "game", "sdk", "app", "bench", "tests"]
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
EVERYTHING = "*"


def read_table(path=TABLE):
    """(rules, system): rules maps a folder or file to what it may include, in the table's order;
    system is a list of (header prefix, folders and files that may include it)."""
    rules, system = {}, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0].startswith("<"):
                system.append((words[0][1:], tuple(words[1:])))
            else:
                rules[words[0]] = words[1:]
    return rules, system


def matches(path, key):
    """Whether a row's key (a folder ending in "/", or one file) covers the path."""
    return path == key or (key.endswith("/") and path.startswith(key))


def row_for(rules, path):
    """The row that decides for a file: the longest folder or file it starts with."""
    best = None
    for key in rules:
        if matches(path, key) and (best is None or len(key) > len(best)):
            best = key
    return best


def root_name(row):
    return row.rstrip("/").replace("/", "_").replace(".", "_")


def allowed(rules, row, header):
    return any(a == EVERYTHING or matches(header, a) for a in rules[row])


def sources(root):
    start = len(os.path.join(root, ""))
    for top in TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            rel = folder[start:].replace(os.sep, "/")
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    yield f"{rel}/{f}"


def read_includes(root, paths):
    """Each file's includes as (line, kind, header)."""
    found = {}
    for path in paths:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        found[path] = [(text.count("\n", 0, m.start()) + 1, m.group(1), m.group(2)) for m in INCLUDE.finditer(text)]
    return found


def ours(kind, header):
    """Whether an include names a header of ours: quoted, or in angle brackets from one of our folders."""
    return kind == '"' or header.split("/", 1)[0] in TOPS


def check(rules, system, includes):
    faults = []
    for path, found in includes.items():
        row = row_for(rules, path)
        if row is None:
            faults.append(f"{path}:1: no row of cmake/include_rules.txt says what {path} may include")
            continue
        for line, kind, header in found:
            where = f"{path}:{line}: {row} may not include"
            if not ours(kind, header):
                for prefix, folders in system:
                    if header.startswith(prefix) and not any(matches(path, f) for f in folders):
                        faults.append(f"{where} <{header}> (only {' '.join(folders)} may)")
                continue
            if EVERYTHING in rules[row]:
                continue
            if ".." in header.split("/"):
                faults.append(f"{where} \"{header}\" (name it from the source root, without \"..\")")
            elif "/" in header and not allowed(rules, row, header):
                faults.append(f"{where} \"{header}\" (it may include {' '.join(rules[row])})")
    return faults


def resolve(includes, path, header):
    """The source file a quoted include names: beside the includer first, then from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), header)).replace(os.sep, "/")
    for candidate in (beside, header):
        if candidate in includes:
            return candidate
    return None


def reached(includes, start):
    """Every header of ours the files in start include, and what those include in turn."""
    seen, todo = set(), list(start)
    while todo:
        path = todo.pop()
        for _, kind, header in includes.get(path, []):
            found = resolve(includes, path, header) if ours(kind, header) else None
            if found and found not in seen:
                seen.add(found)
                todo.append(found)
    return seen


def links_in(folder):
    start, have = len(os.path.join(folder, "")), set()
    for base, _, files in os.walk(folder):
        rel = base[start:].replace(os.sep, "/")
        have.update(f"{rel}/{f}" if rel else f for f in files)
    return have


def build_roots(root, rules, includes, out):
    """One folder of links per row that does not include everything; returns each source's root."""
    by_row, root_of = {}, {}
    for path in includes:
        by_row.setdefault(row_for(rules, path), []).append(path)
    for row in rules:
        target = os.path.join(out, root_name(row))
        if EVERYTHING in rules[row]:
            root_of.update({p: os.path.abspath(root) for p in by_row.get(row, [])})
            shutil.rmtree(target, ignore_errors=True)
            continue
        files = [p for p in by_row.get(row, []) if p.endswith(".cpp")]
        headers = reached(includes, files)
        root_of.update({p: os.path.abspath(target) for p in by_row.get(row, [])})
        if os.path.isdir(target) and links_in(target) == headers:
            continue
        fresh = target + ".new"
        shutil.rmtree(fresh, ignore_errors=True)
        os.makedirs(fresh)
        for header in sorted(headers):
            link = os.path.join(fresh, header)
            os.makedirs(os.path.dirname(link), exist_ok=True)
            os.symlink(os.path.join(os.path.abspath(root), header), link)
        shutil.rmtree(target, ignore_errors=True)
        os.rename(fresh, target)
    return root_of


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--roots", help="the folder to build the include roots in")
    parser.add_argument("--cmake", help="the file to write each source's include root to (needs --roots)")
    parser.add_argument("--stamp", help="a file touched when the rule holds")
    args = parser.parse_args()
    rules, system = read_table()
    includes = read_includes(args.root, sources(args.root))
    faults = check(rules, system, includes)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    if args.roots:
        os.makedirs(args.roots, exist_ok=True)
        root_of = build_roots(args.root, rules, includes, args.roots)
        if args.cmake:
            lines = [f"set(HIVE_INCLUDE_ROOT_{p} {r})\n" for p, r in sorted(root_of.items()) if p.endswith(".cpp")]
            write_if_changed(args.cmake, "".join(lines))
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8"):
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
