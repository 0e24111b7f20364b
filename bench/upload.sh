#!/usr/bin/env bash
# Copies off the machine: a 256 MiB archive (random, so nothing compresses on the way) sent to a
# local sshd and compared with scp, and to a local S3 (moto_server) compared with rclone copyto;
# wall time and peak memory (/usr/bin/time -v) of the best of the runs.
# Usage: bench/upload.sh [build folder] [runs] [size]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
size=${3:-256M}
cmake --build "$build" --target bench_upload > /dev/null
prog="$build/bench/bench_upload"
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 1 300); do (echo > "/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.1; done; return 1; }
# "seconds peak-KiB" of a command.
measure() {
    /usr/bin/time -v "$@" 2> "$work/time.txt" > /dev/null || { cat "$work/time.txt"; exit 1; }
    local wall rss
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,a,":"); s=0; for(i=1;i<=n;i++) s=s*60+a[i]; print s}' "$work/time.txt")
    rss=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt")
    echo "$wall $rss"
}
best() { sort -n | head -1; }

mkdir -p "$work/arch" "$work/srv" "$work/home/.ssh"
archive="$work/arch/Bench-2027-01-01 00-00-00.zip"
head -c "$size" /dev/urandom > "$archive"
bytes=$(stat -c %s "$archive")

# sshd
mkdir -p /run/sshd
ssh-keygen -q -t ed25519 -N "" -f "$work/host"
ssh-keygen -q -t ed25519 -N "" -f "$work/home/.ssh/id_ed25519"
cp "$work/home/.ssh/id_ed25519.pub" "$work/authorized_keys"
port=$(free_port)
cat > "$work/sshd_config" <<CFG
Port $port
ListenAddress 127.0.0.1
HostKey $work/host
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
PermitRootLogin yes
StrictModes no
UsePAM no
Subsystem sftp internal-sftp
LogLevel ERROR
CFG
/usr/sbin/sshd -D -e -f "$work/sshd_config" & pids+=($!)
wait_port "$port"
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host.pub")" > "$work/home/.ssh/known_hosts"
user=$(id -un)

sftp_ours=() sftp_scp=()
for _ in $(seq 1 "$runs"); do
    rm -rf "$work/srv/kopie"
    sftp_ours+=("$(BENCH_URL="sftp://$user@127.0.0.1:$port$work/srv/kopie" BENCH_HOME="$work/home" \
        measure "$prog" "$work/arch/Bench-")")
    cmp "$archive" "$work/srv/kopie/Bench-2027-01-01 00-00-00.zip"
    rm -rf "$work/srv/scp"; mkdir -p "$work/srv/scp"
    sftp_scp+=("$(measure scp -q -P "$port" -i "$work/home/.ssh/id_ed25519" -o UserKnownHostsFile="$work/home/.ssh/known_hosts" \
        "$archive" "$user@127.0.0.1:$work/srv/scp/a.zip")")
done

# S3 (moto_server without signature checks: rclone's listing queries fail them)
s3_ours=() s3_rclone=()
if command -v moto_server > /dev/null && command -v rclone > /dev/null; then
    mport=$(free_port)
    moto_server -H 127.0.0.1 -p "$mport" > "$work/moto.log" 2>&1 & pids+=($!)
    wait_port "$mport"
    curl -sS -X PUT "http://127.0.0.1:$mport/kubel" > /dev/null
    unset AWS_CA_BUNDLE
    for i in $(seq 1 "$runs"); do
        s3_ours+=("$(BENCH_URL="s3://kubel/ours$i" BENCH_USER=test BENCH_SECRET=test BENCH_ENDPOINT="http://127.0.0.1:$mport" \
            measure "$prog" "$work/arch/Bench-")")
        s3_rclone+=("$(measure rclone --config=/dev/null copyto "$archive" ":s3:kubel/rclone$i/a.zip" --s3-provider=Other \
            --s3-access-key-id=test --s3-secret-access-key=test --s3-endpoint="http://127.0.0.1:$mport" \
            --s3-force-path-style=true --s3-region=us-east-1)")
    done
fi

report() {
    local name=$1 ours=$2 ref=$3 refname=$4
    local ow orss rw rrss
    read -r ow orss < <(printf '%s\n' "$ours" | best)
    read -r rw rrss < <(printf '%s\n' "$ref" | best)
    awk -v n="$name" -v ow="$ow" -v orss="$orss" -v rw="$rw" -v rrss="$rrss" -v b="$bytes" -v rn="$refname" 'BEGIN {
        printf "| %s | %.2f s (%.0f MiB/s), %.1f MiB peak | %s %.2f s (%.0f MiB/s), %.1f MiB | %.2fx |\n",
            n, ow, b/1048576/ow, orss/1024, rn, rw, b/1048576/rw, rrss/1024, rw/ow }'
}
{
    echo
    echo "## Copies off the machine ($(date -u '+%Y-%m-%d %H:%M') UTC)"
    echo
    echo "bench/upload.sh: one archive of $size (random bytes), best of $runs runs; throughput relative to the other tool."
    echo
    echo "| target | this program | other tool | ratio |"
    echo "|---|---|---|---|"
    report "local sshd (SFTP)" "$(printf '%s\n' "${sftp_ours[@]}")" "$(printf '%s\n' "${sftp_scp[@]}")" scp
    if [ ${#s3_ours[@]} -gt 0 ]; then
        report "local S3 (moto_server)" "$(printf '%s\n' "${s3_ours[@]}")" "$(printf '%s\n' "${s3_rclone[@]}")" "rclone copyto"
    fi
} | tee -a bench/RESULTS.md
