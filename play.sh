#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it. Arguments are passed
# to the game (see README.md). With --web it builds the browser version instead and serves
# it on localhost (port 8080, or QT_WEB_PORT), printing the address to open.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
if [ "${1:-}" = "--web" ]; then
  scripts/web-deps.sh
  cmake --preset web >/dev/null
  cmake --build --preset web -j"$(nproc)"
  exec node web/serve.mjs build/web/site --port "${QT_WEB_PORT:-8080}"
fi
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/quobble-tennis "$@"
