#!/usr/bin/env bash
# Builds the .deb from the build tree, checks its units and metadata, unpacks it into a fresh
# folder and starts the unpacked program's --info from a read-only folder.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

appstreamcli validate --no-net --explain "$build/generated/pl.tormelin.Backup.metainfo.xml"

(cd "$build" && cpack -G DEB -B "$work/pakiet" > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pakiet/tormelin-backup_*.deb)
cli=$(ls "$work"/pakiet/tormelin-backup-cli_*.deb)
dpkg-deb -f "$deb" Depends | tee "$work/depends.txt"
for p in libqt6svg6 qt6-translations-l10n xdg-utils libcurl4 libdeflate0; do
    grep -q "$p" "$work/depends.txt" || { echo "Depends lacks $p"; exit 1; }
done
if command -v lintian > /dev/null; then
    lintian --fail-on error --allow-root "$deb"
fi
dpkg-deb -c "$deb" > "$work/zawartosc.txt"
for f in ./usr/bin/RurozedeDudevo ./usr/share/applications/RurozedeDudevo.desktop \
         ./usr/share/icons/hicolor/scalable/apps/RurozedeDudevo.svg \
         ./usr/lib/systemd/user/tormelin-backup.service ./usr/lib/systemd/user/tormelin-backup.timer \
         ./usr/share/metainfo/pl.tormelin.Backup.metainfo.xml ./usr/share/man/man1/RurozedeDudevo.1.gz; do
    grep -q " $f\$" "$work/zawartosc.txt" || { echo "package lacks $f"; exit 1; }
done

dpkg -x "$deb" "$work/root"
grep -qx "ExecStart=/usr/bin/RurozedeDudevo --run-due" "$work/root/usr/lib/systemd/user/tormelin-backup.service"
mkdir -m 0700 "$work/run"
XDG_RUNTIME_DIR="$work/run" systemd-analyze verify --user --man=no "$work/root/usr/lib/systemd/user/tormelin-backup.service" \
    "$work/root/usr/lib/systemd/user/tormelin-backup.timer" 2>&1 | grep -v "^$" | tee "$work/verify.txt" || true
# Verification of a user unit names the binary it cannot find only when the package is not
# installed; anything else is a fault in the units.
if grep -v "is not executable\|No such file" "$work/verify.txt" | grep -q .; then
    echo "systemd-analyze verify reported problems"; exit 1
fi
# As a user would have it: the program's folder not writable (root writes anywhere, so run as
# nobody then).
chmod -R a-w "$work/root/usr/bin"
chmod 0755 "$work"
home="$work/dom"
mkdir -p "$home"
jako=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$home"
    jako=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR= QT_QPA_PLATFORM=offscreen \
    "${jako[@]}" "$work/root/usr/bin/RurozedeDudevo" --info | tee "$work/info.txt"
grep -q "$home/.local/share/RurozedeDudevo" "$work/info.txt" \
    || { echo "the unpacked program does not keep its data in the per-user store"; exit 1; }
test ! -e "$work/root/usr/bin/data"

# The headless package: no widgets, no display stack, and its program answers as installed.
dpkg-deb -f "$cli" Depends | tee "$work/depends-cli.txt"
dpkg-deb -f "$cli" Installed-Size
for p in libqt6widgets6 libqt6gui6 libgl1 libqt6svg6 qt6-qpa-plugins libqscintilla2; do
    if grep -q "$p" "$work/depends-cli.txt"; then echo "the headless package depends on $p"; exit 1; fi
done
grep -q libqt6core6 "$work/depends-cli.txt" || { echo "Depends of the headless package lacks libqt6core6"; exit 1; }
dpkg -x "$cli" "$work/cli"
bin="$work/cli/usr/bin/RurozedeDudevo-cli"
test -x "$bin"
test -f "$work/cli/usr/share/man/man1/RurozedeDudevo-cli.1.gz"
grep -qx "ExecStart=/usr/bin/RurozedeDudevo-cli --run-due" "$work/cli/usr/lib/systemd/user/tormelin-backup-cli.service"
test -f "$work/cli/usr/lib/systemd/user/tormelin-backup-cli.timer"
if ldd "$bin" | grep -E "libQt6Widgets|libQt6Gui|libGL|libX11|libxcb"; then
    echo "the headless program links a display library"; exit 1
fi
chmod 0755 "$work/cli"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR= \
    LANG=C.UTF-8 "${jako[@]}" "$bin" --help > "$work/help-cli.txt"
grep -q -- "--run-due" "$work/help-cli.txt" || { echo "--help of the headless program"; cat "$work/help-cli.txt"; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR= \
    LANG=C.UTF-8 "${jako[@]}" "$bin" --list --json > "$work/list-cli.txt"
python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$work/list-cli.txt" \
    || { echo "--list of the headless program"; cat "$work/list-cli.txt"; exit 1; }
echo "pakiet: ok"
