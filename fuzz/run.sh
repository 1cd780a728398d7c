#!/bin/sh
# Builds a fuzzer with clang (libFuzzer, ASan, UBSan) and runs it for a bounded time or a
# number of runs. Not part of the CMake build or the test suite.
#
#   fuzz/run.sh [seconds] [save|script|commandline] [runs]
#       seconds   default 60; the run also stops after `runs` executions when given
#       target    default save: the stored save document; script: the automation script
#                 reader; commandline: the game's arguments
#   FUZZ_WORK sets the work directory (default /tmp/quobble-fuzz); FUZZ_JOBS the build's jobs.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${FUZZ_WORK:-/tmp/quobble-fuzz}
TIME=${1:-60}
TARGET=${2:-save}
RUNS=${3:--1}
CXX=${CXX:-clang++}
CC=${CC:-clang}

case "$TARGET" in
save)
  mkdir -p "$WORK/generated/game/career" "$WORK/corpus" "$WORK/crashes"
  # The build setting's defaults: every identifier is its own constant name in lower case.
  sed -E 's/@QT_GPGS_([A-Z_]+)@/\L\1/g' "$ROOT/game/career/GPGSIds.h.in" > "$WORK/generated/game/career/GPGSIds.h"
  cp "$ROOT"/fuzz/seeds/* "$WORK/corpus/"

  "$CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -I"$ROOT" -I"$WORK/generated" \
    "$ROOT/fuzz/SaveFuzzer.cpp" \
    "$ROOT"/game/career/*.cpp \
    "$ROOT/game/match/Participant.cpp" "$ROOT/game/match/Global.cpp" "$ROOT/game/presentation/Level.cpp" \
    "$ROOT/engine/core/Log.cpp" "$ROOT/engine/core/Random.cpp" "$ROOT/engine/platform/JsonSalvage.cpp" \
    "$ROOT/engine/platform/SettingsStore.cpp" "$ROOT/engine/platform/MemorySettingsStore.cpp" \
    "$ROOT/engine/platform/GameServices.cpp" "$ROOT/engine/platform/LocalGameServices.cpp" \
    -o "$WORK/save-fuzzer"

  "$WORK/save-fuzzer" -max_total_time="$TIME" -runs="$RUNS" -max_len=4096 -dict="$ROOT/fuzz/save.dict" \
    -artifact_prefix="$WORK/crashes/" -print_final_stats=1 "$WORK/corpus"
  ;;
script|commandline)
  # These reach into the runtime: the whole game is built for them, once, in a clang build tree.
  BUILD="$WORK/build"
  mkdir -p "$WORK"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_C_COMPILER="$CC" \
    -DQT_WINDOW=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCH=OFF -DQT_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" > "$WORK/cmake.log"
  cmake --build "$BUILD" --target "$TARGET-fuzzer" -j"${FUZZ_JOBS:-4}" > "$WORK/build.log"
  mkdir -p "$WORK/$TARGET-corpus" "$WORK/$TARGET-crashes"
  cp "$ROOT"/fuzz/seeds/"$TARGET"/* "$WORK/$TARGET-corpus/"
  "$BUILD/fuzz/$TARGET-fuzzer" -max_total_time="$TIME" -runs="$RUNS" -max_len=1024 -dict="$ROOT/fuzz/$TARGET.dict" \
    -artifact_prefix="$WORK/$TARGET-crashes/" -print_final_stats=1 "$WORK/$TARGET-corpus"
  ;;
*)
  echo "fuzz/run.sh: unknown target \"$TARGET\" (save, script or commandline)" >&2
  exit 2
  ;;
esac
