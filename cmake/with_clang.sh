#!/usr/bin/env bash
# Compiler and linker launcher of the sanitized reader tests (cmake/Talven.cmake):
#   with_clang.sh compile|link <the build's compiler> <arguments...>
# runs clang++ in place of the build's own compiler (compiles through the
# compiler cache when there is one), so that the sanitizer pass keeps the code
# compiling with clang without compiling anything twice. GCC's own tuning
# option is left out; clang's precompiled headers carry no header times, so
# the compiler cache can hand them on.
set -euo pipefail
mode=$1
shift 2
args=()
for a in "$@"; do
  case $a in
    -fno-tree-slp-vectorize) ;;
    *) args+=("$a") ;;
  esac
done
if [ "$mode" = compile ]; then
  args+=(-Xclang -fno-pch-timestamp)
  if command -v ccache >/dev/null; then exec ccache clang++ "${args[@]}"; fi
fi
exec clang++ "${args[@]}"
