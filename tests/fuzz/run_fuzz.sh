#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer with float-cast-overflow and float-divide-by-zero)
# and runs each for its share of a bounded time on its seeds.
#
#   tests/fuzz/run_fuzz.sh [SECONDS] [--build-only] [TARGET...]
#
# SECONDS (default 60) is shared among the targets run (all of them, or the
# TARGETs named, e.g. fuzz_game) by weight: the game and the editor, whose
# inputs take longest, 3 parts each, fuzz_level and fuzz_campaign 2, the
# others 1 (of 60 s: 10, 15, 15, 10, 5, 5). The targets:
#   fuzz_level        level text: both parser entries, the write-back, the
#                     level check, the level tool's reading, check and info
#   fuzz_game         a training level loaded, drawn and played by the autopilot
#   fuzz_editor       a level opened in the editor, drawn in both panes, edited
#                     through the forms and the texture dialog, copied, pasted,
#                     undone, redone and saved; the bytes pasted as clipboard text
#   fuzz_campaign     the campaign list (game.dat) read and the campaign played
#   fuzz_high_scores  the high-score file read, listed, extended and written
#   fuzz_backup       the editor's backup notes found and recovered at start
#   fuzz_settings     the game's settings file read and written back
#
# The build goes to $FUZZ_BUILD_DIR (default build-fuzz/ at the top of the
# tree; configured with CC=clang CXX=clang++ -DCOILQUEST_FUZZ=ON on first use)
# and rebuilds only what is stale. Seeds are made afresh in
# $FUZZ_BUILD_DIR/seeds/ from the bundled levels and the tests' fixtures;
# inputs the fuzzer finds go to $FUZZ_BUILD_DIR/corpus/TARGET/, never into the
# committed seeds. A run whose share is at least 300 s per target also replays
# that corpus first; a shorter one starts from the seeds alone, so that its
# time stays its bound. An input that crashes, breaks a rule of the target, runs
# longer than 10 s (-timeout) or takes more than 2 GB (-rss_limit_mb) is saved
# as $FUZZ_BUILD_DIR/findings/TARGET/crash-* (timeout-*, oom-*, leak-*); the
# log is $FUZZ_BUILD_DIR/logs/TARGET.log. To replay one:
#   build-fuzz/fuzz/TARGET build-fuzz/findings/TARGET/crash-...
# Every target runs its share even after another found something; the script
# prints each target's runs (stat::number_of_executed_units), coverage (cov:) and findings and
# exits non-zero when any target found something. `./test.sh fuzz [SECONDS]`
# runs this script for a long run (1800 s by default).
set -euo pipefail

seconds=60
build_only=0
targets=()
all_targets=(fuzz_level fuzz_game fuzz_editor fuzz_campaign fuzz_high_scores fuzz_backup fuzz_settings)
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    fuzz_*)
      if [[ " ${all_targets[*]} " != *" $arg "* ]]; then
        echo "$0: no fuzz target '$arg' (${all_targets[*]})" >&2; exit 2
      fi
      targets+=("$arg") ;;
    ''|*[!0-9]*) echo "usage: $0 [SECONDS] [--build-only] [TARGET...]" >&2; exit 2 ;;
    *) seconds="$arg" ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
if [ "$build_only" -eq 0 ] && [ "$seconds" -lt 1 ]; then
  echo "$0: SECONDS must be at least 1" >&2
  exit 2
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(cd "$here/../.." && pwd)"
out="${FUZZ_BUILD_DIR:-$top/build-fuzz}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

cc="${FUZZ_CC:-}"
cxx="${FUZZ_CXX:-}"
if [ -z "$cxx" ]; then
  for v in "" -16 -15 -14; do
    if command -v "clang++$v" >/dev/null 2>&1 && command -v "clang$v" >/dev/null 2>&1; then
      cc="clang$v"; cxx="clang++$v"; break
    fi
  done
fi
if [ -z "$cxx" ]; then
  echo "$0: clang++ not found (install clang and libclang-rt-14-dev)" >&2
  exit 2
fi

if [ ! -f "$out/CMakeCache.txt" ]; then
  echo "Configuring $out with $cxx"
  CC="$cc" CXX="$cxx" cmake -S "$top" -B "$out" -G Ninja -DCOILQUEST_FUZZ=ON \
    -DCOILQUEST_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
fi
echo "Building the fuzz targets in $out"
cmake --build "$out" -j"${JOBS:-2}" --target "${targets[@]}"
for t in "${targets[@]}"; do
  [ -x "$out/fuzz/$t" ] || { echo "$0: $out/fuzz/$t was not built" >&2; exit 2; }
done
[ "$build_only" -eq 1 ] && exit 0

