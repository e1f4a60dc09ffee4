#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-asan) and runs the tests without a
# display, as tools/setup-and-test.sh does. A sanitizer report stops the
# process that made it, so it fails that test; the run must stay clean.
#
#   tools/sanitize.sh                 every test
#   tools/sanitize.sh -R torv2        ctest arguments are passed on
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
lanceur=()
if command -v ccache >/dev/null; then lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanceur[@]}" \
  -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

# Test discovery runs the test programs while building: they must already
# run under the sanitizers' options.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitize_lsan.supp:print_suppressions=0"
cmake --build build-asan -j2

# A locale with a decimal comma, so the files are shown to keep their decimal point.
if [ ! -d build-asan/locale/fr_FR.UTF-8 ] && command -v localedef >/dev/null; then
  mkdir -p build-asan/locale
  localedef -i fr_FR -f UTF-8 build-asan/locale/fr_FR.UTF-8 2>/dev/null || true
fi
export LOCPATH="$PWD/build-asan/locale"

cd build-asan
statut=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 900 "$@" || statut=$?
echo "sanitize.sh: $(( $(date +%s) - debut )) s, ctest exit status $statut"
exit $statut
