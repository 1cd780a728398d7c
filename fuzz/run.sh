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
save|script|commandline)
  # The targets reach into the game and the runtime: the whole game is built for them, once,
  # in a clang build tree of their own.
  BUILD="$WORK/build"
  mkdir -p "$WORK"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_C_COMPILER="$CC" \
    -DQT_WINDOW=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCH=OFF -DQT_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" > "$WORK/cmake.log"
  cmake --build "$BUILD" --target "$TARGET-fuzzer" -j"${FUZZ_JOBS:-4}" > "$WORK/build-$TARGET.log"
  mkdir -p "$WORK/$TARGET-corpus" "$WORK/$TARGET-crashes"
  if [ "$TARGET" = save ]; then
    cp "$ROOT"/fuzz/seeds/*.json "$WORK/$TARGET-corpus/"
    MAXLEN=4096
  else
    cp "$ROOT"/fuzz/seeds/"$TARGET"/* "$WORK/$TARGET-corpus/"
    MAXLEN=1024
  fi
  "$BUILD/fuzz/$TARGET-fuzzer" -max_total_time="$TIME" -runs="$RUNS" -max_len="$MAXLEN" -dict="$ROOT/fuzz/$TARGET.dict" \
    -artifact_prefix="$WORK/$TARGET-crashes/" -print_final_stats=1 "$WORK/$TARGET-corpus"
  ;;
*)
  echo "fuzz/run.sh: unknown target \"$TARGET\" (save, script or commandline)" >&2
  exit 2
  ;;
esac
