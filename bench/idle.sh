#!/usr/bin/env bash
# The window program at rest: hidden in the tray (Xvfb, openbox, trayer) with N tasks none of
# which is due, it is sampled for S seconds after a settling pause. Prints the CPU seconds per
# 120 s (utime+stime from /proc), wake-ups per second (voluntary context switches of all its
# threads) and the resident memory at the start and the end of the sample, with its highest value
# (sampled every minute: an hour's run shows whether the program grows).
# Usage: bench/idle.sh [build folder] [tasks] [seconds]
set -euo pipefail
build=$(realpath "${1:-build}")
tasks=${2:-10000}
seconds=${3:-120}
cmake --build "$build" --target RurozedeDudevo > /dev/null
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/run"
chmod 700 "$work/run"
cp "$build/src/app/RurozedeDudevo" "$work/app/"
export XDG_RUNTIME_DIR="$work/run" HOME="$work" LANG=pl_PL.UTF-8
id=$("$work/app/RurozedeDudevo" --info | sed -n 's/^IDSYSTEMU: //p')
sqlite3 "$work/app/data/data.db" <<SQL
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $tasks)
INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel)
SELECT '$id', 'Zadanie ' || i, '2031-0' || (1 + i % 9) || '-1' || (i % 10) || ' 0' || (i % 10) || ':00:00',
       i % 10, 3, 0, '', '' FROM n;
SQL

export DISPLAY=:$((90 + RANDOM % 9))
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
sleep 1
openbox > /dev/null 2>&1 &
trayer --edge top --align right --widthtype pixel --width 120 --height 28 > /dev/null 2>&1 &
sleep 1
# A thread that lived and ended between two looks at /proc is lost to them, so the counts come
# from the kernel's account of the whole process at its exit (wait4): one run that only
# settles, one that settles and then rests, and their difference. Once the program rests it starts
# no threads, so /proc read at both ends of the rest gives the same figures without the start-up's
# variance; both are printed.
/usr/bin/python3 - "$work/app/RurozedeDudevo" "$seconds" <<'PY'
import os, signal, subprocess, sys, time
exe, seconds = sys.argv[1], int(sys.argv[2])
settle = 15

def run(rest):
    p = subprocess.Popen([exe, "/min"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)
    rss = []
    def sample():
        with open(f"/proc/{p.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS"):
                    rss.append(int(line.split()[1]) / 1024)
    def proc():
        with open(f"/proc/{p.pid}/stat") as f:
            pola = f.read().rsplit(")", 1)[1].split()
        cpu = (int(pola[11]) + int(pola[12])) / os.sysconf("SC_CLK_TCK")
        wake = 0
        for t in os.listdir(f"/proc/{p.pid}/task"):
            try:
                with open(f"/proc/{p.pid}/task/{t}/status") as f:
                    for line in f:
                        if line.startswith("voluntary_ctxt_switches"):
                            wake += int(line.split()[1])
            except FileNotFoundError:
                pass
        return cpu, wake
    sample()
    p0 = proc()
    end = time.monotonic() + rest
    while time.monotonic() < end - 60:
        time.sleep(60)
        sample()
    time.sleep(max(0, end - time.monotonic()))
    sample()
    p1 = proc()
    p.send_signal(signal.SIGTERM)
    _, _, ru = os.wait4(p.pid, 0)
    return ru.ru_utime + ru.ru_stime, ru.ru_nvcsw, rss, (p1[0] - p0[0], p1[1] - p0[1])

c0, w0, _, _ = run(0)
c1, w1, rss, (pc, pw) = run(seconds)
with open("/proc/loadavg") as f:
    load = " ".join(f.read().split()[:3])
print(f"sampled: {seconds} s after {settle} s, load: {load}")
print(f"cpu per 120 s: {(c1 - c0) * 120 / seconds:.3f} s (two runs), {pc * 120 / seconds:.3f} s (/proc)")
print(f"wake-ups per s: {(w1 - w0) / seconds:.2f} (two runs), {pw / seconds:.2f} (/proc)")
print(f"resident: {rss[0]:.1f} -> {rss[-1]:.1f} MiB ({rss[-1] - rss[0]:+.1f}), highest {max(rss):.1f} MiB"
      f" in {len(rss)} samples")
PY
