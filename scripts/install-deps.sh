#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Skips everything when all of them are present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl1-mesa-dev
  libmariadb-dev mariadb-server mariadb-client
  libsodium-dev libargon2-dev libgsf-1-dev libsqlcipher-dev libcurl4-openssl-dev
  python3-xlrd python3-xlwt python3-pyftpdlib qt6-webengine-dev
  fonts-noto-cjk fonts-arphic-ukai libfontconfig-dev xvfb xauth x11-apps imagemagick poppler-utils
  openssl python3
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

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
