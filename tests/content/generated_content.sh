#!/usr/bin/env bash
# The checked-in content a generator writes is what it writes now: scenes, templates, sprites, clips.
# Usage: generated_content.sh GENERATOR (game, sprites, sdk or clips), one ctest each.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
case "${1:-}" in
  game) python3 "$root/tools/gen_game_scene.py" "$out"; parts="scenes/game.json templates" ;;
  sprites) python3 "$root/tools/gen_sprites.py" "$out/sprites" >/dev/null; parts="sprites" ;;
  sdk) python3 "$root/tools/gen_sdk_scenes.py" "$out" >/dev/null; parts="scenes/splash.json scenes/SdkTest.json" ;;
  clips) python3 "$root/tools/gen_cp_clips.py" "$out" >/dev/null; parts="videos sdk/VideoList.json" ;;
  *) echo "usage: generated_content.sh game|sprites|sdk|clips" >&2; exit 2 ;;
esac
status=0
for part in $parts; do
  if ! diff -rq -x README.md "$out/$part" "$root/content/$part"; then
    echo "generated_content: content/$part differs from what the generator writes; run the generator and commit" >&2
    status=1
  fi
done
exit "$status"
