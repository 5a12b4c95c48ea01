#!/usr/bin/env bash
# End-to-end tests of coilquest_editor under a private Xvfb screen, driven as
# a level designer drives it: mouse and keys from xdotool, menus through F10
# and the arrow keys, answers to the editor's questions by their keys.
#
#   editor_e2e.sh CASE EDITOR XPROBE FIXTURES DATA RES [PLAYER [LEVEL_TOOL]]
#
# COILQUEST_E2E_KEEP=DIR keeps the screenshots that passed their checks.
#
# The editor runs in a fresh temporary tree bin/ (the program and RES as
# bin/res) Levels/ (copies of the fixtures) data/ (a link to DATA), with HOME
# and XDG_CONFIG_HOME inside that tree, so the user's settings are never read
# or written. It tells where its panes and form controls are on the screen
# through COILQUEST_EDITOR_CONTROLS; everything else the tests learn from the
# screen, the window titles, the pointer's cursor and the files written.
set -uo pipefail

CASE=$1 EDITOR=$2 XPROBE=$3 FIXTURES=$4 DATA=$5 RES=$6 PLAYER=${7:-} LEVEL_TOOL=${8:-}
HOSTILE="$(cd "$(dirname "$0")/../hostile/files" && pwd)"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/cq_editor_e2e_XXXXXX")
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/bin" "$WORK/Levels" "$WORK/home"
cp "$EDITOR" "$WORK/bin/coilquest_editor"
cp -r "$RES" "$WORK/bin/res"
ln -s "$DATA" "$WORK/data"
cp "$FIXTURES"/room.xml "$FIXTURES"/start_in_wall.xml "$WORK/Levels/"
[ -n "$PLAYER" ] && cp "$PLAYER" "$WORK/bin/coilquest_player"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
PLAY_TMP="$WORK/tmp"  # the editor's temporary folder, where Play Level writes
mkdir -p "$PLAY_TMP"
export COILQUEST_EDITOR_CONTROLS="$WORK/controls.txt"
export NO_AT_BRIDGE=1
export SDL_AUDIODRIVER=dummy  # for the game Play Level starts
SETTINGS="$XDG_CONFIG_HOME/Coilquest Editor/Coilquest Editor.conf"
ROOM="$WORK/Levels/room.xml"

# A screen tall enough for both forms to show whole below the OpenGL panes.
SCREEN=1600x1700x24

# --- the program and its windows ------------------------------------------------

start_editor() {
    rm -f "$COILQUEST_EDITOR_CONTROLS"
    (cd "$WORK/bin" && TMPDIR="$PLAY_TMP" exec ./coilquest_editor "$@" >"$WORK/out.txt" 2>&1) &
    APP_PID=$!
}

# within SECONDS CHECK...: polls CHECK until it succeeds; false when it
# never does.
within() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended while waiting for: $*"
        sleep 0.1
    done
    return 1
}
# wait_for SECONDS DESCRIPTION CHECK...: polls CHECK until it succeeds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    within "$seconds" "$@" || fail "not within $seconds s: $what"
}

# The first visible window whose name matches the regular expression.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { [ -z "$(window_named "$1")" ]; }

# The main window's title is "NAME - Coilquest Editor", with "*" before
# NAME while the level has unsaved changes; its message boxes are titled
# "Coilquest Editor" alone.
MAIN_TITLE=' - Coilquest Editor$'
MESSAGE_TITLE='^Coilquest Editor$'
main_window() { window_named "$MAIN_TITLE"; }
title_is() { [ "$(xdotool getwindowname "$(main_window)" 2>/dev/null)" = "$1" ]; }
wait_title() { wait_for 40 "the title '$1'" title_is "$1"; }

# The editor shows, with its panes and form controls placed.
wait_editor() {
    wait_for 40 "the main window" has_window "$MAIN_TITLE"
    wait_for 20 "the places of the controls" grep -qs '^selection ' "$COILQUEST_EDITOR_CONTROLS"
}

# rect WINDOW ID: "x y width height" of a pane (edit 0, preview 0) or of a
# form or dialog control (level, selection, texture; the form's own ids).
rect() {
    local r
    r=$(awk -v w="$1" -v id="$2" '$1 == w && $2 == id { print $3, $4, $5, $6 }' \
        "$COILQUEST_EDITOR_CONTROLS" 2>/dev/null)
    [ -n "$r" ] || fail "no place known for $1 $2"
    echo "$r"
}
# centre WINDOW ID: "x y" of its middle.
centre() { rect "$1" "$2" | awk '{ print int($1 + $3 / 2), int($2 + $4 / 2) }'; }

# focus WINDOW_ID: keys go to that window (there is no window manager).
focus() { xdotool windowfocus --sync "$1" 2>/dev/null; sleep 0.1; }
main_keys() {
    focus "$(main_window)"
    key "$@"
}

# menu RIGHTS DOWNS: F10 opens the File menu; RIGHTS more menus to the right,
# then the DOWNS-th entry that can be chosen (greyed ones are passed over).
menu() {
    local keys=(F10) i
    for ((i = 0; i < $1; i++)); do keys+=(Right); done
    for ((i = 0; i < $2; i++)); do keys+=(Down); done
    main_keys "${keys[@]}" Return
}
# Menus: File Edit View Insert Grid Options Arrange Tools Help.
create_wall_mode() { menu 5 1; } # Options: Select is greyed while current
insert_item_mode() { menu 3 1; } # Insert: Special item

click_at() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.3
}
# present WINDOW ID: the control shows (the selection form hides the fields
# that do not apply to what is selected).
present() {
    awk -v w="$1" -v id="$2" '$1 == w && $2 == id { found = 1 } END { exit !found }' \
        "$COILQUEST_EDITOR_CONTROLS" 2>/dev/null
}
# not_offered WINDOW ID: the field is hidden, or shown greyed.
not_offered() { ! present "$1" "$2" || ! offered "$1" "$2"; }
# moved_from WINDOW ID PLACE: the control is no longer at PLACE.
moved_from() { [ "$(rect "$1" "$2")" != "$3" ]; }
# in_sight WINDOW ID: a control of a form (level, selection) that its pane
# does not show is brought into sight as a person does it, with the wheel
# over the pane's left margin, where no control takes the wheel. The editor
# writes the places anew once the form has scrolled.
in_sight() {
    case $1 in level | selection) ;; *) return 0 ;; esac
    present "$1" "$2" || return 0  # the form shows no such field now
    local pane c before button need step=0 clicks
    for _ in $(seq 40); do
        pane=($(rect "${1}pane" 0))
        c=($(rect "$1" "$2"))
        # Pixels to go; the pane's lowest lines are its horizontal scroll bar.
        if [ "${c[1]}" -lt "${pane[1]}" ]; then
            button=4 need=$((pane[1] - c[1]))
        elif [ $((c[1] + c[3])) -gt $((pane[1] + pane[3] - 20)) ]; then
            button=5 need=$((c[1] + c[3] - pane[1] - pane[3] + 20))
        else
            return 0
        fi
        # One turn of the wheel first, then as many as the rest needs.
        clicks=1
        [ "$step" -gt 0 ] && clicks=$(((need + step - 1) / step))
        before="${c[*]}"
        xdotool mousemove $((pane[0] + 4)) $((pane[1] + pane[3] / 2)) click --repeat "$clicks" --delay 40 "$button"
        within 2 moved_from "$1" "$2" "$before" || continue
        if [ "$step" = 0 ]; then
            step=$(rect "$1" "$2" | awk -v y="${c[1]}" '{ d = $2 - y; print (d < 0 ? -d : d) }')
        else
            sleep 0.3  # the last turns may still be on their way
        fi
    done
    fail "$1 $2 was not brought into sight: ${c[*]} in a pane at ${pane[*]}"
}
click_control() {
    in_sight "$1" "$2"
    click_at $(centre "$1" "$2")
}
# type_text WINDOW ID TEXT: replaces the field's text by TEXT.
type_text() {
    local top
    in_sight "$1" "$2"
    if [ "$1" = texture ]; then top=$(window_named '^Texture Properties$'); else top=$(main_window); fi
    focus "$top"
    xdotool mousemove $(centre "$1" "$2") click --repeat 3 --delay 80 1
    sleep 0.2
    xdotool key --delay 40 ctrl+a
    xdotool type --delay 40 -- "$3"
    sleep 0.2
}
# type_into WINDOW ID TEXT: the same, then Enter (the form's Apply).
type_into() {
    type_text "$@"
    key Return
}

