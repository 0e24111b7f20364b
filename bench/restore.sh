#!/usr/bin/env bash
# Restore benchmarks:
#  1. `--restore` of the whole corpus (make-corpus, 256 MiB by default) from the archive a
#     compression task made, into an empty folder, against `unzip -q` of the same archive;
#  2. the restore window opening a backup of 1,000,000 entries (time, peak memory);
#  3. `--find` over 30 archives of 100,000 entries each.
# The many-entry archives are written by Python's zipfile with extra fields as large as the
# program's own (a task's target may hold archives of other programs too).
# Usage: bench/restore.sh [build folder] [runs] [size]
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-3}
SIZE=${3:-256M}
WORK=${TORMELIN_BENCH_DIR:-/tmp/tormelin-bench}/restore
REPO=$(cd "$(dirname "$0")/.." && pwd)
CORPUS=${TORMELIN_BENCH_CORPUS:-$REPO/../shared/bench/make-corpus}
for tool in sqlite3 unzip /usr/bin/time /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
cmake --build "$BUILD" --target RurozedeDudevo bench_restore -j2 >/dev/null
mkdir -p "$WORK/prog"
cp "$BUILD/src/app/RurozedeDudevo" "$WORK/prog/"
PROG=$WORK/prog/RurozedeDudevo
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$WORK/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$PROG" --info >/dev/null
DB=$WORK/prog/data/data.db
IDS=$("$PROG" --info | sed -n 's/^IDSYSTEMU: //p')
sqlite3 "$DB" "DELETE FROM dkt_backups; DELETE FROM dkt_backups_history;"
task() { # name type source target
  sqlite3 "$DB" "INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel)
    VALUES ('$IDS','$1','2030-01-01 00:00:00',0,$2,0,'$3','$4'); SELECT last_insert_rowid();"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "== $(nproc) cores, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# 1. Whole corpus.
[ -d "$WORK/corpus" ] || "$CORPUS" "$WORK/corpus" --size "$SIZE" >/dev/null
rm -rf "$WORK/arch" && mkdir -p "$WORK/arch"
ID=$(task Korpus 1 "$WORK/corpus" "$WORK/arch")
"$PROG" --run "$ID" --quiet
ZIP=$(ls "$WORK/arch"/*.zip)
cat "$ZIP" >/dev/null
echo "== restore of $(du -sh "$WORK/corpus" | cut -f1) ($(find "$WORK/corpus" -type f | wc -l) files), $RUNS runs (wall s, peak KiB)"
for _ in $(seq "$RUNS"); do
  rm -rf "$WORK/out1" "$WORK/out2"; mkdir "$WORK/out2"
  /usr/bin/time -f "%e %M" -o "$WORK/t1" "$PROG" --restore "$ID" --at latest --to "$WORK/out1" >/dev/null
  /usr/bin/time -f "%e %M" -o "$WORK/t2" unzip -q "$ZIP" -d "$WORK/out2"
  echo "program $(cat "$WORK/t1")  unzip $(cat "$WORK/t2")"
  echo "$(cut -d' ' -f1 "$WORK/t1") $(cut -d' ' -f1 "$WORK/t2")" >>"$WORK/pairs"
done
diff -r "$WORK/corpus" "$WORK/out1" >/dev/null && echo "restored tree: same as the source (diff -r)"
p=$(tail -n "$RUNS" "$WORK/pairs" | cut -d' ' -f1 | median)
u=$(tail -n "$RUNS" "$WORK/pairs" | cut -d' ' -f2 | median)
echo "median: program $p s, unzip -q $u s, ratio $(awk "BEGIN {printf \"%.2f\", $p/$u}")"

# 2. and 3. Archives of many entries.
python_zip() { # file entries stamp-seed
  /usr/bin/python3 - "$@" <<'PY'
import sys, zipfile, struct
path, n, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
extra = struct.pack('<HHB5QBB', 0x5A54, 43, 1, 1, 2, 3, 4, 5, 6, 8) \
      + struct.pack('<HHBi', 0x5455, 5, 1, 1700000000) + struct.pack('<HHBBIBI', 0x7875, 11, 1, 4, 0, 4, 0)
with zipfile.ZipFile(path, 'w', zipfile.ZIP_STORED, allowZip64=True) as z:
    for i in range(n):
        zi = zipfile.ZipInfo('dokumenty/rok%02d/projekt%03d/plik_%07d_%d.txt' % (i // 100000, i // 1000 % 100, i, seed), (2024, 1, 1, 0, 0, 0))
        zi.extra = extra
        zi.external_attr = 0o100644 << 16
        zi.create_system = 3
        z.writestr(zi, b'')
PY
}
mkdir -p "$WORK/duze" "$WORK/wiele"
DUZY="$WORK/duze/Duze-2027-01-01 00-00-00.zip"
[ -f "$DUZY" ] || python_zip "$DUZY" 1000000 0
for k in $(seq -w 1 30); do
  F="$WORK/wiele/Wiele-2026-12-$k 22-00-00.zip"
  [ -f "$F" ] || python_zip "$F" 100000 "$k"
done
cat "$DUZY" "$WORK"/wiele/*.zip >/dev/null
ID2=$(task Duze 1 /nieistniejace "$WORK/duze")
ID3=$(task Wiele 1 /nieistniejace "$WORK/wiele")
echo "== restore window, backup of $(unzip -Z1 "$DUZY" | wc -l) entries"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_restore" "$WORK/prog" "$ID2" "$RUNS"
echo "== --find over 30 archives of 100,000 entries, $RUNS runs (wall s, peak KiB, hits)"
for _ in $(seq "$RUNS"); do
  /usr/bin/time -f "%e %M" -o "$WORK/t3" "$PROG" --find "$ID3" '*plik_0012345_*' >"$WORK/hits"
  echo "$(cat "$WORK/t3") $(wc -l <"$WORK/hits")"
done
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
