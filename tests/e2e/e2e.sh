#!/usr/bin/env bash
# End-to-end tests of coilquest_player under a private Xvfb screen.
#
#   e2e.sh CASE PLAYER MAKE_CAMPAIGN FIXTURES DATA
#
# COILQUEST_E2E_KEEP=DIR keeps the screenshots that passed their checks.
#
# The program runs in a fresh temporary tree bin/ Levels/ data/ (the font
# picture is copied from DATA/Fonts, or from $COILQUEST_E2E_FONT; the splash
# picture is a plain colour made here), full screen on a 1024 x 768 screen,
# with a fixed frame time. Keys come from xdotool; screenshots of the root
# window are checked for the colours of what must (not) be on screen.
set -uo pipefail

CASE=$1 PLAYER=$2 MAKE_CAMPAIGN=$3 FIXTURES=$4 DATA=$5
FONT=${COILQUEST_E2E_FONT:-$DATA/Fonts/characters.tga}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/cq_e2e_XXXXXX")
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# --- the working tree -------------------------------------------------------

export COILQUEST_PASSPHRASE=e2eTest1
export SDL_AUDIODRIVER=dummy
# The game's settings file lives in the test's own configuration folder.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
SETTINGS="$XDG_CONFIG_HOME/coilquest/coilquest.ini"
SPLASH_COLOUR='#3080e0'
mkdir -p "$WORK/bin" "$WORK/Levels" "$WORK/data/Fonts" "$WORK/data/Textures/Player Interface"
cp "$PLAYER" "$WORK/bin/coilquest_player"
[ -f "$FONT" ] || fail "the font picture $FONT is missing"
cp "$FONT" "$WORK/data/Fonts/characters.tga"
convert -size 400x200 "xc:$SPLASH_COLOUR" -type TrueColor BMP3:"$WORK/data/Textures/Player Interface/splash.bmp" ||
    fail "could not make the splash picture"

# make_campaign_of LEVEL.XML... : ../Levels/levelN.dat for each, goal 50, and game.dat
make_campaign_of() {
    local args=() n=1
    for level in "$@"; do
        args+=("../Levels/level$n.dat" "$FIXTURES/$level" 50)
        n=$((n + 1))
    done
    (cd "$WORK/bin" && "$MAKE_CAMPAIGN" ../Levels/game.dat "${args[@]}") || fail "make_campaign failed"
}

# --- X server, program, keys ------------------------------------------------

start_player() {
    (cd "$WORK/bin" && exec ./coilquest_player --fixed-dt 16 "$@" >"$WORK/out.txt" 2>&1) &
    APP_PID=$!
}

wait_window() {
    timeout 40 xdotool search --sync --onlyvisible --name '^Coilquest$' >"$WORK/window" 2>/dev/null ||
        fail "no window appeared"
}

# The program said nothing but that it has no settings file yet.
quiet_first_run() {
    ! grep -v '^coilquest_player: no settings file .* yet: the defaults are used$' "$WORK/out.txt" | grep -q .
}

# setting_is SECTION_KEY VALUE: the settings file holds "KEY = VALUE".
setting_is() {
    grep -qx "$1 = $2" "$SETTINGS" || fail "the settings file has no '$1 = $2':
$(cat "$SETTINGS" 2>/dev/null || echo '(no file)')"
}

# --- screenshots ------------------------------------------------------------

# Pixel conditions, awk expressions over r, g, b in 0..255.
WHITE='r > 204 && g > 204 && b > 204'
YELLOW='r > 153 && g > 153 && b < 77'
SPLASH='r > 28 && r < 68 && g > 108 && g < 148 && b > 204 && b < 244' # near #3080e0
LIT='r > 25 || g > 25 || b > 25'

ITEM='r > 200 && g > 110 && g < 190 && b > 100 && b < 170'  # an item's light red
BAR='r > 120 && r < 160 && g < 20 && b < 20'                # the selection's bar
ITEM_OR_BAR="($ITEM) || ($BAR)"
NOTE='r > 190 && r < 215 && g > 190 && g < 215 && b > 190 && b < 215'  # notes and the marks of a long list

# layout W H: where the menu puts its pieces in a window of W x H pixels
# (player/MenuLayout.cpp): the glyph size G, the row spacing SPACING, the
# banner (a 2 : 1 picture here) BANNER_X BANNER_Y BANNER_W BANNER_H, the
# title's first row TITLE_Y and item i's row ITEM_Y + SPACING * i, all
# counted from the top-left corner.
layout() {
    W=$1 H=$2
    local halves=$((W * 2 / 800 < H * 2 / 600 ? W * 2 / 800 : H * 2 / 600))
    G=$((8 * (halves > 2 ? halves : 2)))
    SPACING=$((G + 5 * G / 16))
    BANNER_H=$((H / 4 < (W - 2 * G) / 2 ? H / 4 : (W - 2 * G) / 2))
    BANNER_W=$((2 * BANNER_H)) BANNER_X=$(((W - 2 * BANNER_H) / 2)) BANNER_Y=$((G / 2))
    TITLE_Y=$((BANNER_Y + BANNER_H + G))
    ITEM_Y=$((TITLE_Y + SPACING + G / 2))
}
layout 1024 768