# The plan view shows world point (x, z) at its centre + (x, z) * height / 40
# pixels (its zoom shows 40 units from bottom to top, centred on the origin).
plan() {
    rect edit 0 | awk -v x="$1" -v z="$2" '{ u = $4 / 40
        printf "%d %d\n", $1 + $3 / 2 + x * u, $2 + $4 / 2 + z * u }'
}
# plan_box X0 Z0 X1 Z1: "left top width height" of that world rectangle on screen.
plan_box() {
    local a b
    a=($(plan "$1" "$2"))
    b=($(plan "$3" "$4"))
    echo "${a[0]} ${a[1]} $((b[0] - a[0])) $((b[1] - a[1]))"
}
plan_click() { click_at $(plan "$1" "$2"); }
# plan_drag X0 Z0 X1 Z1: the left button held from one world point to the other.
plan_drag() {
    local a b
    a=($(plan "$1" "$2"))
    b=($(plan "$3" "$4"))
    xdotool mousemove "${a[0]}" "${a[1]}" mousedown 1
    sleep 0.2
    xdotool mousemove $(((a[0] + b[0]) / 2)) $(((a[1] + b[1]) / 2))
    sleep 0.1
    xdotool mousemove "${b[0]}" "${b[1]}"
    sleep 0.2
    # The plan takes the last move it saw, not the release's place, as the
    # end; a move now and then was not seen: so the end is reached twice.
    xdotool mousemove $((b[0] + 1)) "${b[1]}"
    sleep 0.1
    xdotool mousemove "${b[0]}" "${b[1]}"
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}

# Pixel conditions: the plan's outlines (walls and items brown, the selection
# red), the preview's empty sky.
BROWN='r > 100 && r < 160 && g > 75 && g < 130 && b > 25 && b < 80'
RED='r > 200 && g < 60 && b < 60'
BLACK='r < 12 && g < 12 && b < 12'
# outline_in X0 Z0 X1 Z1 CONDITION: the world rectangle's outline shows
# CONDITION: in a band five pixels wide along each edge, a line one pixel
# wide (a fifth of the band) along most of the edge.
outline_in() {
    local box
    box=($(plan_box "$1" "$2" "$3" "$4"))
    at_least $((box[0] - 2)) $((box[1] + 3)) 5 $((box[3] - 6)) "$5" 0.15 &&
        at_least $((box[0] + box[2] - 2)) $((box[1] + 3)) 5 $((box[3] - 6)) "$5" 0.15 &&
        at_least $((box[0] + 3)) $((box[1] - 2)) $((box[2] - 6)) 5 "$5" 0.15 &&
        at_least $((box[0] + 3)) $((box[1] + box[3] - 2)) $((box[2] - 6)) 5 "$5" 0.15
}
# nothing_in X0 Z0 X1 Z1 CONDITION: no pixel of that world rectangle (and a
# few pixels around it) shows CONDITION.
nothing_in() {
    local box
    box=($(plan_box "$1" "$2" "$3" "$4"))
    at_most $((box[0] - 3)) $((box[1] - 3)) $((box[2] + 6)) $((box[3] + 6)) "$5" 0
}
# marked X Z: the plan draws a selected mark (a decoration's diamond, a
# light's disc) red at (x, z).
marked() {
    local p
    p=($(plan "$1" "$2"))
    at_least $((p[0] - 5)) $((p[1] - 5)) 11 11 "$RED" 0.1
}
# A text field's inside is white while it takes input, grey when it does not.
WHITE='r == 255 && g == 255 && b == 255'
offered() {
    local c
    c=($(rect "$1" "$2"))
    at_least $((c[0] + 6)) $((c[1] + 6)) $((c[2] - 12)) $((c[3] - 12)) "$WHITE" 0.5
}
# list_open WINDOW ID: the drop-down list of that control shows, its chosen
# entry marked blue over and around the control.
list_open() {
    local c
    c=($(rect "$1" "$2"))
    shot
    at_least "${c[0]}" $((c[1] - 3 * c[3])) "${c[2]}" $((7 * c[3])) 'r < 90 && g > 100 && g < 170 && b > 190' 0.05
}
list_closed() { ! list_open "$@"; }
# choose WINDOW ID KEYS CHECK...: picks an entry of a drop-down list: a click
# opens the list, KEYS go to the entry (Home the first, End the last, then
# Down), Enter takes it; once more while CHECK does not hold.
choose() {
    local window=$1 id=$2 entry=$3
    shift 3
    for _ in 1 2 3; do
        focus "$(main_window)"
        click_control "$window" "$id"
        if within 10 list_open "$window" "$id"; then
            key $entry Return
            within 10 list_closed "$window" "$id" || key Escape
            within 10 "$@" && return 0
        fi
    done
    fail "$window $id: the entry '$entry' was not taken"
}

# The preview's top corners: black empty space, or a sky.
sky_corners() {
    local p
    p=($(rect preview 0))
    share "${p[0]}" "${p[1]}" 60 40 "$BLACK" >"$WORK/left"
    share $((p[0] + p[2] - 60)) "${p[1]}" 60 40 "$BLACK" >"$WORK/right"
}
preview_sky() { sky_corners && awk '{ exit !($1 <= 0.05) }' "$WORK/left" "$WORK/right"; }
preview_no_sky() { sky_corners && awk '{ exit !($1 >= 0.95) }' "$WORK/left" "$WORK/right"; }

# The pointer's cursor over the plan: the arrow (Select), the cross (Create
# Wall), or the picture of res/Item_insert.cur (Special item), whose hot spot
# is its top left corner.
cursor_over_plan_is() {
    xdotool mousemove $(plan 9 -9)
    sleep 0.2
    local now
    now=$("$XPROBE" cursor)
    case $1 in
    arrow) [ "${now%% *}" = left_ptr ] ;;
    cross) [ "${now%% *}" = crosshair ] ;;
    insert) [ "$now" = "- 32x32 1,1" ] ;;
    esac
}
# tool_bar_strip NAME: the tool bar's strip of the window (the pointer away
# from it), kept as NAME to compare what it shows in one mode with another.
tool_bar_strip() {
    local e
    e=($(rect edit 0))
    xdotool mousemove $(plan 9 -9)
    sleep 0.2
    shot
    convert "$WORK/shot.mpc" -crop "$((e[2] / 2))x$((e[1] - 30))+$((e[0]))+30" +repage "$WORK/$1.png"
}
same_picture() { [ "$(compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)" = 0 ]; }
tool_bar_shows() { tool_bar_strip now && same_picture now "$1"; }

