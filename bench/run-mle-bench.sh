#!/usr/bin/env bash
# Measures the multi-line editor window (mle_bench, through its messages) side by side with dd, cp
# and vim, and with the same figures on small texts, and prints each figure with its ratio and
# target. Opening a file and typing are measured on a real display (SDL2 on an Xvfb server that
# the script starts), the rest on a headless screen. Usage:
#   bench/run-mle-bench.sh            # the 100 MB text, then the 1 GB text (about 20 minutes)
#   bench/run-mle-bench.sh --quick    # the 100 MB text, 3 runs a figure (about 5 minutes)
#   WITH_1GB=0 bench/run-mle-bench.sh # without the 1 GB text (it needs about 4 GB free memory)
# Environment: BUILD_DIR (default build-bench), BUILD_TYPE (default Release), PAIRS (alternating
# runs per ratio, default 5; 3 for the 1 GB text and with --quick), IDLE_S (seconds of rest before each cold run,
# default 10), TMPDIR (where the texts are generated; needs about 1.2 GB).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
pairs=${PAIRS:-5}
with1gb=${WITH_1GB:-1}
if [ "${1:-}" = --quick ]; then
    pairs=${PAIRS:-3}
    with1gb=0
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--quick]" >&2
    exit 2
fi
idle=${IDLE_S:-10}
work=$(mktemp -d "${TMPDIR:-/tmp}/mlebench.XXXXXX")
source "$root/bench/bench-setup.sh"
trap bench_cleanup EXIT

bench_install_tools
bench_build mle_bench text_store_bench
mle="$build/bench/mle_bench"
generate="$build/bench/text_store_bench generate"
bench_start_display
shown=("$mle" --sdl)

# One figure (name=value) that mle_bench prints.
value() { local key="$1"; shift; "$@" | sed -n "s/^$key=//p"; }
# Wall and CPU (user + system) milliseconds of a whole command, as "wall cpu". On a machine shared
# with builds, the wall time is mostly waiting for a core; the CPU time is the work itself, the
# first touches of fresh memory included.
run_timed() {
    local TIMEFORMAT='%3R %3U %3S' times
    times=$({ time "$@" >/dev/null 2>&1; } 2>&1) || { echo "failed: $*" >&2; return 1; }
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times"
}
run_ms() { local times; times=$(run_timed "$@"); echo "${times% *}"; }
middle() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
median_of() { printf '%s\n' "$@" | middle; }

row() {  # name a b target: one figure with its ratio; no target for a plain comparison
    awk -v n="$1" -v a="$2" -v b="$3" -v t="${4:-}" 'BEGIN {
        r = b > 0 ? a / b : 0
        if (t == "") { printf "%-54s %12s %12s %8.3f\n", n, a, b, r; exit }
        printf "%-54s %12s %12s %8.3f %8s %s\n", n, a, b, r, "<= " t, (r <= t ? "yes" : "NO") }'
}

# Medians of figure A (a key of mle_bench's output, or "wall" for the whole command) and of
# figure B over $pairs alternating runs, and the ratio of the medians.
compare() {
    local name="$1" target="$2" keyA="$3" cmdA="$4" keyB="$5" cmdB="$6" i a b
    local -a as=() bs=()
    for ((i = 0; i < pairs; i++)); do
        if [ "$keyA" = wall ]; then a=$(run_ms $cmdA); else a=$(value "$keyA" $cmdA); fi
        if [ "$keyB" = wall ]; then b=$(run_ms $cmdB); else b=$(value "$keyB" $cmdB); fi
        as+=("$a") bs+=("$b")
    done
    row "$name" "$(median_of "${as[@]}")" "$(median_of "${bs[@]}")" "$target"
}

# Opening the file until its first page is on the screen, against vim's load and dd, and against
# opening the 1 KB text (what starting the program and painting a page cost), as whole processes.
# Cold: the contenders run in turn, each run after $idle seconds of rest, so that the memory the
# run before freed has gone back to the host and is fresh again, as for a person opening a file.
# Warm: each contender runs back to back with itself, after one untimed run, so that every run
# finds the memory its predecessor just freed, as when the same file is opened again at once.
open_with() {
    case "$1" in
        editor) "${shown[@]}" first-page "$2" ;;
        small) "${shown[@]}" first-page "$work/1kb.txt" ;;
        vim) vim -u NONE -es -c q! "$2" ;;
        dd) dd if="$2" of=/dev/null bs=16k ;;
    esac
}