# The title of N glyphs in a colour, the rows of the items (each in its
# colour, or white on the selection's bar), all in a column centred on the
# screen whatever its width.
title_is() { at_least 0 $TITLE_Y $W $G "$2" "$(awk -v n="$1" -v g=$G -v w=$W 'BEGIN { print 0.04 * n * g / w }')"; }
item_shown() { at_least 0 $((ITEM_Y + SPACING * $1)) $W $G "$ITEM_OR_BAR" 0.005; }
no_item() { at_most 0 $((ITEM_Y + SPACING * $1)) $W $G "$ITEM_OR_BAR" 0.0005; }
# The banner centred at the top, nothing in the 40 pixels beside it.
splash_shown() {
    at_least $BANNER_X $BANNER_Y $BANNER_W $BANNER_H "$SPLASH" 0.95 &&
        at_most $((BANNER_X - 44)) 0 40 $((BANNER_Y + BANNER_H)) "$LIT" 0 &&
        at_most $((BANNER_X + BANNER_W + 4)) 0 40 $((BANNER_Y + BANNER_H)) "$LIT" 0
}
splash_gone() { at_most $BANNER_X $BANNER_Y $BANNER_W $BANNER_H "$SPLASH" 0.05; }
# Nothing drawn in the outer half glyph of the page: no line runs off it.
margins_clear() {
    local edge=$((G / 2))
    at_most 0 0 $edge $H "$LIT" 0 && at_most $((W - edge)) 0 $edge $H "$LIT" 0 &&
        at_most 0 $((H - edge)) $W $edge "$LIT" 0
}
# items_shown COUNT: rows 0 .. COUNT-1 each show an item, row COUNT none, and
# the selection's bar is among them; one pass over every fourth column.
items_shown() {
    convert "$WORK/shot.mpc" -crop "${W}x$(($1 * SPACING + G))+0+$ITEM_Y" +repage -sample 25%x100% -depth 8 txt:- \
        2>/dev/null |
        awk -v s=$SPACING -v g=$G -v n="$1" '
            NR > 1 {
                split($1, p, "[,:]"); row = int(p[2] / s)
                if (p[2] - row * s >= g) next
                i = index($0, "("); e = index($0, ")")
                split(substr($0, i + 1, e - i - 1), c, ","); r = c[1]; g_ = c[2]; b = c[3]
                all[row]++
                bar = r > 120 && r < 160 && g_ < 20 && b < 20
                item = r > 200 && g_ > 110 && g_ < 190 && b > 100 && b < 170
                if (bar || item) k[row]++
                if (bar) bars++
            }
            END {
                for (i = 0; i < n; i++) if (!all[i] || k[i] / all[i] < 0.005) exit 1
                if (k[n] / all[n] > 0.0005) exit 1
                exit !(bars > 4 * g)
            }'
}
# A menu: the splash, a white title of N glyphs, items 0 .. COUNT-1 with the
# selection's bar, nothing at the page's edges.
menu_shown() { # TITLE_GLYPHS ITEM_COUNT
    splash_shown && title_is "$1" "$WHITE" && items_shown "$2" && margins_clear
}

# The paused game's yellow message of N glyphs, centred 100 pixels (at
# 16-pixel glyphs) above the bottom.
message_row() { echo $((H - 100 * G / 16 - G)); }
message_shown() { at_least $(((W - G * $1) / 2)) "$(message_row)" $((G * $1)) $G "$YELLOW" 0.05; }
message_gone() { at_most 0 "$(message_row)" $W $G "$YELLOW" 0.001; }
# The score line at the bottom left and LIVES at the bottom right (shown with
# the messages too).
hud_shown() {
    local m=$((10 * G / 16))
    at_least $m $((H - m - G)) 300 $G "$WHITE" 0.03 && at_least $((W - m - 8 * G)) $((H - m - G)) $((8 * G)) $G "$WHITE" 0.03
}
# The last life lost: GAME OVER in yellow, above it nothing yellow, below it
# the final score and the key that goes on in white.
game_over_shown() {
    local bottom=$((H - 100 * G / 16 - G))
    at_least $(((W - 9 * G) / 2)) $((bottom - 2 * SPACING)) $((9 * G)) $G "$YELLOW" 0.05 &&
        at_least 0 $((bottom - SPACING)) $W $G "$WHITE" 0.01 && at_least 0 $bottom $W $G "$WHITE" 0.01 &&
        at_most 0 $((bottom - 3 * SPACING)) $W $G "$YELLOW" 0.001
}
# F10 over a game in progress asks first ("QUIT AND LOSE THE GAME?", Yes,
# No); F10 again quits.
quit_over_game() {
    key F10
    until_shown 20 "the quit question" menu_shown 23 2
    key F10
}

# --- the cases --------------------------------------------------------------

