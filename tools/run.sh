#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program with a simulated meter
# and a simulated calibrator on COM1. Without a display it runs the
# unattended demonstration of the combined procedure instead (reports into
# build/demo), so the program is seen doing its job on a headless machine.
# Extra arguments go to the program (leave out --simulate by passing
# --real-meter).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
args=(--simulate)
for a in "$@"; do
  if [ "$a" = "--real-meter" ]; then args=(); else args+=("$a"); fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  echo "No display: the unattended demonstration (Verification & Adjustment on the simulated bench)."
  exec env QT_QPA_PLATFORM=offscreen build/bin/qxtorv2c --demo build/demo combined
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" build/bin/qxtorv2c "${args[@]}"
fi
exec build/bin/qxtorv2c "${args[@]}"
