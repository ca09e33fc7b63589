#!/usr/bin/env bash
# The real app's first window on a laptop's screen (1366x768) and on a HiDPI
# one (1920x1200 at scale 2), each on its own virtual X server: inside the
# screen, never below the smallest size the screen allows; moved and resized
# by the user, it opens there again after a restart.
# Usage: window_screens_check.sh APP [SCREENSHOT_DIR]
set -uo pipefail
APP=$1
SHOTS=${2:-}
WORK=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/debian-packages.txt)"
done
[ -x "$APP" ] || fail "no app at $APP"

# A virtual X server of the given size; prints its display number.
start_x() {
    local size=$1 log=$WORK/xvfb-$1.log
    Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp >"$WORK/display-$size" 2>"$log" &
    pids+=("$!")
    for _ in $(seq 100); do [ -s "$WORK/display-$size" ] && break; sleep 0.1; done
    [ -s "$WORK/display-$size" ] || fail "Xvfb $size did not start: $(cat "$log")"
    head -n1 "$WORK/display-$size"
}

# The app on DISPLAY at SCALE, with its own settings; sets app_pid and window.
launch() {
    local home=$1 scale=$2
    DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale LANGUAGE=hu \
        XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime \
        "$APP" --simulator >>"$home/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name '^Zarvek Air Ride$' | head -n1)
    [ -n "$window" ] || fail "no window on $display: $(cat "$home/app.log")"
}
stop() {
    kill -TERM "$app_pid"
    wait "$app_pid" 2>/dev/null
}
# The window's x, y, width and height in the screen's pixels.
geometry() {
    DISPLAY=$display xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF}
             END{print x, y, w, h}'
}
# Once the window has settled at what Qt asked for (it maps, then takes its size).
settled() {
    local last="" now
    for _ in $(seq 50); do
        now=$(geometry)
        [ "$now" = "$last" ] && { echo "$now"; return; }
        last=$now
        sleep 0.2
    done
    echo "$now"
}

# Each row: the screen and the scale. The window is at least 360x640 (logical
# pixels), or as tall as the screen less a title bar where it is lower.
for row in "1366x768 1" "1920x1200 2"; do
    read -r size scale <<<"$row"
    screen_w=${size%x*}
    screen_h=${size#*x}
    min_w=$((360 * scale))
    min_h=$((640 * scale))
    [ "$min_h" -le $((screen_h - 40 * scale)) ] || min_h=$((screen_h - 40 * scale))
    display=:$(start_x "$size")
    home=$WORK/home-$size
    mkdir -p "$home"/{config,data,cache,runtime}
    chmod 700 "$home/runtime"

    launch "$home" "$scale"
    read -r x y w h <<<"$(settled)"
    echo "$size at scale $scale: $w x $h at $x,$y"
    { [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]; } ||
        fail "$size at scale $scale: the window ${w}x${h}+$x+$y is not inside the screen"
    { [ "$w" -ge "$min_w" ] && [ "$h" -ge "$min_h" ]; } ||
        fail "$size at scale $scale: the window ${w}x${h} is smaller than ${min_w}x${min_h}"
    if [ -n "$SHOTS" ]; then
        mkdir -p "$SHOTS"
        sleep 2 # the first frames of the screen's animations
        DISPLAY=$display import -window root "$SHOTS/window-$size-scale$scale.png" || fail "no screenshot"
    fi

    # The user moves and resizes it; the next start opens it there.
    new_w=$((min_w + 40 * scale))
    new_h=$h
    DISPLAY=$display xdotool windowsize "$window" "$new_w" "$new_h" windowmove "$window" $((20 * scale)) $((10 * scale))
    for _ in $(seq 50); do [ "$(geometry)" = "$((20 * scale)) $((10 * scale)) $new_w $new_h" ] && break; sleep 0.1; done
    moved=$(geometry)
    [ "$moved" = "$((20 * scale)) $((10 * scale)) $new_w $new_h" ] || fail "$size: the window did not move: $moved"
    # The X server has the new geometry, but the app reads it from events it
    # may not have taken yet, and nothing outside shows when it has; without
    # a window manager there is no close request that queues behind them.
    sleep 1
    stop
    launch "$home" "$scale"
    again=$(settled)
    [ "$again" = "$moved" ] || fail "$size at scale $scale: left at $moved, opened again at $again"
    stop
done
echo "the window fits both screens and opens where it was left"
