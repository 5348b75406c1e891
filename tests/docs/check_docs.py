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
TOP = {"engine", "platform", "game", "sdk", "app", "content", "tests", "bench", "tools", "scripts", "docs",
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

# The include rule, by folder (the longest matching prefix decides): the folders of ours a file may
# include from. sdk/services/ and sdk/shared/ are checked by the configure step (sdk/CMakeLists.txt).
INCLUDE_RULES = [
    ("engine/", ["engine/"]),
    ("platform/headless/", ["engine/", "platform/headless/", "platform/store/"]),
    ("platform/store/", ["engine/", "platform/headless/", "platform/store/"]),
    ("platform/desktop/", ["engine/", "platform/"]),
    ("platform/web/", ["engine/", "platform/"]),
    ("game/", ["engine/", "game/"]),
    ("sdk/", ["engine/", "sdk/"]),
    ("app/", ["app/", "engine/", "platform/", "game/", "sdk/"]),
    ("app/autoplay/", ["app/autoplay/", "engine/"]),
]
# The one door from the game to the SDK, and what it may include of it.
SDK_DOOR = {"game/core/PublisherSdk.h", "game/core/PublisherSdk.cpp"}
SDK_DOOR_HEADERS = {"sdk/Ads/Manager/AdsManager.h", "sdk/Events/EventTracker.h", "sdk/shared/Event.h"}
# System headers only some folders may include.
SYSTEM_RULES = [
    (re.compile(r"^(SDL|epoxy/|imgui|backends/imgui|EGL/|GL/)"), ("platform/desktop/", "app/desktop/")),
    (re.compile(r"^stb_"), ("platform/desktop/", "app/desktop/", "platform/web/")),
    # The browser build's: Emscripten's HTML5 API, WebGL 2 (also in the renderer's GL header), OpenAL.
    (re.compile(r"^(emscripten|GLES3/|AL/)"), ("platform/web/", "app/web/", "platform/desktop/render/")),
    (re.compile(r"^sqlite3"), ("platform/store/",)),
]

SCENE = re.compile(r"--scene[ =]([\w-]+)")
# The map of the code: a table whose rows start with folders, naming classes that live under them.
MAP_GUIDE = "docs/architecture.md"
MAP_TOPS = ["game", "sdk"]
CLASS_NAME = re.compile(r"^[A-Z][A-Za-z0-9_]*$")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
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


def rule_for(path):
    best = None
    for prefix, allowed in INCLUDE_RULES:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, allowed)
    if path.startswith(("sdk/services/", "sdk/shared/")):
        return None
    return best


def check_includes(root, faults):
    checked = 0
    for top in ["engine", "platform", "game", "sdk", "app"]:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8") as fh:
                    text = fh.read()
                checked += 1
                rule = rule_for(path)
                for kind, header in INCLUDE.findall(text):
                    if kind == "<":
                        for pattern, folders in SYSTEM_RULES:
                            if pattern.match(header) and not path.startswith(folders):
                                faults.append(f"{path}: includes <{header}>, allowed only in {', '.join(folders)}")
                        continue
                    if rule is None or "/" not in header:
                        continue
                    if path in SDK_DOOR and header in SDK_DOOR_HEADERS:
                        continue
                    if not header.startswith(tuple(rule[1])):
                        faults.append(f"{path}: includes \"{header}\"; {rule[0]} may include only "
                                      f"{', '.join(rule[1])}")
    if checked == 0:
        faults.append(f"no sources found under {root}")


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
    check_includes(args.root, faults)

    for fault in faults:
        print(f"check_docs: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
