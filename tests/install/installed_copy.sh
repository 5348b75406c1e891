#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix, and runs the moved copy headless:
# it must find its content under ../share/hive-island, then beside itself as a portable folder,
# and refuse to start (never reading the source tree) once its content is gone.
# Usage: installed_copy.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "installed_copy: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/hive-island share/hive-island/scenes/game.json share/hive-island/fonts/DejaVuSans.ttf \
         share/applications/hive-island.desktop share/icons/hicolor/128x128/apps/hive-island.png; do
  [ -e "$tmp/prefix/$f" ] || fail "the install has no $f"
done
grep -qx 'Exec=hive-island' "$tmp/prefix/share/applications/hive-island.desktop" || fail "the .desktop file runs something else"
grep -qx 'Icon=hive-island' "$tmp/prefix/share/applications/hive-island.desktop" || fail "the .desktop file names another icon"

run() {  # a short headless run of the game scene; its state dump shows the scene ran
  "$1" --headless --seconds 1 --prefs "$tmp/prefs-$2.sqlite3" --dump-state "$tmp/state-$2.json" \
       --dump-objects Director
}
mv "$tmp/prefix" "$tmp/moved"
run "$tmp/moved/bin/hive-island" installed || fail "the moved install does not run"
grep -q '"Queen0"' "$tmp/state-installed.json" || fail "the moved install did not play the game scene"

mkdir "$tmp/portable"
cp "$tmp/moved/bin/hive-island" "$tmp/portable/"
mv "$tmp/moved/share/hive-island" "$tmp/portable/content"
run "$tmp/portable/hive-island" portable || fail "the portable copy does not run"
grep -q '"Queen0"' "$tmp/state-portable.json" || fail "the portable copy did not play the game scene"

rm -rf "$tmp/portable/content"
code=0
run "$tmp/portable/hive-island" lost 2>"$tmp/lost.err" || code=$?
[ "$code" -eq 2 ] || fail "a copy without content exited $code, not 2"
grep -q 'no content folder' "$tmp/lost.err" || fail "a copy without content does not say why"
echo "installed_copy: ok"
