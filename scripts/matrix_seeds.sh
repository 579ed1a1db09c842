#!/usr/bin/env bash
# Runs the house matrix over random houses by hand: each seed's house
# (tools/projgen/random_house.h) through every generator and invariant, the
# seeds side by side. Prints each failing seed with every break of its cells
# (invariant | generator | what broke), the breaks a known fault holds marked
# with the fault's class, then how many ran clean.
#   scripts/matrix_seeds.sh 1-200 [jobs]     (seeds as "1-40", "3,17,29" or both)
# MATRIX_SEEDS_LOGS=DIR keeps each seed's test output there (<seed>.log).
# Needs a built tree (build/tests/matrix_tests and the program folder's data).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:?usage: scripts/matrix_seeds.sh SEEDS [jobs]}"
jobs="${2:-2}"
exe="${MATRIX_TESTS:-build/tests/matrix_tests}"
[ -x "$exe" ] || { echo "no $exe: build matrix_tests first" >&2; exit 2; }
list=()
IFS=',' read -ra parts <<< "$seeds"
for p in "${parts[@]}"; do
  if [[ "$p" == *-* ]]; then for ((s=${p%-*}; s<=${p#*-}; s++)); do list+=("$s"); done; else list+=("$p"); fi
done
if [ -n "${MATRIX_SEEDS_LOGS:-}" ]; then
  out="$MATRIX_SEEDS_LOGS"
  mkdir -p "$out"
else
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi
printf '%s\n' "${list[@]}" | xargs -P "$jobs" -I{} sh -c \
  'QT_QPA_PLATFORM=offscreen MATRIX_SEEDS={} MATRIX_SHOW_CELLS=1 "$0" > "$1/{}.log" 2>&1; echo $? > "$1/{}.rc"' "$exe" "$out"
clean=0
for s in "${list[@]}"; do
  if [ "$(cat "$out/$s.rc")" = 0 ]; then clean=$((clean + 1)); continue; fi
  echo "seed $s FAILED:"
  if grep -q '^CELL .*| \(BROKE\|KNOWN\)' "$out/$s.log"; then
    grep '^CELL .*| \(BROKE\|KNOWN\)' "$out/$s.log" | sed 's/^CELL seed_[0-9]* | /  /'
    # An entry pinned to a break that is no longer there.
    grep -o 'nothing breaks at .*' "$out/$s.log" | sed 's/^/  /' || true
  else
    grep -m5 -i 'error\|fail\|abort\|signal' "$out/$s.log" | sed 's/^/  /' || echo "  (see the test output)"
  fi
done
echo "${#list[@]} seeds run, $clean clean"
[ "$clean" = "${#list[@]}" ]