# preview_picture NAME: the preview pane as it shows now, kept as NAME.
preview_picture() {
    local p
    p=($(rect preview 0))
    shot
    convert "$WORK/shot.mpc" -crop "${p[2]}x${p[3]}+${p[0]}+${p[1]}" +repage "$WORK/$1.png"
}
# pictures_differ NAME COMMAND...: COMMAND makes a picture that is not NAME.
pictures_differ() {
    local before=$1
    shift
    "$@" && ! same_picture "$before" "${@: -1}"
}

# A message box of the editor: waits for it, answers with KEYS.
answer_message() {
    wait_for 20 "a message box" has_window "$MESSAGE_TITLE"
    shot
    keep_shot "message box"
    focus "$(window_named "$MESSAGE_TITLE")"
    key "$@"
    wait_for 20 "the message box to close" no_window "$MESSAGE_TITLE"
}
# The question about unsaved changes: Save (Alt+S), Discard (Alt+D) or Cancel (Escape).
answer_save_question() { answer_message "$1"; }

# save_as FILE: File > Save As, FILE typed into the dialog; the level is FILE's.
save_as() {
    menu 0 4
    wait_for 20 "the Save As dialog" has_window '^Save As$'
    focus "$(window_named '^Save As$')"
    key ctrl+a
    xdotool type --delay 40 -- "$1"
    # The name field may still be completing the folder's name.
    sleep 1
    shot
    keep_shot "save as typed"
    key Return
    wait_title "$(basename "$1") - Coilquest Editor"
}

# same_file WRITTEN EXPECTED; a written file that differs is kept for a look.
same_file() {
    cmp -s "$1" "$2" && return 0
    local kept="${TMPDIR:-/tmp}/cq_e2e_${CASE}_$(basename "$1")"
    cp "$1" "$kept"
    fail "$1 (kept as $kept) differs from $2: $(diff "$2" "$1" | head -n 20)"
}

# --- the cases ----------------------------------------------------------------

case_command_line() {
    "$EDITOR" --version >"$WORK/out.txt" 2>&1 || fail "--version failed"
    [ "$(cat "$WORK/out.txt")" = "Coilquest Editor Version 1.0" ] || fail "--version printed $(cat "$WORK/out.txt")"
    "$EDITOR" --help >"$WORK/out.txt" 2>&1 || fail "--help failed"
    grep -q '^Usage: coilquest_editor \[FILE\]' "$WORK/out.txt" || fail "--help printed no usage"
    "$EDITOR" --colour >"$WORK/out.txt" 2>&1
    [ $? = 2 ] || fail "an unknown option did not end with exit code 2"
    grep -q 'unknown option --colour' "$WORK/out.txt" || fail "an unknown option was not named"
}

# Open a level, drag out a wall, insert a special item and move it, change
# the wall's width in the selection form (once accepted, once refused),
# switch the sky box on, undo and redo it, save with Ctrl+S.
case_edit_session() {
    start_x $SCREEN
    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    # The 3 : 2 rule: the OpenGL panes take the upper three fifths of the
    # frame's client area, the plan view the left three fifths of its width.
    local e p
    e=($(rect edit 0))
    p=($(rect preview 0))
    local width=$((p[0] + p[2] - e[0]))
    [ $((e[2] - width * 3 / 5)) -ge -1 ] && [ $((e[2] - width * 3 / 5)) -le 1 ] ||
        fail "the plan view is ${e[2]} of $width pixels wide"
    # The level's wall (-7..-5, -5..-1) in the plan; nothing where the new one goes.
    until_shown 20 "the opened level" outline_in -7 -5 -5 -1 "$BROWN"
    nothing_in 2 2 9 6 "$BROWN" || fail "the plan shows something where nothing is"
    preview_no_sky || fail "the preview shows a sky the level has not"
    cursor_over_plan_is arrow || fail "not the arrow over the plan in Select mode"
    # The tool bar as it shows Select with something selected (Cut and Copy
    # are enabled then, as they are while the new wall or item is selected).
    plan_click -6 -3
    until_shown 20 "the level's wall selected" outline_in -7 -5 -5 -1 "$RED"
    tool_bar_strip select_mode

    # Create Wall: from (2.8, 2.8) to (6.7, 5.2) snaps to the nearest grid
    # lines (3, 3) and (7, 5): a wall 4 x 2 around (5, 4), selected (red).
    create_wall_mode
    wait_for 10 "the cross over the plan" cursor_over_plan_is cross
    plan_drag 2.8 2.8 6.7 5.2
    until_shown 20 "a new wall" outline_in 3 3 7 5 "$RED"
    wait_title "*room.xml - Coilquest Editor"

    # Special item: a click at (-4.3, 3.2) puts it on the cell centre
    # (-4.5, 3.5); the mode goes back to Select.
    insert_item_mode
    wait_for 10 "the item cursor over the plan" cursor_over_plan_is insert
    wait_for 10 "the tool bar to show the Special item mode" \
        pictures_differ select_mode tool_bar_strip item_mode
    plan_click -4.3 3.2
    until_shown 20 "a new special item" outline_in -5 3 -4 4 "$RED"
    wait_for 10 "the arrow over the plan again" cursor_over_plan_is arrow
    wait_for 10 "the tool bar to show Select again" tool_bar_shows select_mode

    # A press on the selected item drags it by the nearest whole grid
    # steps: 3.3 right and 2.3 down move it 3 and 2.
    plan_drag -4.5 3.5 -1.2 5.8
    until_shown 20 "the item moved" outline_in -2 5 -1 6 "$RED"
    nothing_in -4.8 3.2 -4.2 3.8 "$RED" || fail "the item is still where it was"

    # The wall selected again; its width 6 in the selection form: (2..8, 3..5).
    plan_click 5 4
    until_shown 20 "the wall selected" outline_in 3 3 7 5 "$RED"
    type_into selection 1021 6
    until_shown 20 "the wall 6 wide" outline_in 2 3 8 5 "$RED"
    # A width beyond the range beside the field is refused with a message;
    # the width stays 6.
    type_into selection 1021 2000
    answer_message Return
    shot
    outline_in 2 3 8 5 "$RED" || fail "the refused width changed the wall"

    # Use CubeMap: the default sky box shows behind the level.
    click_control level 1023
    until_shown 20 "the sky box" preview_sky
    main_keys ctrl+z
    until_shown 20 "the sky box undone" preview_no_sky
    main_keys ctrl+y
    until_shown 20 "the sky box redone" preview_sky

    main_keys ctrl+s
    wait_title "room.xml - Coilquest Editor"
    same_file "$ROOM" "$FIXTURES/room_edited.xml"
}

