#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer (address and undefined-behaviour sanitizers)
# and runs it. Targets: odpowiedz (the update server's answer grammar), ini (the settings
# file reader), szyfr (the encrypted stream), szukanie (the history search: typed text to the
# bound search condition), poprzednie (a task's previous archive, read for the entries it
# holds), sprawdzenie (the check of a finished archive), deflate (the Deflate stream of one
# piece, made continuable).
# Usage: tests/update/fuzz.sh [seconds=60] [work folder] [target=odpowiedz]
set -euo pipefail
seconds=${1:-60}
work=${2:-$(mktemp -d)}
target=${3:-odpowiedz}
mkdir -p "$work"
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../src" && pwd)
clang=$(command -v clang++-14 || command -v clang++)
case "$target" in
  odpowiedz) sources=("$here/FuzzOdpowiedz.cpp" "$src/update/OdpowiedzSerwera.cpp"); libs="" ;;
  ini) sources=("$here/FuzzIni.cpp" "$src/storage/IniFile.cpp" "$src/storage/Encryption.cpp" "$src/platform/PlikZwykly.cpp"
                "$src/storage/Crypt.cpp" "$src/storage/AesCtrHmac.cpp" "$src/storage/Pbkdf2Sha1.cpp"
                "$src/platform/VolumeSerial.cpp" "$src/platform/BladSystemu.cpp"); libs=$(pkg-config --libs libcrypto) ;;
  szyfr) sources=("$here/FuzzSzyfr.cpp" "$src/storage/Encryption.cpp" "$src/storage/Crypt.cpp"
                  "$src/storage/AesCtrHmac.cpp" "$src/storage/Pbkdf2Sha1.cpp")
         libs=$(pkg-config --libs libcrypto) ;;
  szukanie) sources=("$here/../reports/FuzzSzukanie.cpp" "$src/reports/SzukanieHistorii.cpp"); libs="" ;;
  poprzednie) a="$src/tasks/archive"
              sources=("$here/../tasks/archive/FuzzPoprzednieArchiwum.cpp" "$here/../tasks/archive/ArchiwumTestowe.cpp"
                       "$a/PoprzednieArchiwum.cpp" "$a/FormatZip.cpp" "$a/OknoPliku.cpp" "$a/UchwytPliku.cpp"
                       "$a/WyjscieArchiwum.cpp" "$a/RekordStanu.cpp" "$a/DaneWpisu.cpp" "$src/platform/DostepPliku.cpp"
                       "$src/platform/BladSystemu.cpp" "$src/storage/AesCtrHmac.cpp" "$src/storage/Pbkdf2Sha1.cpp")
              libs="-ldeflate -lxxhash -lz $(pkg-config --libs libcrypto)" ;;
  sprawdzenie) # its seeds are written by the archive writer itself
               sources=("$here/../tasks/archive/FuzzSprawdzenieZip.cpp" "$src/platform/DostepPliku.cpp"
                        "$src/platform/BladSystemu.cpp" "$src/platform/Procesory.cpp" "$src/storage/AesCtrHmac.cpp"
                        "$src/storage/Pbkdf2Sha1.cpp")
               for f in "$src"/tasks/archive/*.cpp; do
                 [ "$(basename "$f")" = Kompresja.cpp ] || sources+=("$f")
               done
               libs="-ldeflate -lxxhash -lz -pthread $(pkg-config --libs libcrypto)" ;;
  deflate) sources=("$here/../tasks/archive/FuzzStrumienDeflate.cpp" "$src/tasks/archive/StrumienDeflate.cpp")
           libs="-ldeflate -lz" ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac
"$clang" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -I"$src" \
  $(pkg-config --cflags Qt6Core) "${sources[@]}" \
  $(pkg-config --libs Qt6Core) $libs -o "$work/fuzz_$target"
mkdir -p "$work/corpus_$target"
case "$target" in
  odpowiedz)
    printf '%%VER:1.0\r\n#N:1.0#https://x/y' > "$work/corpus_$target/n"
    printf '#NV:https://x/s#a$b#T\n#NW:https://x;800;600;;false' > "$work/corpus_$target/nv" ;;
  ini)
    printf '[Ustawienia]\r\nLimit=30\r\nTolerance=3\r\n' > "$work/corpus_$target/u"
    printf '[a]\nb=c\n[A]\nB = d \n' > "$work/corpus_$target/a" ;;
  szyfr)
    printf 'abc' > "$work/corpus_$target/a" ;;
  szukanie)
    printf 'DU\xc5\xbbE  50%%_a\\b' > "$work/corpus_$target/s" ;;
  poprzednie)
    # Entries with the state record the reader looks for (version 1, level 6, stored; the
    # plain driver's seeds add version 2).
    /usr/bin/python3 - "$work/corpus_$target/a.zip" <<'PY'
import struct, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for i, (n, d) in enumerate([("a.txt", b"abc" * 100), ("b/c.txt", b"c\n")]):
        zi = zipfile.ZipInfo(n)
        zi.extra = struct.pack("<HHB5QBB", 0x5A54, 43, 1, 2049, 1000 + i, len(d), 1, 2, 6, 0)
        z.writestr(zi, d)
PY
    ;;
  sprawdzenie)
    /usr/bin/python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a.txt", b"abc" * 100)
    z.writestr("b/c.txt", b"c\n")' "$work/corpus_$target/a.zip" ;;
  deflate)
    /usr/bin/python3 -c 'import sys, zlib
for l in (1, 6, 9):
    c = zlib.compressobj(l, zlib.DEFLATED, -15)
    open(sys.argv[1] + "/d%d" % l, "wb").write(c.compress(b"kopia zapasowa " * 40) + c.flush())' "$work/corpus_$target" ;;
esac
"$work/fuzz_$target" -max_total_time="$seconds" -max_len=4096 "$work/corpus_$target"
