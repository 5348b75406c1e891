#!/usr/bin/env python3
"""Checks that the architecture and contributor guides are true of the code: every path and scene
they name exists, the include rule between the layers holds, every option of hive-island they name
is one its --help lists, and the architecture's map of game/ and sdk/ names every folder of them
and only classes that live where it says.

    check_docs.py --root SOURCE_DIR --program path/to/hive-island [--build-dir BUILD_DIR]

Prints one line per fault and exits 1 when there is any.
"""

import argparse
import glob
import os
import re
import subprocess
import sys

GUIDES = ["docs/architecture.md", "CONTRIBUTING.md"]

# Top-level entries of the source tree a path in the guides may start with.
TOP = {"cmake", "engine", "platform", "game", "sdk", "app", "content", "tests", "bench", "tools", "scripts", "docs",
       "packaging", ".ci"}
ROOT_FILES = {"README.md", "CONTRIBUTING.md", "CMakeLists.txt", "CMakePresets.json", ".clang-format"}
# Paths that name build output or scratch files, not the source tree.
NOT_SOURCE = ("build/", "./", "../", "/", "~", "$")

# Options of the other programs the guides show (cmake, ctest, GoogleTest, Google Benchmark, git,
# clang-format, the scripts and the long trials); every other option must be hive-island's.
OTHER_OPTIONS = {
    "--preset", "--build", "--install", "--prefix", "--test-dir", "--output-on-failure",  # cmake, ctest
    "--name-only", "--diff-filter",  # git
    "--dry-run", "--Werror",  # clang-format
    "--long", "--tools", "--web", "--port",  # scripts/test, scripts/setup, scripts/web
    "--binary", "--count", "--sessions", "--launch-kills", "--payment-kills",  # tests/long
}
OTHER_PREFIXES = ("--gtest_", "--benchmark_")

# The include rule between the layers is one table, which the build checks; this test reads the
# same table and holds the guide's table "Layers" to it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import include_rules  # noqa: E402
LAYERS_GUIDE = "docs/architecture.md"

SCENE = re.compile(r"--scene[ =]([\w-]+)")
# The map of the code: a table whose rows start with folders, naming classes that live under them.
MAP_GUIDE = "docs/architecture.md"
MAP_TOPS = ["game", "sdk"]
CLASS_NAME = re.compile(r"^[A-Z][A-Za-z0-9_]*$")

OPTION = re.compile(r"(?<![\w-])--[A-Za-z][\w-]*")
PATH_TOKEN = re.compile(r"[\w.<>*-]+(?:/[\w.<>*-]*)+|[\w.-]+\.(?:md|txt|json)")


def code_spans(text):
    """Inline code spans and the lines of fenced blocks, in order."""
    spans, fenced = [], False
    for line in text.splitlines():
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            spans.append(line)
        else:
            spans.extend(re.findall(r"`([^`]+)`", line))
    return spans


def path_exists(root, path):
    if "<" in path or "*" in path:
        pattern = re.sub(r"<[^>]*>", "*", path)
        return bool(glob.glob(os.path.join(root, pattern)))
    full = os.path.join(root, path)
    return os.path.isdir(full) if path.endswith("/") else os.path.exists(full)


def check_paths(root, name, text, faults):
    for span in code_spans(text):
        span = span.replace("$PWD/", "")  # run from the source folder
        tokens = PATH_TOKEN.findall(span) + [w for w in span.split() if w in ROOT_FILES]
        for token in tokens:
            token = token.rstrip(".,;:")
            if token.startswith(NOT_SOURCE) or "://" in span:
                continue
            first = token.split("/")[0]
            if "/" in token and first not in TOP:
                # A path into the tree must start at its root; "a/b" outside it is not a path here.
                if os.path.exists(os.path.join(root, first)):
                    faults.append(f"{name}: `{token}` does not start at a top-level folder")
                continue
            if "/" not in token and token not in ROOT_FILES:
                continue
            if not path_exists(root, token):
                faults.append(f"{name}: names `{token}`, which does not exist")


def check_options(name, text, known, faults):
    for span in code_spans(text):
        calls_program = "hive-island" in span
        for option in OPTION.findall(span):
            if option in known:
                continue
            if not calls_program and (option in OTHER_OPTIONS or option.startswith(OTHER_PREFIXES)):
                continue
            faults.append(f"{name}: names the option {option}, which `hive-island --help` does not list")


def check_programs(root, build, name, text, faults):
    """Test and benchmark programs the guides name are ones the build makes."""
    for program in sorted(set(re.findall(r"\b([a-z]+(?:_thread)?_tests)\b", text))):
        if build and not os.path.exists(os.path.join(build, "tests", program)):
            faults.append(f"{name}: names the test program {program}, which the build does not make")
    for program in sorted(set(re.findall(r"\b([a-z]+_bench)\b", text))):
        if not os.path.exists(os.path.join(root, "bench", program + ".cpp")):
            faults.append(f"{name}: names the benchmark {program}, which bench/ does not hold")


