#!/usr/bin/env bash
# Builds the game and starts it in a window, with the content server on
# 127.0.0.1 serving the online catalogue. Extra arguments go to the game
# (for example --size 720x1280, or --headless --frames 120 --screenshot shot.png).
# A content server already answering on the port (a second run.sh) is used as
# it is. The exit status is the game's.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the game needs: the executable (with its packaged assets), the
# content server and the catalogue it serves; the tests are test.sh's.
# test.sh builds these same targets first to check that they make the whole
# package: change the list in both.
cmake --build build -j "$(nproc)" --target mondrake content-server content_server_root

port="${MONDRAKE_SERVER_PORT:-8765}"

# True when a content server answers the catalogue on the port.
serving() {
    local status=""
    exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
    printf 'GET /images.xml HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    read -r -t 2 _ status _ <&3 || true
    exec 3<&-
    [ "$status" = "200" ]
}

server_pid=""
if ! serving 2>/dev/null; then
    # Its request lines go to a file of their own, not over the game's console.
    build/tools/content-server --root build/server-root --port "$port" >build/content-server.log 2>&1 &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
        serving 2>/dev/null && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
fi

args=("$@")
if serving 2>/dev/null; then
    args=(--server "http://127.0.0.1:$port/" "${args[@]}")
else
    echo "run.sh: no content server on port $port (see build/content-server.log); the game runs on its packaged catalogue" >&2
fi
status=0
./build/mondrake "${args[@]}" || status=$?
exit "$status"
