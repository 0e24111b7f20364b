#!/usr/bin/env bash
# Times a compression task (type 1) of the release program, run headless with --run ID, against
# `zip -r -6` and `7zz a -tzip -mx=5 -mmt=2` on the same tree, and a copy task (type 0)
# against `cp -a`. Prints wall time, peak memory and archive size of each (medians), the
# ratios, and writes them as the opening section of bench/RESULTS.md (the sections after it
# stay). Also packs a sparse file larger than 4 GiB and checks the archive with `unzip -t`, and
# with --large measures the task's peak memory on a 1 GiB tree.
#
#   bench/compression.sh [--runs N] [--size 256M] [--large] [--no-sparse]
#   bench/compression.sh --progress [--runs N] [--size 256M]
#   bench/compression.sh --second [--runs N] [--size 256M]
#
# --progress measures only the cost of the progress reports: the compression and the copy
# task run with and without `--postep` (counters in the work, a reporter thread, one line on
# stderr four times a second), in alternation, and the comparison is appended to RESULTS.md.
#
# --second measures the run after a run: the compression task packs a copy of the tree, 5% of
# its files change (a line appended), and the task runs again with the first archive beside
# it; `zip -r -6` and `cp -a` of the changed tree for comparison. The second archive is checked
# with `unzip -t`, `7zz t` and `diff -r` against the tree; the table is appended to RESULTS.md.
#
# Environment: TORMELIN_BENCH_BUILD (release build folder, default ../build-bench beside the
# repository), TORMELIN_BENCH_PROG (a program already built: used instead of building one),
# TORMELIN_BENCH_DIR (work folder, default /tmp/tormelin-bench).
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TORMELIN_BENCH_BUILD:-$REPO/../build-bench}
WORK=${TORMELIN_BENCH_DIR:-/tmp/tormelin-bench}
RUNS=3
SIZE=256M
LARGE=0
SPARSE=1
PROGRESS=0
SECOND=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --size) SIZE=$2; shift 2 ;;
    --large) LARGE=1; shift ;;
    --no-sparse) SPARSE=0; shift ;;
    --progress) PROGRESS=1; shift ;;
    --second) SECOND=1; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
for tool in zip unzip 7zz sqlite3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

if [ -z "${TORMELIN_BENCH_PROG:-}" ]; then
  echo "== building the release program in $BUILD"
  cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORMELIN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD" --target RurozedeDudevo -j2 >/dev/null
fi

mkdir -p "$WORK"
PROG_DIR=$WORK/prog
rm -rf "$PROG_DIR"
mkdir -p "$PROG_DIR"
if [ -n "${TORMELIN_BENCH_PROG:-}" ]; then cp "$TORMELIN_BENCH_PROG" "$PROG_DIR/RurozedeDudevo"; else
cp "$BUILD/src/app/RurozedeDudevo" "$PROG_DIR/" 2>/dev/null || cp "$(find "$BUILD" -name RurozedeDudevo -type f -perm -u+x | head -1)" "$PROG_DIR/"; fi
PROG=$PROG_DIR/RurozedeDudevo
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$WORK/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

corpus() {   # corpus SIZE -> folder
  local dir=$WORK/corpus-$1
  if [ ! -f "$dir.done" ]; then
    rm -rf "$dir"
    "$REPO/../shared/bench/make-corpus" "$dir" --size "$1" >/dev/null
    touch "$dir.done"
  fi
  echo "$dir"
}

"$PROG" --info >/dev/null
DB=$(find "$PROG_DIR" "${XDG_DATA_HOME:-$HOME/.local/share}/RurozedeDudevo" -name data.db 2>/dev/null | head -1 || true)
[ -n "$DB" ] || { echo "the program made no database" >&2; exit 1; }
IDS=$("$PROG" --info | sed -n 's/.*IDSYSTEMU[^0-9A-F]*\([0-9A-F]\{4\}-[0-9A-F]\{4\}\).*/\1/p' | head -1)

add_task() {   # add_task TYPE NAME SOURCE TARGET -> id
  sqlite3 "$DB" "INSERT INTO dkt_backups (ids, nazwa, dt, cykl, zrodlo, cel, typ, status, pomin, zrodlo_lista, czas_waznosci)
                 VALUES ('$IDS', '$2', '2030-01-01 00:00:00', 0, '$3/', '$4/', $1, 0, '', '', '');
                 SELECT last_insert_rowid();"
}

