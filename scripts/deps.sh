#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is
# missing. Idempotent: with everything present it only asks dpkg.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libvorbis-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri libopenal-dev
  espeak-ng fonts-dejavu-core
  pocketsphinx pocketsphinx-en-us
  xvfb xauth
)

exec "$(dirname "$0")/install-missing.sh" "${PACKAGES[@]}"
