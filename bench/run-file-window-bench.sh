#!/usr/bin/env bash
# Measures the file window (file_window_bench) opening, loading and saving a large text, side by
# side with vim, dd and cp, and prints each figure with its ratio and target. Opening is measured
# on a real display (SDL2 on an Xvfb server that the script starts), cold and warm; loading and
# saving on a headless screen with the file in the page cache. On the virtual machines we run on,
# memory that no process used lately costs far more at its first touch than memory a process
# gave back a moment ago, so every figure says which it had: "memory reused" runs right after a
# process took and gave back the memory the run needs; "memory fresh" runs after IDLE_S seconds
# of rest. Usage:
#   bench/run-file-window-bench.sh            # the 1 GB text (about 10 minutes)
#   SIZE=100000000 bench/run-file-window-bench.sh   # a 100 MB text instead
# Environment: BUILD_DIR (default build-bench), BUILD_TYPE (default Release), RUNS (runs per
# figure, alternating with the yardstick, default 5), IDLE_S (seconds of rest before a run with
# fresh memory, and before each cold run when the page cache cannot be dropped, default 10),
# TMPDIR (where the text and the copies go; needs three times SIZE).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-5}
size=${SIZE:-1000000000}
idle=${IDLE_S:-10}
work=$(mktemp -d "${TMPDIR:-/tmp}/filewinbench.XXXXXX")
source "$root/bench/bench-setup.sh"
trap bench_cleanup EXIT

bench_install_tools
bench_build file_window_bench text_store_bench
bench="$build/bench/file_window_bench"
bench_start_display

# Cold: the page cache dropped before the run (root only), or else $idle seconds of rest.
if (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    cold_how="page cache dropped before each run"
    make_cold() { sync; echo 3 >/proc/sys/vm/drop_caches; }
else
    cold_how="page cache kept (not root), ${idle} s of rest before each run"
    make_cold() { sleep "$idle"; }
fi

# Wall milliseconds of a whole command, and its output in $work/out.
wall_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; echo "failed: $*" >&2; return 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
figure() { sed -n "s/^$1=//p" "$work/out"; }
reuse_memory() { "$bench" memory "$1" >/dev/null; }  # bytes: taken and given back just before
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
row() {  # name a b [target]: one figure with its ratio
    awk -v n="$1" -v a="$2" -v b="$3" -v t="${4:-}" 'BEGIN {
        r = b > 0 ? a / b : 0
        if (t == "") { printf "%-52s %11s %11s %7.3f\n", n, a, b, r; exit }
        printf "%-52s %11s %11s %7.3f %7s %s\n", n, a, b, r, "<= " t, (r <= t ? "yes" : "NO") }'
}

text="$work/text.txt"
"$build/bench/text_store_bench" generate lines "$size" "$text"
name="lines-$((size / 1000000))mb"
bytes=$(stat -c %s "$text")
echo "text: $name, $bytes bytes; cold: $cold_how; memory reused unless said; $runs runs a figure, medians"
printf '%-52s %11s %11s %7s %7s %s\n' figure editor reference ratio target ok

# Opening: the editor's first page and the end of its load (from the start of its process, under
# SDL2 on Xvfb) against vim's load of the same file and dd, each a whole process, in turn.
open_figures() {
    local mode="$1" i ms
    local -a first=() loaded=() whole=() vim=() dd=()
    if [ "$mode" = warm ]; then
        cat "$text" >/dev/null
        wall_ms "$bench" --sdl open "$text" >/dev/null
        wall_ms vim -u NONE -es -c q! "$text" >/dev/null
    fi
    for ((i = 0; i < runs; i++)); do
        [ "$mode" = cold ] && make_cold
        reuse_memory "$bytes"
        whole+=("$(wall_ms "$bench" --sdl open "$text")")
        first+=("$(figure first_page_ms)") loaded+=("$(figure loaded_ms)")
        [ "$mode" = cold ] && make_cold
        reuse_memory "$bytes"
        vim+=("$(wall_ms vim -u NONE -es -c q! "$text")")
        [ "$mode" = cold ] && make_cold
        dd+=("$(wall_ms dd if="$text" of=/dev/null bs=16k)")
    done
    local f l w v d
    f=$(median "${first[@]}") l=$(median "${loaded[@]}") w=$(median "${whole[@]}")
    v=$(median "${vim[@]}") d=$(median "${dd[@]}")
    row "$name first page ms vs vim load, $mode" "$f" "$v"
    row "$name first page ms (goal 500 ms), $mode" "$f" 500 1
    row "$name load complete ms vs vim load, $mode" "$l" "$v"
    row "$name load complete ms vs dd bs=16k, $mode" "$l" "$d"
    row "$name   whole process ms vs vim load, $mode" "$w" "$v"
}
open_figures cold
open_figures warm

# Loading through the file window (headless, page cache warm) against dd, alternating, with the
# memory reused and fresh; the peak resident size; and what fresh memory for the text costs by
# itself, the least that any load holding the text must spend.
cat "$text" >/dev/null
declare -a reused=() fresh=() dd=() peak=() least=()
for ((i = 0; i < runs; i++)); do
    reuse_memory "$bytes"
    wall_ms "$bench" load "$text" >/dev/null
    reused+=("$(figure load_ms)") peak+=("$(figure peak_kb)")
    dd+=("$(wall_ms dd if="$text" of=/dev/null bs=16k)")
    sleep "$idle"
    wall_ms "$bench" load "$text" >/dev/null
    fresh+=("$(figure load_ms)")
    sleep "$idle"
    wall_ms "$bench" memory "$bytes" >/dev/null
    least+=("$(figure memory_ms)")
done
d=$(median "${dd[@]}")
row "$name load ms vs dd bs=16k, warm" "$(median "${reused[@]}")" "$d" 2
row "$name load ms vs dd bs=16k, warm, memory fresh" "$(median "${fresh[@]}")" "$d" 2
row "$name   fresh memory for the text alone ms vs dd" "$(median "${least[@]}")" "$d"
row "$name peak memory KB vs file" "$(median "${peak[@]}")" "$((bytes / 1024))" 1.10

# Saving through the file window (safe save: written beside, flushed, renamed, folder flushed)
# against cp, and against cp followed by a flush of the copy, alternating.
declare -a save=() cp=() cpsync=()
for ((i = 0; i < runs; i++)); do
    rm -f "$work/saved.txt" "$work/copy.txt"
    reuse_memory $((2 * bytes))
    wall_ms "$bench" save "$text" "$work/saved.txt" >/dev/null
    save+=("$(figure save_ms)")
    reuse_memory $((2 * bytes))
    cp+=("$(wall_ms cp "$text" "$work/copy.txt")")
    rm -f "$work/copy.txt"
    reuse_memory $((2 * bytes))
    cpsync+=("$(wall_ms sh -c 'cp "$1" "$2" && sync "$2"' sh "$text" "$work/copy.txt")")
done
row "$name save ms vs cp" "$(median "${save[@]}")" "$(median "${cp[@]}")" 2.5
row "$name   save ms vs cp + sync of the copy" "$(median "${save[@]}")" "$(median "${cpsync[@]}")"
cmp -s "$text" "$work/saved.txt" && echo "  saved file is byte-identical: yes" ||
    echo "  saved file is byte-identical: NO"