case_main_menu() {
    start_x
    start_player
    wait_window
    # Full screen, the splash top left, "MAIN MENU" and five items.
    until_shown 40 "main menu" menu_shown 9 6
    [ "$(xdotool getwindowgeometry "$(head -n 1 "$WORK/window")" | grep -o '[0-9]*x[0-9]*$')" = 1024x768 ] ||
        fail "not full screen"
    # Escape without a game keeps the menu.
    key Escape
    until_shown 20 "main menu after Escape" menu_shown 9 6
    # F4: an 800 x 600 window at (100, 100); F4 again: full screen.
    key F4
    for _ in $(seq 50); do
        xdotool getwindowgeometry "$(head -n 1 "$WORK/window")" >"$WORK/geometry"
        grep -q 'Position: 100,100' "$WORK/geometry" && grep -q 'Geometry: 800x600' "$WORK/geometry" && break
        sleep 0.2
    done
    grep -q 'Position: 100,100' "$WORK/geometry" && grep -q 'Geometry: 800x600' "$WORK/geometry" ||
        fail "F4 did not give an 800 x 600 window at (100, 100): $(cat "$WORK/geometry")"
    key F4
    until_shown 20 "main menu in full screen again" menu_shown 9 6
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "F10 ended with exit code $RC"
    quiet_first_run || fail "unexpected output"
}

case_new_game() {
    make_campaign_of open.xml open.xml
    start_x
    start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    key Return
    # "Choose Player Name:" as the title, the box below it, no items.
    name_entry() {
        title_is 19 "$WHITE" && at_least 0 $ITEM_Y $W $((3 * G)) "$ITEM" 0.005 &&
            at_most 0 $ITEM_Y $W $((3 * G)) "$BAR" 0 && splash_shown
    }
    until_shown 20 "name entry" name_entry
    xdotool type --delay 80 ABC
    key Return
    # The first of two levels, paused: "Level 1 - Press [SPACE] to start!".
    level_waiting() { splash_gone && message_shown 33 && hud_shown; }
    until_shown 40 "first level waiting for Space" level_waiting
    key space
    playing() { message_gone && hud_shown; }
    until_shown 20 "level playing after Space" playing
    key Escape
    # The menu of a running game: "End current Game", "Resume Game", ...
    until_shown 20 "menu over the running game" menu_shown 9 6
    key Escape
    # Closed over the game, the menu leaves it paused until the player's key,
    # which the plate names.
    until_shown 20 "game paused after Escape" paused_game
    key space
    until_shown 20 "game again after Space" playing
    quit_over_game
    wait_exit 30
    [ "$RC" = 0 ] || fail "F10 ended with exit code $RC"
    [ ! -e "$WORK/Levels/temp.dat" ] || fail "../Levels/temp.dat left behind"
    quiet_first_run || fail "unexpected output"
}

case_campaign_damaged() {
    start_x
    local variant
    for variant in flipped-bytes wrong-passphrase; do
        make_campaign_of open.xml
        local passphrase=$COILQUEST_PASSPHRASE
        if [ $variant = flipped-bytes ]; then
            printf 'DAMAGEDDAMAGED!!' | dd of="$WORK/Levels/level1.dat" bs=1 seek=80 conv=notrunc status=none
        else
            passphrase=otherPw8
        fi
        COILQUEST_PASSPHRASE=$passphrase start_player --campaign --name T
        wait_exit 30
        [ "$RC" = 0 ] || fail "$variant: exit code $RC"
        grep -qF "ERROR: Level file ../Levels/level1.dat seems to be corrupted!" "$WORK/out.txt" ||
            fail "$variant: no error message"
        [ ! -e "$WORK/Levels/temp.dat" ] || fail "$variant: ../Levels/temp.dat left behind"
    done
}

case_training_level_unreadable() {
    cp "$FIXTURES/broken.xml" "$WORK/Levels/broken.xml"
    start_x
    start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    key Down Return
    # "LOAD LEVEL" with "broken" and "Main Menu".
    until_shown 20 "level chooser" menu_shown 10 2
    key Return
    wait_exit 30
    [ "$RC" = 1 ] || fail "exit code $RC, not 1"
    # The chooser's levels are named by their path in the game's Levels folder.
    grep -qF "Il file della scena '$(cd "$WORK" && pwd -P)/Levels/broken.xml' non e' stato trovato, l'applicazione verra' chiusa" \
        "$WORK/out.txt" || fail "no level message"
}

case_autopilot_game_over() {
    make_campaign_of deadly.xml
    start_x
    start_player --campaign --name AUTO --autopilot
    wait_window
    for _ in $(seq 900); do
        [ -e "$WORK/bin/high_scores.dat" ] && break
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended early"
        sleep 0.1
    done
    [ -e "$WORK/bin/high_scores.dat" ] || fail "no high_scores.dat after 90 s"
    # "HIGH SCORES": the new row (selected) and "Main Menu".
    until_shown 20 "high-score list" menu_shown 11 2
    [ "$(stat -c %s "$WORK/bin/high_scores.dat")" = 24 ] || fail "high_scores.dat is not one 24-byte record"
    [ "$(head -c 5 "$WORK/bin/high_scores.dat" | od -An -tx1 | tr -d ' ')" = 4155544f00 ] ||
        fail "the record does not hold the name AUTO"
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "F10 ended with exit code $RC"
}

