#!/usr/bin/env bash
# Builds Coilquest and starts the game in full screen. Arguments are passed to
# the game (see `bin/coilquest_player --help`).
#
# `./run.sh editor [FILE]` builds and starts the level editor instead, on FILE
# or on a new level. Without a display it opens a bundled level on a virtual
# screen and prints the path of a screenshot of the editor's window.
#
# Without a display (no DISPLAY) it says so and lets the autopilot play the
# first campaign level on a virtual screen (Xvfb) for ten seconds of game
# time, then prints the path of a screenshot of the last frame.
#
# COILQUEST_BUILD_DIR chooses the build tree (default build/).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD=${COILQUEST_BUILD_DIR:-build}
JOBS=${JOBS:-2}

bash scripts/deps.sh

if [ -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" >/dev/null
else
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The campaign target encrypts the campaign levels and writes ../Levels/game.dat
# with the passphrase the game is built with.
if [ "${1:-}" = editor ]; then
    shift
    cmake --build "$BUILD" -j"$JOBS" --target coilquest_editor
    cd bin
    if [ -n "${DISPLAY:-}" ]; then
        exec ./coilquest_editor "$@"
    fi
    level=${1:-../Levels/desert.xml}
    echo "run.sh: no display (DISPLAY is not set): the editor opens $level on a virtual screen."
    SHOT="$ROOT/$BUILD/editor-screenshot.png"
    rm -f "$SHOT"
    export COILQUEST_SHOT="$SHOT"
    xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash -c '
        ./coilquest_editor "$1" &
        editor=$!
        for _ in $(seq 1 100); do
            window=$(xdotool search --onlyvisible --name "Coilquest Editor" 2>/dev/null | head -n 1)
            [ -n "$window" ] && break
            sleep 0.1
        done
        sleep 2
        [ -n "$window" ] && import -window "$window" "$COILQUEST_SHOT"
        kill $editor 2>/dev/null
        wait $editor 2>/dev/null
        true' _ "$level"
    if [ -f "$SHOT" ]; then
        echo "run.sh: screenshot of the editor's window: $SHOT"
        exit 0
    fi
    echo "run.sh: the editor did not show its window" >&2
    exit 1
fi

cmake --build "$BUILD" -j"$JOBS" --target coilquest_player coilquest_level_tool campaign

cd bin
if [ -n "${DISPLAY:-}" ]; then
    exec ./coilquest_player "$@"
fi

echo "run.sh: no display (DISPLAY is not set): the autopilot plays the first campaign level"
echo "run.sh: on a virtual screen for 10 seconds of game time."
start=(--campaign --name AUTO)
if [ ! -s ../Levels/game.dat ]; then
    first_level=$(ls ../Levels/*.xml 2>/dev/null | head -n 1 || true)
    [ -n "$first_level" ] || { echo "run.sh: no campaign and no level in Levels/" >&2; exit 1; }
    echo "run.sh: no campaign list; playing $first_level instead."
    start=(--level "$first_level")
fi
SHOT="$ROOT/$BUILD/run-screenshot.png"
rm -f "$SHOT"
status=0
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" \
    ./coilquest_player "${start[@]}" --autopilot --fixed-dt 16 --frames 625 --screenshot "$SHOT" "$@" ||
    status=$?
if [ -f "$SHOT" ]; then
    echo "run.sh: screenshot of the last frame: $SHOT"
fi
exit $status
