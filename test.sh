#!/usr/bin/env bash
# Builds Coilquest and runs its tests.
#
#   ./test.sh             every test: unit, offscreen GL, end-to-end under a
#                         virtual display, the long autopilot runs, the whole
#                         suite again under AddressSanitizer and
#                         UndefinedBehaviorSanitizer, and a bounded fuzzing run
#                         of every reader of outside bytes (FUZZ_SECONDS, 60 by
#                         default, shared among the fuzz targets) (what CI runs)
#   ./test.sh quick       check the formatting of every C++ file, build, and
#                         every test but the long autopilot runs, the
#                         sanitizer pass and the fuzzing
#   ./test.sh fuzz [SECONDS]
#                         a long fuzzing run (1800 s by default) of every
#                         reader of outside bytes, its corpus kept between
#                         runs in build-fuzz/corpus/; prints each target's
#                         runs, coverage and findings. Run it before a
#                         release and after any change to a reader
#   ./test.sh NAME...     build and the tests whose names match NAME (a CTest
#                         regular expression), e.g. ./test.sh XmlParser
#   ./test.sh lib LIB... [--long]
#                         build only LIB's targets and run only its tests (the
#                         CTest label LIB), the long ones only with --long.
#                         LIB: scenegraph level snake game editor tool e2e,
#                         e.g. ./test.sh lib level. Packages are checked only
#                         while the build directory is not configured; a display
#                         starts only for tests labelled "display".
#
# Shorter tests always run first. Exits non-zero when anything fails.
# BUILD_DIR (default build) names the build directory of the modes above.
set -euo pipefail
cd "$(dirname "$0")"

# What each library's tests need built (their CTest label -> build targets).
declare -A LIB_TARGETS=(
  [scenegraph]="test_scenegraph"
  [level]="test_level_format test_levelgl test_hostile"
  [snake]="test_snake"
  [game]="test_game test_game_scene test_ui"
  [editor]="test_editor_core test_editor_views"
  [tool]="test_level_tool test_playtest coilquest_level_tool campaign"
  [e2e]="coilquest_player coilquest_editor make_campaign xprobe campaign coilquest_level_tool"
)
# Built as well for the library's long tests (./test.sh lib LIB --long); the
# package's test packs everything the build makes.
declare -A LIB_LONG_TARGETS=(
  [game]="coilquest_player campaign"
  [e2e]="all"
)

mode=full
names=()
libs=()
long=0
case "${1:-}" in
  "") ;;
  quick) mode=quick ;;
  fuzz)
    mode=fuzz
    fuzz_seconds=${2:-1800}
    case "$fuzz_seconds" in
      ''|*[!0-9]*) echo "usage: ./test.sh fuzz [SECONDS]" >&2; exit 2 ;;
    esac ;;
  lib)
    mode=lib
    shift
    for arg in "$@"; do
      if [ "$arg" = --long ]; then long=1; continue; fi
      if [ -z "${LIB_TARGETS[$arg]+set}" ]; then
        echo "test.sh: no library '$arg' (${!LIB_TARGETS[*]})" >&2
        exit 2
      fi
      libs+=("$arg")
    done
    [ ${#libs[@]} -gt 0 ] || { echo "usage: ./test.sh lib LIB... [--long]" >&2; exit 2; } ;;
  -h|--help) sed -n '2,31p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) mode=named; names=("$@") ;;
esac

BUILD=${BUILD_DIR:-build}

# A clean clone gets its packages; the quick loop of one library skips the
# check once its build directory is configured.
if [ "$mode" != lib ] || [ ! -f "$BUILD/CMakeCache.txt" ]; then
  bash scripts/deps.sh
fi

JOBS=${JOBS:-2}

if [ "$mode" = fuzz ]; then
  echo "== Fuzzing every reader of outside bytes for ${fuzz_seconds}s (build-fuzz/)"
  exec tests/fuzz/run_fuzz.sh "$fuzz_seconds"
fi

# Every C++ file of the tree as .clang-format lays it out.
check_format() {
  local files=() bad=()
  mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
                       find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
  [ ${#files[@]} -gt 0 ] || return 0
  mapfile -t bad < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 40 -P "${JOBS}" clang-format --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
  if [ ${#bad[@]} -gt 0 ]; then
    echo "test.sh: ${#bad[@]} file(s) differ from .clang-format:" >&2
    printf '  %s\n' "${bad[@]}" >&2
    echo "test.sh: mend them with: clang-format -i ${bad[*]}" >&2
    exit 1
  fi
}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}

# A virtual display for the tests that open windows on the display they are
# given (the end-to-end tests start screens of their own).
XVFB_PID=""
cleanup() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi; }
trap cleanup EXIT
start_display() {
  for n in $(seq 91 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      sleep 1
      if kill -0 "$XVFB_PID" 2>/dev/null; then export DISPLAY=":$n"; return 0; fi
      XVFB_PID=""
    fi
  done
  echo "test.sh: could not start Xvfb" >&2
  exit 1
}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

configure() {
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

if [ "$mode" = lib ]; then
  targets=()
  for lib in "${libs[@]}"; do
    read -r -a more <<<"${LIB_TARGETS[$lib]}"
    targets+=("${more[@]}")
    if [ "$long" -eq 1 ] && [ -n "${LIB_LONG_TARGETS[$lib]:-}" ]; then
      read -r -a more <<<"${LIB_LONG_TARGETS[$lib]}"
      targets+=("${more[@]}")
    fi
  done
  label="^($(IFS='|'; echo "${libs[*]}"))\$"
  exclude=()
  [ "$long" -eq 1 ] || exclude=(-LE long)
  echo "== Build ($BUILD/): ${targets[*]}"
  configure
  cmake --build "$BUILD" -j"$JOBS" --target "${targets[@]}"
  # Only tests labelled "display" are given the virtual display.
  if ctest --test-dir "$BUILD" -N -L "$label" -L display "${exclude[@]}" | grep -q 'Test *#'; then
    start_display
  fi
  echo "== Tests of ${libs[*]}"
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" -L "$label" "${exclude[@]}" --no-tests=error
  exit 0
fi

echo "== Formatting (.clang-format)"
check_format

start_display

echo "== Build ($BUILD/)"
configure
cmake --build "$BUILD" -j"$JOBS"

if [ "$mode" = named ]; then
  pattern=$(IFS='|'; echo "${names[*]}")
  echo "== Tests matching '$pattern'"
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" -R "$pattern" --no-tests=error
  exit 0
fi

echo "== Tests"
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" -LE long
if [ "$mode" = quick ]; then
  echo "== Quick tests passed (./test.sh runs the long ones, sanitizers and fuzzing too)"
  exit 0
fi

echo "== Long tests (the autopilot plays the bundled levels)"
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" -L long

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOILQUEST_SANITIZE=ON \
  -DCOILQUEST_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$JOBS"
# Leak checking stays off: the GL drivers keep allocations of their own to exit.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$JOBS" -LE no_sanitize

if [ -x tests/fuzz/run_fuzz.sh ]; then
  echo "== Fuzzing every reader of outside bytes for ${FUZZ_SECONDS}s (build-fuzz/)"
  tests/fuzz/run_fuzz.sh "$FUZZ_SECONDS"
fi

echo "== All tests passed"
