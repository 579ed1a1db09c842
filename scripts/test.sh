#!/usr/bin/env bash
# Sets up, builds and runs every test; compiles the benchmarks (they are run by
# hand); then builds the tests of the code that reads files or outside input
# with AddressSanitizer and UndefinedBehaviorSanitizer (the reader suites and
# the sources of the folders they test, in small programs of their own) and
# runs those again (TLV_SKIP_SANITIZE=1 leaves that pass out). That pass
# compiles with clang, so the code keeps compiling with it (the fuzz build's
# compiler) as well as with GCC, without a build of its own.
# Prints how long each stage took and what the compiler cache served it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build_env.sh

stage_start=0
stage() { stage_start=$SECONDS; echo "== $1"; }
stage_end() { echo "== $1: $((SECONDS - stage_start)) s"; }
jobs="$(nproc)"

stage "setup"
scripts/setup.sh
stage_end "setup"

tlv_cache_reset
stage "build"
cmake --build build
stage_end "build"
tlv_cache_stats

export QT_QPA_PLATFORM=offscreen
stage "tests"
ctest --test-dir build --output-on-failure -j"$jobs"
stage_end "tests"

tlv_cache_reset
stage "benchmarks (compile only)"
cmake --build build --target tlv_benches
stage_end "benchmarks (compile only)"
tlv_cache_stats

if [ "${TLV_SKIP_SANITIZE:-0}" != "1" ]; then
  # Reader suites are named so that this filter finds them (the same pattern
  # picks their files for the sanitized programs, cmake/Talven.cmake); base is
  # all readers and runs whole.
  READERS='*Files*:*Reader*:*Records*:*Import*:*Library*:*Libraries*'
  SAN_TESTS=(base_tests design_tests shared_tests paint_tests structure_tests platform_tests cg3d_tests)
  tlv_cache_reset
  stage "sanitizer build"
  cmake --build build --target tlv_readers_asan
  stage_end "sanitizer build"
  tlv_cache_stats
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  export TLV_SOURCE_DIR="$PWD"
  stage "sanitizer tests"
  failed=0
  for t in "${SAN_TESTS[@]}"; do
    filter="$READERS"
    [ "$t" = base_tests ] && filter='*'
    start=$SECONDS
    if build/tests/"$t"_readers_asan --gtest_brief=1 --gtest_filter="$filter"; then
      echo "   $t (sanitized): passed in $((SECONDS - start)) s"
    else
      echo "   $t (sanitized): FAILED"
      failed=1
    fi
  done
  stage_end "sanitizer tests"
  [ "$failed" = 0 ] || exit 1
fi
