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
     structural_drawings_fuzz roof_data_fuzz structural_load_fuzz takeoff_fuzz
     settings_fuzz texture_settings_fuzz cg_plan_fuzz
     design_drawings_fuzz design_plan_fuzz design_load_fuzz room_area_csv_fuzz dxf_info_fuzz
     roof_line_marks_fuzz merged_index_fuzz
     save_list_fuzz lock_name_fuzz)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")

for tool in clang++ xxd convert; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is missing (apt-get install clang xxd imagemagick)" >&2; exit 2; }
done

CPUS=${FUZZ_CPUS:-}
run() { if [ -n "$CPUS" ]; then taskset -c "$CPUS" "$@"; else "$@"; fi; }

# The compiler cache as the test build uses it (paths hashed relative to the
# checkout), with this build's own statistics log.
source scripts/build_env.sh
export CCACHE_STATSLOG="$ROOT/build-fuzz/ccache-stats.log"

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CXX=clang++ run cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLV_FUZZ=ON -DTLV_SANITIZE=ON >/dev/null
fi
# Each target is built on its own: one that does not compile is named and
# left out, and the others are still built and run.
built=()
unbuilt=()
for t in "${TARGETS[@]}"; do
  if run cmake --build build-fuzz -j "${FUZZ_JOBS:-3}" --target "$t" >"build-fuzz/build-$t.log" 2>&1; then
    built+=("$t")
  else
    echo "$t: DOES NOT BUILD (see build-fuzz/build-$t.log)"
    unbuilt+=("$t")
  fi
done

# The shipped data the converters write (symbol libraries, master data) and
# the seeds no fixture holds, written by the programs' own writers
# (fuzz/fuzz_seeds.cpp), with a GIF of a fixture picture.
SEEDS=build-fuzz/seeds
rm -rf "$SEEDS"
mkdir -p "$SEEDS"
if run cmake --build build-fuzz -j "${FUZZ_JOBS:-3}" --target tlv_data fuzz_seeds >build-fuzz/build-seeds.log 2>&1; then
  grep -v '^#' structure/tests/fixtures/SAMPLE.M1.hex | xxd -r -p >"$SEEDS/SAMPLE.M1"
  if ! build-fuzz/bin/fuzz_seeds "$SEEDS" build-fuzz/bin "$SEEDS/SAMPLE.M1" tools/projgen/houses >"$SEEDS/log" 2>&1; then
    echo "fuzz_seeds: FAILED, the targets run without its seeds (see $SEEDS/log)"
    status_seeds=1
  fi
else
  echo "fuzz_seeds, tlv_data: DO NOT BUILD, the targets run without their seeds (see build-fuzz/build-seeds.log)"
  status_seeds=1
