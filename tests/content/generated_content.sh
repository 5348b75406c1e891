#!/usr/bin/env bash
# The checked-in generated content is what the generators write: scenes, templates, sprites, clips.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/gen_game_scene.py" "$out"
python3 "$root/tools/gen_sprites.py" "$out/sprites" >/dev/null
python3 "$root/tools/gen_sdk_scenes.py" "$out" >/dev/null
python3 "$root/tools/gen_cp_clips.py" "$out" >/dev/null
status=0
for part in scenes/game.json scenes/splash.json scenes/SdkTest.json templates sprites videos sdk/VideoList.json; do
  if ! diff -rq -x README.md "$out/$part" "$root/content/$part"; then
    echo "generated_content: content/$part differs from what the generator writes; run the generator and commit" >&2
    status=1
  fi
done
exit "$status"
