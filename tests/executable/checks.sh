#!/bin/sh
# Checks of the mondrake executable as a player's shell meets it.
# usage: checks.sh CHECK MONDRAKE   (CHECK: quiet-console, second-copy, quit-signal, until-library, launch-libraries,
#        window-without-egl)
set -u
check=$1
mondrake=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$check" in
quiet-console)
    # A normal start shows nothing on the console; the log file has the story.
    "$mondrake" --headless --frames 40 --data-dir "$dir/data" 2>"$dir/err" || fail "exit status $?"
    [ ! -s "$dir/err" ] || fail "the console shows: $(head -5 "$dir/err")"
    grep -q "Main menu initialize" "$dir/data/mondrake.log" || fail "no story in the log file"
    grep -q "debug: LoadFromFile" "$dir/data/mondrake.log" || fail "no debug lines in the log file"
    "$mondrake" --headless --frames 40 --data-dir "$dir/data" --verbose 2>"$dir/err" || fail "exit status $?"
    grep -q "Main menu initialize" "$dir/err" || fail "--verbose shows no info lines"
    ;;
second-copy)
    # flock(1) holds the data folder's lock as a running copy would.
    mkdir -p "$dir/data"
    flock "$dir/data/mondrake.lock" "$mondrake" --headless --frames 5 --data-dir "$dir/data" 2>"$dir/err"
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status, not 1"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "not one line: $(cat "$dir/err")"
    grep -q "in use by another copy of the game" "$dir/err" || fail "the line says: $(cat "$dir/err")"
    # Once the holder has gone the folder is free again.
    "$mondrake" --headless --frames 5 --data-dir "$dir/data" 2>/dev/null || fail "the free folder is refused"
    ;;
quit-signal)
    # SIGTERM mid-run: the game pauses (and saves), then exits 0.
    "$mondrake" --headless --frames 100000 --data-dir "$dir/data" 2>/dev/null &
    pid=$!
    tries=0
    until grep -q "Main menu initialize" "$dir/data/mondrake.log" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || { kill -9 "$pid"; fail "the game never reached its menu"; }
        sleep 0.1
    done
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
    grep -q "pause_AppData.SecondsInGame: " "$dir/data/mondrake.log" || fail "no pause before the quit"
    ;;
until-library)
    # The start-up benchmark's run: "ready" once the library shows, then the usual quit through pause.
    "$mondrake" --headless --until-library --data-dir "$dir/data" >"$dir/out" 2>/dev/null || fail "exit status $?"
    [ "$(cat "$dir/out")" = "ready" ] || fail "standard output says: $(head -3 "$dir/out")"
    grep -q "Main menu initialize" "$dir/data/mondrake.log" || fail "the library never opened"
    grep -q "pause_AppData.SecondsInGame: " "$dir/data/mondrake.log" || fail "no pause before the quit"
    ;;
window-without-egl)
    # A window on an X server: EGL when it can be had (big textures then get their storage on a loader thread),
    # GLX when SDL cannot load EGL, so a machine without it still shows the game.
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    Xvfb -displayfd 3 -screen 0 640x1024x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
    server=$!
    trap 'kill "$server" 2>/dev/null; rm -rf "$dir"' EXIT
    tries=0
    until [ -s "$dir/display" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "Xvfb did not start"
        sleep 0.1
    done
    display=":$(cat "$dir/display")"
    DISPLAY=$display SDL_VIDEODRIVER=x11 "$mondrake" --frames 20 --data-dir "$dir/egl" 2>/dev/null || fail "exit status $? with EGL"
    grep -q "platform: window .* on x11" "$dir/egl/mondrake.log" || fail "no window with EGL"
    grep -q "render: big textures are made on a loader thread" "$dir/egl/mondrake.log" || fail "no loader thread with EGL"
    DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_VIDEO_EGL_DRIVER="$dir/no-such-libEGL.so" \
        "$mondrake" --frames 20 --data-dir "$dir/glx" 2>/dev/null || fail "exit status $? without EGL"
    grep -q "with EGL; trying GLX" "$dir/glx/mondrake.log" || fail "no second try with GLX"
    grep -q "platform: window .* on x11" "$dir/glx/mondrake.log" || fail "no window with GLX"
    grep -q "render: big textures are made in the frame" "$dir/glx/mondrake.log" || fail "the loader was used with GLX"
    ;;
launch-libraries)
    # What the game opens at first use must not be loaded at every launch.
    needed=$(LC_ALL=C readelf -d "$mondrake") || fail "readelf cannot read the executable"
    for library in libcurl libSDL2_mixer libnotify; do
        ! printf '%s\n' "$needed" | grep "(NEEDED)" | grep -q "$library" || fail "the executable links $library"
    done
    # The libraries the game calls itself are linked in whole: no shared object of theirs lengthens
    # the lookups of the GL driver loaded at start-up.
    for library in libpng libjpeg libsqlite3 libpugixml libpcre2 libfreetype libz.so libbrotli; do
        ! printf '%s\n' "$needed" | grep "(NEEDED)" | grep -q "$library" || fail "the executable links $library as a shared object"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