fi
mkdir -p "$SEEDS/picture_fuzz"
convert design/cgpanels/tests/fixtures/cube_view1.png "$SEEDS/picture_fuzz/cube_view1.gif"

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
    symbol_library_fuzz) echo build-fuzz/bin/*.tlk data/symbols/* ;;
    picture_fuzz) echo design/cgpanels/tests/fixtures/*.png data/paintbackgrounds/* data/paintparts/* \
                    paint/canvas/tests/fixtures/*.bmp $SEEDS/picture_fuzz/* ;;
    structural_drawings_fuzz) echo structure/**/fixtures/*.K?.hex structure/takeoff/tests/fixtures/*.txt \
                                $SEEDS/structural_drawings_fuzz/* ;;
    roof_data_fuzz) echo structure/**/fixtures/*.K7.hex $SEEDS/roof_data_fuzz/* ;;
    structural_load_fuzz) echo structure/**/fixtures/*.K?.hex structure/**/fixtures/*.M1.hex \
                            $SEEDS/structural_load_fuzz/* ;;
    takeoff_fuzz) echo structure/takeoff/tests/fixtures/*.K?.hex structure/takeoff/tests/fixtures/Work.TXT \
                    build-fuzz/bin/*.K $SEEDS/takeoff_fuzz/* ;;
    settings_fuzz) echo data/program/*.txt $SEEDS/settings_fuzz/* ;;
    texture_settings_fuzz) echo data/textures/* build-fuzz/bin/ZUDUROV.tlk $SEEDS/texture_settings_fuzz/* ;;
    cg_plan_fuzz) echo design/**/fixtures/**/*.M[12] design/**/fixtures/**/*.CGK design/**/fixtures/*.M[12].hex ;;
    design_drawings_fuzz) echo design/**/fixtures/*.hex design/**/fixtures/*.M5.txt ;;
    design_plan_fuzz) echo design/**/fixtures/*.M1.hex design/**/fixtures/*.M2.hex structure/tests/fixtures/SAMPLE.M?.hex \
                        design/**/fixtures/**/*.M[12] design/**/fixtures/**/*.CGK ;;
    room_area_csv_fuzz) echo design/schedules/tests/fixtures/*.S4 ;;
    dxf_info_fuzz) echo $SEEDS/dxf_info_fuzz/* ;;
    save_list_fuzz) echo $SEEDS/save_list_fuzz/* ;;
    lock_name_fuzz) echo $SEEDS/lock_name_fuzz/* ;;
    design_load_fuzz) echo design/**/fixtures/**/*.M? design/**/fixtures/**/*.CGK design/**/fixtures/**/*.IDX \
                        design/**/fixtures/*.hex ;;
  esac
}

# A seed of a loader of several files: the files in the loader's order
# (fuzz/files_fuzz.cpp) joined by its part mark; a name that is no file
# gives an empty part.
joined() {
  local out=$1 f first=1
  shift
  : >"$out"
  for f in "$@"; do
    if [ $first = 0 ]; then printf '\n--tlv-fuzz-part--\n' >>"$out"; fi
    first=0
    if [ ! -f "$f" ]; then continue; fi
    case "$f" in
      *.hex) grep -v '^#' "$f" | xxd -r -p >>"$out" ;;
      *) cat "$f" >>"$out" ;;
    esac
  done
}
# The joined seeds of the loaders, from the projects of the fixtures.
joined_seeds() {
  local t=$1 dir=$2 s=structure/tests/fixtures k=structure/takeoff/tests/fixtures
  local h=design/shell/tests/fixtures/new_user_house/HOUSE1 p=design/plan_input/tests/fixtures/small_house
  local e=structure/output/plot_bodies/tests/fixtures/EQUIP
  case $t in
    structural_load_fuzz)
      joined "$dir/sample.joined" $s/SAMPLE.M1.hex $s/SAMPLE.K{1,2,3,4,5,6}.hex $k/SAMPLE.K7.hex "$SEEDS/structural_load_fuzz/SEED.S1"
      joined "$dir/equip.joined" $e.M1.hex - - - - $e.K5.hex $e.K6.hex ;;
    takeoff_fuzz)
      joined "$dir/sample.joined" $k/SAMPLE.K{2,3,4,5,6}.hex "$SEEDS/takeoff_fuzz/SEED.S1" \
        build-fuzz/bin/{KSIZE,ZAISET,ZAI01}.K $k/Work.TXT ;;
    cg_plan_fuzz)
      joined "$dir/house.joined" $h.{M1,M2,CGK}
      joined "$dir/small.joined" $p.M1.hex $p.M2.hex ;;
    design_load_fuzz)
      joined "$dir/house.joined" $h.{M1,M2,CGK,M3,M4} - $h.M5 - - - - ${h%/*}/MPLNDAT.IDX
      joined "$dir/small.joined" $p.M1.hex $p.M2.hex - - - - - - - - - ${p}.IDX.hex ;;
    roof_line_marks_fuzz)
      joined "$dir/house.joined" $h.{M1,M2}
      joined "$dir/small.joined" $p.M1.hex $p.M2.hex ;;
    merged_index_fuzz)
      joined "$dir/house.joined" ${h%/*}/MPLNDAT.IDX ${p}.IDX.hex
      joined "$dir/small.joined" ${p}.IDX.hex ${h%/*}/MPLNDAT.IDX ;;
  esac
}

fuzz_one() {
  local t=$1 corpus=build-fuzz/corpus/$1 findings=build-fuzz/findings/$1
  rm -rf "$corpus"
  mkdir -p "$findings"
  # shellcheck disable=SC2046
  seed "$t" "$corpus" $(seeds_of "$t")
  joined_seeds "$t" "$corpus"
  [ -n "$(ls -A "$corpus")" ] || echo x >"$corpus/empty"
  local log=build-fuzz/findings/$t.log
  local seeds
  seeds=$(ls -A "$corpus" | wc -l)
  if run build-fuzz/bin/"$t" -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=4096 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    echo "$t: $seeds seeds, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "$t: FINDING (see $log and $findings/)"
    return 1
  fi
}

status=${status_seeds:-0}
[ ${#unbuilt[@]} -eq 0 ] || status=1
PARALLEL=${FUZZ_PARALLEL:-1}
pids=()
for t in "${built[@]}"; do
  fuzz_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$PARALLEL" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
