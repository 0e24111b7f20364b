#!/usr/bin/env bash
# Screenshot of the progress of a 1 GiB archive under Xvfb with openbox and trayer.
# Usage: tests/ui/zrzut_postepu.sh [build folder] [output folder]
set -euo pipefail
build=${1:-build}
out=${2:-$build/zrzuty-list}
cmake --build "$build" --target list_zrzut_postepu
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x760x24" sh -c '
  dbus-run-session -- sh -c "
    openbox & trayer --edge bottom --align right --widthtype pixel --width 120 --height 28 &
    sleep 1
    \"$0\" \"$1\""' "$build/tests/ui/list_zrzut_postepu" "$out"