# The texture dialog: opened for the floor from the level form, spins that
# change the floor at once, a typed angle stored by "Applica" (370 becomes
# 10), "OK"; a spin kept after "Cancel"; a dialog for a wall that closes
# when the wall is deleted.
case_texture_dialog() {
    start_x $SCREEN
    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    local dialog='^Texture Properties$'

    click_control level 1020
    wait_for 20 "the texture dialog" has_window "$dialog"
    wait_for 20 "the places of its controls" grep -qs '^texture ' "$COILQUEST_EDITOR_CONTROLS"
    preview_picture before_spins
    # Three presses of the upper arrow ("+", the right half of the spin
    # control) of the horizontal translation: 0.15, shown in the preview.
    local spin
    spin=($(rect texture 1014))
    for _ in 1 2 3; do click_at $((spin[0] + spin[2] * 3 / 4)) $((spin[1] + spin[3] / 2)); done
    wait_for 10 "the floor moved in the preview" pictures_differ before_spins preview_picture after_spins
    wait_title "*room.xml - Coilquest Editor"
    # The dialog is modeless: the plan takes a click meanwhile (the wall selected).
    plan_click -6 -3
    until_shown 20 "the wall selected beside the dialog" outline_in -7 -5 -5 -1 "$RED"
    type_text texture 1008 370
    click_control texture 1003
    has_window "$dialog" || fail "Applica closed the dialog"
    click_control texture 1
    wait_for 20 "OK to close the dialog" no_window "$dialog"

    # A spin stores at once, and Cancel does not take it back.
    click_control level 1020
    wait_for 20 "the texture dialog again" has_window "$dialog"
    wait_for 20 "the places of its controls" grep -qs '^texture ' "$COILQUEST_EDITOR_CONTROLS"
    spin=($(rect texture 1009))
    click_at $((spin[0] + spin[2] / 4)) $((spin[1] + spin[3] / 2))
    click_control texture 2
    wait_for 20 "Cancel to close the dialog" no_window "$dialog"

    # The wall's dialog closes when the wall is deleted; undo brings the wall back.
    click_control selection 1020
    wait_for 20 "the wall's texture dialog" has_window "$dialog"
    plan_click -6 -3
    main_keys Delete
    wait_for 20 "the dialog to close with its wall" no_window "$dialog"
    until_shown 20 "the wall deleted" nothing_in -7 -5 -5 -1 "$RED || ($BROWN)"
    main_keys ctrl+z
    until_shown 20 "the wall back" outline_in -7 -5 -5 -1 "$RED || ($BROWN)"

    main_keys ctrl+s
    wait_title "room.xml - Coilquest Editor"
    same_file "$ROOM" "$FIXTURES/room_textured.xml"
}

# Every way out of a level with unsaved changes asks first: New (Cancel),
# closing the window (Save), a recent file and Open (Discard), Exit
# (Discard). The recent-file list and the levels folder are in the settings.
case_unsaved_changes() {
    start_x $SCREEN
    local other="$WORK/Levels/other.xml"
    cp "$FIXTURES/room.xml" "$other"
    local wall='CenterX = "5.000000" CenterZ = "4.000000" Width = "4.000000" Depth = "2.000000"'

    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    create_wall_mode
    plan_drag 2.8 2.8 6.7 5.2
    wait_title "*room.xml - Coilquest Editor"

    # New: Cancel keeps the level as it is, with its history.
    main_keys ctrl+n
    answer_save_question Escape
    main_keys ctrl+z
    wait_title "room.xml - Coilquest Editor"
    until_shown 20 "the new wall undone" nothing_in 3 3 7 5 "$RED || ($BROWN)"
    main_keys ctrl+y
    wait_title "*room.xml - Coilquest Editor"
    until_shown 20 "the new wall redone" outline_in 3 3 7 5 "$RED || ($BROWN)"

    # Closing the window: Save writes the level, then the editor ends.
    "$XPROBE" close "$(main_window)" || fail "could not ask the window to close"
    answer_save_question alt+s
    wait_exit 30
    [ "$RC" = 0 ] || fail "the editor ended with exit code $RC"
    grep -qF "$wall" "$ROOM" || fail "the new wall was not saved"
    grep -qxF "file1=$ROOM" "$SETTINGS" || fail "room.xml is not the recent file: $(cat "$SETTINGS")"

    # A level that does not open: its message, then a new level.
    start_editor ../Levels/missing.xml
    answer_message Return
    wait_title "Untitled - Coilquest Editor"
    wait_editor
    # The recent file, from the File menu (after New, Open, Save, Save As
    # and Play Level).
    menu 0 6
    wait_title "room.xml - Coilquest Editor"
    until_shown 20 "the saved wall" outline_in 3 3 7 5 "$BROWN"

    # Open: the file first, then the question; Discard drops the new item.
    insert_item_mode
    plan_click -4.3 3.2
    wait_title "*room.xml - Coilquest Editor"
    main_keys ctrl+o
    wait_for 20 "the Open dialog" has_window '^Open$'
    focus "$(window_named '^Open$')"
    key ctrl+l
    xdotool type --delay 40 -- "$other"
    key Return
    answer_save_question alt+d
    wait_title "other.xml - Coilquest Editor"
    grep -q '<Item' "$ROOM" && fail "the discarded item was saved"
    grep -qxF "levels_folder=$WORK/Levels" "$SETTINGS" || fail "no levels folder in the settings"
    grep -qxF "file1=$other" "$SETTINGS" && grep -qxF "file2=$ROOM" "$SETTINGS" ||
        fail "the recent files are not other.xml, room.xml: $(cat "$SETTINGS")"

    # Exit (the File menu's last entry): Discard, and the editor ends.
    insert_item_mode
    plan_click -4.3 3.2
    wait_title "*other.xml - Coilquest Editor"
    main_keys F10 Up Return
    answer_save_question alt+d
    wait_exit 30
    [ "$RC" = 0 ] || fail "the editor ended with exit code $RC"
    same_file "$other" "$FIXTURES/room.xml"
}

