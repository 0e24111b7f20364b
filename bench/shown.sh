#!/usr/bin/env bash
# The window program shown with 20 waiting tasks (times a few minutes to two hours ahead, so
# some cells count seconds), on the X server of $DISPLAY with a window manager already running.
# strace follows it for S seconds and counts: the main thread's timer wake-ups (poll calls that
# end in a time-out), every poll of all threads, and the looks at the time zone file.
# Usage: DISPLAY=:N bench/shown.sh [build folder] [seconds]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-20}
: "${DISPLAY:?set DISPLAY to an X server with a window manager}"
[ -n "${NO_BUILD:-}" ] || cmake --build "$build" --target RurozedeDudevo > /dev/null
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/run"
chmod 700 "$work/run"
cp "$build/src/app/RurozedeDudevo" "$work/app/"
export XDG_RUNTIME_DIR="$work/run" HOME="$work" XDG_CONFIG_HOME="$work/cfg" XDG_DATA_HOME="$work/share"
export QT_QPA_PLATFORM=xcb
unset TZ
id=$("$work/app/RurozedeDudevo" --info | sed -n 's/^IDSYSTEMU: //p')
/usr/bin/python3 - "$work/app/data/data.db" "$id" <<'PY'
import datetime, sqlite3, sys
c = sqlite3.connect(sys.argv[1])
now = datetime.datetime.now()
for i in range(20):
    dt = (now + datetime.timedelta(minutes=3 + i * 7, seconds=i * 13)).strftime('%Y-%m-%d %H:%M:%S')
    c.execute("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel) "
              "VALUES (?, ?, ?, 1, 3, 0, '', '')", (sys.argv[2], 'Zadanie %d' % i, dt))
c.commit()
PY
"$work/app/RurozedeDudevo" > /dev/null 2>&1 &
pid=$!
# Start-up settles (window shown, update check asked) before the sample.
sleep 8
timeout "$seconds" strace -f -p "$pid" -e trace=poll,ppoll,newfstatat,stat,statx,openat -o "$work/trace" \
    > /dev/null 2>&1 || true
kill "$pid"
wait "$pid" 2>/dev/null || true
glowny=$(grep -E "^$pid +poll" "$work/trace" | grep -c Timeout || true)
wszystkie=$(grep -cE '^[0-9]+ +(poll|ppoll)\(' "$work/trace" || true)
strefa=$(grep -c 'localtime' "$work/trace" || true)
awk -v s="$seconds" -v g="$glowny" -v w="$wszystkie" -v z="$strefa" 'BEGIN {
  printf "timer wake-ups of the main thread: %.2f/s\npolls of all threads: %.2f/s\nlooks at the time zone file: %.2f/s\n", g / s, w / s, z / s }'
