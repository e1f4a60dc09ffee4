#!/usr/bin/env bash
# Renders every panel, in French and English, to PNG files in the folder given
# (default: build/screenshots), then the documentation's pictures from a
# verification on the simulated bench (doc-*.png; the certificate's first
# page through pdftoppm, poppler-utils; its number, made of the run's own id,
# changes each time). With --docs, the pictures of the
# README and docs/panels.md (docs/pictures/) are made anew from them.
# Needs a build (tools/setup.sh). Usage: tools/screenshots.sh [--docs] [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
docs=0
if [ "${1:-}" = --docs ]; then
  docs=1
  shift
fi
out="${1:-build/screenshots}"
QT_QPA_PLATFORM=offscreen build/bin/qxtorv2-shots "$out" build/bin
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$out/certificate.pdf" "$out/doc-certificate-page"
echo "$out/doc-certificate-page.png"
if [ "$docs" = 1 ]; then
  mkdir -p docs/pictures
  for p in main-window procedure-reading statement-plot certificate-page; do
    cp "$out/doc-$p.png" "docs/pictures/$p.png"
    echo "docs/pictures/$p.png"
  done
fi