# --bench gives the frame times and, drawn at the same size after the game's
# frames, the calibration frame and the frames' ratio to it.
case_bench() {
    cp "$FIXTURES/open.xml" "$WORK/Levels/open.xml"
    start_x
    (cd "$WORK/bin" && exec ./coilquest_player --bench --fixed-dt 16 --frames 150 --autopilot \
        --level ../Levels/open.xml >"$WORK/out.txt" 2>&1) &
    APP_PID=$!
    wait_exit 120
    [ "$RC" = 0 ] || fail "the bench run ended with exit code $RC: $(cat "$WORK/out.txt")"
    local line
    line=$(grep '^bench: ' "$WORK/out.txt") || fail "no bench line: $(cat "$WORK/out.txt")"
    awk -v line="$line" 'BEGIN {
        n = split(line, f, " ")
        for (i = 2; i <= n; i++) { split(f[i], kv, "="); v[kv[1]] = kv[2] }
        ratio = v["render_ms_median"] / v["calib_ms"]
        ok = v["frames"] == 150 && v["calib_ms"] > 0 && v["floor_ratio"] > 0 &&
             (v["floor_ratio"] - ratio) ^ 2 < 0.0001 + 0.0001 * ratio ^ 2
        exit !ok
    }' || fail "the bench line does not hold its calibration: $line"
}

# Two runs of the program: what the first one chose through the menus (the
# name, the skill, the input mode, a rebound key, the volumes) is in the
# settings file and in force in the second; a damaged file gives the defaults.
case_settings_kept() {
    make_campaign_of open.xml open.xml
    start_x
    start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    key Return
    xdotool type --delay 80 ZOE
    key Return
    level_waiting() { splash_gone && message_shown 33 && hud_shown; }
    until_shown 40 "first level waiting" level_waiting
    # End the game: the Options page then offers the skill.
    key Escape
    until_shown 20 "menu over the game" menu_shown 9 6
    key Return
    until_shown 20 "the question of End current Game" menu_shown 13 2
    key Up Return                          # Yes, end it
    until_shown 20 "main menu" menu_shown 9 6
    # Options: Input mode, Change player name, Skill Level, Controls, Sound, Display, Main Menu.
    key Down Down Return
    until_shown 20 "options" menu_shown 7 7
    key Return Down Return               # Input mode: Relative, back to Options
    key Down Down Return Down Down Return  # Skill Level: Hard, back to Options
    key Down Down Down Return            # Controls
    # Sixteen items, all on a screen 768 pixels high.
    until_shown 20 "controls" menu_shown 8 16
    key Down Down Down Down Down Down Return p  # Start / pause takes P
    key Up Up Up Up Up Up Up Return        # Back to Options
    key Down Down Down Down Return         # Sound
    until_shown 20 "sound page" menu_shown 5 4
    key Left Left Down Right               # effects 60 %, music 70 %
    for _ in $(seq 50); do grep -q '^music_volume = 70$' "$SETTINGS" 2>/dev/null && break; sleep 0.1; done
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "first run: exit code $RC"
    setting_is name ZOE
    setting_is skill hard
    setting_is input relative
    setting_is pause P
    setting_is effects_volume 60
    setting_is music_volume 70
    quiet_first_run || fail "first run: unexpected output"

    # The second run knows the name (no name box) and starts with P, which
    # the waiting message names: "Level 1 - Press [P] to start!".
    start_player
    wait_window
    until_shown 40 "main menu, second run" menu_shown 9 6
    key Return
    level_waiting() {
        splash_gone && message_shown 29 && hud_shown &&
            at_most $(((W - 33 * G) / 2)) "$(message_row)" $((2 * G)) $G "$YELLOW" 0.001
    }
    until_shown 20 "level waiting without a name box" level_waiting
    key space                              # no longer the start key
    sleep 0.5
    until_shown 5 "Space does not start" level_waiting
    key p
    playing() { message_gone && hud_shown; }
    until_shown 20 "P starts the level" playing
    key m                                  # mute, kept with the rest
    for _ in $(seq 50); do grep -q '^muted = yes$' "$SETTINGS" 2>/dev/null && break; sleep 0.1; done
    quit_over_game
    wait_exit 30
    [ "$RC" = 0 ] || fail "second run: exit code $RC"
    [ ! -s "$WORK/out.txt" ] || fail "second run: unexpected output"
    setting_is muted yes
    setting_is name ZOE
    setting_is skill hard
    setting_is input relative
    setting_is pause P
    setting_is effects_volume 60

    # Damaged lines cost only themselves: the name is kept (no name box), P
    # still starts, the first change (M) keeps them in the file, as comments,
    # with everything else, and one line names them.
    sed -i -e 's/^\[sound\]$/[sound/' -e 's/^\[player\]$/[player]\nskill hard/' "$SETTINGS"
    printf '\x7fELF\x02\x01\n[future]\nshade = blue\n' >>"$SETTINGS"
    start_player
    wait_window
    until_shown 40 "main menu over a damaged file" menu_shown 9 6
    key Return
    until_shown 20 "level waiting without a name box, damaged file" level_waiting
    key m                                  # unmute: the first change
    for _ in $(seq 50); do grep -q '^muted = no$' "$SETTINGS" 2>/dev/null && break; sleep 0.1; done
    quit_over_game
    wait_exit 30
    [ "$RC" = 0 ] || fail "damaged file: exit code $RC"
    [ "$(wc -l <"$WORK/out.txt")" = 1 ] && grep -q "$SETTINGS: not taken, kept in the file: line 4: no '='" "$WORK/out.txt" ||
        fail "damaged file: not one line about it: $(cat "$WORK/out.txt")"
    setting_is muted no
    setting_is name ZOE
    setting_is skill hard
    setting_is pause P
    setting_is effects_volume 60
    setting_is music_volume 70
    grep -qx '# not understood: skill hard' "$SETTINGS" || fail "the damaged line is not kept"
    setting_is shade blue
    grep -q '^\[sound\]$' "$SETTINGS" || fail "the section [sound] is not written whole"
}

