#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (dev preset) and runs
# every test; then builds the browser version (web preset) and runs the browser tests in
# headless Chromium. Exits non-zero on any failure. Without a display, the window tests run
# under a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/web-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
cmake --preset web -DQT_WEB_NATIVE_BUILD=build/dev >/dev/null
cmake --build --preset web -j"$(nproc)"
scripts/web-test-deps.sh build/web/node
status=0
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset dev -j"$(nproc)" || status=$?
else
  ctest --preset dev -j"$(nproc)" || status=$?
fi
QT_NATIVE_GAME=build/dev/quobble-tennis node tests/web/browser.test.mjs || status=$?
exit "$status"