measure_open() {
    local name="$1" file="$2" mode i who times
    local -A walls cpus wall cpu
    local -a contenders=(editor vim dd small)
    for mode in cold warm; do
        walls=() cpus=()
        if [ "$mode" = cold ]; then
            for ((i = 0; i < pairs; i++)); do
                for who in "${contenders[@]}"; do
                    sleep "$idle"
                    times=$(run_timed open_with "$who" "$file")
                    walls[$who]+=" ${times% *}" cpus[$who]+=" ${times#* }"
                done
            done
        else
            for who in "${contenders[@]}"; do
                open_with "$who" "$file" >/dev/null 2>&1
                for ((i = 0; i < pairs; i++)); do
                    times=$(run_timed open_with "$who" "$file")
                    walls[$who]+=" ${times% *}" cpus[$who]+=" ${times#* }"
                done
            done
        fi
        for who in "${contenders[@]}"; do
            # shellcheck disable=SC2086 # the runs are a list of numbers
            wall[$who,$mode]=$(median_of ${walls[$who]}) cpu[$who,$mode]=$(median_of ${cpus[$who]})
        done
        row "$name first page ms vs vim load, $mode" "${wall[editor,$mode]}" "${wall[vim,$mode]}" 0.2
        row "$name first page ms vs dd bs=16k, $mode" "${wall[editor,$mode]}" "${wall[dd,$mode]}" 5
        row "$name   first page ms vs 1 KB first page, $mode" "${wall[editor,$mode]}" "${wall[small,$mode]}"
        row "$name   first page CPU ms vs vim load, $mode" "${cpu[editor,$mode]}" "${cpu[vim,$mode]}"
        row "$name   first page CPU ms vs 1 KB first page, $mode" "${cpu[editor,$mode]}" "${cpu[small,$mode]}"
    done
    row "$name   first page ms cold vs warm" "${wall[editor,cold]}" "${wall[editor,warm]}"
    row "$name   first page CPU ms cold vs warm" "${cpu[editor,cold]}" "${cpu[editor,warm]}"
    row "$name   vim load ms cold vs warm" "${wall[vim,cold]}" "${wall[vim,warm]}"
    row "$name   vim load CPU ms cold vs warm" "${cpu[vim,cold]}" "${cpu[vim,warm]}"
}

printf '%-54s %12s %12s %8s %8s %s\n' figure editor reference ratio target ok

measure() {
    local name="$1" file="$2" size out peak base
    size=$(stat -c %s "$file")
    cat "$file" >/dev/null
    measure_open "$name" "$file"
    out=$("$mle" import "$file")
    peak=$(sed -n 's/^peak_kb=//p' <<<"$out")
    base=$(sed -n 's/^baseline_kb=//p' <<<"$out")
    row "$name import memory growth KB vs file" "$((peak - base))" "$((size / 1024))" 1.10
    compare "$name export ms vs cp" 5 export_ms "$mle export $file $work/out" wall "cp $file $work/copy"
    cmp -s "$file" "$work/out" && echo "  export is byte-identical: yes" || echo "  export is byte-identical: NO"
    rm -f "$work/out" "$work/copy"

    # The last page of the text on its own: the same lines painted, in a text of 63 lines.
    tail -n 63 "$file" >"$work/lastpage.txt"
    compare "$name jump to last line + paint ms vs 1 KB" 1.1 paint_ms "$mle paint $file" paint_ms "$mle paint $work/1kb.txt first"
    compare "$name jump to last line + paint ms vs same page" 1.1 paint_ms "$mle paint $file" paint_ms "$mle paint $work/lastpage.txt first"
    compare "$name typing + look-ups + paint ns vs 1 KB" 1.5 typing_ns "${shown[*]} typing $file" typing_ns "${shown[*]} typing $work/1kb.txt"
}

$generate lines 1024 "$work/1kb.txt"
$generate lines 100000000 "$work/lines-100mb.txt"
measure lines-100mb "$work/lines-100mb.txt"
rm -f "$work/lines-100mb.txt"
if [ "$with1gb" = 1 ]; then
    pairs=${PAIRS:-3}
    $generate lines 1000000000 "$work/lines-1gb.txt"
    measure lines-1gb "$work/lines-1gb.txt"
fi
