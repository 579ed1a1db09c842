#!/usr/bin/env bash
# Compiler and linker launcher of the sanitized reader tests (cmake/Talven.cmake):
#   with_clang.sh compile|link <the build's compiler> <arguments...>
# runs clang++ in place of the build's own compiler (compiles through the
# compiler cache when there is one), so that the sanitizer pass keeps the code
# compiling with clang without compiling anything twice. GCC's own tuning
# option is left out; clang's precompiled headers carry no header times.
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
  # A precompiled header names the folder it was made in, so one the cache
  # hands to another checkout would point at files that may be gone: made
  # here each time. The objects compiled with it go through the cache.
  pch=0
  for a in "${args[@]}"; do
    case $a in *.gch | *.pch) pch=1 ;; esac
  done
  if [ "$pch" = 0 ] && command -v ccache >/dev/null; then exec ccache clang++ "${args[@]}"; fi
fi
exec clang++ "${args[@]}"
