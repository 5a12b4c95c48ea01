#!/usr/bin/env bash
# Builds Coilquest and runs its tests.
#
#   ./test.sh             every test: unit, offscreen GL, end-to-end under a
#                         virtual display, the long autopilot runs, the whole
#                         suite again under AddressSanitizer and
#                         UndefinedBehaviorSanitizer, and a bounded fuzzing run
#                         of the level reader (what CI runs)
#   ./test.sh quick       build and every test but the long autopilot runs,
#                         the sanitizer pass and the fuzzing
#   ./test.sh NAME...     build and the tests whose names match NAME (a CTest
#                         regular expression), e.g. ./test.sh XmlParser
#
# Shorter tests always run first. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

mode=full
names=()
case "${1:-}" in
  "") ;;
  quick) mode=quick ;;
  -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) mode=named; names=("$@") ;;
esac

bash scripts/deps.sh

JOBS=${JOBS:-2}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}

# A virtual display for the tests that open windows.
XVFB_PID=""
cleanup() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi; }
trap cleanup EXIT
for n in $(seq 91 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
    if kill -0 "$XVFB_PID" 2>/dev/null; then export DISPLAY=":$n"; break; fi
    XVFB_PID=""
  fi
done
[ -n "${DISPLAY:-}" ] || { echo "test.sh: could not start Xvfb" >&2; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

echo "== Build (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS"

if [ "$mode" = named ]; then
  pattern=$(IFS='|'; echo "${names[*]}")
  echo "== Tests matching '$pattern'"
  ctest --test-dir build --output-on-failure -j"$JOBS" -R "$pattern" --no-tests=error
  exit 0
fi

echo "== Tests"
ctest --test-dir build --output-on-failure -j"$JOBS" -LE long
if [ "$mode" = quick ]; then
  echo "== Quick tests passed (./test.sh runs the long ones, sanitizers and fuzzing too)"
  exit 0
fi

echo "== Long tests (the autopilot plays the bundled levels)"
ctest --test-dir build --output-on-failure -j"$JOBS" -L long

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOILQUEST_SANITIZE=ON \
  -DCOILQUEST_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$JOBS"
# Leak checking stays off: the GL drivers keep allocations of their own to exit.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$JOBS" -LE no_sanitize

if [ -x tests/fuzz/run_fuzz.sh ]; then
  echo "== Fuzzing the level reader for ${FUZZ_SECONDS}s"
  tests/fuzz/run_fuzz.sh "$FUZZ_SECONDS"
fi

echo "== All tests passed"
