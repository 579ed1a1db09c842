#!/usr/bin/env bash
# Sets up, builds and starts the suite (the setup launcher, which starts the design program).
# Builds only the five programs and their shipped data, not the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build_env.sh
scripts/setup.sh
cmake --build build --target tlv_suite
exec build/bin/TlvSXLog "$@"
