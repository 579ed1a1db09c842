#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then runs each for a number of
# seconds, seeded from the test fixtures and the shipped data. A developer's
# tool, not part of the CI command.
#
#   scripts/fuzz.sh [seconds] [target...]      (default 60 seconds, every target)
#
# Needs clang (Debian package "clang", libFuzzer included) besides the
# packages of scripts/setup.sh; xxd (package "xxd") decodes the hex fixtures.
# Environment: FUZZ_JOBS build jobs (default 3), FUZZ_CPUS the cores to run on
# (a taskset list, default all), FUZZ_PARALLEL targets run at once (default 1).
# Findings (crash-*, leak-*, timeout-*) are kept in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

SECONDS_EACH=${1:-60}
shift || true
ALL=(dxf_read_fuzz jwc_read_fuzz jww_read_fuzz
     dxf3d_fuzz symbol_library_fuzz picture_fuzz
     structural_drawings_fuzz roof_data_fuzz
     settings_fuzz texture_settings_fuzz
     design_drawings_fuzz design_plan_fuzz)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")

for tool in clang++ xxd; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is missing (apt-get install clang xxd)" >&2; exit 2; }
done

CPUS=${FUZZ_CPUS:-}
run() { if [ -n "$CPUS" ]; then taskset -c "$CPUS" "$@"; else "$@"; fi; }

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CXX=clang++ run cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLV_FUZZ=ON -DTLV_SANITIZE=ON >/dev/null
fi
run cmake --build build-fuzz -j "${FUZZ_JOBS:-3}" --target "${TARGETS[@]}"

# The seeds of a target: copies of the fixtures and shipped files it reads,
# hex fixtures ("#" comment lines, then bytes in hex) decoded.
seed() {
  local target=$1 dir=$2 f
  shift 2
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] || continue
    case "$f" in
      *.hex) grep -v '^#' "$f" | xxd -r -p >"$dir/$(basename "${f%.hex}")" ;;
      *) cp "$f" "$dir/" ;;
    esac
  done
}
seeds_of() {
  local t=$1
  shopt -s nullglob globstar
  case $t in
    dxf_read_fuzz | jwc_read_fuzz | jww_read_fuzz) echo paint/import/tests/fixtures/* ;;
    dxf3d_fuzz) echo shared/dxf3d/tests/fixtures/*.dxf cg3d/exchange/tests/fixtures/*.dxf data/program/3DDXF/* ;;
    symbol_library_fuzz) echo build/bin/*.tlk data/symbols/* ;;
    picture_fuzz) echo design/cgpanels/tests/fixtures/*.png data/paintbackgrounds/* data/paintparts/* ;;
    structural_drawings_fuzz) echo structure/**/fixtures/*.K?.hex structure/takeoff/tests/fixtures/*.txt ;;
    roof_data_fuzz) echo structure/**/fixtures/*.K7.hex ;;
    settings_fuzz) echo build/bin/*.isu build/bin/*.ini data/program/*.txt ;;
    texture_settings_fuzz) echo data/textures/* ;;
    design_drawings_fuzz) echo design/**/fixtures/*.hex design/**/fixtures/*.M5.txt ;;
    design_plan_fuzz) echo design/**/fixtures/*.M1.hex design/**/fixtures/*.M2.hex structure/tests/fixtures/SAMPLE.M?.hex ;;
  esac
}

fuzz_one() {
  local t=$1 corpus=build-fuzz/corpus/$1 findings=build-fuzz/findings/$1
  rm -rf "$corpus"
  mkdir -p "$findings"
  # shellcheck disable=SC2046
  seed "$t" "$corpus" $(seeds_of "$t")
  [ -n "$(ls -A "$corpus")" ] || echo x >"$corpus/empty"
  local log=build-fuzz/findings/$t.log
  if run build-fuzz/bin/"$t" -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=4096 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "$t: FINDING (see $log and $findings/)"
    return 1
  fi
}

status=0
PARALLEL=${FUZZ_PARALLEL:-1}
pids=()
for t in "${TARGETS[@]}"; do
  fuzz_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$PARALLEL" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