# window_is WxH [X,Y]: the window's size (and place), waited for.
window_is() {
    for _ in $(seq 50); do
        xdotool getwindowgeometry "$(head -n 1 "$WORK/window")" >"$WORK/geometry"
        grep -q "Geometry: $1\$" "$WORK/geometry" && { [ -z "${2:-}" ] || grep -q "Position: $2 " "$WORK/geometry"; } &&
            return 0
        sleep 0.2
    done
    fail "the window is not $1 ${2:-}: $(cat "$WORK/geometry")"
}

# The Display page's window size is kept: the next run starts in that
# window, F4 still goes to full screen and back to it.
case_display_kept() {
    start_x
    start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    window_is 1024x768
    # Options: Input mode, Skill Level, Controls, Sound, Display, Main Menu.
    key Down Down Return Down Down Down Down Return
    until_shown 20 "display page" menu_shown 7 4
    key Down Left                          # 800 x 600 -> 640 x 480, a window
    window_is 640x480
    for _ in $(seq 50); do grep -q '^window_width = 640$' "$SETTINGS" 2>/dev/null && break; sleep 0.1; done
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "first run: exit code $RC"
    setting_is fullscreen no
    setting_is window_width 640
    setting_is window_height 480

    start_player
    wait_window
    window_is 640x480
    key F4
    window_is 1024x768
    key F4
    window_is 640x480 100,100
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "second run: exit code $RC"
    setting_is fullscreen no
    [ ! -s "$WORK/out.txt" ] || fail "unexpected output"

    # A window larger than the screen opens as large as the screen.
    sed -i -e 's/^window_width = .*/window_width = 5000/' -e 's/^window_height = .*/window_height = 4000/' "$SETTINGS"
    start_player
    wait_window
    window_is 1024x768
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "a window larger than the screen: exit code $RC"
}

# still_running SECONDS: the program is still there after SECONDS.
still_running() {
    sleep "$1"
    kill -0 "$APP_PID" 2>/dev/null || { wait "$APP_PID"; fail "the program ended (exit code $?)"; }
}

# While the Controls page waits for a key, F4 and F10 are refused as keys
# and do nothing else: no window, no "fullscreen = no" kept, no quitting.
case_capture_keys() {
    start_x
    start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    key Down Down Return Down Down Return
    until_shown 20 "controls" menu_shown 8 16
    key Return F4
    sleep 1.5
    window_is 1024x768
    until_shown 5 "controls after F4 while waiting for a key" menu_shown 8 16
    [ ! -e "$SETTINGS" ] || ! grep -q '^fullscreen = no$' "$SETTINGS" || fail "F4 while waiting for a key kept fullscreen = no"
    key Return F10
    still_running 1.5
    until_shown 5 "controls after F10 while waiting for a key" menu_shown 8 16
    # Not waiting any more: F10 quits.
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "F10 ended with exit code $RC"
}

# paused_shown: the paused game's plate, "PAUSED - Press [SPACE] to go on",
# its first and last glyphs too; paused_game: that and no menu.
paused_shown() {
    local left=$(((W - 31 * G) / 2)) row
    row=$(message_row)
    message_shown 31 && at_least $left "$row" $((2 * G)) $G "$YELLOW" 0.03 &&
        at_least $((left + 29 * G)) "$row" $((2 * G)) $G "$YELLOW" 0.03
}
paused_game() { splash_gone && paused_shown; }

