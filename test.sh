#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (dev preset) and runs
# every test. Exits non-zero on any failure. Without a display, the window tests run under a
# virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset dev -j"$(nproc)"
fi
exec ctest --preset dev -j"$(nproc)"
