#!/usr/bin/env bash
# Plants forbidden includes in copies of the sources and expects both guards to refuse each: the
# build's check of the include rule, run over a copy of the sources, and the compiler, given the
# source's own compile command from a build. The plants: "game/core/GamePlay.h" in
# sdk/services/SocialSdk.cpp, "engine/World.h" in sdk/shared/Format.h, "game/ui/UIManager.h" in
# app/autoplay/FreezeDismisser.cpp, "game/ui/UIManager.h" in game/core/Ledger.cpp and
# "game/core/GamePlay.h" in platform/web/WebInput.cpp (for the check, <emscripten.h> in
# app/autoplay/AutoPlayer.h too). A build compiles some of them: the desktop builds the first four,
# the web build (build/web) all but the bot's; each one the build compiles must fail there.
# Usage: planted_includes.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "planted_includes: $*" >&2; exit 1; }

# plant ROOT FILE LINE: a copy of FILE under ROOT with LINE written before its first include.
plant() {
  mkdir -p "$(dirname "$1/$2")"
  awk -v line="$3" '!done && /^#include/ { print line; done = 1 } { print }' "$src/$2" >"$1/$2"
  grep -qxF "$3" "$1/$2" || fail "could not plant into $2"
}
plant_all() {
  plant "$1" sdk/services/SocialSdk.cpp '#include "game/core/GamePlay.h"'
  plant "$1" sdk/shared/Format.h '#include "engine/World.h"'
  plant "$1" app/autoplay/FreezeDismisser.cpp '#include "game/ui/UIManager.h"'
  plant "$1" game/core/Ledger.cpp '#include "game/ui/UIManager.h"'
  plant "$1" platform/web/WebInput.cpp '#include "game/core/GamePlay.h"'
}

# The rule's check, over a copy of the sources with the plants.
(cd "$src" && find engine platform game sdk app bench tests -name '*.h' -o -name '*.cpp') >"$tmp/files"
mkdir -p "$tmp/tree"
(cd "$src" && xargs cp --parents -t "$tmp/tree") <"$tmp/files"
python3 "$src/cmake/include_rules.py" --root "$tmp/tree" || fail "the unplanted copy breaks the rule"
plant_all "$tmp/tree"
plant "$tmp/tree" app/autoplay/AutoPlayer.h '#include <emscripten.h>'
if python3 "$src/cmake/include_rules.py" --root "$tmp/tree" 2>"$tmp/check.log"; then
  fail "the rule's check let the planted includes through"
fi
for fault in \
  'sdk/services/SocialSdk.cpp:[0-9]+: sdk/services/ may not include "game/core/GamePlay.h"' \
  'sdk/shared/Format.h:[0-9]+: sdk/shared/ may not include "engine/World.h"' \
  'app/autoplay/FreezeDismisser.cpp:[0-9]+: app/autoplay/ may not include "game/ui/UIManager.h"' \
  'game/core/Ledger.cpp:[0-9]+: game/core/ may not include "game/ui/UIManager.h"' \
  'platform/web/WebInput.cpp:[0-9]+: platform/web/ may not include "game/core/GamePlay.h"' \
  'app/autoplay/AutoPlayer.h:[0-9]+: app/autoplay/ may not include <emscripten.h>'; do
  grep -Eq "^$fault " "$tmp/check.log" || { cat "$tmp/check.log" >&2; fail "the check did not report: $fault"; }
done
[ "$(wc -l <"$tmp/check.log")" -eq 6 ] || { cat "$tmp/check.log" >&2; fail "the check reported more than the plants"; }

# The compiler, with each source's compile command from the build: the planted copies come first
# for quoted includes (-iquote), everything else from the source's own include root. Exits 77 when
# the build does not compile the source.
mkdir -p "$tmp/plants"
plant_all "$tmp/plants"
compile() {  # compile SOURCE [PLANTS]: SOURCE (relative) compiled as the build compiles it
  python3 - "$build/compile_commands.json" "$src" "$1" "$tmp/out.o" "${2:-}" <<'PY'
import json, os, shlex, subprocess, sys
db, root, rel, out, plants = sys.argv[1:]
source = os.path.join(root, rel)
entry = next((e for e in json.load(open(db)) if os.path.exists(e["file"]) and os.path.samefile(e["file"], source)), None)
if entry is None:
    sys.exit(77)
args = entry.get("arguments") or shlex.split(entry["command"])
args = [out if i and args[i - 1] == "-o" else a for i, a in enumerate(args)]
if plants:
    args.insert(1, "-iquote" + plants)
    if os.path.exists(os.path.join(plants, rel)):
        args = [os.path.join(plants, rel) if a == entry["file"] else a for a in args]
sys.exit(subprocess.run(args, cwd=entry["directory"]).returncode)
PY
}
[ -s "$build/compile_commands.json" ] || fail "no compile_commands.json in $build"
compile sdk/services/SocialSdk.cpp || fail "SocialSdk.cpp does not compile unplanted"
refused=0
# refuse SOURCE HEADER: the planted SOURCE (or the source that includes the planted header) fails
# on HEADER, or is not compiled by this build.
refuse() {
  local status=0
  compile "$1" "$tmp/plants" 2>"$tmp/compile.log" || status=$?
  if [ "$status" -eq 77 ]; then
    echo "planted_includes: $build does not compile $1"
    return
  fi
  [ "$status" -ne 0 ] || fail "the compiler found $2 from $1"
  grep -qF "$2" "$tmp/compile.log" || { cat "$tmp/compile.log" >&2; fail "$1 failed otherwise"; }
  refused=$((refused + 1))
}
refuse sdk/services/SocialSdk.cpp game/core/GamePlay.h
refuse sdk/shared/Format.cpp engine/World.h
refuse app/autoplay/FreezeDismisser.cpp game/ui/UIManager.h
refuse game/core/Ledger.cpp game/ui/UIManager.h
refuse platform/web/WebInput.cpp game/core/GamePlay.h
[ "$refused" -ge 4 ] || fail "the build compiles too few of the planted sources ($refused)"
echo "planted_includes: the check refuses every plant, the compiler the $refused the build compiles"
