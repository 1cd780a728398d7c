#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (dev preset) and runs
# every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev -j"$(nproc)"