# measure LABEL CMD... : appends "wall peak_kib" to $WORK/LABEL.times
measure() {
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$WORK/.time" "$@" >/dev/null 2>"$WORK/.err" || {
    echo "$label failed:" >&2; cat "$WORK/.err" >&2; exit 1; }
  cat "$WORK/.time" >> "$WORK/$label.times"
}

median() {   # median COLUMN FILE
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'
}

SRC=$(corpus "$SIZE")
OUT=$WORK/out
ZIP_ID=$(add_task 1 bench "$SRC" "$OUT")
COPY_ID=$(add_task 0 kopia "$SRC" "$OUT/copy")
rm -f "$WORK"/*.times "$WORK"/*.sizes

if [ "$PROGRESS" = 1 ]; then
  echo "== progress on and off, $RUNS alternating runs on $SRC"
  for run in $(seq "$RUNS"); do
    for mode in off on; do
      extra=(); [ "$mode" = on ] && extra=(--postep)
      rm -rf "$OUT" && mkdir -p "$OUT/copy"
      measure "zip-$mode" "$PROG" --run "$ZIP_ID" "${extra[@]}"
      rm -rf "$OUT" && mkdir -p "$OUT/copy"
      measure "copy-$mode" "$PROG" --run "$COPY_ID" "${extra[@]}"
    done
    echo "   run $run done"
  done
  rm -rf "$OUT"
  spread() { sort -g "$1" | awk 'NR==1{lo=$1} {hi=$1} END {printf "%.2f-%.2f", lo, hi}'; }
  {
    echo
    echo "## Progress reports on and off ($(date -u '+%Y-%m-%d %H:%M UTC'))"
    echo
    echo "\`bench/compression.sh --progress --runs $RUNS --size $SIZE\`: each task run headless with and"
    echo "without \`--postep\` (counting in the work, the reporter thread, a line on stderr four times a"
    echo "second), in alternation; load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg)."
    echo "Tree: $(find "$SRC" -type f | wc -l) files, $(du -sb "$SRC" | cut -f1) bytes, in the page cache."
    echo
    echo "| task | progress | median wall s | range s | median peak MiB |"
    echo "|---|---|---|---|---|"
    for t in zip copy; do
      for mode in off on; do
        f=$WORK/$t-$mode.times
        awk '{print $1}' "$f" > "$WORK/.w"
        printf '| %s | %s | %.2f | %s | %.1f |\n' "$t" "$mode" "$(median 1 "$f")" "$(spread "$WORK/.w")" \
          "$(echo "$(median 2 "$f") / 1024" | bc -l)"
      done
    done
  } > "$WORK/progress.md"
  cat "$WORK/progress.md"
  cat "$WORK/progress.md" >> "$REPO/bench/RESULTS.md"
  exit 0
fi

if [ "$SECOND" = 1 ]; then
  MUT=$WORK/zmieniany
  OUT2=$WORK/out2
  SECOND_ID=$(add_task 1 drugi "$MUT" "$OUT2")
  echo "== first and second run, $RUNS times, on a copy of $SRC"
  for run in $(seq "$RUNS"); do
    rm -rf "$MUT" "$OUT2" && cp -a "$SRC" "$MUT" && mkdir -p "$OUT2"
    sleep 1   # files whose status changed just before the listing are not trusted for reuse
    measure first "$PROG" --run "$SECOND_ID"
    find "$MUT" -type f | sort | awk 'NR % 20 == 0' | while IFS= read -r f; do
      printf 'zmiana %s\n' "$run" >> "$f"; done
    sleep 1   # a new run stamp: the archive's name has whole seconds
    measure second "$PROG" --run "$SECOND_ID"
    archive=$(ls "$OUT2"/drugi-*.zip | sort | tail -1)
    stat -c %s "$archive" >> "$WORK/second.sizes"
    if [ "$run" = 1 ]; then
      unzip -tq "$archive" >/dev/null || { echo "unzip -t rejects $archive" >&2; exit 1; }
      7zz t "$archive" >/dev/null || { echo "7zz t rejects $archive" >&2; exit 1; }
      rm -rf "$WORK/rozpak" && mkdir -p "$WORK/rozpak"
      unzip -q "$archive" -d "$WORK/rozpak"
      diff -r "$MUT" "$WORK/rozpak" >/dev/null || { echo "$archive differs from the tree" >&2; exit 1; }
      rm -rf "$WORK/rozpak"
    fi
    rm -f "$WORK/zip.zip"
    measure zip2 sh -c "cd '$MUT' && zip -qr -6 '$WORK/zip.zip' ."
    stat -c %s "$WORK/zip.zip" >> "$WORK/zip2.sizes"
    rm -rf "$WORK/cp"
    measure cp2 cp -a "$MUT" "$WORK/cp"
    echo "   run $run done"
  done
  rm -rf "$MUT" "$OUT2" "$WORK/cp" "$WORK/zip.zip"
  two() { printf '| %s | %.2f | %.1f | %s |\n' "$2" "$(median 1 "$WORK/$1.times")" \
            "$(echo "$(median 2 "$WORK/$1.times") / 1024" | bc -l)" "$3"; }
  {
    echo
    echo "## Second run with 5% of the files changed ($(date -u '+%Y-%m-%d %H:%M UTC'))"
    echo
    echo "\`bench/compression.sh --second --runs $RUNS --size $SIZE\`: a copy of the tree, one run, every"
    echo "20th file (sorted by path) gets a line appended, the task runs again with the first archive"
    echo "beside it. Load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg). Tree:"
    echo "$(find "$SRC" -type f | wc -l) files, $(du -sb "$SRC" | cut -f1) bytes, in the page cache. Medians of $RUNS runs."
    echo
    echo "| what | wall s | peak MiB | archive bytes |"
    echo "|---|---|---|---|"
    two first "compression task, first run" "-"
    two second "compression task, second run" "$(median 1 "$WORK/second.sizes")"
    two zip2 "\`zip -r -6\` of the changed tree" "$(median 1 "$WORK/zip2.sizes")"
    two cp2 "\`cp -a\` of the changed tree" "-"
  } > "$WORK/second.md"
  cat "$WORK/second.md"
  cat "$WORK/second.md" >> "$REPO/bench/RESULTS.md"
  exit 0
fi

echo "== $RUNS runs on $SRC ($(du -sh "$SRC" | cut -f1))"
for run in $(seq "$RUNS"); do
  rm -rf "$OUT" && mkdir -p "$OUT/copy"
  measure tormelin "$PROG" --run "$ZIP_ID"
  archive=$(ls "$OUT"/bench-*.zip)
  stat -c %s "$archive" >> "$WORK/tormelin.sizes"
  if [ "$run" = 1 ]; then
    unzip -tq "$archive" >/dev/null || { echo "unzip -t rejects $archive" >&2; exit 1; }
    7zz t "$archive" >/dev/null || { echo "7zz t rejects $archive" >&2; exit 1; }
  fi

  rm -f "$WORK/zip.zip"
  measure zip sh -c "cd '$SRC' && zip -qr -6 '$WORK/zip.zip' ."
  stat -c %s "$WORK/zip.zip" >> "$WORK/zip.sizes"

  rm -f "$WORK/7zz.zip"
  measure 7zz sh -c "cd '$SRC' && 7zz a -tzip -mx=5 -mmt=2 '$WORK/7zz.zip' . >/dev/null"
  stat -c %s "$WORK/7zz.zip" >> "$WORK/7zz.sizes"

  rm -rf "$OUT" && mkdir -p "$OUT/copy"
  measure copy "$PROG" --run "$COPY_ID"
  rm -rf "$WORK/cp"
  measure cp cp -a "$SRC" "$WORK/cp"
  echo "   run $run done"
done
rm -rf "$OUT" "$WORK/cp" "$WORK/zip.zip" "$WORK/7zz.zip"

row() {   # row LABEL DESCRIPTION [size file]
  local wall peak size="-"
  wall=$(median 1 "$WORK/$1.times")
  peak=$(median 2 "$WORK/$1.times")
  [ -f "$WORK/$1.sizes" ] && size=$(median 1 "$WORK/$1.sizes")
  printf '| %s | %.2f | %.1f | %s |\n' "$2" "$wall" "$(echo "$peak / 1024" | bc -l)" "$size"
}
ratio() { echo "scale=3; $1 / $2" | bc -l; }

T_WALL=$(median 1 "$WORK/tormelin.times"); Z_WALL=$(median 1 "$WORK/zip.times")
S_WALL=$(median 1 "$WORK/7zz.times")
C_WALL=$(median 1 "$WORK/copy.times"); CP_WALL=$(median 1 "$WORK/cp.times")
T_SIZE=$(median 1 "$WORK/tormelin.sizes"); Z_SIZE=$(median 1 "$WORK/zip.sizes")
T_PEAK=$(median 2 "$WORK/tormelin.times")

LARGE_LINE="not measured (run with --large)"
if [ "$LARGE" = 1 ]; then
  BIG=$(corpus 1G)
  BIG_ID=$(add_task 1 duzy "$BIG" "$OUT")
  rm -rf "$OUT" && mkdir -p "$OUT"
  measure large "$PROG" --run "$BIG_ID"
  LARGE_LINE="$(awk '{printf "%.1f MiB peak, %.2f s wall", $2/1024, $1}' "$WORK/large.times") on $(du -sh "$BIG" | cut -f1)"
  rm -rf "$OUT"
fi

SPARSE_LINE="not measured (--no-sparse)"
if [ "$SPARSE" = 1 ]; then
  SP=$WORK/sparse
  rm -rf "$SP" && mkdir -p "$SP"
  truncate -s 4600M "$SP/rzadki.img"
  echo "koniec" > "$SP/maly.txt"
  SP_ID=$(add_task 1 rzadki "$SP" "$OUT")
  rm -rf "$OUT" && mkdir -p "$OUT"
  measure sparse "$PROG" --run "$SP_ID"
  archive=$(ls "$OUT"/rzadki-*.zip)
  if unzip -tq "$archive" >/dev/null; then verdict="unzip -t: OK"; else verdict="unzip -t: FAILED"; fi
  SPARSE_LINE="4600 MiB sparse file + 1 small file: $(awk '{printf "%.2f s, %.1f MiB peak", $1, $2/1024}' "$WORK/sparse.times"), archive $(stat -c %s "$archive") bytes, $verdict"
  rm -rf "$OUT" "$SP"
fi

{
  echo "# Benchmark results"
  echo
  echo "Written by \`bench/compression.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores,"
  echo "load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg). Tree: \`make-corpus --size $SIZE\`"
  echo "($(find "$SRC" -type f | wc -l) files, $(du -sb "$SRC" | cut -f1) bytes), in the page cache. Medians of $RUNS runs."
  echo
  echo "| what | wall s | peak MiB | archive bytes |"
  echo "|---|---|---|---|"
  row tormelin "compression task (\`--run\`, type 1)"
  row zip "\`zip -r -6\`"
  row 7zz "\`7zz a -tzip -mx=5 -mmt=2\`"
  row copy "copy task (\`--run\`, type 0)"
  row cp "\`cp -a\`"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| compression task / zip wall | $(ratio "$T_WALL" "$Z_WALL") | <= 1.0 (aim 0.2) |"
  echo "| compression task / 7zz wall | $(ratio "$T_WALL" "$S_WALL") | |"
  echo "| compression task / zip size | $(ratio "$T_SIZE" "$Z_SIZE") | <= 1.01 |"
  echo "| compression task peak memory | $(echo "scale=1; $T_PEAK / 1024" | bc -l) MiB | < 64 MiB |"
  echo "| copy task / cp -a wall | $(ratio "$C_WALL" "$CP_WALL") | <= 1.5 |"
  echo
  echo "- 1 GiB tree: $LARGE_LINE"
  echo "- ZIP64: $SPARSE_LINE"
} > "$WORK/results.md"
cat "$WORK/results.md"
# The file's opening section is this script's; the sections after it stay as they are.
{
  cat "$WORK/results.md"
  if [ -f "$REPO/bench/RESULTS.md" ]; then echo; sed -n '/^## /,$p' "$REPO/bench/RESULTS.md"; fi
} > "$WORK/RESULTS.md.new"
mv "$WORK/RESULTS.md.new" "$REPO/bench/RESULTS.md"
