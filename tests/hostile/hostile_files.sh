#!/usr/bin/env bash
# Hostile level files through every program that reads a level: the level
# tool's check, render and campaign build, and the game's autopilot under its
# own Xvfb. Each program may refuse a file with a message; none may die by a
# signal, hang, or take more than a few seconds.
#
#   hostile_files.sh LEVEL_TOOL PLAYER FILES_DIR BIN_DIR
#
# BIN_DIR is the working directory the programs run in (beside ../data).
set -uo pipefail

CASE=hostile_files
TOOL=$1 PLAYER=$2 FILES=$3 BIN=$4
WORK=$(mktemp -d "${TMPDIR:-/tmp}/cq_hostile_XXXXXX")
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
export SDL_AUDIODRIVER=dummy

# What the level check must say of each file: error (exit 1) or ok (exit 0,
# warnings allowed).
declare -A EXPECTED=(
    [deep_groups]=error [empty_root]=error [floor_huge]=error [floor_tiny_wall_far]=ok
    [floor_zero]=error [item_typed_as_group_floor_snake]=error [item_typed_as_wall]=error
    [items_crowded]=error [items_two_billion]=error [length_huge]=error [length_nan]=error
    [lights_many]=ok [mismatched_end_tag]=error [no_settings_no_floor]=error
    [numbers_not_numbers]=error [sky_dot_in_folder]=ok [sky_nothing]=ok
    [start_far_away]=error [texture_id_out_of_list]=error [texture_slots_huge]=error
    [transforms_wild]=error [turning_inf]=error [turning_zero]=ok [velocity_huge]=error
    [velocity_negative]=error [wall_inside_item_group]=error
)

# run SECONDS NAME COMMAND...: runs COMMAND in BIN, fails on a signal or a
# run past SECONDS; sets RC and ELAPSED (ms).
run() {
    local seconds=$1 what=$2
    shift 2
    local start end
    start=$(date +%s%N)
    (cd "$BIN" && timeout -s KILL "$seconds" "$@") >"$WORK/out.txt" 2>&1
    RC=$?
    end=$(date +%s%N)
    ELAPSED=$(((end - start) / 1000000))
    [ "$RC" -eq 137 ] && fail "$what: still running after $seconds s"
    [ "$RC" -ge 128 ] && fail "$what: ended by signal $((RC - 128))"
    return 0
}

start_x 640x480x24
count=0
for file in "$FILES"/*.xml; do
    name=$(basename "$file" .xml)
    expected=${EXPECTED[$name]:-}
    [ -n "$expected" ] || fail "$name: no expected check result in the table"

    run 10 "$name: check" "$TOOL" check "$file"
    case "$expected:$RC" in
        error:1 | ok:0) ;;
        *) fail "$name: check exited $RC, expected $expected" ;;
    esac
    [ -s "$WORK/out.txt" ] || fail "$name: check said nothing"
    [ "$expected" = ok ] || grep -q ": error: " "$WORK/out.txt" || fail "$name: no error line"

    run 20 "$name: render" "$TOOL" render "$file" -o "$WORK/render.png" --size 160x120
    [ "$RC" -le 1 ] || fail "$name: render exited $RC"
    run 20 "$name: plan" "$TOOL" render "$file" -o "$WORK/plan.png" --plan --size 160x120
    [ "$RC" -le 1 ] || fail "$name: plan render exited $RC"

    # A level the reader accepts loads at once and is played; one it cannot
    # read is refused with exit code 1 and a message.
    run 30 "$name: game" "$PLAYER" --autopilot --windowed --fixed-dt 16 --frames 300 --max-fps 0 \
        --level "$file"
    case "$RC" in
        0) ;;
        1) grep -q "non e' stato trovato" "$WORK/out.txt" || fail "$name: the game refused it without a word" ;;
        *) fail "$name: the game exited $RC" ;;
    esac
    echo "$name: check $expected, game exit $RC in $ELAPSED ms"
    count=$((count + 1))
done
[ "$count" -ge 20 ] || fail "only $count hostile files found in $FILES"

# A campaign refuses a level with an item of no known type.
mkdir -p "$WORK/campaign"
cp "$FILES/item_typed_as_wall.xml" "$WORK/campaign/"
echo "item_typed_as_wall.xml 3" >"$WORK/campaign/campaign.txt"
run 20 "campaign build" "$TOOL" campaign build "$WORK/campaign/campaign.txt" -o "$WORK/game.dat"
[ "$RC" -eq 1 ] || fail "campaign build accepted an item of no known type (exit $RC)"
[ ! -e "$WORK/game.dat" ] || fail "campaign build wrote a list"
echo "PASS ($CASE): $count files"
