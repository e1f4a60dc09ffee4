#!/usr/bin/env bash
# Start-up benchmark (not a test): time from process start to the main window
# shown, without the 1.0 s splash wait, and the resident memory after start-up.
# Runs offscreen; needs a build (tools/setup.sh). Usage: tools/bench_startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r build/bin/qx_torv2.uir build/bin/toolbar build/bin/qxtorv2c "$work/"
# A settings file so that no first-start popup waits for an answer.
printf '0 1 1 1\n1\n1\n\n\n%s\n' "$work" > "$work/qx_torv2.ini"
for i in $(seq 24); do echo >> "$work/qx_torv2.ini"; done
for r in $(seq "$runs"); do
  start=$(date +%s.%N)
  QT_QPA_PLATFORM=offscreen QXTORV2_STARTUP_BENCH=1 "$work/qxtorv2c" 2> "$work/err" &
  pid=$!
  while ! grep -q startup-ready "$work/err" 2>/dev/null; do sleep 0.005; done
  ready=$(date +%s.%N)
  sleep 0.3
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null || true
  awk -v s="$start" -v e="$ready" -v m="$rss" 'BEGIN { printf "start-up %.0f ms (splash wait excluded), resident %.1f MB\n", (e-s)*1000-1000, m/1024 }'
done