# What the editor does beyond its design: the level check's list (a click on
# a finding selects its node), copy and paste, saving a level with errors,
# Play Level, and the backup a killed editor leaves for the next start.
case_beyond_the_design() {
    local level="$WORK/Levels/start_in_wall.xml"
    start_x $SCREEN
    start_editor ../Levels/start_in_wall.xml
    wait_editor
    wait_title "start_in_wall.xml - Coilquest Editor"
    until_shown 20 "the level" outline_in -1 5 1 7 "$BROWN"

    # The start lies in the wall around (0, 6): an error in the list; a click
    # on it selects that wall.
    local c
    c=($(rect checklist 0))
    shot
    at_least "${c[0]}" "${c[1]}" "$((c[2] / 2))" "${c[3]}" "r > 140 && g < 40 && b < 40" 0.001 ||
        fail "the check list shows no error (red text)"
    keep_shot "check list"
    # The first row, under the column titles.
    click_at $((c[0] + 120)) $((c[1] + c[3] * 30 / 100))
    until_shown 20 "the wall of the finding selected" outline_in -1 5 1 7 "$RED"

    # Copy the wall and paste it at the pointer over the plan: moved by
    # whole grid steps to lie around the pointer, its edges on the grid as
    # they were: (4, -4), 2 x 2.
    main_keys ctrl+c
    xdotool mousemove $(plan 4.3 -3.7)
    sleep 0.2
    key ctrl+v
    until_shown 20 "the pasted wall" outline_in 3 -5 5 -3 "$RED"
    wait_title "*start_in_wall.xml - Coilquest Editor"
    # Saving a level with errors asks first; Save Anyway writes it.
    main_keys ctrl+s
    answer_message alt+s
    wait_title "start_in_wall.xml - Coilquest Editor"
    [ "$(grep -c '^<Wall' "$level")" = 3 ] || fail "the saved level has not three walls: $(cat "$level")"
    grep -q 'CenterX = "4.000000" CenterZ = "-4.000000" Width = "2.000000" Depth = "2.000000"' "$level" ||
        fail "the pasted wall is not in the saved level"

    # Play Level (F5) on a level with errors asks first: Don't Play starts
    # nothing, Play Anyway starts the game on a temporary copy, not on the file.
    local game="coilquest_player --windowed --level $PLAY_TMP/coilquest-play-"
    main_keys F5
    answer_message alt+d
    sleep 2
    pgrep -f "$game" >/dev/null && fail "the game started although the answer was Don't Play"
    main_keys F5
    answer_message alt+p
    wait_for 20 "the game" pgrep -f "$game"
    local first copy
    first=$(pgrep -f "$game")
    copy=$(ls "$PLAY_TMP"/coilquest-play-*.xml 2>/dev/null | head -n 1)
    [ -n "$copy" ] || fail "no temporary copy of the level"
    cmp -s "$copy" "$level" || fail "the game does not play the level as it stands"
    has_window "$MAIN_TITLE" || fail "the editor's window went away"
    # F5 while that game runs brings it to the front: no second game.
    main_keys F5
    answer_message alt+p
    sleep 2
    [ "$(pgrep -c -f "$game")" = 1 ] || fail "not one game runs: $(pgrep -a -f "$game")"
    [ "$(pgrep -f "$game")" = "$first" ] || fail "the first game gave way to another"
    kill "$first"
    wait_for 20 "the temporary copies removed" bash -c "! ls '$PLAY_TMP'/coilquest-play-*.xml >/dev/null 2>&1"

    # An unsaved change, then the editor killed: its backup is offered at the
    # next start and Recover brings the change back, unsaved.
    xdotool mousemove $(plan -3.3 2.2)
    main_keys ctrl+v
    wait_title "*start_in_wall.xml - Coilquest Editor"
    wait_for 20 "a backup" bash -c "ls '$XDG_DATA_HOME/Coilquest Editor/backups/'*.xml >/dev/null 2>&1"
    kill -9 "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    start_editor ../Levels/start_in_wall.xml
    answer_message alt+r
    wait_title "*start_in_wall.xml - Coilquest Editor"
    main_keys ctrl+s
    answer_message alt+s
    wait_title "start_in_wall.xml - Coilquest Editor"
    [ "$(grep -c '^<Wall' "$level")" = 4 ] || fail "the recovered wall was not saved: $(cat "$level")"
    [ -z "$(ls "$XDG_DATA_HOME/Coilquest Editor/backups/" 2>/dev/null)" ] ||
        fail "a backup stays after the save"
}

# The game Play Level started follows the level's saves: a save from the
# editor shows in the game's picture with the snake kept; F5 saves, and
# brings that game to the front instead of starting another; a file that no
# longer reads leaves the last good level playing, with the error on screen.
case_game_follows_saves() {
    start_x $SCREEN
    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    until_shown 20 "the level" outline_in -7 -5 -5 -1 "$BROWN"
    local game="coilquest_player --windowed --level $PLAY_TMP/coilquest-play-.*--watch"
    main_keys F5
    wait_for 20 "the game" pgrep -f "$game"
    local pid copy window
    pid=$(pgrep -f "$game")
    copy=$(ls "$PLAY_TMP"/coilquest-play-*.xml 2>/dev/null | head -n 1)
    [ -n "$copy" ] || fail "no temporary copy of the level"
    wait_for 20 "the game's window" has_window '^Coilquest$'
    window=$(window_named '^Coilquest$')
    # Away from the plan, in the lower right of the screen.
    xdotool windowmove "$window" 800 1100
    sleep 0.5
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "the game's window is ${WIDTH}x$HEIGHT"
    # The walls (the level's stone, the new wall's magenta "no texture") and
    # the sand of the floor in the game's picture; the line of the game's
    # notices above its score.
    STONE='(r > 50 && r < 200 && r - b < 30 && g - b < 30 && b - r < 20 && g - r < 20) ||
           (r > 60 && b > 60 && g * 3 < r && g * 3 < b)'
    SAND='r > 120 && r - b > 50 && g - b > 30'
    game_shows() { at_least "$X" "$Y" "$WIDTH" "$HEIGHT" "$SAND" 0.2; }
    stone_at_most() { at_most "$X" "$Y" "$WIDTH" "$HEIGHT" "$STONE" "$1"; }
    stone_at_least() { at_least "$X" "$Y" "$WIDTH" "$HEIGHT" "$STONE" "$1"; }
    notice_shown() { at_least "$X" $((Y + HEIGHT - 50)) 700 14 'r > 200 && g > 200 && b > 200' "$1"; }
    without_wall() { game_shows && stone_at_most 0.02; }
    until_shown 20 "the game on the level" game_shows
    stone_at_most 0.02 || fail "more stone in the game than the level's one small wall"

    # A large wall saved from the editor shows in the game, the snake kept
    # where it was (the game waits at its start: nothing moved).
    create_wall_mode
    plan_drag 3 -6 9 2
    until_shown 20 "the new wall" outline_in 3 -6 9 2 "$RED"
    main_keys ctrl+s
    wait_title "room.xml - Coilquest Editor"
    cmp -s "$copy" "$ROOM" || fail "the game's copy does not follow the save"
    until_shown 20 "the new wall in the game" stone_at_least 0.035
    notice_shown 0.01 || fail "the game says nothing of the reload"

    # The editor over the game; F5 after an undo saves and brings the same
    # game to the front, on the level without the wall.
    main_keys ctrl+z
    wait_title "*room.xml - Coilquest Editor"
    xdotool windowmove "$window" 700 550
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool windowraise "$(main_window)"
    sleep 0.5
    shot
    game_shows && fail "the editor does not cover the game (the raise would go unseen)"
    main_keys F5
    wait_title "room.xml - Coilquest Editor"
    [ "$(grep -c '^<Wall' "$ROOM")" = 1 ] || fail "F5 did not save the level: $(cat "$ROOM")"
    until_shown 20 "the game in front, without the wall" without_wall
    sleep 2
    [ "$(pgrep -c -f "$game")" = 1 ] || fail "not one game runs: $(pgrep -a -f "$game")"
    [ "$(pgrep -f "$game")" = "$pid" ] || fail "F5 started another game"

    # A file that no longer reads: the last good level plays on, the error
    # on screen; the next good save reads again.
    sleep 5 # the reload's notice has gone
    shot
    notice_shown 0.005 && fail "a notice stays on screen"
    printf '<CSGGroup>\n<Wall CenterX = "1"\n' >"$PLAY_TMP/broken.xml"
    mv "$PLAY_TMP/broken.xml" "$copy"
    until_shown 20 "the error in the game" notice_shown 0.05
    without_wall || fail "the game does not show the last good level"
    kill -0 "$pid" 2>/dev/null || fail "the game ended on a broken file"
    main_keys ctrl+y
    wait_title "*room.xml - Coilquest Editor"
    main_keys ctrl+s
    wait_title "room.xml - Coilquest Editor"
    until_shown 20 "the wall back in the game" stone_at_least 0.035
    kill "$pid"
    wait_for 20 "the temporary copy removed" bash -c "! ls '$PLAY_TMP'/coilquest-play-*.xml >/dev/null 2>&1"
}

