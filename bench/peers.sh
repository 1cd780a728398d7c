#!/usr/bin/env bash
# The match's frame cost beside Debian's two 3-D tennis games, measured the same way for all
# three: each program alone in its own virtual display (Xvfb, Mesa's llvmpipe, its threads
# held to LP_NUM_THREADS), frames per second from Mesa's own counter (GALLIUM_HUD=fps, dumped
# to a file), CPU of the whole process from /proc over the measured seconds after a warm-up,
# and its peak resident set (VmHWM). Medians of several runs. The peers are measured as they
# start: freetennis in its "newbie" mode, csmash's solo game started from its launcher with
# xdotool (apt-get install xdotool); ours plays the match (quobble-frame), one row per tier.
#
#   bench/peers.sh [BUILD_DIR] [SECONDS] [RUNS]     (defaults: build/release 20 3)
set -euo pipefail

build=${1:-build/release}
seconds=${2:-20}
runs=${3:-3}
warmup=5
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n ${PEERS_KEEP:-} ]] && trap - EXIT && echo "work in $work"

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The newest process named NAME among ROOT's descendants.
descendant() {
    local name=$1 root=$2 child found=""
    for child in $(pgrep -P "$root"); do
        [[ $(cat "/proc/$child/comm" 2>/dev/null) == "${name:0:15}" ]] && found=$child
        local deeper
        deeper=$(descendant "$name" "$child")
        [[ -n $deeper ]] && found=$deeper
    done
    echo "$found"
}

# csmash opens a launcher first: sound off, then "Game Start!" (a script of its own: xvfb-run
# is a POSIX shell script and passes no shell functions on).
cat >"$work/csmash-solo" <<'EOF2'
#!/usr/bin/env bash
/usr/games/csmash &
sleep 1.5
xdotool mousemove 112 197 click 1
sleep 0.3
xdotool mousemove 147 297 click 1
wait
EOF2
chmod +x "$work/csmash-solo"

# measure NAME PROCESS WIDTH HEIGHT COMMAND...: one run of COMMAND, measuring its process
# PROCESS; prints "fps cores cpu_ms_per_frame rss_mb".
measure() {
    local name=$1 process=$2 width=$3 height=$4
    shift 4
    local hud="$work/hud-$name"
    rm -rf "$hud" && mkdir -p "$hud"
    # In a process group of its own, so that the whole run (display, launcher, game) ends together.
    SDL_AUDIODRIVER=dummy GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR="$hud" GALLIUM_HUD_PERIOD=0.5 \
        setsid xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$@" >"$work/$name.log" 2>&1 &
    local runner=$!
    # The program itself, not xvfb-run's shell nor the X server.
    local pid=""
    for _ in $(seq 100); do
        pid=$(descendant "$process" "$runner")
        [[ -n $pid ]] && break
        sleep 0.1
    done
    if [[ -z $pid ]]; then
        echo "nan nan nan nan"
        kill -- -"$runner" 2>/dev/null || true
        wait "$runner" 2>/dev/null || true
        return
    fi
    sleep "$warmup"
    local before samples_before
    before=$(cpu_ticks "$pid")
    samples_before=$(wc -l <"$hud/fps" 2>/dev/null || echo 0)
    sleep "$seconds"
    local after
    after=$(cpu_ticks "$pid")
    local rss
    rss=$(awk '/VmHWM/ {print $2 / 1024}' "/proc/$pid/status")
    local fps
    fps=$(tail -n +"$((samples_before + 1))" "$hud/fps" | median)
    kill -- -"$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    sleep 1
    awk -v f="$fps" -v b="$before" -v a="$after" -v t="$ticks" -v s="$seconds" -v r="$rss" \
        'BEGIN { cores = (a - b) / t / s; printf "%.1f %.2f %.1f %.0f\n", f, cores, (f > 0 ? cores * 1000 / f : 0), r }'
}

row() {
    local name=$1 process=$2 width=$3 height=$4
    shift 4
    local results=()
    local r
    for _ in $(seq "$runs"); do
        r=$(measure "$name" "$process" "$width" "$height" "$@")
        [[ $r == nan* ]] && r=$(measure "$name" "$process" "$width" "$height" "$@")
        results+=("$r")
    done
    local col
    printf "%-24s %4dx%-4d" "$name" "$width" "$height"
    for col in 1 2 3 4; do
        printf " %10s" "$(printf '%s\n' "${results[@]}" | awk -v c=$col '{print $c}' | median)"
    done
    printf "\n"
}

printf "LP_NUM_THREADS=%s, %s s measured after %s s, median of %s runs\n" "$LP_NUM_THREADS" "$seconds" "$warmup" "$runs"
printf "%-24s %-9s %10s %10s %10s %10s\n" program window fps cores "CPU ms/fr" "peak MB"
for quality in ${PEERS_TIERS-high medium low lowest}; do
    row "quobble-frame ($quality)" quobble-frame 1136 640 "$build/bench/quobble-frame" --quality "$quality" --frames 1000000 --warmup 0
done
[[ -z ${PEERS_SKIP_FREETENNIS:-} && -x /usr/games/freetennis ]] && row freetennis freetennis 640 480 /usr/games/freetennis -newbie
[[ -x /usr/games/csmash ]] && command -v xdotool >/dev/null && row csmash csmash 800 600 "$work/csmash-solo"
exit 0
