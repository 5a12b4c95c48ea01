#!/usr/bin/env bash
# The Debian package as a player gets it: built with CPack from the build
# tree, checked with lintian, desktop-file-validate and appstreamcli,
# unpacked into a scratch root (dpkg -x), and its programs run from another
# folder with a HOME of their own while the unpacked root is read-only:
#
# - the game's autopilot plays the first campaign level (a screenshot that
#   shows the level with its textures), then the whole campaign to its end
#   (a high score stored under $XDG_DATA_HOME);
# - the editor opens a bundled level and saves a copy to HOME;
# - the level tool checks every bundled level and the campaign.
#
# The unpacked root is unchanged after the run (a listing of every path with
# its mode, owner, size and checksum, before and after). Run as root, the
# programs run as the user nobody, for whom the root (owned by root) is
# read-only; run as anyone else, the root's write permissions are taken away.
#
#   package_test.sh BUILD_DIR SOURCE_DIR
#
# COILQUEST_E2E_KEEP=DIR keeps the screenshots that passed their checks.
set -uo pipefail

BUILD=$1 SRC=$2
CASE=package
WORK=$(mktemp -d "${TMPDIR:-/tmp}/cq_package_XXXXXX")
# shellcheck source=../e2e/lib.sh
source "$SRC/tests/e2e/lib.sh"

ROOT="$WORK/root"
# The unpacked root is made read-only below: writable again before it goes.
trap 'chmod -R u+w "$ROOT" 2>/dev/null; cleanup' EXIT
LIT='r > 25 || g > 25 || b > 25'
GAME_ROOT="$ROOT/usr/share/games/coilquest"
PROGRAMS="$ROOT/usr/games"
USER_HOME="$WORK/home"
ELSEWHERE="$WORK/elsewhere"  # the folder the programs are started in
PLAY_TMP="$WORK/tmp"
mkdir -p "$WORK/pkg" "$USER_HOME" "$ELSEWHERE" "$PLAY_TMP"
if [ "$(id -u)" = 0 ]; then
    chmod 755 "$WORK"
    chown 65534:65534 "$USER_HOME" "$ELSEWHERE" "$PLAY_TMP"
fi

# as_user COMMAND...: runs a command as the player: nobody when this script
# runs as root (the unpacked root is then not writable for it), else as the
# caller. The environment is the player's own: no XDG variables, so the
# programs take the folders under HOME.
user_command() {
    USER_COMMAND=(env -i PATH=/usr/bin:/bin HOME="$USER_HOME" DISPLAY="${DISPLAY:-}" TMPDIR="$PLAY_TMP"
                  SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory LANG=C.UTF-8 "$@")
    if [ "$(id -u)" = 0 ]; then
        USER_COMMAND=(setpriv --reuid=65534 --regid=65534 --clear-groups "${USER_COMMAND[@]}")
    fi
}
as_user() {
    user_command "$@"
    "${USER_COMMAND[@]}"
}
# in_elsewhere COMMAND...: as_user, started in a folder that is not the game's.
in_elsewhere() { (cd "$ELSEWHERE" && as_user "$@"); }
# start_elsewhere COMMAND...: the same in the background, its output in
# $WORK/out.txt; APP_PID is the program's own process.
start_elsewhere() {
    user_command "$@"
    (cd "$ELSEWHERE" && exec "${USER_COMMAND[@]}" >"$WORK/out.txt" 2>&1) &
    APP_PID=$!
}

