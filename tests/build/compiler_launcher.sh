#!/usr/bin/env bash
# Configures the project three ways and reads the compile rules it writes: a launcher named on the
# command line is the one used (an empty one turns the compiler cache off), and with none named
# the compiler cache is used when it is installed.
# Usage: compiler_launcher.sh SOURCE_DIR
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "compiler_launcher: $*" >&2; exit 1; }

configure() {  # configure DIR [ARGS...]: the compile rules of a build in DIR
  local dir=$tmp/$1
  shift
  cmake -S "$src" -B "$dir" -G Ninja -DHIVE_BENCH=OFF -DHIVE_DESKTOP=OFF "$@" >"$dir.log" 2>&1 ||
    { cat "$dir.log" >&2; fail "the configure step failed"; }
  [ -s "$dir/compile_commands.json" ] || fail "no compile_commands.json in $dir"
}
# Whether the compile rules or compile_commands.json of the build in DIR name the compiler cache.
cached() { grep -q ccache "$tmp/$1/CMakeFiles/rules.ninja" "$tmp/$1/compile_commands.json"; }

configure off -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=
if cached off; then fail "an empty launcher still builds through ccache"; fi
grep -q -- '-c \$in' "$tmp/off/CMakeFiles/rules.ninja" || fail "no compile rule found to check"

configure other -DCMAKE_CXX_COMPILER_LAUNCHER=/usr/bin/env
if cached other; then fail "a launcher named on the command line gives way to ccache"; fi
grep -q '/usr/bin/env .*c++\|/usr/bin/env .*g++\|/usr/bin/env .*clang' "$tmp/other/CMakeFiles/rules.ninja" ||
  fail "the named launcher is not in the compile rules"

if command -v ccache >/dev/null; then
  configure default
  cached default || fail "with no launcher named, the installed ccache is not used"
fi
echo "compiler_launcher: ok"
