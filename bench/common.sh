# Shared by the benchmark scripts (sourced): WORK must be set.

# measure LABEL CMD... : appends "wall peak_kib" to $WORK/LABEL.times
measure() {
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$WORK/.time" "$@" >"$WORK/.out" 2>"$WORK/.err" || {
    echo "$label failed:" >&2; cat "$WORK/.out" "$WORK/.err" >&2; exit 1; }
  cat "$WORK/.time" >> "$WORK/$label.times"
}
median() {   # median COLUMN FILE
  awk -v c="$1" '{print $c}' "$2" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'
}
ratio() { echo "scale=3; $(median 1 "$WORK/$1.times") / $(median 1 "$WORK/$2.times")" | bc -l; }
stamp() { date -u -d "@$((1893456000 + $1 * 60))" '+%Y-%m-%d %H:%M:%S'; }   # 2030-01-01 + N min
change() {   # change DIR EVERY RUN: a line appended to every EVERY-th file (sorted by path)
  find "$1" -type f | sort | awk -v n="$2" 'NR % n == 0' | while IFS= read -r f; do
    printf 'zmiana %s\n' "$3" >> "$f"; done
}
