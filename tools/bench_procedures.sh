#!/usr/bin/env bash
# Procedure benchmarks (not tests): machine time of a whole adjustment and of
# a whole verification on the simulated meter paced at 2400 baud, against
# the waits the procedures must make plus the wire time; peak resident
# memory. Each run takes minutes of real time (the waits are real).
# Needs a build (tools/setup.sh, or the target qxtorv2-bench_procedure).
#
# Usage: tools/bench_procedures.sh [runs] [readings before each action: 1 or 5] [procedures...]
#   e.g. tools/bench_procedures.sh 3 1 ajustage verification
# Procedures: ajustage, verification, combine (the combined procedure with the
# in-process simulated bench), combine-calsim (the same with qxtorv2-calsim
# driven over a socket, its output carried to the meter). With both combine
# kinds, the ratio of their mean times is printed, and the same ratio with the
# calibrator's settling time counted in the in-process run's time.
# BENCH_POINTS=N keeps the first N points of the list (a shorter run).
# Full outputs go to build/bench_procedures/; a summary is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
lectures="${2:-1}"
shift $(( $# > 2 ? 2 : $# ))
procedures=("$@")
[ ${#procedures[@]} -eq 0 ] && procedures=(ajustage verification)
bench=build/bin/qxtorv2-bench_procedure
[ -x "$bench" ] || { echo "no $bench: build the target qxtorv2-bench_procedure first" >&2; exit 1; }
out=build/bench_procedures
mkdir -p "$out"

echo "$(nproc) processors; $(uname -sr)"
printf '%-13s %3s %10s %10s %7s %13s %8s  %s\n' procedure run "time s" "floor s" ratio "ratio (ans.)" "peak MB" "load average before / after"
for p in "${procedures[@]}"; do
  for r in $(seq "$runs"); do
    f="$out/${p}_l${lectures}_${r}.txt"
    extra=()
    arg="$p"
    [ "$p" = combine-calsim ] && { arg=combine; extra+=(--calsim); }
    [ -n "${BENCH_POINTS:-}" ] && extra+=(--points "$BENCH_POINTS")
    # The command analysis does not depend on timing: once is enough.
    [ "$r" -eq 1 ] && extra+=(--commandes --journal "$out/${p}_l${lectures}_journal.txt")
    if ! QT_QPA_PLATFORM=offscreen "$bench" "$arg" --lectures "$lectures" "${extra[@]}" > "$f" 2>&1; then
      echo "$p run $r failed, see $f" >&2
      exit 1
    fi
    awk -v p="$p" -v r="$r" '
      /^load average/ { sub(/^load average before /, ""); charge = $0 }
      /^machine time/ { t = $3 }
      /^floor / { f = $2 }
      /^ratio  / { q = $2 }
      /^ratio, floor without/ { qa = $NF }
      /^peak resident/ { m = $3 }
      END { printf "%-13s %3d %10.3f %10.3f %7.4f %13.4f %8.1f  %s\n", p, r, t, f, q, qa, m, charge }' "$f"
    grep -E '^(hands-on|Hands-on actions|calibrator bytes per set-point)' "$f" | sed 's/^/              /'
  done
done

# The driven calibrator against the in-process bench.
if ls "$out"/combine_l"${lectures}"_*.txt > /dev/null 2>&1 && ls "$out"/combine-calsim_l"${lectures}"_*.txt > /dev/null 2>&1; then
  awk '
    FNR == 1 { calsim = FILENAME ~ /combine-calsim/ }
    /^machine time/ { if (calsim) { tc += $3; nc++ } else { ti += $3; ni++ } }
    /^  settling/ { if (calsim) { s += $2 } }
    END {
      if (ni && nc) {
        printf "combined procedure, mean of %d and %d runs: %.3f s with qxtorv2-calsim, %.3f s in-process\n", nc, ni, tc / nc, ti / ni
        printf "ratio %.4f; with the calibrator settling (%.3f s) counted in the in-process time %.4f\n", (tc / nc) / (ti / ni), s / nc, (tc / nc) / (ti / ni + s / nc)
      }
    }' "$out"/combine_l"${lectures}"_[0-9]*.txt "$out"/combine-calsim_l"${lectures}"_[0-9]*.txt
fi
