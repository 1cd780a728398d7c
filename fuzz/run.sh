#!/bin/sh
# Builds the save-document fuzzer with clang (libFuzzer, ASan, UBSan) straight from the
# sources it needs and runs it for a bounded time, seeded with the example document.
# Not part of the CMake build or the test suite.
#
#   fuzz/run.sh [seconds]        default 60; FUZZ_WORK sets the work directory
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${FUZZ_WORK:-/tmp/quobble-fuzz}
TIME=${1:-60}
CXX=${CXX:-clang++}

mkdir -p "$WORK/generated/game/career" "$WORK/corpus" "$WORK/crashes"
# The build setting's defaults: every identifier is its own constant name in lower case.
sed -E 's/@QT_GPGS_([A-Z_]+)@/\L\1/g' "$ROOT/game/career/GPGSIds.h.in" > "$WORK/generated/game/career/GPGSIds.h"
cp "$ROOT"/fuzz/seeds/* "$WORK/corpus/"

"$CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -I"$ROOT" -I"$WORK/generated" \
  "$ROOT/fuzz/SaveFuzzer.cpp" \
  "$ROOT"/game/career/*.cpp \
  "$ROOT/game/match/Participant.cpp" "$ROOT/game/match/Global.cpp" "$ROOT/game/presentation/Level.cpp" \
  "$ROOT/engine/core/Log.cpp" "$ROOT/engine/core/Random.cpp" \
  "$ROOT/engine/platform/SettingsStore.cpp" "$ROOT/engine/platform/MemorySettingsStore.cpp" \
  "$ROOT/engine/platform/GameServices.cpp" "$ROOT/engine/platform/LocalGameServices.cpp" \
  -o "$WORK/save-fuzzer"

"$WORK/save-fuzzer" -max_total_time="$TIME" -max_len=4096 -dict="$ROOT/fuzz/save.dict" \
  -artifact_prefix="$WORK/crashes/" -print_final_stats=1 "$WORK/corpus"
