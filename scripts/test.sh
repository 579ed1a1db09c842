#!/usr/bin/env bash
# Sets up, builds and runs every test; then builds the tests of the code that
# reads files or outside input with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs those again (TLV_SKIP_SANITIZE=1 leaves that second pass out).
# Prints how long each stage took and what the compiler cache served.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_start=0
stage() { stage_start=$SECONDS; echo "== $1"; }
stage_end() { echo "== $1: $((SECONDS - stage_start)) s"; }
cache_stats() {
  if command -v ccache >/dev/null; then
    ccache --print-stats 2>/dev/null | awk -F'\t' '
      $1=="direct_cache_hit"||$1=="preprocessed_cache_hit"{hit+=$2}
      $1=="cache_miss"{miss+=$2}
      END{printf "   compiler cache: %d hits, %d misses\n", hit, miss}' || true
  fi
}

stage "setup"
scripts/setup.sh
stage_end "setup"

command -v ccache >/dev/null && ccache -z >/dev/null
stage "build"
cmake --build build
stage_end "build"
cache_stats

export QT_QPA_PLATFORM=offscreen
stage "tests"
ctest --test-dir build --output-on-failure -j"$(nproc)"
stage_end "tests"

if [ "${TLV_SKIP_SANITIZE:-0}" != "1" ]; then
  # Test suites of readers (files, libraries, imports) are named so that this
  # filter finds them; base is all readers and runs whole.
  READERS='*Files*:*Reader*:*Records*:*Import*:*Library*:*Libraries*'
  SAN_TESTS=(base_tests design_tests shared_tests paint_tests structure_tests platform_tests cg3d_tests)
  command -v ccache >/dev/null && ccache -z >/dev/null
  stage "sanitizer build"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTLV_SANITIZE=ON >/dev/null
  cmake --build build-asan --target tlv_data "${SAN_TESTS[@]}"
  stage_end "sanitizer build"
  cache_stats
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  export TLV_SOURCE_DIR="$PWD"
  stage "sanitizer tests"
  failed=0
  for t in "${SAN_TESTS[@]}"; do
    filter="$READERS"
    [ "$t" = base_tests ] && filter='*'
    start=$SECONDS
    if build-asan/tests/"$t" --gtest_brief=1 --gtest_filter="$filter"; then
      echo "   $t (sanitized): passed in $((SECONDS - start)) s"
    else
      echo "   $t (sanitized): FAILED"
      failed=1
    fi
  done
  stage_end "sanitizer tests"
  [ "$failed" = 0 ] || exit 1
fi
