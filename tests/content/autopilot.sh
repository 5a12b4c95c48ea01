#!/usr/bin/env bash
# Plays the bundled content with the game's autopilot, as a person would run
# the game: in a scratch copy of the working tree, under a virtual display.
#
#   autopilot.sh PLAYER SOURCE_DIR campaign   every campaign level's goal is
#       reached on Easy, each within its frame bound
#   autopilot.sh PLAYER SOURCE_DIR training   no training level crashes the
#       snake in its first seconds
set -euo pipefail
PLAYER=$1
SRC=$2
MODE=$3
DT=16
LEVEL_BOUND=${LEVEL_BOUND:-8000}   # frames per campaign level (128 s of game time)
TRAINING_FRAMES=400                # 6.4 s: about a second of waiting, then play

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bin"
ln -s "$SRC/data" "$WORK/data"
cp -r "$SRC/Levels" "$WORK/Levels"
# The game finds its tree from where its program is: a copy in the scratch
# tree plays the copied levels and keeps its high scores there.
cp "$PLAYER" "$WORK/bin/coilquest_player"
PLAYER="$WORK/bin/coilquest_player"

run() {
    if [ -n "${DISPLAY:-}" ]; then
        (cd "$WORK/bin" && SDL_AUDIODRIVER=dummy "$PLAYER" "$@")
    else
        (cd "$WORK/bin" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" "$PLAYER" "$@")
    fi
}

status=0
if [ "$MODE" = campaign ]; then
    [ -s "$WORK/Levels/game.dat" ] || { echo "no campaign list in Levels/game.dat"; exit 1; }
    levels=$(( $(stat -c %s "$WORK/Levels/game.dat") / 44 ))
    out=$(run --campaign --name AUTO --autopilot --fixed-dt $DT --windowed --summary \
              --frames $(( levels * LEVEL_BOUND )))
    echo "$out" | grep '^summary:'
    previous=0
    for k in $(seq 1 "$levels"); do
        frame=$(echo "$out" | sed -n "s/^summary: level $k completed at frame \([0-9]*\)$/\1/p")
        if [ -z "$frame" ]; then
            echo "FAIL: campaign level $k was not completed"
            status=1
            break
        fi
        if [ $(( frame - previous )) -gt "$LEVEL_BOUND" ]; then
            echo "FAIL: campaign level $k took $(( frame - previous )) frames (bound $LEVEL_BOUND)"
            status=1
        fi
        previous=$frame
    done
else
    for level in "$WORK"/Levels/*.xml; do
        name=$(basename "$level")
        out=$(run --level "../Levels/$name" --autopilot --fixed-dt $DT --windowed --summary \
                  --frames $TRAINING_FRAMES)
        line=$(echo "$out" | grep '^summary: frames=' || true)
        echo "$name: $line"
        case "$line" in
            *" crashes=0 "*) ;;
            *) echo "FAIL: $name: the snake crashed in its first seconds (or the game did not run)"
               status=1 ;;
        esac
    done
fi
exit $status
