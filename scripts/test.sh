#!/usr/bin/env bash
# Sets up, builds and runs every test; then builds the file-handling tests with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them again
# (TLV_SKIP_SANITIZE=1 leaves that second pass out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

if [ "${TLV_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTLV_SANITIZE=ON >/dev/null
  cmake --build build-asan --target base_tests design_tests
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  ctest --test-dir build-asan -R '^(base_tests|design_tests)$' --output-on-failure
fi
