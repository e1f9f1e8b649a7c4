#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test.
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer instead; CLANG=1
# builds with clang, the compiler family of the later browser build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build
flags=()
if [ "${SANITIZE:-0}" = 1 ]; then
  build=build-sanitize
  flags=(-DMPS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
elif [ "${CLANG:-0}" = 1 ]; then
  build=build-clang
  flags=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug)
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
