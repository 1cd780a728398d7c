#!/usr/bin/env bash
# A player's very first launch: a fresh, empty GL shader cache (MESA_SHADER_CACHE_DIR, as a
# new install has it: enabled, holding nothing) and a fresh data directory each run. The real
# game in an Xvfb window (Mesa's llvmpipe) plays what a new player does: reads the main menu
# for a few seconds, taps Play, picks on both carousels, PLAY MATCH, a few seconds of the
# match. Every change of scene is timed by the game itself (--time-switches: from the end of
# the loader's fade to the new scene's first frame on screen); the table gives the medians
# with the shader warm-up on (the default) and off (the setting "shaderWarmUp" = "off"), and
# when the warm-up was done. Then the main menu's start on a first launch (quobble-frame
# --startup with an empty cache), for comparison with how it was before.
#
#   bench/first-launch.sh [BUILD_DIR] [RUNS] [READING_SECONDS]     (defaults: build/release 3 4)
set -euo pipefail

build=${1:-build/release}
runs=${2:-3}
reading=${3:-4}
game=$build/quobble-tennis
frame=$build/bench/quobble-frame
[[ -x $game ]] || { echo "no $game: build the release preset first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n ${FIRST_LAUNCH_KEEP:-} ]] && trap - EXIT && echo "work in $work"

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

# A control is tapped once its screen's loader has faded (a moment after the scene opens).
cat >"$work/player.script" <<SCRIPT
wait-scene menu_main 60
wait-real $reading
tap Play
wait-scene menu_selectlocation 60
wait-real 1.5
tap Select
wait-scene menu_selectplayer 60
wait-real 1.5
tap Select
wait-scene menu_tournament 60
wait-real 2.5
tap Select
wait-scene game 60
autoplay on
wait-real 4
quit
SCRIPT

scenes=(menu_selectlocation menu_selectplayer menu_tournament game)

play() { # MODE RUN
    local mode=$1 run=$2 dir="$work/$1-$2"
    mkdir -p "$dir/cache" "$dir/data"
    [[ $mode == off ]] && echo '{"shaderWarmUp":"off"}' >"$dir/data/prefs.json"
    if ! MESA_SHADER_CACHE_DIR="$dir/cache" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$game" --time-switches --data-dir "$dir/data" --script "$work/player.script" >"$dir/out" 2>"$dir/log"; then
        echo "run $mode $run failed:" >&2
        tail -5 "$dir/log" >&2
        exit 1
    fi
}

for run in $(seq "$runs"); do
    for mode in on off; do play "$mode" "$run"; done
done

value() { # MODE SCENE: the runs' times into SCENE
    for run in $(seq "$runs"); do
        sed -n "s/^scene $2: first frame after \([0-9.]*\) ms$/\1/p" "$work/$1-$run/log" | head -1
    done
}

echo "First launch (empty shader cache), from the fade's end to the next scene's first frame, ms"
echo "(medians of $runs runs; the player reads the main menu for $reading s):"
printf '%-22s %12s %12s\n' scene "warm-up on" "warm-up off"
for scene in "${scenes[@]}"; do
    printf '%-22s %12s %12s\n' "$scene" "$(value on "$scene" | median)" "$(value off "$scene" | median)"
done
first() { for run in $(seq "$runs"); do sed -n 's/^first frame on screen \([0-9.]*\) ms after the game began$/\1/p' "$work/$1-$run/log"; done; }
printf '%-22s %12s %12s\n' "(main menu's start)" "$(first on | median)" "$(first off | median)"
steps() { cat "$work/$1"-*/log | grep -c "renderer: quality .* -> " || true; }
printf '%-22s %12s %12s\n' "(tier changes, all)" "$(steps on)" "$(steps off)"

# The helper alone on an empty cache: how long a first launch's warm-up takes in all.
for run in $(seq "$runs"); do
    cache=$(mktemp -d -p "$work")
    begin=$(date +%s.%N)
    MESA_SHADER_CACHE_DIR=$cache xvfb-run -a -s "-screen 0 1280x720x24" "$game" --warm-shaders --quality high >/dev/null 2>&1 ||
        echo "the warm-up failed" >&2
    awk -v end="$(date +%s.%N)" -v begin="$begin" 'BEGIN {print end - begin}'
done | median | xargs printf 'the warm-up alone (empty cache, own display, ordinary priority): %.1f s\n'

if [[ -x $frame ]]; then
    echo
    echo "The main menu's start on a first launch (quobble-frame --startup, empty cache), ms:"
    for run in $(seq "$runs"); do
        cache=$(mktemp -d -p "$work")
        MESA_SHADER_CACHE_DIR=$cache xvfb-run -a -s "-screen 0 1280x720x24" "$frame" --startup 2>/dev/null
    done | tee "$work/startup" | grep -A1 "first non-uniform" || cat "$work/startup"
fi
