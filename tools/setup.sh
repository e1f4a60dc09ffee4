#!/usr/bin/env bash
# Installs the Debian packages the program needs (when missing) and builds it
# into ./build. Runs as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
PKGS="qt6-base-dev qt6-serialport-dev qt6-tools-dev libqt6uitools6 qt6-5compat-dev libgtest-dev cmake ninja-build g++ xvfb locales fonts-dejavu-core poppler-utils libxml2-utils libnss3-tools openssl nlohmann-json3-dev python3 python3-jsonschema qt6-translations-l10n dpkg-dev lintian help2man libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev postgresql"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing < /dev/null
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