# Whatever another program puts on the desktop's clipboard, the running
# editor (which reads it by itself to enable Paste) goes on; a paste of a
# fragment it cannot take is refused with a message and changes nothing.
case_clipboard_hostile() {
    start_x $SCREEN
    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    local wall_item='<CSGGroup><TexturesNode NumTextures="1" 1="x.png"/><LevelGroupNode><Item ItemTypeID="3" PosX="1" PosZ="1"/></LevelGroupNode></CSGGroup>'
    local texts=(
        "$wall_item"
        "$(cat "$HOSTILE"/numbers_not_numbers.xml)"
        "$(cat "$HOSTILE"/item_typed_as_group_floor_snake.xml)"
        "$(cat "$HOSTILE"/deep_groups.xml)"
        "$(cat "$HOSTILE"/mismatched_end_tag.xml)"
        "$(head -c 3000 /dev/urandom | tr -d '\0')"
        "<CSGGroup><LevelGroupNode><Wall Width=\"nan\" Depth=\"1e39\" TexRotationAngleDeg=\"1e10\"/></LevelGroupNode></CSGGroup>"
        ""
    )
    local t
    for t in "${texts[@]}"; do
        printf '%s' "$t" | xclip -selection clipboard -loops 0 2>/dev/null &
        sleep 1.5
        kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended with this on the clipboard: ${t:0:200}"
    done
    # About 20 MB of text is left unread.
    head -c 20000000 /dev/zero | tr '\0' '<' | xclip -selection clipboard -loops 0 2>/dev/null &
    sleep 2
    kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended with 20 MB on the clipboard"

    # A paste of the item typed as a wall: refused, the level unchanged.
    printf '%s' "$wall_item" | xclip -selection clipboard -loops 0 2>/dev/null &
    sleep 1.5
    xdotool mousemove $(plan 2.3 2.3)
    main_keys ctrl+v
    sleep 1
    kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended on the paste"
    has_window "$MESSAGE_TITLE" && answer_message Return
    title_is "room.xml - Coilquest Editor" || fail "the refused paste changed the level"

    # A wall of numbers out of range is pasted within its ranges.
    printf '%s' '<CSGGroup><LevelGroupNode><Wall CenterX="1" CenterZ="1" Width="nan" Depth="1e39"/></LevelGroupNode></CSGGroup>' |
        xclip -selection clipboard -loops 0 2>/dev/null &
    sleep 1.5
    main_keys ctrl+v
    wait_title "*room.xml - Coilquest Editor"
    main_keys ctrl+s
    # A level with errors asks before it is saved.
    for _ in $(seq 100); do
        has_window "$MESSAGE_TITLE" && { answer_message alt+s; break; }
        title_is "room.xml - Coilquest Editor" && break
        sleep 0.1
    done
    wait_title "room.xml - Coilquest Editor"
    grep -qiE '"-?(nan|inf)' "$ROOM" && fail "the saved level holds a number that is not one: $(cat "$ROOM")"
    grep -q 'Width = "0.100000" Depth = "1000.000000"' "$ROOM" ||
        fail "the pasted wall was not brought into range: $(grep '<Wall' -A2 "$ROOM")"
    pkill -f 'xclip -selection clipboard' 2>/dev/null
}

# Many walls at once, as a designer works: a wall dragged out from points
# near grid lines lands on those lines; Shift+click adds a wall to the
# selection; the arrow keys move both (Shift: a tenth of a step); Ctrl+D
# copies them one step along; Escape selects nothing; a rubber band from the
# empty floor selects two walls and Ctrl+R turns them about their middle;
# Ctrl+S writes what a person would expect, and Save As puts the file first
# in the recent files.
case_many_objects() {
    start_x $SCREEN
    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    until_shown 20 "the opened level" outline_in -7 -5 -5 -1 "$BROWN"

    # From (1.2, 1.8) to (4.8, 3.2): the nearest lines, (1, 2) and (5, 3).
    create_wall_mode
    plan_drag 1.2 1.8 4.8 3.2
    until_shown 20 "a wall on the nearest grid lines" outline_in 1 2 5 3 "$RED"
    menu 5 1  # Options: Select
    wait_for 10 "the arrow over the plan" cursor_over_plan_is arrow

    # The level's wall, then the new one with Shift: both selected.
    plan_click -6 -3
    until_shown 20 "the level's wall selected alone" outline_in -7 -5 -5 -1 "$RED"
    outline_in 1 2 5 3 "$BROWN" || fail "the new wall is still selected"
    xdotool keydown shift
    plan_click 3 2.5
    xdotool keyup shift
    until_shown 20 "both walls selected" outline_in 1 2 5 3 "$RED"
    outline_in -7 -5 -5 -1 "$RED" || fail "Shift+click dropped the first wall"

    # Right twice: two steps along x; Shift+Up: a tenth of a step up.
    main_keys Right Right
    until_shown 20 "both walls two steps on" outline_in 3 2 7 3 "$RED"
    outline_in -5 -5 -3 -1 "$RED" || fail "the first wall did not move with the second"
    main_keys shift+Up
    wait_title "*room.xml - Coilquest Editor"

    # Ctrl+D: copies one step along x, selected; Escape: nothing selected.
    main_keys ctrl+d
    until_shown 20 "the copies" outline_in -4 -5.1 -2 -1.1 "$RED"
    main_keys Escape
    until_shown 20 "nothing selected" nothing_in -8 -6 8 4 "$RED"

    # A band from the empty floor around the two walls on the left (the
    # light at (0.5, -4.3) left out: the band takes lights too); Ctrl+R
    # turns them a quarter turn about the cell centre (-3.5, -3.5).
    plan_drag -9.5 -7.5 0 0.5
    until_shown 20 "the band's walls selected" outline_in -4 -5.1 -2 -1.1 "$RED"
    nothing_in 3.5 1.5 8.5 3.5 "$RED" || fail "the band selected the walls outside it"
    main_keys ctrl+r
    until_shown 20 "the walls turned" outline_in -5.1 -4 -1.1 -2 "$RED"

    main_keys ctrl+s
    wait_title "room.xml - Coilquest Editor"
    same_file "$ROOM" "$FIXTURES/room_many.xml"

    # Save As: the new file is the level's and the first recent file.
    local copy="$WORK/Levels/copy.xml"
    save_as "$copy"
    same_file "$copy" "$FIXTURES/room_many.xml"
    wait_for 10 "the recent file in the settings" grep -qxF "file1=$copy" "$SETTINGS"
    grep -qxF "file2=$ROOM" "$SETTINGS" || fail "room.xml is not the second recent file: $(cat "$SETTINGS")"
}

