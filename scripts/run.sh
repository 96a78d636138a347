#!/usr/bin/env bash
# Installs what is missing, builds a release build and runs the program: the window
# when there is a display and the window program exists, otherwise the headless
# korvan-stm-batch (the default beam unless project files are given), whose files
# go to ./out unless --out says otherwise.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build/release"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

window="$build/src/ui/korvan-stm"
if [ -x "$window" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$window" "$@"
fi

out="$here/out"
given=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    --out) given=1; out="${args[$((i + 1))]:-}" ;;
    --out=*) given=1; out="${args[$i]#--out=}" ;;
  esac
done
[ "$given" -eq 0 ] && set -- --out "$out" "$@"
status=0
"$build/src/batch/korvan-stm-batch" "$@" || status=$?
if [ -d "$out" ]; then echo "Datoteke su u mapi: $(cd "$out" && pwd)"; fi
exit "$status"
