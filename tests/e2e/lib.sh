# Shared by the end-to-end scripts: a private Xvfb screen, the program under
# test, screenshots and pixel checks. The sourcing script sets CASE and WORK
# (a fresh temporary folder, removed at exit) before sourcing this file; the
# program's output goes to $WORK/out.txt, its process id is APP_PID.

XVFB_PID=""
APP_PID=""
X_LOCK="${TMPDIR:-/tmp}/coilquest-e2e-xvfb.lock"  # see start_x
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && stop_x
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($CASE): $*"
    if [ -f "$WORK/out.txt" ]; then echo "--- program output:"; cat "$WORK/out.txt"; fi
    if [ -f "$WORK/shot.mpc" ]; then
        local kept="${TMPDIR:-/tmp}/cq_e2e_${CASE}_failed.png"
        convert "$WORK/shot.mpc" "$kept" && echo "--- last screenshot: $kept"
    fi
    exit 1
}

# start_x [WxHxD]: a screen of its own (1024x768x24 unless given), answering
# clients before this returns. In a parallel run a screen once reported its
# display number and then refused the program ("Unable to initialize GTK+");
# so screens start and stop one at a time (a lock shared by every end-to-end
# test), each is probed with a client before it is used, and a screen that
# does not answer is replaced. -noreset keeps the probe's disconnection from
# resetting the server just as the program connects.
start_x() {
    local attempt
    for attempt in 1 2 3; do
        if (
            flock -w 60 9 || exit 1
            try_x "${1:-1024x768x24}"
        ) 9>"$X_LOCK"; then
            XVFB_PID=$(cat "$WORK/xvfb.pid")
            export DISPLAY=":$(head -n 1 "$WORK/display")"
            return 0
        fi
        [ -s "$WORK/xvfb.pid" ] && kill "$(cat "$WORK/xvfb.pid")" 2>/dev/null
        echo "($CASE: screen attempt $attempt did not answer: $(tail -n 3 "$WORK/xvfb.log" 2>/dev/null))" >&2
    done
    fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
}

# stop_x: ends the screen, under the same lock, so that its display number is
# free again before another test's server looks for one.
stop_x() {
    (
        flock -w 60 9
        kill "$XVFB_PID" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
    ) 9>"$X_LOCK"
}

# try_x WxHxD: starts one server and waits until a client is served (in a
# subshell: the caller reads the process id from $WORK/xvfb.pid).
try_x() {
    rm -f "$WORK/display" "$WORK/xvfb.pid"
    Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" 9>&- &
    echo $! >"$WORK/xvfb.pid"
    local pid=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -s "$WORK/display" ] || return 1
    for _ in $(seq 50); do
        DISPLAY=":$(head -n 1 "$WORK/display")" xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# wait_exit SECONDS: waits for the program to end and sets RC.
wait_exit() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end within $1 s"
    wait "$APP_PID"
    RC=$?
    APP_PID=""
}

key() {
    xdotool key --delay 60 "$@"
    sleep 0.2
}

# A screenshot of the whole screen, kept decoded for quick crops (a PNG is
# made only of the screenshots that are kept).
shot() {
    import -window root "$WORK/shot.mpc" 2>/dev/null
}

# share LEFT TOP WIDTH HEIGHT CONDITION: the share of the region's pixels
# (top-left origin) that meet CONDITION, an awk expression over r, g, b in
# 0..255. Large regions are sampled.
share() {
    local sample=()
    [ $(($3 * $4)) -gt 20000 ] && sample=(-sample 25%)
    convert "$WORK/shot.mpc" -crop "${3}x${4}+${1}+${2}" +repage "${sample[@]}" -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 {
                 s = index($0, "("); e = index($0, ")")
                 split(substr($0, s + 1, e - s - 1), c, ",")
                 r = c[1]; g = c[2]; b = c[3]; n++
                 if ('"$5"') k++
             }
             END { print (n ? k / n : 0) }'
}
at_least() { awk -v s="$(share "$1" "$2" "$3" "$4" "$5")" -v m="$6" 'BEGIN { exit !(s >= m) }'; }
at_most() { awk -v s="$(share "$1" "$2" "$3" "$4" "$5")" -v m="$6" 'BEGIN { exit !(s <= m) }'; }

# With COILQUEST_E2E_KEEP=DIR every screenshot that passed a check is kept
# there, for a person to look at.
SHOTS=0
keep_shot() {
    [ -n "${COILQUEST_E2E_KEEP:-}" ] || return 0
    SHOTS=$((SHOTS + 1))
    mkdir -p "$COILQUEST_E2E_KEEP" &&
        convert "$WORK/shot.mpc" "$COILQUEST_E2E_KEEP/${CASE}_${SHOTS}_${1// /_}.png"
}

# until_shown SECONDS DESCRIPTION CHECK...: screenshots until CHECK succeeds.
until_shown() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq $((seconds * 3))); do
        shot
        if "$@"; then
            keep_shot "$what"
            return 0
        fi
        sleep 0.3
    done
    fail "not shown within $seconds s: $what"
}
