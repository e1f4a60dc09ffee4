#!/usr/bin/env bash
# Certificate benchmark (not a test): qxtorv2-certificate making the
# certificate of a whole combined run (the demonstration's record of the
# built-in list, 55 points a phase, completed with what a certificate must
# state) against an empty Qt program that writes a one-page PDF with
# QPdfWriter, built here. The two run in turn, pair after pair, in one run
# of this script; it prints the median of each and the median of the
# ratios, and with valgrind installed the ratio of their instructions.
# Needs a build (tools/setup.sh). Usage: tools/bench_certificate.sh [pairs]
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-21}"
bin=build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The empty program: an application, a PDF writer, one line of text.
cat > "$work/empty.cpp" <<'EOF'
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setResolution(600);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    painter.drawText(QPointF(600, 600), QStringLiteral("Calibration certificate"));
    return painter.end() ? 0 : 1;
}
EOF
# shellcheck disable=SC2046
c++ -O2 -fPIC "$work/empty.cpp" -o "$work/empty" $(pkg-config --cflags --libs Qt6Gui)

# A real record: the demonstration's combined run, completed as a laboratory would.
"$bin/qxtorv2c" --demo "$work/demo" combined > "$work/demo.log" 2>&1 || { cat "$work/demo.log"; exit 1; }
record=$(ls "$work"/demo/*.json | head -n 1)
python3 - "$record" "$work/record.json" "$work/laboratory.ini" <<'EOF'
import json, sys
r = json.load(open(sys.argv[1], encoding="utf-8"))
i = r["information"]
i.update(customer="Hydro Vosges", town="Lille", temperature="23 +/- 1", humidity="45")
i["instruments"][0]["number"] = "SIM-000001"
json.dump(r, open(sys.argv[2], "w", encoding="utf-8"))
open(sys.argv[3], "w", encoding="utf-8").write(
    "[standard-calibrator]\nmodel = %s\ncertificate = CAL-2025-0042\ndue = 2099-12-31\n" % i["instruments"][0]["type"])
EOF
certificate=("$bin/qxtorv2-certificate" "$work/record.json" -o "$work/certificate.pdf" --force
             --laboratory "$work/laboratory.ini")
empty=("$work/empty" "$work/empty.pdf")
"${certificate[@]}"

# Wall time of one run, in microseconds.
timed() {
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
"${empty[@]}"; "${certificate[@]}" > /dev/null  # warm the caches
: > "$work/times"
for _ in $(seq "$pairs"); do
    e=$(timed "${empty[@]}")
    c=$(timed "${certificate[@]}")
    echo "$e $c" >> "$work/times"
done
awk '
    { e[NR] = $1; c[NR] = $2; r[NR] = $2 / $1 }
    function median(a, n,    i, j, t) {
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        n = NR
        printf "empty program  %.1f ms (median of %d)\n", median(e, n) / 1000, n
        printf "certificate    %.1f ms (median of %d)\n", median(c, n) / 1000, n
        printf "ratio          %.2f (median of the %d pairs)\n", median(r, n), n
    }' "$work/times"
pages=$(pdfinfo "$work/certificate.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
echo "the certificate has ${pages:-?} pages"

if command -v valgrind > /dev/null; then
    count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 | awk '/Collected/ {print $4}'; }
    ie=$(count "${empty[@]}")
    ic=$(count "${certificate[@]}")
    awk -v e="$ie" -v c="$ic" 'BEGIN { printf "instructions   %.0f M against %.0f M, ratio %.2f\n", c / 1e6, e / 1e6, c / e }'
fi
