#!/usr/bin/env bash
# Sets up, builds and starts the suite (the setup launcher, which starts the design program).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --build build
exec build/bin/TlvSXLog "$@"
