#!/usr/bin/env bash
# Renders every panel, in French and English, to PNG files in the folder given
# (default: build/screenshots). Needs a build (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
QT_QPA_PLATFORM=offscreen build/bin/qxtorv2-shots "$out" build/bin