# Arrange > Repeat with its key: the level's wall twice more, three units
# apart along x, the copies selected; one undo takes both away, a redo
# brings them back; Arrange > Align Top with its key lines up the wall and a
# copy moved down; saved, the file holds the three walls where they stand.
case_arrange() {
    start_x $SCREEN
    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    until_shown 20 "the opened level" outline_in -7 -5 -5 -1 "$BROWN"
    plan_click -6 -3
    until_shown 20 "the level's wall selected" outline_in -7 -5 -5 -1 "$RED"

    main_keys ctrl+shift+r
    wait_for 20 "the Repeat dialog" has_window '^Repeat$'
    focus "$(window_named '^Repeat$')"
    key ctrl+a
    xdotool type --delay 40 -- "2"
    key Tab ctrl+a
    xdotool type --delay 40 -- "3"
    key Return
    wait_for 20 "the Repeat dialog to close" no_window '^Repeat$'
    until_shown 20 "the first copy" outline_in -4 -5 -2 -1 "$RED"
    outline_in -1 -5 1 -1 "$RED" || fail "the second copy is not there, selected"
    outline_in -7 -5 -5 -1 "$BROWN" || fail "the level's wall is still selected"

    main_keys ctrl+z
    until_shown 20 "both copies undone" nothing_in -4 -5 -2 -1 "$BROWN"
    main_keys ctrl+y
    until_shown 20 "both copies again" outline_in -4 -5 -2 -1 "$BROWN"

    # The first copy one step down, then it and the level's wall aligned on
    # the top of what they cover.
    plan_click -3 -3
    until_shown 20 "the first copy selected" outline_in -4 -5 -2 -1 "$RED"
    main_keys Down
    until_shown 20 "the first copy a step down" outline_in -4 -4 -2 0 "$RED"
    xdotool keydown shift
    plan_click -6 -3
    xdotool keyup shift
    until_shown 20 "the copy and the wall selected" outline_in -7 -5 -5 -1 "$RED"
    main_keys alt+shift+t
    until_shown 20 "the copy back on the top line" outline_in -4 -5 -2 -1 "$RED"

    main_keys ctrl+s
    wait_title "room.xml - Coilquest Editor"
    local walls
    walls=$(grep -c 'CenterZ = "-3.000000" Width = "2.000000" Depth = "4.000000"' "$ROOM")
    [ "$walls" = 3 ] || fail "the saved level holds $walls walls of the row: $(grep CenterX "$ROOM")"
    for x in -6 -3 0; do
        grep -q "CenterX = \"$x.000000\" CenterZ = \"-3.000000\"" "$ROOM" ||
            fail "no wall at x $x in the saved level"
    done
}

# A 1024 x 700 window (nine tenths of this screen): the selection form of a
# wall, an item, a light and a decoration (turned about an axis, animated
# either way) shows every one of its fields inside its pane, with nothing to
# scroll, and nothing of it is wider than the pane.
case_small_screen() {
    start_x 1138x778x24
    start_editor ../Levels/room.xml
    wait_editor
    wait_title "room.xml - Coilquest Editor"
    local size
    size=$(xdotool getwindowgeometry "$(main_window)" | awk '/Geometry/ { print $2 }')
    [ "$size" = 1024x700 ] || fail "the window is $size, not 1024x700"
    plan_click -6 -3
    until_shown 20 "the wall selected" outline_in -7 -5 -5 -1 "$RED"
    wait_for 10 "the wall's form" present selection 1021
    form_inside "a wall"
    insert_item_mode
    plan_click 3.5 3.5
    wait_for 10 "the item's form" present selection 1029
    form_inside "an item"
    menu 3 3  # Insert: Light
    plan_click 5 -5
    wait_for 10 "the light's form" present selection 1060
    form_inside "a light"
    menu 3 2  # Insert: Decoration
    plan_click -2 5
    wait_for 10 "the decoration's form" present selection 1043
    click_control selection 1043
    wait_for 10 "the static rotation's axis" present selection 1044
    choose selection 1048 End animation_is precession
    form_inside "a decoration turned and precessing"
    choose selection 1048 "Home Down" animation_is rotation
    form_inside "a decoration turned and rotating"

    # A field of the level form typed into, then a new level: the keyboard
    # is the plan's again, so Ctrl+V puts the decoration copied before into
    # the level, not its text into the field.
    main_keys ctrl+c
    type_text level 1027 5
    main_keys ctrl+n
    answer_save_question alt+d
    wait_title "Untitled - Coilquest Editor"
    key ctrl+v
    wait_title "*Untitled - Coilquest Editor"
}
# form_inside WHAT: the selection form fits its pane, and every control it
# shows lies within the pane.
form_inside() {
    sleep 1
    local pane form outside
    pane=($(rect selectionpane 0))
    form=($(rect selectionpane 1))
    [ "${form[2]}" -le "${pane[2]}" ] && [ "${form[3]}" -le "${pane[3]}" ] ||
        fail "$1: the form (${form[2]} x ${form[3]}) is larger than its pane (${pane[2]} x ${pane[3]})"
    outside=$(awk -v x="${pane[0]}" -v y="${pane[1]}" -v w="${pane[2]}" -v h="${pane[3]}" \
        '$1 == "selection" && ($3 < x || $4 < y || $3 + $5 > x + w || $4 + $6 > y + h) { print $2 }' \
        "$COILQUEST_EDITOR_CONTROLS" | tr '\n' ' ')
    [ -z "$outside" ] || { shot; fail "$1: fields outside the pane (${pane[*]}): $outside"; }
    shot
    keep_shot "$1"
}