python3 "$here/make_seeds.py" "$top" "$out/seeds"
# The game's data with its pictures (floors, walls, skies, the item's sphere
# map, the snake's skin) scaled down to 16 x 16 in their own formats: the
# targets decode and upload them for every input, and the same loaders run
# on a sixteenth of the pixels. The font and the splash keep their sizes
# (the text's layout depends on the font's). Without ImageMagick's convert
# the full-size data is used.
small="$out/data-small"
if command -v convert >/dev/null 2>&1; then
  if [ ! -f "$small/.made" ] || [ -n "$(find "$top/data" -newer "$small/.made" -print -quit)" ]; then
    rm -rf "$small"
    (cd "$top/data" && find . -type d) | while read -r d; do mkdir -p "$small/$d"; done
    (cd "$top/data" && find . -type f) | while read -r f; do
      case "$f" in
        ./Textures/*.jpg|./Textures/Special/*|./CubeMaps/*|./Spheremaps/*|./snake_skin/*)
          convert "$top/data/$f" -resize '16x16!' "$small/$f" ;;
        *) ln -s "$top/data/$f" "$small/$f" ;;
      esac
    done
    touch "$small/.made"
  fi
  export COILQUEST_FUZZ_DATA="$small"
else
  echo "convert not found: the targets read the full-size pictures" >&2
fi

weight() {
  case "$1" in
    fuzz_game|fuzz_editor) echo 3 ;;
    fuzz_level|fuzz_campaign) echo 2 ;;
    *) echo 1 ;;
  esac
}
parts=0
for t in "${targets[@]}"; do parts=$(( parts + $(weight "$t") )); done
echo "Fuzzing ${#targets[@]} targets for $seconds s in all (findings in $out/findings)"
# The targets' scratch folders (files written and read for every input) go to
# memory when it can hold them.
if [ -z "${FUZZ_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then FUZZ_TMPDIR=/dev/shm; fi
export TMPDIR="${FUZZ_TMPDIR:-${TMPDIR:-/tmp}}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$out/logs"
found=0
summary=()
for t in "${targets[@]}"; do
  share=$(( seconds * $(weight "$t") / parts ))
  [ "$share" -ge 1 ] || share=1
  # GL drivers keep allocations of their own to the end: leaks are looked for
  # only where nothing draws. Elsewhere libFuzzer is told so too, or it runs
  # every input whose allocations outlive it a second time to look for one.
  leaks=0
  [ "$t" = fuzz_level ] && leaks=1
  dict=()
  case "$t" in
    fuzz_level|fuzz_game|fuzz_editor|fuzz_backup) dict=(-dict="$here/level.dict") ;;
  esac
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  log="$out/logs/$t.log"
  # New inputs are written to a fresh folder, then kept in the corpus.
  fresh="$out/corpus/$t.new"
  rm -rf "$fresh"
  mkdir -p "$fresh"
  inputs=("$fresh" "$out/seeds/$t")
  [ "$share" -lt 300 ] || inputs+=("$out/corpus/$t")
  set +e
  # Paths are absolute: the targets work in a scratch folder of their own.
  ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=$leaks}" \
    "$out/fuzz/$t" \
    -max_total_time="$share" \
    -max_len=20000 \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 \
    -close_fd_mask=3 \
    "${dict[@]}" \
    -detect_leaks="$leaks" \
    -artifact_prefix="$out/findings/$t/" \
    -print_final_stats=1 \
    "${inputs[@]}" \
    >"$log" 2>&1
  status=$?
  set -e
  find "$fresh" -type f -exec mv -f -t "$out/corpus/$t" {} +
  rmdir "$fresh"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  # The coverage the target reached: the last "cov:" of its progress lines.
  cov=$(sed -n 's/^#[0-9][0-9]*.* cov: \([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)
  # Without the final statistics (a hard crash), the last progress line's count.
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    result="no findings"
  else
    found=1
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    what=$(grep -m 1 -E "finding:|runtime error:|ERROR: AddressSanitizer|ERROR: libFuzzer:|SUMMARY:" \
           "$log" || true)
    result="FOUND: ${what:-exit status $status} -> ${artifact:-see $log}"
  fi
  line=$(printf '%-17s %5s s %9s runs  cov: %-6s %s' "$t" "$share" "${runs:-?}" "${cov:-?}" \
         "$result")
  echo "$line"
  summary+=("$line")
done

echo "== Fuzzing summary ($seconds s)"
printf '%s\n' "${summary[@]}"
if [ "$found" -ne 0 ]; then
  echo "$0: the fuzzers found problems; replay with $out/fuzz/TARGET FILE, logs in $out/logs" >&2
  exit 1
fi
echo "No findings."