# listing: every path of the unpacked root with its mode, owner, size and checksum.
listing() {
    (cd "$ROOT" && find . -printf '%M %u %g %s %p\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# --- the package -------------------------------------------------------------------

echo "== building the package"
(cd "$WORK/pkg" && cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.txt" 2>&1) ||
    fail "cpack failed: $(tail -n 20 "$WORK/cpack.txt")"
DEB=$(ls "$WORK"/pkg/coilquest_*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || fail "no coilquest_*.deb was made: $(tail -n 20 "$WORK/cpack.txt")"
VERSION=$(dpkg-deb -f "$DEB" Version)
[ "$(dpkg-deb -f "$DEB" Section)" = games ] || fail "the package is not in section games"
dpkg-deb -f "$DEB" Depends | grep -q 'libsdl2-mixer' || fail "the dependencies were not found from the libraries"

echo "== lintian"
lintian --tag-display-limit 0 "$DEB" >"$WORK/lintian.txt" 2>&1
cat "$WORK/lintian.txt"
grep -q '^E: ' "$WORK/lintian.txt" && fail "lintian reports errors"

echo "== unpacking into $ROOT"
dpkg -x "$DEB" "$ROOT" || fail "dpkg -x failed"
for program in coilquest_player coilquest_editor coilquest_level; do
    [ -x "$PROGRAMS/$program" ] || fail "$program is not in /usr/games"
done
for page in man6/coilquest_player.6.gz man6/coilquest_editor.6.gz man1/coilquest_level.1.gz; do
    [ -s "$ROOT/usr/share/man/$page" ] || fail "no manual page $page"
done
[ -s "$ROOT/usr/share/doc/coilquest/copyright" ] && [ -s "$ROOT/usr/share/doc/coilquest/changelog.gz" ] ||
    fail "no copyright or changelog"
desktop-file-validate "$ROOT"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$ROOT"/usr/share/metainfo/*.metainfo.xml >"$WORK/appstream.txt" 2>&1 ||
    fail "appstreamcli validate: $(cat "$WORK/appstream.txt")"
# Every menu entry's icon at every size, each picture as large as its folder says.
for desktop in "$ROOT"/usr/share/applications/*.desktop; do
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for size in 16 22 24 32 48 64 128 256; do
        file="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
        [ "$(identify -format '%wx%h' "$file" 2>/dev/null)" = "${size}x${size}" ] ||
            fail "$icon is not a ${size}x${size} picture in the hicolor theme"
    done
    exec_line=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$PROGRAMS/$exec_line" ] || fail "$desktop starts $exec_line, which is not in /usr/games"
done

# The versions the programs print are the package's.
[ "$(in_elsewhere "$PROGRAMS/coilquest_player" --version)" = "Coilquest $VERSION" ] ||
    fail "coilquest_player --version does not print $VERSION"
[ "$(in_elsewhere "$PROGRAMS/coilquest_editor" --version)" = "Coilquest Editor Version $VERSION" ] ||
    fail "coilquest_editor --version does not print $VERSION"
[ "$(in_elsewhere "$PROGRAMS/coilquest_level" --version)" = "coilquest_level $VERSION" ] ||
    fail "coilquest_level --version does not print $VERSION"

# --- read-only -------------------------------------------------------------------------

chmod -R a-w "$ROOT"
as_user sh -c "touch '$GAME_ROOT/written' 2>/dev/null" && fail "the unpacked root is writable for the programs"
listing >"$WORK/before.txt"

# --- the level tool -----------------------------------------------------------------------

echo "== the level tool"
in_elsewhere "$PROGRAMS/coilquest_level" check --strict "$GAME_ROOT"/Levels/*.xml >"$WORK/out.txt" 2>&1 ||
    fail "the bundled levels do not pass the check (their pictures are found in the installed game)"
[ "$(grep -c ': ok$' "$WORK/out.txt")" = "$(ls "$GAME_ROOT"/Levels/*.xml | wc -l)" ] ||
    fail "not every level was checked: $(cat "$WORK/out.txt")"
in_elsewhere "$PROGRAMS/coilquest_level" campaign list >"$WORK/out.txt" 2>&1 ||
    fail "the installed campaign does not decrypt: $(cat "$WORK/out.txt")"
grep -q "^$GAME_ROOT/Levels/game.dat: 6 levels$" "$WORK/out.txt" ||
    fail "campaign list did not read the installed game.dat: $(cat "$WORK/out.txt")"
# The installed campaign is the package's: the tool does not build over it.
in_elsewhere "$PROGRAMS/coilquest_level" campaign build >"$WORK/out.txt" 2>&1
[ $? = 2 ] && grep -q 'give -o GAME.DAT' "$WORK/out.txt" ||
    fail "campaign build without -o was not refused: $(cat "$WORK/out.txt")"

# --- the game -----------------------------------------------------------------------------

start_x
# start_game FRAMES SCREENSHOT: the campaign under the name PKG, autopilot, fixed frame time.
start_game() {
    start_elsewhere "$PROGRAMS/coilquest_player" --campaign --name PKG --autopilot --fixed-dt 16 \
        --windowed --summary --frames "$1" --screenshot "$USER_HOME/$2"
}

echo "== the game: the first campaign level"
start_game 600 level1.png
wait_exit 300
[ "$RC" = 0 ] || fail "the game ended with exit code $RC"
cp "$USER_HOME/level1.png" "$WORK/shot.png" && convert "$WORK/shot.png" "$WORK/shot.mpc" ||
    fail "no screenshot"
# The floor's grass covers much of the 800 x 600 picture; no surface shows the
# fallback picture (magenta), which a texture not found would.
at_least 0 0 800 600 "$LIT" 0.9 || fail "the screenshot is mostly black"
at_least 100 200 600 300 'g > r + 20 && g > b + 20' 0.3 || fail "no grass floor in the screenshot"
at_most 0 0 800 600 'r > 200 && b > 200 && g < 60' 0.001 || fail "the fallback picture shows"
keep_shot "first campaign level"
[ ! -e "$USER_HOME/.local/share/coilquest/high_scores.dat" ] || fail "a high score before the game ended"

echo "== the game: the whole campaign, to its high score"
start_game 18500 campaign_end.png
wait_exit 1200
[ "$RC" = 0 ] || fail "the game ended with exit code $RC"
grep -q 'levels_completed=6 ' "$WORK/out.txt" || fail "the autopilot did not complete the campaign"
SCORES="$USER_HOME/.local/share/coilquest/high_scores.dat"
[ "$(stat -c %s "$SCORES" 2>/dev/null)" = 24 ] || fail "no high score of one record in $SCORES"
[ "$(head -c 4 "$SCORES" | od -An -tx1 | tr -d ' ')" = 504b4700 ] || fail "the high score is not PKG's"
[ "$(stat -c %a "$USER_HOME/.local/share/coilquest")" = 700 ] || fail "the data folder is not private"
cp "$USER_HOME/campaign_end.png" "$WORK/shot.png" && convert "$WORK/shot.png" "$WORK/shot.mpc" ||
    fail "no screenshot"
# The high-score list under the splash picture, which the game read from the
# installed data: in an 800 x 600 window the picture stands 300 x 150 centred
# at the top (nothing beside it), the page's title one glyph row below it.
at_least 250 8 300 150 "$LIT" 0.5 && at_most 0 0 240 170 "$LIT" 0 ||
    fail "no splash picture over the high-score list"
at_least 0 174 800 16 'r > 204 && g > 204 && b > 204' 0.01 || fail "no title over the high-score list"
keep_shot "high-score list"

# --- the editor -------------------------------------------------------------------------------

echo "== the editor: a bundled level, saved to HOME"
LEVEL="$GAME_ROOT/Levels/desert.xml"
COPY="$USER_HOME/desert_copy.xml"
start_elsewhere "$PROGRAMS/coilquest_editor" "$LEVEL"
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
wait_window_named() {
    for _ in $(seq 400); do
        [ -n "$(window_named "$1")" ] && return 0
        kill -0 "$APP_PID" 2>/dev/null || fail "the editor ended while waiting for '$1'"
        sleep 0.1
    done
    fail "no window '$1'"
}
wait_window_named '^desert.xml - Coilquest Editor$'
sleep 2
shot
# The preview (top right) shows the level with its sky box, the plan the floor.
at_least 0 0 1024 768 "$LIT" 0.5 || fail "the editor's window is mostly black"
keep_shot "editor with a bundled level"
main=$(window_named '^desert.xml - Coilquest Editor$')
xdotool windowfocus --sync "$main" 2>/dev/null
key F10 Down Down Down Down Return  # File > Save As...
wait_window_named '^Save As$'
sleep 1
xdotool windowfocus --sync "$(window_named '^Save As$')" 2>/dev/null
key ctrl+a
xdotool type --delay 40 "$COPY"
sleep 0.5
shot  # the dialog with the typed name, should it fail
key Return
wait_window_named '^desert_copy.xml - Coilquest Editor$'
cmp -s "$COPY" "$LEVEL" || fail "the saved copy differs from the level: $(diff "$LEVEL" "$COPY" | head)"
xdotool windowfocus --sync "$(window_named '^desert_copy.xml - Coilquest Editor$')" 2>/dev/null
key F10 Up Return  # File > Exit
wait_exit 30
[ "$RC" = 0 ] || fail "the editor ended with exit code $RC"
grep -qxF "levels_folder=$USER_HOME" "$USER_HOME/.config/Coilquest Editor/Coilquest Editor.conf" ||
    fail "the editor's settings are not in HOME's configuration folder"

# --- installed and removed with dpkg ------------------------------------------------------------

if [ "$(id -u)" = 0 ]; then
    echo "== dpkg: installed into a scratch root, then purged"
    DPKG_ROOT="$WORK/dpkg"
    mkdir -p "$DPKG_ROOT/var/lib/dpkg/info" "$DPKG_ROOT/var/lib/dpkg/updates"
    touch "$DPKG_ROOT/var/lib/dpkg/status"
    # The libraries are the machine's, not the scratch root's: their
    # dependencies are not looked for there.
    dpkg --root="$DPKG_ROOT" --force-depends -i "$DEB" >"$WORK/dpkg.txt" 2>&1 ||
        fail "dpkg -i failed: $(tail -n 5 "$WORK/dpkg.txt")"
    [ -x "$DPKG_ROOT/usr/games/coilquest_player" ] || fail "dpkg -i installed no game"
    dpkg --root="$DPKG_ROOT" --purge coilquest >"$WORK/dpkg.txt" 2>&1 ||
        fail "dpkg --purge failed: $(tail -n 5 "$WORK/dpkg.txt")"
    left=$(cd "$DPKG_ROOT" && find . -path ./var -prune -o -print | grep -v '^\.$')
    [ -z "$left" ] || fail "purging the package left: $left"
else
    echo "(not root: the install and purge with dpkg are left out)"
fi

# --- the icons are what their program draws -------------------------------------------------------

PYTHONDONTWRITEBYTECODE=1 python3 "$SRC/tools/assets/make_app_icons.py" "$WORK/icons" ||
    fail "make_app_icons.py failed"
diff -r "$WORK/icons" "$SRC/packaging/icons" >/dev/null ||
    fail "the committed icons are not those tools/assets/make_app_icons.py draws"

# --- what was written --------------------------------------------------------------------------

listing >"$WORK/after.txt"
diff "$WORK/before.txt" "$WORK/after.txt" >"$WORK/changed.txt" ||
    fail "the unpacked root changed: $(head -n 20 "$WORK/changed.txt")"
[ -z "$(ls -A "$PLAY_TMP")" ] || fail "files left in the temporary folder: $(ls -A "$PLAY_TMP")"
echo "== written into HOME:"
(cd "$USER_HOME" && find . -type f | sort)
echo "package test passed: $(basename "$DEB")"
