#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need, skipping those already present.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools qt6-tools-dev libqscintilla2-qt6-dev
  libzip-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev libgl-dev libdeflate-dev libxxhash-dev
  xvfb xauth dbus python3 python3-pyftpdlib zip unzip 7zip sqlite3 poppler-utils openssl
  x11-utils trayer openbox dunst qt6-translations-l10n xdg-utils
  dpkg-dev appstream systemd clang-format
  libsystemd-dev python3-aiosmtpd prometheus-node-exporter
  qtkeychain-qt6-dev libsecret-1-0
  openssh-server openssh-client rclone curl apache2
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# The test servers (sshd, Apache, node_exporter) are started by the tests on 127.0.0.1 only:
# their packages must not leave system services listening on every address.
policy=/usr/sbin/policy-rc.d
own_policy=""
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
  own_policy=1
fi
status=0
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" || status=$?
if [ -n "$own_policy" ]; then $sudo rm -f "$policy"; fi
if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
  for p in "${missing[@]}"; do
    case "$p" in
      openssh-server) $sudo systemctl disable --now ssh.service ssh.socket 2>/dev/null || true ;;
      apache2) $sudo systemctl disable --now apache2.service 2>/dev/null || true ;;
      prometheus-node-exporter) $sudo systemctl disable --now prometheus-node-exporter.service 2>/dev/null || true ;;
    esac
  done
fi
exit "$status"
