#!/usr/bin/env bash
# Start-up benchmark (not a test): qxtorv2c against an empty Qt Widgets
# program, side by side in one run. Both print "startup-ready" when their
# window has drawn its first frame (qxtorv2c: the main window, after the
# splash has been drawn; the splash's one-second pause is the only thing left
# out) and end there; each is timed from its launch to that line, in pairs
# A B A B, and the ratio is the median of the pairs' ratios. The peak
# resident memory of each process is compared the same way. A window showing
# one line of text is timed beside them: what fonts alone cost a program.
#
# Needs a build (tools/setup.sh) and python3; offscreen. Usage:
#   tools/bench_startup.sh [PAIRS]          (default 15)
#   tools/bench_startup.sh --callgrind      instructions of one start of each, with valgrind
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=time
pairs=15
case "${1:-}" in
  --callgrind) mode=callgrind ;;
  "") ;;
  *[!0-9]*) echo "usage: tools/bench_startup.sh [PAIRS] | --callgrind" >&2; exit 2 ;;
  *) pairs=$1 ;;
esac
[ -x build/bin/qxtorv2c ] || { echo "no build/bin/qxtorv2c: build first (tools/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prog"
cp -r build/bin/qx_torv2.uir build/bin/toolbar build/bin/qxtorv2c "$work/prog/"
# A settings file, so that no first-start question waits for an answer.
printf '0 1 1 1\n1\n1\n\n\n%s\n' "$work/prog" > "$work/prog/qx_torv2.ini"
for i in $(seq 24); do echo >> "$work/prog/qx_torv2.ini"; done

# The empty program, built here with the same compiler and build type.
mkdir "$work/empty"
cat > "$work/empty/empty.cpp" <<'EOF'
// An empty Qt Widgets window (WITH_TEXT: one line of text in it) that says
// "startup-ready" once its first frame is drawn, as qxtorv2c does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
struct FirstFrame : QObject {
    QWidget* window;
    explicit FirstFrame(QWidget* w) : window(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::fprintf(stderr, "startup-ready\n");
                std::fflush(stderr);
                const char* b = std::getenv("QXTORV2_STARTUP_BENCH");
                if (b && std::strcmp(b, "exit") == 0) std::_Exit(0);
            });
        }
        return false;
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(1000, 740);
#ifdef WITH_TEXT
    QLabel text(QStringLiteral("QX-TORV2 C"), &w);
#endif
    FirstFrame f(&w);
    app.installEventFilter(&f);
    w.show();
    return app.exec();
}
EOF
cat > "$work/empty/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.21)
project(empty CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(empty empty.cpp)
target_link_libraries(empty PRIVATE Qt6::Widgets)
add_executable(text empty.cpp)
target_compile_definitions(text PRIVATE WITH_TEXT)
target_link_libraries(text PRIVATE Qt6::Widgets)
EOF
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/CMakeCache.txt)
buildtype=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' build/CMakeCache.txt)
cmake -S "$work/empty" -B "$work/empty/build" -DCMAKE_CXX_COMPILER="${compiler:-c++}" \
  -DCMAKE_BUILD_TYPE="${buildtype:-RelWithDebInfo}" > "$work/empty/cmake.log" 2>&1 ||
  { cat "$work/empty/cmake.log" >&2; exit 1; }
cmake --build "$work/empty/build" > "$work/empty/build.log" 2>&1 || { cat "$work/empty/build.log" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
cd "$work/prog"
if [ "$mode" = callgrind ]; then
  command -v valgrind > /dev/null || { echo "valgrind is not installed" >&2; exit 1; }
  for p in "$work/empty/build/empty" "$work/empty/build/text" "$work/prog/qxtorv2c"; do
    QXTORV2_STARTUP_BENCH=exit valgrind --tool=callgrind --callgrind-out-file="$work/$(basename "$p").cg" "$p" \
      > /dev/null 2>&1
  done
  python3 - "$work" <<'EOF'
import re, sys
def total(name):
    with open(f"{sys.argv[1]}/{name}.cg") as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise SystemExit(f"no total in {name}.cg")
e, t, q = total("empty"), total("text"), total("qxtorv2c")
print(f"instructions to the first frame: empty program {e:,}, window with one line of text {t:,}, qxtorv2c {q:,}")
print(f"ratio qxtorv2c / empty program: {q / e:.2f} (a window with one line of text: {t / e:.2f})")
EOF
  exit 0
fi

python3 - "$pairs" "$work/empty/build/empty" "$work/empty/build/text" "$work/prog/qxtorv2c" <<'EOF'
import os, statistics, subprocess, sys, time

pairs = int(sys.argv[1])
empty, text, program = sys.argv[2:5]
env = dict(os.environ, QXTORV2_STARTUP_BENCH="exit")

def start(path):
    """Milliseconds from launch to startup-ready, and the peak resident MiB."""
    t0 = time.perf_counter()
    p = subprocess.Popen([path], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env)
    ready = None
    for line in p.stderr:
        if line.startswith(b"startup-ready"):
            ready = (time.perf_counter() - t0) * 1000
            break
    p.stderr.close()
    _, status, usage = os.wait4(p.pid, 0)
    if ready is None or status != 0:
        raise SystemExit(f"{path} ended without startup-ready (status {status})")
    return ready, usage.ru_maxrss / 1024

for path in (empty, text, program):  # warm the file cache
    start(path)
runs = {empty: [], text: [], program: []}
for _ in range(pairs):
    for path in (program, empty, text):
        runs[path].append(start(path))
med = lambda path, i: statistics.median(r[i] for r in runs[path])
time_ratio = statistics.median(a[0] / b[0] for a, b in zip(runs[program], runs[empty]))
mem_ratio = statistics.median(a[1] / b[1] for a, b in zip(runs[program], runs[empty]))
print(f"start-up to the first frame, median of {pairs} pairs:")
print(f"  empty Qt Widgets program   {med(empty, 0):6.1f} ms  {med(empty, 1):6.1f} MiB")
print(f"  one line of text in it     {med(text, 0):6.1f} ms  {med(text, 1):6.1f} MiB")
print(f"  qxtorv2c                   {med(program, 0):6.1f} ms  {med(program, 1):6.1f} MiB")
print(f"ratio qxtorv2c / empty program: time {time_ratio:.2f}, peak memory {mem_ratio:.2f}")
EOF
