#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests need, when any is missing
# (the native build's own come from deps.sh). Idempotent: with everything present it only
# asks dpkg. The browser tests drive Debian's Chromium through playwright-core, which
# scripts/web-test-deps.sh installs from npm into the build tree (it never downloads a
# browser).
set -euo pipefail

PACKAGES=(
  emscripten ninja-build brotli chromium dpkg-dev fonts-dejavu-core python3-fonttools vorbis-tools imagemagick
)
# Node and npm: keep whatever node the machine has (>= 18); Debian's otherwise.
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

exec "$(dirname "$0")/install-missing.sh" "${PACKAGES[@]}"
