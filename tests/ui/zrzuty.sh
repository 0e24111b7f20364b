#!/usr/bin/env bash
# Screenshots of the task list, the editor of every type, the history window, the settings and
# an error notice, in a light and a dark palette at 1280x800 and 900x400, under Xvfb with a
# window manager, a tray panel and a notification daemon, for checking by eye.
# Usage: tests/ui/zrzuty.sh [build folder] [output folder]
# The English windows: LANG=en_US.UTF-8 tests/ui/zrzuty.sh build /tmp/zrzuty_en
# Without Xvfb: QT_QPA_PLATFORM=offscreen build/tests/ui/list_zrzuty [output folder]
# (everything but the whole-screen picture of the notice).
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
