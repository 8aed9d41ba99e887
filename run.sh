#!/usr/bin/env bash
# Builds the game and starts it in a window, with the content server on
# 127.0.0.1 serving the online catalogue. Extra arguments go to the game
# (for example --size 720x1280, or --headless --frames 120 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMONDRAKE_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"

port="${MONDRAKE_SERVER_PORT:-8765}"
server_pid=""
if [ -x build/tools/content-server ]; then
    build/tools/content-server --root build/server-root --port "$port" &
    server_pid=$!
    trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT
    sleep 0.3
    ./build/mondrake --server "http://127.0.0.1:$port/" "$@"
else
    ./build/mondrake "$@"
fi