def check_scenes(root, name, text, faults):
    """Scenes named as `--scene NAME` are files of content/scenes."""
    for scene in sorted(set(SCENE.findall(text))):
        if scene != "NAME" and not os.path.exists(os.path.join(root, "content", "scenes", scene + ".json")):
            faults.append(f"{name}: names the scene {scene}, which content/scenes does not hold")


def check_map(root, text, faults):
    """Every folder of game/ and sdk/ is in the map, and each class a row names has its header under
    one of the row's folders."""
    rows = []
    for line in text.splitlines():
        cells = line.split("|")
        if not line.startswith("|") or len(cells) < 4:
            continue
        folders = [f for f in re.findall(r"`([^`]+/)`", cells[1]) if f.split("/")[0] in MAP_TOPS]
        if folders:
            rows.append((folders, re.findall(r"`([^`]+)`", "|".join(cells[2:]))))
    mapped = {f for folders, _ in rows for f in folders}
    for top in MAP_TOPS:
        for entry in sorted(os.listdir(os.path.join(root, top))):
            if os.path.isdir(os.path.join(root, top, entry)) and f"{top}/{entry}/" not in mapped:
                faults.append(f"{MAP_GUIDE}: the map of the code leaves out {top}/{entry}/")
    for folders, names in rows:
        for cls in names:
            if not CLASS_NAME.match(cls):
                continue
            found = any(cls + ".h" in files for f in folders for _, _, files in os.walk(os.path.join(root, f)))
            if not found:
                faults.append(f"{MAP_GUIDE}: the map puts {cls} under {', '.join(folders)}, which holds no {cls}.h")


def guide_table(text, header):
    """The rows of the guide's table whose header row starts with the given cell: each row's
    cells, the first and last as the names in backticks they hold."""
    rows, inside = [], False
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else None
        if cells and cells[0] == header:
            inside = True
        elif inside and not cells:
            break
        elif inside and not set(cells[0]) <= set("-:"):
            rows.append((re.findall(r"`([^`]+)`", cells[0]), cells[-1], re.findall(r"`([^`]+)`", cells[-1])))
    return rows


def check_includes(root, text, faults):
    """The include rule holds, and the guide's tables "Layers" and "System headers" are the rule's
    table, row for row and in its order."""
    rules, system = include_rules.read_table()
    faults.extend(include_rules.check(rules, system, include_rules.read_includes(root, include_rules.sources(root))))
    layers = guide_table(text, "Layer")
    if not layers:
        faults.append(f"{LAYERS_GUIDE}: no table \"Layers\" (| Layer | Holds | May include |)")
    for i, row in enumerate(rules):
        guide = layers[i] if i < len(layers) else None
        if guide is None or guide[0] != [row]:
            faults.append(f"{LAYERS_GUIDE}: row {i + 1} of the table \"Layers\" should be {row}, as in "
                          f"cmake/include_rules.txt, not {' '.join(guide[0]) if guide else 'missing'}")
            continue
        _, cell, named = guide
        if rules[row] == [include_rules.EVERYTHING]:
            if named or "every layer" not in cell:
                faults.append(f"{LAYERS_GUIDE}: the row {row} should say it may include every layer, naming none")
        elif named != rules[row]:
            faults.append(f"{LAYERS_GUIDE}: the row {row} names {' '.join(named) or 'nothing'}; "
                          f"the rule lets it include {' '.join(rules[row])}")
    for extra in layers[len(rules):]:
        faults.append(f"{LAYERS_GUIDE}: the table \"Layers\" names {' '.join(extra[0])}, which the rule has no row for")
    expected = [("<" + prefix, list(folders)) for prefix, folders in system]
    found = [(names[0] if names else "", named) for names, _, named in guide_table(text, "System headers")]
    if not found:
        faults.append(f"{LAYERS_GUIDE}: no table \"System headers\" (| System headers | Only in |)")
    for i in range(max(len(expected), len(found))):
        want = expected[i] if i < len(expected) else None
        have = found[i] if i < len(found) else None
        if want != have:
            faults.append(f"{LAYERS_GUIDE}: row {i + 1} of the table \"System headers\" should be "
                          f"{' '.join([want[0]] + want[1]) if want else 'none'}, as in cmake/include_rules.txt, "
                          f"not {' '.join([have[0]] + have[1]) if have else 'missing'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--program", required=True, help="the hive-island program")
    parser.add_argument("--build-dir", help="the build folder, for the test programs the guides name")
    args = parser.parse_args()

    faults = []
    help_text = subprocess.run([args.program, "--help"], capture_output=True, text=True, check=True).stdout
    known = set(OPTION.findall(help_text))
    if not known:
        faults.append("hive-island --help lists no options")
    for name in GUIDES:
        with open(os.path.join(args.root, name), encoding="utf-8") as f:
            text = f.read()
        check_paths(args.root, name, text, faults)
        check_options(name, text, known, faults)
        check_programs(args.root, args.build_dir, name, text, faults)
        check_scenes(args.root, name, text, faults)
        if name == MAP_GUIDE:
            check_map(args.root, text, faults)
        if name == LAYERS_GUIDE:
            check_includes(args.root, text, faults)

    for fault in faults:
        print(f"check_docs: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
