#!/usr/bin/env bash
# Times the archive writer of the compression task (the test helper tormelin_pomocnik_kompresji,
# which runs TKompresja as the program does, without the database around it) against common
# tools, in alternating runs, and prints medians and ratios as Markdown tables.
#
#   bench/archive.sh --small [--runs 5] [--count 100000]
#       many small files (bench/make-small-files): first run against `zip -r -6`, and a second
#       run with 1% of the files changed (its first archive beside it) against `zip -r -6` of
#       the changed tree. Peak memory of each.
#   bench/archive.sh --memory [--count 1000000]
#       peak memory only, first and second run, on a tree of COUNT tiny files.
#   bench/archive.sh --mixed [--runs 3] [--gib 2]
#       one file, first half random, second half text: archive size, wall time and peak memory
#       against `zip -6`, each archive checked with `unzip -t`.
#   bench/archive.sh --second [--runs 5] [--size 256M]
#       the make-corpus tree, 5% of the files changed: the task's second run against `cp -a`,
#       `borg create` with lz4 into a repository holding the first state (skipped, and said so,
#       when borg is not installed) and `tar -cf - DIR | zstd -T2`.
#
# Environment: TORMELIN_BENCH_HELPER (the helper; default build/tests/tasks/archive/ beside this
# folder), TORMELIN_BENCH_DIR (work folder, default /tmp/tormelin-bench).
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
HELPER=${TORMELIN_BENCH_HELPER:-$REPO/build/tests/tasks/archive/tormelin_pomocnik_kompresji}
WORK=${TORMELIN_BENCH_DIR:-/tmp/tormelin-bench}
MODE=""
RUNS=""
COUNT=100000
SIZE=256M
GIB=2
while [ $# -gt 0 ]; do
  case "$1" in
    --small|--memory|--mixed|--second) MODE=${1#--}; shift ;;
    --runs) RUNS=$2; shift 2 ;;
    --count) COUNT=$2; shift 2 ;;
    --size) SIZE=$2; shift 2 ;;
    --gib) GIB=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
