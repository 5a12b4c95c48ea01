#!/usr/bin/env bash
# Builds the level-file fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time on the seed corpus.
#
#   tests/fuzz/run_fuzz.sh [SECONDS] [--build-only]
#
# SECONDS defaults to 60. The build goes to $FUZZ_BUILD_DIR (default
# build-fuzz/ at the top of the tree) and is redone only when a source is
# newer than the binary. Inputs the fuzzer finds go to $FUZZ_BUILD_DIR/corpus,
# never into the committed seed corpus; a crashing or failing input is saved
# as $FUZZ_BUILD_DIR/crash-* (or leak-*, timeout-*, oom-*) and the script exits
# non-zero. Exit status 0 means the run ended without a finding.
set -euo pipefail

seconds=60
build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    ''|*[!0-9]*) echo "usage: $0 [SECONDS] [--build-only]" >&2; exit 2 ;;
    *) seconds="$arg" ;;
  esac
done
if [ "$build_only" -eq 0 ] && [ "$seconds" -lt 1 ]; then
  echo "$0: SECONDS must be at least 1" >&2
  exit 2
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(cd "$here/../.." && pwd)"
out="${FUZZ_BUILD_DIR:-$top/build-fuzz}"
mkdir -p "$out/corpus"
out="$(cd "$out" && pwd)"

cxx="${FUZZ_CXX:-}"
if [ -z "$cxx" ]; then
  for c in clang++ clang++-16 clang++-15 clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then cxx="$c"; break; fi
  done
fi
if [ -z "$cxx" ]; then
  echo "$0: clang++ not found (install clang and libclang-rt-14-dev)" >&2
  exit 2
fi

sources=("$here/fuzz_level.cpp" "$here/LevelRoundTrip.cpp"
         "$top"/scenegraph/*.cpp "$top"/level/*.cpp)
binary="$out/fuzz_level"

stale=1
if [ -x "$binary" ]; then
  stale=0
  for f in "${sources[@]}" "$here"/*.h "$top"/scenegraph/*.h "$top"/level/*.h "$0"; do
    if [ "$f" -nt "$binary" ]; then stale=1; break; fi
  done
fi
if [ "$stale" -eq 1 ]; then
  echo "Building $binary with $cxx"
  # GL, GLU and DevIL are referenced by the node sources but never called
  # while reading and writing; OSMesa provides the gl* symbols. Crypto++ is
  # the campaign codec's, which the fuzz target does not use: it is built
  # with a placeholder passphrase.
  "$cxx" -std=c++17 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$top/scenegraph" -I"$top/level" \
    -DCOILQUEST_DEFAULT_PASSPHRASE='"unused"' \
    "${sources[@]}" \
    -o "$binary.tmp" -lOSMesa -lGLU -lIL $(pkg-config --libs libcrypto++)
  mv "$binary.tmp" "$binary"
fi
[ "$build_only" -eq 1 ] && exit 0

echo "Fuzzing level files for $seconds s (findings in $out)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
set +e
"$binary" \
  -max_total_time="$seconds" \
  -max_len=20000 \
  -rss_limit_mb=2048 \
  -malloc_limit_mb=2048 \
  -timeout=10 \
  -dict="$here/level.dict" \
  -artifact_prefix="$out/" \
  -print_final_stats=1 \
  "$out/corpus" "$here/corpus" \
  2>"$out/fuzz.log"
status=$?
set -e
# The log's end holds the statistics (or the finding).
grep -E "^(stat::|Done|INFO: Running|==[0-9]+==ERROR|SUMMARY|fuzz_level finding|ERROR: libFuzzer)" \
  "$out/fuzz.log" | tail -n 20 || true
if [ "$status" -ne 0 ]; then
  echo "$0: the fuzzer found a problem (exit status $status); see $out/fuzz.log and $out/crash-*" >&2
  tail -n 60 "$out/fuzz.log" >&2
  exit 1
fi
echo "No findings."
