#!/usr/bin/env bash
# Screenshots of the task list, the editor, the settings and an error notice under Xvfb, with
# a window manager, a tray panel and a notification daemon, for checking by eye.
# Usage: tests/ui/zrzuty.sh [build folder] [output folder]
set -euo pipefail
build=${1:-build}
out=${2:-$build/zrzuty-list}
cmake --build "$build" --target list_zrzuty
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb BUILD="$build" OUT="$out"
xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- bash -c '
  openbox & trayer --edge top --align right --widthtype pixel --width 120 --height 28 &
  if command -v dunst >/dev/null; then dunst & fi
  sleep 1
  "$BUILD/tests/ui/list_zrzuty" "$OUT"
  kill $(jobs -p) 2>/dev/null || true
'