[ -n "$MODE" ] || { echo "give --small, --memory, --mixed or --second" >&2; exit 2; }
[ -x "$HELPER" ] || { echo "no helper at $HELPER (build tormelin_pomocnik_kompresji)" >&2; exit 2; }
for tool in zip unzip /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
mkdir -p "$WORK"
. "$REPO/bench/common.sh"
rm -f "$WORK"/*.times

row() {   # row LABEL DESCRIPTION [extra column]
  printf '| %s | %.2f | %.1f |%s\n' "$2" "$(median 1 "$WORK/$1.times")" \
    "$(echo "$(median 2 "$WORK/$1.times") / 1024" | bc -l)" "${3:+ $3 |}"
}
# task SRC DEST MINUTE: one run of the compression task (type 1) with its own run stamp
task() { "$HELPER" 1 "$1" "$2" bench "$(stamp "$3")"; }
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
header() {
  echo
  echo "$1, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average before: $LOAD_BEFORE, after: $(cut -d' ' -f1-3 /proc/loadavg)."
  echo
}

small_tree() {   # small_tree COUNT [--tiny] -> folder
  local dir=$WORK/small-$1${2:-}
  if [ ! -f "$dir.done" ]; then
    rm -rf "$dir"
    "$REPO/bench/make-small-files" "$dir" --count "$1" ${2:-}
    touch "$dir.done"
  fi
  echo "$dir"
}

case "$MODE" in
small)
  RUNS=${RUNS:-5}
  SRC=$(small_tree "$COUNT")
  MUT=$WORK/small-mut
  OUT=$WORK/small-out
  for run in $(seq "$RUNS"); do
    rm -rf "$MUT" "$OUT" && cp -a "$SRC" "$MUT" && mkdir -p "$OUT"
    sleep 1   # files whose status changed just before the listing are not trusted for reuse
    rm -f "$WORK/zip.zip"
    measure zip1 sh -c "cd '$MUT' && zip -qr -6 '$WORK/zip.zip' ."
    measure first "$HELPER" 1 "$MUT" "$OUT" bench "$(stamp 1)"
    change "$MUT" 100 "$run"
    sleep 1
    measure second "$HELPER" 1 "$MUT" "$OUT" bench "$(stamp 2)"
    if [ "$run" = 1 ]; then
      archive=$(ls "$OUT"/bench-*.zip | sort | tail -1)
      unzip -tq "$archive" >/dev/null || { echo "unzip -t rejects $archive" >&2; exit 1; }
      rm -rf "$WORK/rozpak" && mkdir -p "$WORK/rozpak" && unzip -q "$archive" -d "$WORK/rozpak"
      diff -r "$MUT" "$WORK/rozpak" >/dev/null || { echo "$archive differs from the tree" >&2; exit 1; }
      rm -rf "$WORK/rozpak"
    fi
    rm -f "$WORK/zip.zip"
    measure zip2 sh -c "cd '$MUT' && zip -qr -6 '$WORK/zip.zip' ."
    echo "   run $run done" >&2
  done
  rm -rf "$MUT" "$OUT" "$WORK/zip.zip"
  header "\`bench/archive.sh --small --runs $RUNS --count $COUNT\`"
  echo "| what | wall s | peak MiB |"
  echo "|---|---|---|"
  row first "compression task, first run"
  row zip1 "\`zip -r -6\`"
  row second "compression task, second run (1% changed)"
  row zip2 "\`zip -r -6\` of the changed tree"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| first run / zip | $(ratio first zip1) | <= 0.5 |"
  echo "| second run / zip | $(ratio second zip2) | <= 0.1 |"
  ;;
memory)
  SRC=$(small_tree "$COUNT" --tiny)
  OUT=$WORK/mem-out
  rm -rf "$OUT" && mkdir -p "$OUT"
  measure first "$HELPER" 1 "$SRC" "$OUT" bench "$(stamp 1)"
  measure second "$HELPER" 1 "$SRC" "$OUT" bench "$(stamp 2)"
  archive=$(ls "$OUT"/bench-*.zip | sort | tail -1)
  unzip -tq "$archive" >/dev/null || { echo "unzip -t rejects $archive" >&2; exit 1; }
  header "\`bench/archive.sh --memory --count $COUNT\`"
  echo "| what | wall s | peak MiB |"
  echo "|---|---|---|"
  row first "first run, $COUNT files"
  row second "second run, nothing changed"
  rm -rf "$OUT"
  ;;
mixed)
  RUNS=${RUNS:-3}
  SRC=$WORK/mixed-$GIB
  OUT=$WORK/mixed-out
  if [ ! -f "$SRC.done" ]; then
    rm -rf "$SRC" && mkdir -p "$SRC"
    half=$((GIB * 512))
    head -c "${half}M" /dev/urandom > "$SRC/mieszany.bin"
    "$REPO/bench/make-small-files" "$WORK/mixed-text" --count 400 >/dev/null
    find "$WORK/mixed-text" -type f | sort | xargs cat > "$WORK/mixed-text.txt"
    while [ "$(stat -c %s "$SRC/mieszany.bin")" -lt $((GIB * 1024 * 1024 * 1024)) ]; do
      cat "$WORK/mixed-text.txt" >> "$SRC/mieszany.bin"; done
    truncate -s "${GIB}G" "$SRC/mieszany.bin"
    rm -rf "$WORK/mixed-text" "$WORK/mixed-text.txt"
    touch "$SRC.done"
  fi
  rm -f "$WORK"/*.sizes
  for run in $(seq "$RUNS"); do
    rm -rf "$OUT" && mkdir -p "$OUT"
    measure task "$HELPER" 1 "$SRC" "$OUT" bench "$(stamp "$run")"
    archive=$(ls "$OUT"/bench-*.zip)
    stat -c %s "$archive" >> "$WORK/task.sizes"
    measure task_t unzip -tq "$archive"
    rm -f "$WORK/zip.zip"
    measure zip sh -c "cd '$SRC' && zip -q -6 '$WORK/zip.zip' mieszany.bin"
    stat -c %s "$WORK/zip.zip" >> "$WORK/zip.sizes"
    measure zip_t unzip -tq "$WORK/zip.zip"
    echo "   run $run done" >&2
  done
  rm -rf "$OUT" "$WORK/zip.zip"
  header "\`bench/archive.sh --mixed --runs $RUNS --gib $GIB\` (one file, first half random, second half text)"
  echo "| what | wall s | peak MiB | archive bytes |"
  echo "|---|---|---|---|"
  row task "compression task" "$(median 1 "$WORK/task.sizes")"
  row zip "\`zip -6\`" "$(median 1 "$WORK/zip.sizes")"
  row task_t "\`unzip -t\` of the task's archive" "OK"
  row zip_t "\`unzip -t\` of zip's archive" "OK"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| task / zip size | $(echo "scale=4; $(median 1 "$WORK/task.sizes") / $(median 1 "$WORK/zip.sizes")" | bc -l) | <= 1.01 |"
  echo "| task / zip wall | $(ratio task zip) | <= 0.1 |"
  ;;
second)
  RUNS=${RUNS:-5}
  SRC=$WORK/corpus-$SIZE
  if [ ! -f "$SRC.done" ]; then
    rm -rf "$SRC" && "$REPO/../shared/bench/make-corpus" "$SRC" --size "$SIZE" >/dev/null && touch "$SRC.done"
  fi
  MUT=$WORK/second-mut
  OUT=$WORK/second-out
  BORG=0
  export BORG_UNKNOWN_UNENCRYPTED_REPO_ACCESS_IS_OK=yes BORG_RELOCATED_REPO_ACCESS_IS_OK=yes
  if command -v borg >/dev/null; then BORG=1; else echo "borg is not installed: its runs are skipped" >&2; fi
  command -v zstd >/dev/null || { echo "missing: zstd" >&2; exit 2; }
  for run in $(seq "$RUNS"); do
    rm -rf "$MUT" "$OUT" "$WORK/borg" && cp -a "$SRC" "$MUT" && mkdir -p "$OUT"
    sleep 1
    task "$MUT" "$OUT" 1 >/dev/null
    if [ "$BORG" = 1 ]; then
      borg init --encryption=none "$WORK/borg"
      borg create --compression lz4 "$WORK/borg::first" "$MUT"
    fi
    change "$MUT" 20 "$run"
    sleep 1
    measure second "$HELPER" 1 "$MUT" "$OUT" bench "$(stamp 2)"
    rm -rf "$WORK/cp"
    measure cp cp -a "$MUT" "$WORK/cp"
    if [ "$BORG" = 1 ]; then measure borg borg create --compression lz4 "$WORK/borg::second" "$MUT"; fi
    measure zstd sh -c "tar -cf - -C '$MUT' . | zstd -q -T2 > '$WORK/tar.zst'"
    echo "   run $run done" >&2
  done
  archive=$(ls "$OUT"/bench-*.zip | sort | tail -1)
  unzip -tq "$archive" >/dev/null || { echo "unzip -t rejects $archive" >&2; exit 1; }
  rm -rf "$MUT" "$OUT" "$WORK/cp" "$WORK/borg" "$WORK/tar.zst"
  header "\`bench/archive.sh --second --runs $RUNS --size $SIZE\` (every 20th file changed)"
  echo "| what | wall s | peak MiB |"
  echo "|---|---|---|"
  row second "compression task, second run"
  row cp "\`cp -a\`"
  [ "$BORG" = 1 ] && row borg "\`borg create --compression lz4\`, second archive"
  row zstd "\`tar -cf - DIR \\| zstd -T2\`"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| second run / cp -a | $(ratio second cp) | <= 1.2 |"
  if [ "$BORG" = 1 ]; then echo "| second run / borg | $(ratio second borg) | <= 1.0 |"
  else echo "| second run / borg | not measured: borg not installed | <= 1.0 |"; fi
  echo "| second run / tar + zstd | $(ratio second zstd) | |"
  ;;
esac