# Resume Game goes on with the game as it was; the paused game names its
# key; No and Escape on F10's question go back to the game, not the menu.
case_resume_and_quit_question() {
    cp "$FIXTURES/open.xml" "$WORK/Levels/open.xml"
    start_x
    start_player --level ../Levels/open.xml
    wait_window
    level_waiting() { splash_gone && message_shown 23; }
    until_shown 40 "level waiting" level_waiting
    key space
    playing() { splash_gone && message_gone && hud_shown; }
    until_shown 20 "level playing" playing
    key Escape
    until_shown 20 "menu over the game" menu_shown 9 6
    key Down Return                       # Resume Game
    until_shown 20 "playing after Resume Game" playing
    sleep 1
    until_shown 2 "still playing a second later" playing
    key Escape
    until_shown 20 "menu over the game" menu_shown 9 6
    key Escape
    until_shown 20 "paused after Escape, naming Space" paused_game
    key space
    until_shown 20 "playing after Space" playing
    key F10
    until_shown 20 "the quit question" menu_shown 23 2
    key Escape
    until_shown 20 "back in the game after Escape on the question" paused_game
    key F10
    until_shown 20 "the quit question again" menu_shown 23 2
    key Return                            # No (selected)
    until_shown 20 "back in the game after No" paused_game
    # Asked from the menu, No goes back to the menu.
    key Escape
    until_shown 20 "menu over the game" menu_shown 9 6
    key F10
    until_shown 20 "the quit question over the menu" menu_shown 23 2
    key Return
    until_shown 20 "the menu again after No" menu_shown 9 6
    quit_over_game
    wait_exit 30
    [ "$RC" = 0 ] || fail "exit code $RC"
}

# F4 on the Display page: the page says what the window is.
case_display_f4() {
    start_x
    start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    key Down Down Return Down Down Down Down Return
    until_shown 20 "display page" menu_shown 7 4
    # "Full screen (F4): on" or "off": glyph 20 of the first item is the last
    # "f" of "off". The widest item, "Window size: 800 x 600", and the
    # marker make the column 24 glyphs wide, centred.
    off_glyph() { at_least "$1" "$2" $G $G "$WHITE" 0.05; }
    layout 800 600
    key F4
    window_is 800x600 100,100
    off_shown() { off_glyph $((100 + (W - 24 * G) / 2 + 22 * G)) $((100 + ITEM_Y)); }
    until_shown 20 "display page in a window: full screen off" off_shown
    layout 1024 768
    key F4
    window_is 1024x768
    on_shown() { menu_shown 7 4 && ! off_glyph $(((W - 24 * G) / 2 + 22 * G)) $ITEM_Y; }
    until_shown 20 "display page in full screen: on" on_shown
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "exit code $RC"
}

# F12 saves the frame as a PNG in the pictures folder (user-dirs.dirs names
# it) and a line names the file; the game goes on.
case_screenshot_key() {
    mkdir -p "$XDG_CONFIG_HOME"
    printf 'XDG_PICTURES_DIR="$HOME/Shots"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
    start_x
    start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    shot
    local before
    before=$(share 0 $((768 - 60)) 500 60 "$WHITE")
    key F12
    local saved=""
    for _ in $(seq 50); do
        saved=$(ls "$HOME/Shots"/coilquest-*.png 2>/dev/null | head -n 1)
        [ -n "$saved" ] && break
        sleep 0.1
    done
    [ -n "$saved" ] || fail "F12 saved no picture in \$HOME/Shots"
    # The notice at the foot of the window: white letters on a dark plate.
    shot
    at_least 0 $((768 - 60)) 500 60 "$WHITE" "$(awk -v b="$before" 'BEGIN { print b + 0.015 }')" ||
        fail "no notice at the foot of the window"
    keep_shot notice
    [ "$(identify -format '%w x %h' "$saved")" = "1024 x 768" ] || fail "the picture is not the window's size"
    # The picture is the menu, not a black frame: its splash colour shows.
    local blue
    blue=$(convert "$saved" -fill black +opaque "$SPLASH_COLOUR" -fill white -opaque "$SPLASH_COLOUR" \
        -format '%[fx:mean]' info:)
    awk -v b="$blue" 'BEGIN { exit !(b > 0.01) }' || fail "the picture holds none of the menu's splash ($blue)"
    grep -q "screenshot saved as $saved" "$WORK/out.txt" || fail "no line names the file"
    key F12
    for _ in $(seq 50); do [ "$(ls "$HOME/Shots" | wc -l)" -ge 2 ] && break; sleep 0.1; done
    [ "$(ls "$HOME/Shots" | wc -l)" -ge 2 ] || fail "a second F12 did not save a second picture"
    # The notice goes after a few seconds, though nothing else moves on the menu.
    sleep 5
    shot
    at_least 0 $((768 - 40)) 500 40 "$WHITE" "$(awk -v b="$before" 'BEGIN { print b + 0.02 }')" &&
        fail "the notice stays over the still menu"
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "exit code $RC"
}

# --windowed: the 800 x 600 window --help names, whatever size is kept;
# the kept size stays in the file.
case_windowed_size() {
    mkdir -p "$(dirname "$SETTINGS")"
    printf '[display]\nfullscreen = yes\nwindow_width = 640\nwindow_height = 480\n' >"$SETTINGS"
    start_x
    grep -q 'start in an 800 x 600 window' <("$WORK/bin/coilquest_player" --help) || fail "--help does not name 800 x 600"
    start_player --windowed
    wait_window
    window_is 800x600
    sleep 2
    key m                                  # a change that writes the file
    for _ in $(seq 50); do grep -q '^muted = yes$' "$SETTINGS" 2>/dev/null && break; sleep 0.1; done
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "exit code $RC"
    setting_is muted yes
    setting_is fullscreen yes
    setting_is window_width 640
    setting_is window_height 480
}

