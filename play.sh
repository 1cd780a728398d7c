#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it. Arguments are passed
# to the game (see README.md).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/quobble-tennis "$@"
