#!/usr/bin/env python3
"""Counts the includes between the subsystem folders of game/.

A pair is one source file (.h or .cpp under game/<folder>/) and one quoted header of another
folder of game/ that it includes; a header included twice by one file counts once, and includes
within a folder are not counted. The pairs are summed by the folder of the file and the folder of
the header, and printed as one line per from-folder with the total last:

    python3 tools/include_pairs.py            # the tree this script sits in
    python3 tools/include_pairs.py --list     # every pair as well, grouped the same way
    python3 tools/include_pairs.py --root DIR # another checkout
"""

import argparse
import collections
import os
import re

INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^/"]+)/[^"]+"', re.M)


def pairs(root):
    game = os.path.join(root, "game")
    found = set()
    for folder in sorted(os.listdir(game)):
        for dirpath, _, files in os.walk(os.path.join(game, folder)):
            for f in files:
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8") as fh:
                    text = fh.read()
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                for m in INCLUDE.finditer(text):
                    header = m.group(0).split('"')[1]
                    if m.group(1) != folder:
                        found.add((folder, m.group(1), rel, header))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--list", action="store_true", help="print every pair")
    args = parser.parse_args()

    found = pairs(args.root)
    counts = collections.defaultdict(collections.Counter)
    for src, dst, _, _ in found:
        counts[src][dst] += 1
    for src in sorted(counts):
        row = ", ".join(f"{dst} {n}" for dst, n in sorted(counts[src].items()))
        print(f"from {src}: {row}")
        if args.list:
            for s, d, path, header in sorted(found):
                if s == src:
                    print(f"    {path} -> {header}")
    print(f"total {len(found)}")


if __name__ == "__main__":
    main()
