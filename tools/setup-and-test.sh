#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# A locale with a decimal comma, so the files are shown to keep their decimal point.
if [ ! -d build/locale/fr_FR.UTF-8 ] && command -v localedef >/dev/null; then
  mkdir -p build/locale
  localedef -i fr_FR -f UTF-8 build/locale/fr_FR.UTF-8 2>/dev/null || true
fi
export LOCPATH="$PWD/build/locale"
cd build
# The records tests run against SQLite and against a real PostgreSQL server
# started for the run (and stopped at its end, failed or not).
QT_QPA_PLATFORM=offscreen bash ../tools/with-postgresql.sh ctest --output-on-failure -j2 --timeout 300
