#!/usr/bin/env bash
# History benchmark: fills the program's history with ROWS runs (default 1,000,000) and
# measures `--history` (wall time, peak memory) and the history window (opening, searches,
# ordering by name, peak memory) on it.
# Usage: bench/history.sh [build folder] [rows] [runs]
set -euo pipefail
BUILD=${1:-build}
ROWS=${2:-1000000}
RUNS=${3:-3}
WORK=${TORMELIN_BENCH_DIR:-/tmp/tormelin-bench}/history
for tool in sqlite3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

cmake --build "$BUILD" --target RurozedeDudevo bench_history -j2 >/dev/null
mkdir -p "$WORK/prog"
cp "$(find "$BUILD/src/app" -name RurozedeDudevo -type f -perm -u+x | head -1)" "$WORK/prog/"
PROG=$WORK/prog/RurozedeDudevo
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$WORK/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$PROG" --info >/dev/null
DB=$(find "$WORK/prog" "${XDG_DATA_HOME:-$HOME/.local/share}/RurozedeDudevo" -name data.db 2>/dev/null | head -1 || true)
[ -n "$DB" ] || { echo "the program made no database" >&2; exit 1; }
IDS=$("$PROG" --info | sed -n 's/.*IDSYSTEMU[^0-9A-F]*\([0-9A-F]\{4\}-[0-9A-F]\{4\}\).*/\1/p' | head -1)
[ -n "$IDS" ] || { echo "no IDSYSTEMU in --info" >&2; exit 1; }

HAVE=$(sqlite3 "$DB" "SELECT count(*) FROM dkt_backups_history WHERE ids='$IDS'")
if [ "$HAVE" != "$ROWS" ]; then
  echo "== filling the history with $ROWS runs"
  # 60 task names (every seventh with Polish letters), a run every 97 s, every eleventh failed.
  sqlite3 "$DB" "DELETE FROM dkt_backups_history;
    WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<$ROWS)
    INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror)
    SELECT '$IDS', x%60, 'Zadanie ' || (x%60) || CASE WHEN x%60%7=0 THEN ' Łódź Żółć' ELSE ' kopia' END,
           datetime('2020-01-01', '+' || (x*97) || ' seconds'), x%11=0,
           CASE WHEN x%11=0 THEN 'Brak miejsca na dysku docelowym' ELSE '' END FROM c;"
fi

echo "== $(nproc) cores, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== --history, $RUNS runs (wall s, peak KiB)"
for _ in $(seq "$RUNS"); do
  /usr/bin/time -f "%e %M" "$PROG" --history 2>&1 >/dev/null | tail -1
done
sum=$("$PROG" --history | md5sum | cut -c1-12)
lines=$("$PROG" --history | wc -l)
echo "== --history lines: $lines, md5 $sum"
echo "== history window, $RUNS runs (medians)"
"$BUILD/bench/bench_history" "$DB" "$IDS" "$RUNS" | grep -v '^search "'
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
