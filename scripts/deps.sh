#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when some are missing.
set -euo pipefail
PACKAGES=(cmake g++ make qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite
          qttools5-dev-tools qttools5-dev qttranslations5-l10n xvfb xauth x11-apps
          imagemagick sqlite3 libsqlite3-dev libssl-dev
          dpkg-dev binutils zlib1g-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
