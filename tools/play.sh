#!/usr/bin/env bash
# Installs what is missing, builds the game, and starts it in its working
# directory, game/, where it finds its assets and writes "trace.log".
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target thornveil
cd game
exec ../build/src/thornveil
