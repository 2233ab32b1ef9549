#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite, the
# fuzz targets for a short bounded time, then the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Window and OpenGL tests run
# on Mesa's software renderer under Xvfb when there is no display; sound goes
# to SDL's dummy driver unless a test chooses another.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

tools/setup.sh

export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

with_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
  fi
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
with_display ctest --test-dir build -j"$jobs" --output-on-failure

tools/fuzz.sh

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTHORNVEIL_SANITIZE=ON -DTHORNVEIL_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
with_display ctest --test-dir build-asan -j"$jobs" --output-on-failure