# --frames N ends a run on the real clock also while a still menu draws
# only when it changes (the end of a campaign shows the high scores).
case_frames_real_time() {
    start_x
    local started=$SECONDS
    (cd "$WORK/bin" && exec ./coilquest_player --frames 300 >"$WORK/out.txt" 2>&1) &
    APP_PID=$!
    wait_exit 25
    [ "$RC" = 0 ] || fail "exit code $RC"
    echo "300 frames on the real clock in $((SECONDS - started)) s"
}

# raw_level FROM TO: the loudest and the quietest 0.25 s window (RMS of the
# 16-bit stereo samples) and the largest sample of bytes FROM..TO of the mix.
raw_level() {
    tail -c +"$(($1 + 1))" "$WORK/mix.raw" | head -c "$(($2 - $1))" | od -An -v -td2 -w2 |
        awk 'BEGIN { w = 22050; lo = -1 }
             { v = $1 + 0; s += v * v; n++; a = v < 0 ? -v : v; if (a > peak) peak = a
               if (n == w) { r = sqrt(s / n); if (r > hi) hi = r; if (lo < 0 || r < lo) lo = r; s = 0; n = 0 } }
             END { printf "%d %d %d\n", hi, lo, peak }'
}

# The mix the game sends to the sound card, captured with SDL's disk audio
# driver: the cues and the menu's music at start-up never reach full scale;
# in play the level's music sounds in every quarter second, between cues
# too; after M the output is silent.
case_music_mix() {
    mkdir -p "$WORK/data/music" "$WORK/data/sounds"
    cp "$DATA"/music/*.ogg "$WORK/data/music/" && cp -r "$DATA"/sounds/* "$WORK/data/sounds/" ||
        fail "could not copy the music and the cues"
    cp "$FIXTURES/open.xml" "$WORK/Levels/open.xml"
    start_x
    # Started on the main menu: the start-up and menu-open cues sound together.
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/mix.raw" start_player
    wait_window
    until_shown 40 "main menu" menu_shown 9 6
    sleep 1
    key Down Return
    until_shown 20 "level chooser" menu_shown 10 2
    key Return
    level_waiting() { splash_gone && message_shown 23; }
    until_shown 40 "level waiting" level_waiting
    key space
    sleep 3
    local playing muted quiet_end
    playing=$(stat -c %s "$WORK/mix.raw")
    key m
    sleep 0.5
    muted=$(stat -c %s "$WORK/mix.raw")
    sleep 2
    quiet_end=$(stat -c %s "$WORK/mix.raw")
    quit_over_game
    wait_exit 30
    [ "$RC" = 0 ] || fail "exit code $RC"
    # 44100 frames of two 16-bit samples a second.
    local second=176400 play mute all
    [ "$playing" -gt $((3 * second)) ] || fail "only $playing bytes of sound before M"
    read -r -a play <<<"$(raw_level $((playing - 2 * second)) "$playing")"
    read -r -a mute <<<"$(raw_level "$muted" "$quiet_end")"
    read -r -a all <<<"$(raw_level 0 "$quiet_end")"
    echo "playing: loudest window RMS ${play[0]}, quietest ${play[1]}; after M: peak ${mute[2]}; whole run: peak ${all[2]}"
    [ "${play[1]}" -ge 300 ] || fail "a quarter second of play is (nearly) silent: RMS ${play[1]}"
    [ "${mute[2]}" = 0 ] || fail "not silent after M: peak ${mute[2]}"
    [ "${all[2]}" -lt 32767 ] || fail "the mix reaches full scale"
    grep -qx 'muted = yes' "$SETTINGS" || fail "the mute is not kept"
}

# Another window takes the keyboard: the game in play pauses, and it stays
# paused when the keyboard comes back, until the player's pause key.
case_focus_lost() {
    cp "$FIXTURES/open.xml" "$WORK/Levels/open.xml"
    start_x
    start_player --level ../Levels/open.xml
    wait_window
    local game_window
    game_window=$(head -n 1 "$WORK/window")
    level_waiting() { splash_gone && message_shown 23; }
    until_shown 40 "level waiting" level_waiting
    key space
    playing() { message_gone && hud_shown; }
    until_shown 20 "level playing" playing
    # A second window (the game's own, in a window) takes the focus.
    (cd "$WORK/bin" && exec ./coilquest_player --windowed >"$WORK/other.txt" 2>&1) &
    local other_pid=$!
    local other
    for _ in $(seq 100); do
        other=$(xdotool search --onlyvisible --name '^Coilquest$' 2>/dev/null | grep -vx "$game_window" | head -n 1)
        [ -n "$other" ] && break
        sleep 0.2
    done
    [ -n "$other" ] || fail "the second window did not appear"
    xdotool windowfocus --sync "$other"
    until_shown 20 "the game paused when the focus left" paused_shown
    kill "$other_pid"
    wait "$other_pid" 2>/dev/null
    xdotool windowfocus --sync "$game_window"
    sleep 1
    until_shown 5 "still paused with the focus back" paused_shown
    key space
    until_shown 20 "playing again after Space" playing
    # Hidden and shown again: paused.
    xdotool windowunmap --sync "$game_window"
    sleep 0.5
    xdotool windowmap --sync "$game_window"
    until_shown 20 "the game paused while hidden" paused_shown
    key space
    until_shown 20 "playing after Space" playing
    quit_over_game
    wait_exit 30
    [ "$RC" = 0 ] || fail "exit code $RC"
}

# In a 640 x 480 window every page keeps within the page: the longest items
# whole and centred, the settings path wrapped, the help page scrolled.
case_small_window() {
    start_x 640x480x24
    layout 640 480
    start_player
    wait_window
    until_shown 40 "main menu at 640 x 480" menu_shown 9 6
    key Down Down Return
    # Input mode, Skill Level, Controls, Sound, Display, Main Menu; the
    # settings file's path in three lines along the bottom.
    options() { menu_shown 7 6 && at_least 0 $((H - G - 3 * SPACING)) $W $((3 * SPACING)) "$NOTE" 0.005; }
    until_shown 20 "options" options
    key Return
    # "Classic (Up, Down, Left, Right)": 33 glyphs with the marker, centred
    # from x = 56 to 584.
    long_items() {
        menu_shown 10 3 && at_least 500 $ITEM_Y 80 $G "$WHITE" 0.03 &&
            at_least 440 $((ITEM_Y + SPACING)) 80 $G "$ITEM" 0.03
    }
    until_shown 20 "input mode" long_items
    key Escape Escape Down Down Down Down Return
    # Help: more rows than fit. Twelve rows show from the second slot on, the
    # fourteenth slot says there are more below.
    slot() { echo $((ITEM_Y + SPACING * $1)); }
    help_top() {
        splash_shown && title_is 4 "$WHITE" && margins_clear || return 1
        local i
        for i in $(seq 1 12); do item_shown $i || return 1; done
        at_least 0 "$(slot 1)" $W $G "$BAR" 0.3 && at_least 0 "$(slot 13)" 200 $G "$NOTE" 0.01 &&
            at_most 0 "$(slot 0)" $W $G "$LIT" 0
    }
    until_shown 20 "help, its top" help_top
    key Up
    # Its end: the mark above, "Main Menu" selected in the last row shown.
    help_end() {
        splash_shown && margins_clear && at_least 0 "$(slot 0)" 200 $G "$NOTE" 0.01 &&
            at_least 0 "$(slot 12)" $W $G "$BAR" 0.3 && at_most 0 "$(slot 13)" $W $G "$LIT" 0
    }
    until_shown 20 "help, its end" help_end
    # The wheel goes back up the list, one item a step.
    xdotool click --repeat 30 --delay 30 4
    until_shown 20 "help, its top again after the wheel" help_top
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "F10 ended with exit code $RC"
}

# Every page at a size, looked at (COILQUEST_E2E_KEEP keeps the pictures):
# the menu's pages, the name box, a level waiting, a life lost, GAME OVER
# with the score, the high-score list with the new row.
pages_at() {
    local size=$1
    make_campaign_of deadly.xml
    cp "$FIXTURES/open.xml" "$WORK/Levels/open.xml"
    start_x "${size}x24"
    layout "${size%x*}" "${size#*x}"
    start_player
    wait_window
    until_shown 40 "$size main menu" menu_shown 9 6
    key Down Down Return
    until_shown 20 "$size options" menu_shown 7 6
    key Return
    until_shown 20 "$size input mode" menu_shown 10 3
    key Escape Down Return
    until_shown 20 "$size skill" menu_shown 17 5
    key Escape Down Down Return
    until_shown 20 "$size controls" menu_shown 8 16
    key Escape Down Down Down Return
    until_shown 20 "$size sound" menu_shown 5 4
    key Escape Down Down Down Down Return
    until_shown 20 "$size display" menu_shown 7 4
    key Escape Escape Down Return
    until_shown 20 "$size level chooser" menu_shown 10 2
    key Escape Down Down Down Return
    until_shown 20 "$size high scores, none yet" menu_shown 11 1
    key Escape Down Down Down Down Return
    help() { splash_shown && title_is 4 "$WHITE" && item_shown 0 && margins_clear; }
    until_shown 20 "$size help" help
    key Escape Return
    name_entry() { title_is 19 "$WHITE" && at_least 0 $ITEM_Y $W $((3 * G)) "$ITEM" 0.005 && margins_clear; }
    until_shown 20 "$size name entry" name_entry
    xdotool type --delay 80 NINELETTR
    key Return
    level_waiting() { splash_gone && message_shown 33 && hud_shown; }
    until_shown 40 "$size level waiting" level_waiting
    # The snake starts walled in: each Space loses a life at once.
    key space
    until_shown 20 "$size a life lost" message_shown 41
    key space
    until_shown 20 "$size the second life lost" message_shown 41
    key space
    until_shown 20 "$size game over" game_over_shown
    key space
    until_shown 20 "$size the new high score" menu_shown 11 2
    key F10
    wait_exit 30
    [ "$RC" = 0 ] || fail "$size: F10 ended with exit code $RC"
}
case_pages_800x600() { pages_at 800x600; }
case_pages_1280x1024() { pages_at 1280x1024; }

"case_$CASE"
echo "ok ($CASE)"