# A level like desert.xml made from a new file with mouse and keys only: the
# floor's size and picture and a sky box from the level form, walls dragged
# out, items put down, a decoration raised to height 4 as a bar turning about
# the z axis, a second one precessing with a ring of four pillars round its
# post, a light; saved with Save As. The level
# tool finds those nodes in the file, and the game plays it: its picture
# shows the bar turned as far as the time says, in the fallback picture's
# magenta (new walls keep it) in the sky above the sand. Several fields are
# typed and one Enter stores them.
case_level_from_scratch() {
    [ -n "$PLAYER" ] && [ -n "$LEVEL_TOOL" ] || fail "needs the game and the level tool"
    local level="$WORK/Levels/dunes.xml"
    # The game's folder of its own (a link would keep the pictures' paths
    # from being stored relative to bin/).
    rm "$WORK/data" && cp -r "$DATA" "$WORK/data"
    start_x $SCREEN
    start_editor
    wait_editor
    wait_title "Untitled - Coilquest Editor"

    # The level form: a floor 24 x 24 of sand, the default sky box.
    type_text level 1000 24
    type_into level 1001 24
    click_control level 1002
    wait_for 20 "the picture's Open dialog" has_window '^Open$'
    focus "$(window_named '^Open$')"
    key ctrl+l
    xdotool type --delay 40 -- "$WORK/data/Textures/sand.jpg"
    sleep 1
    key Return
    wait_for 20 "the Open dialog to close" no_window '^Open$'
    click_control level 1023
    until_shown 20 "the sky box" preview_sky

    # Walls on both sides of the snake's start and behind it, two items
    # before it.
    create_wall_mode
    plan_drag -9 -3 -8 5
    until_shown 20 "the left wall" outline_in -9 -3 -8 5 "$RED"
    plan_drag 8 -3 9 5
    until_shown 20 "the right wall" outline_in 8 -3 9 5 "$RED"
    plan_drag -4 7 4 8
    until_shown 20 "the wall behind" outline_in -4 7 4 8 "$RED"
    menu 5 1  # Options: Select
    insert_item_mode
    plan_click 4.3 -2.7
    until_shown 20 "the first item" outline_in 4 -3 5 -2 "$RED"
    insert_item_mode
    plan_click -4.7 -2.7
    until_shown 20 "the second item" outline_in -5 -3 -4 -2 "$RED"

    # A bar ahead of the start: a decoration put where the plan is clicked,
    # its wall 6 x 0.6, at height 4, turning about the z axis at 60 degrees
    # a second.
    menu 3 2  # Insert: Decoration (a tool: the click places it)
    plan_click 0 -10
    until_shown 20 "the bar's decoration" marked 0 -10
    type_text selection 1021 6
    type_text selection 1022 0.6
    decoration_in_sight
    type_into selection 1042 4
    choose selection 1048 "Home Down" animation_is rotation
    type_text selection 1051 1
    type_text selection 1050 0
    type_into selection 1052 60
    shot
    keep_shot "rotating bar"

    # A post to the left at height 2.5, precessing 20 degrees off the
    # upright at 25 degrees a second.
    menu 3 2  # Insert: Decoration
    plan_click -8 -8
    until_shown 20 "the post's decoration" marked -8 -8
    marked 0 -10 && fail "the bar is still selected"
    type_text selection 1021 0.6
    type_text selection 1022 3
    decoration_in_sight
    type_into selection 1042 2.5
    choose selection 1048 End animation_is precession
    type_text selection 1053 20
    type_into selection 1052 25
    # Four pillars in a ring round the post: each a shape added to the
    # decoration (it comes selected on its own), made 0.6 x 0.6 and placed
    # within the decoration.
    local corner
    for corner in "1.5 1.5" "-1.5 1.5" "-1.5 -1.5" "1.5 -1.5"; do
        set -- $corner
        menu 3 4  # Insert: Shape in Decoration
        sleep 1
        until_shown 20 "a shape of the post on its own in the form" shape_offered
        type_text selection 1021 0.6
        type_text selection 1022 0.6
        type_text selection 1040 "$1"
        type_into selection 1041 "$2"
    done
    shot
    keep_shot "precessing post and its ring of pillars"

    # A light above the right of the field: the form offers its colours.
    menu 3 3  # Insert: Light
    plan_click 6 -6
    until_shown 20 "the light" marked 6 -6
    until_shown 20 "the light's colours in the form" light_offered

    save_as "$level"
    shot
    keep_shot "level saved"

    # What the level tool reads from the file.
    (cd "$WORK/bin" && "$LEVEL_TOOL" info ../Levels/dunes.xml) >"$WORK/info.txt" 2>&1 ||
        fail "coilquest_level info failed: $(cat "$WORK/info.txt")"
    local expected
    for expected in \
        '^Floor: *24 x 24, texture [0-9]+ \(\.\./data/Textures/sand\.jpg\)$' \
        '^Walls: *9 \(6 of them scenery outside the LevelGroupNode\)$' \
        '^Items: *2 ' \
        '^Lights: *1$' \
        '^Sky box: *\.\./data/CubeMaps/' \
        '^Scenery: *2 groups, 2 translations, 0 rotations, 0 matrix transformations, 1 animated rotations, 1 precessions$'; do
        grep -Eq "$expected" "$WORK/info.txt" || fail "coilquest_level info does not say '$expected':
$(cat "$WORK/info.txt")"
    done
    (cd "$WORK/bin" && "$LEVEL_TOOL" check ../Levels/dunes.xml) >"$WORK/check.txt" 2>&1 ||
        fail "coilquest_level check finds errors: $(cat "$WORK/check.txt")"
    # The decorations as made in the form.
    tr -s ' \n' ' ' <"$level" >"$WORK/level.txt"
    for expected in \
        '<CSGTranslation VX = "0.000000" VY = "4.000000" VZ = "-10.000000"' \
        '<CSGAnimRotation AxisX = "0.000000" AxisY = "0.000000" AxisZ = "1.000000" AngularSpeedDPS = "60.000000"' \
        '<CSGTranslation VX = "-8.000000" VY = "2.500000" VZ = "-8.000000"' \
        '<CSGAnimZPrecession DeclinationDeg = "20.000000" AngularSpeedDPS = "25.000000"' \
        'Width = "6.000000" Depth = "0.600000"' \
        'Width = "0.600000" Depth = "3.000000"' \
        'CenterX = "1.500000" CenterZ = "1.500000" Width = "0.600000" Depth = "0.600000"' \
        'CenterX = "-1.500000" CenterZ = "1.500000" Width = "0.600000" Depth = "0.600000"' \
        'CenterX = "-1.500000" CenterZ = "-1.500000" Width = "0.600000" Depth = "0.600000"' \
        'CenterX = "1.500000" CenterZ = "-1.500000" Width = "0.600000" Depth = "0.600000"'; do
        grep -qF "$expected" "$WORK/level.txt" || fail "no '$expected' in the level: $(cat "$level")"
    done

    # The game plays it. With a fixed frame time its picture is the same in
    # every run: 1.5 s in, the bar (60 degrees a second from lying flat)
    # stands upright in the sky above the middle of the field's far edge,
    # with the sky on both sides of it; the post shows to its left. Nothing
    # else there is magenta.
    (cd "$WORK/bin" && exec ./coilquest_player --windowed --level ../Levels/dunes.xml \
        --frames 94 --fixed-dt 16 --screenshot "$WORK/game.png" >"$WORK/game.txt" 2>&1)
    [ $? = 0 ] && [ -s "$WORK/game.png" ] || fail "the game did not play dunes.xml: $(cat "$WORK/game.txt")"
    convert "$WORK/game.png" "$WORK/shot.mpc"
    [ "$(identify -format '%wx%h' "$WORK/shot.mpc")" = 800x600 ] ||
        fail "the game's picture is not the default window's 800 x 600"
    local MAGENTA='r > 60 && b > 60 && g * 3 < r && g * 3 < b'
    at_least 372 62 22 88 "$MAGENTA" 0.2 || fail "no upright bar in the game's picture"
    at_most 330 112 35 16 "$MAGENTA" 0.02 && at_most 400 112 45 16 "$MAGENTA" 0.02 ||
        fail "the bar in the game's picture lies flat"
    at_least 228 120 30 60 "$MAGENTA" 0.1 || fail "no post in the game's picture"
    keep_shot "game"
}
# decoration_in_sight: the selection form shows a decoration's fields from
# its height to its animation's start angle.
decoration_in_sight() {
    in_sight selection 1054
    in_sight selection 1042
}
# animation_is rotation|precession: the form offers that animation's fields
# (a rotation's axis, a precession's declination) and not the other's.
animation_is() {
    shot
    case $1 in
    rotation) offered selection 1049 && not_offered selection 1053 ;;
    precession) offered selection 1053 && not_offered selection 1049 ;;
    esac
}
# shape_offered: the form edits one shape of a decoration: its place and size,
# not the decoration's height.
shape_offered() {
    in_sight selection 1042 && shot && not_offered selection 1042 && offered selection 1040
}
light_offered() { in_sight selection 1060 && shot && offered selection 1060; }

case_${CASE}
echo "ok ($CASE)"
