#!/usr/bin/env bash
# Screenshots of the task list, the editor and the settings under Xvfb, for checking by eye.
# Usage: tests/ui/zrzuty.sh [build folder] [output folder]
set -euo pipefail
build=${1:-build}
out=${2:-$build/zrzuty-list}
cmake --build "$build" --target list_zrzuty
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=xcb TORMELIN_TEST=1 xvfb-run -a -s "-screen 0 1400x900x24" \
  "$build/tests/ui/list_zrzuty" "$out"
