#!/usr/bin/env bash
# Measures the text store side by side with grep, dd, cp and vim on generated texts and prints
# each figure with its ratio and target. Usage:
#   bench/run-text-bench.sh            # 100 MB, 35 MB and no-break texts, then the 1 GB text
#   WITH_1GB=0 bench/run-text-bench.sh # without the 1 GB text (heavy: about 10 GB free memory)
# Environment: BUILD_DIR (default build-bench), RUNS (timed runs per command, default 5; 3 for
# the 1 GB text), TMPDIR (where the texts are generated; needs about 2.5 GB). vim runs at most 3
# times per figure, and once on the text without breaks, where it needs over a minute a run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-5}
with1gb=${WITH_1GB:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/textbench.XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! command -v vim >/dev/null; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq vim
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BENCH=ON \
    -DQUORVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target text_store_bench -j2 >/dev/null
bench="$build/bench/text_store_bench"

export LC_ALL=C  # grep compares bytes, as the store does

# ---- helpers ----------------------------------------------------------------------------------

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Wall time of one run of a command, in milliseconds.
wall_ms() {
    local start end
    start=$(now_ms)
    "$@" >/dev/null 2>&1
    end=$(now_ms)
    echo $(( end - start ))
}

# Runs two commands in turn ($runs times each, A B A B ...) and prints both medians.
paired_ms() {
    local a="$1" b="$2" i
    local -a as=() bs=()
    for ((i = 0; i < runs; i++)); do
        as+=("$(wall_ms bash -c "$a")")
        bs+=("$(wall_ms bash -c "$b")")
    done
    echo "$(printf '%s\n' "${as[@]}" | median) $(printf '%s\n' "${bs[@]}" | median)"
}

# Median wall time of a command over $1 runs.
median_ms() {
    local count="$1" i
    shift
    for ((i = 0; i < count; i++)); do wall_ms "$@"; done | median
}

# Median of a figure the benchmark prints, over $runs runs.
figure() {
    local key="$1" i
    shift
    for ((i = 0; i < runs; i++)); do "$@" | awk -F= -v k="$key" '$1 == k { print $2 }'; done | median
}

printf '%-44s %12s %12s %8s %8s %s\n' "figure" "store" "reference" "ratio" "target" "ok"
report() {  # name ours reference target(max ratio)
    local ratio ok
    ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
    ok=$(awk -v r="$ratio" -v t="$4" 'BEGIN { print (r <= t ? "yes" : "NO") }')
    printf '%-44s %12s %12s %8s %8s %s\n' "$1" "$2" "$3" "$ratio" "<= $4" "$ok"
}
note() { printf '%-44s %12s %12s\n' "$1" "$2" "$3"; }

# ---- one text ---------------------------------------------------------------------------------

measure_text() {
    local name="$1" file="$2" vimruns="$3" size
    size=$(stat -c %s "$file")
    cat "$file" >/dev/null  # into the page cache for every contender alike

    read -r ours dd < <(paired_ms "$bench import $file" "dd if=$file of=/dev/null bs=16k")
    report "$name import ms vs dd bs=16k" "$ours" "$dd" 5
    local vimload
    vimload=$(median_ms "$vimruns" vim -u NONE -es -c 'q!' "$file")
    report "$name import ms vs vim load" "$ours" "$vimload" 0.2
    local out peak base
    out=$("$bench" import "$file")
    peak=$(awk -F= '$1 == "peak_kb" { print $2 }' <<<"$out")
    base=$(awk -F= '$1 == "baseline_kb" { print $2 }' <<<"$out")
    report "$name import memory growth KB vs file" "$((peak - base))" "$((size / 1024))" 1.10
    note "$name   whole-process peak KB" "$peak" ""

    local exported cp i
    exported=$(figure export_ms "$bench" export "$file" "$work/out")
    cp=$(for ((i = 0; i < runs; i++)); do wall_ms cp "$file" "$work/out"; rm -f "$work/out"; done | median)
    report "$name export ms vs cp" "$exported" "$cp" 5
    note "$name   export to /dev/null ms" "$(figure export_ms "$bench" export "$file" /dev/null)" ""

    local pattern="Quorvane!?" search nocase grep grepi
    search=$(figure search_ms "$bench" search "$file" "$pattern")
    nocase=$(figure search_nocase_ms "$bench" search "$file" "$pattern")
    grep=$(median_ms "$runs" grep -F -c "$pattern" "$file")
    grepi=$(median_ms "$runs" grep -iF -c "$pattern" "$file")
    report "$name search (absent) ms vs grep -F -c" "$search" "$grep" 1.0
    report "$name search nocase ms vs grep -iF -c" "$nocase" "$grepi" 1.0
}

check_round_trip() {
    local file="$1"
    "$bench" export "$file" "$work/out" >/dev/null
    if cmp -s "$file" "$work/out"; then note "  export is byte-identical" "yes" ""; else note "  export is byte-identical" "NO" ""; fi
    rm -f "$work/out"
}

# vim times its own :%s with reltime(), so its load does not blur the figure; median of 3.
vim_substitute_ms() {
    local file="$1" pattern="$2" replacement="$3" i
    for ((i = 0; i < 3; i++)); do
        vim -u NONE -es -c 'let t = reltime()' -c "%s/$pattern/$replacement/ge" \
            -c "call writefile([reltimestr(reltime(t))], '$work/vimtime')" -c 'q!' "$file"
        awk '{ printf "%d\n", $1 * 1000 }' "$work/vimtime"
    done | median
}

measure_change_all() {
    local name="$1" file="$2" pattern="$3" replacement="$4" target="$5" size out change undo growth vimsub
    size=$(stat -c %s "$file")
    out=$("$bench" changeall "$file" "$pattern" "$replacement")
    change=$(figure changeall_ms "$bench" changeall "$file" "$pattern" "$replacement")
    undo=$(figure undo_ms "$bench" changeall "$file" "$pattern" "$replacement")
    growth=$(awk -F= '$1 == "growth_kb" { print $2 }' <<<"$out")
    vimsub=$(vim_substitute_ms "$file" "$pattern" "$replacement")
    note "$name change-all $pattern: replacements" "$(awk -F= '$1 == "replaced" { print $2 }' <<<"$out")" ""
    report "$name change-all ms vs vim :%s" "$change" "$vimsub" "$target"
    report "$name undo of change-all ms vs change-all" "$undo" "$change" 1.0
    report "$name change-all memory growth KB vs file" "$growth" "$((size / 1024))" 0.5
    note "$name   restored after undo" "$(awk -F= '$1 == "restored" { print $2 }' <<<"$out")" ""
}

measure_typing() {
    local big="$1" small="$2" ours base
    ours=$(figure typing_ns "$bench" typing "$big")
    base=$(figure typing_ns "$bench" typing "$small")
    report "typing + 3 look-ups ns: $(basename "$big") vs 1 KB" "$ours" "$base" 1.5
}

# ---- the texts --------------------------------------------------------------------------------

"$bench" generate lines 1024 "$work/1kb.txt"
"$bench" generate lines 100000000 "$work/lines-100mb.txt"
"$bench" generate short 35000000 "$work/short-35mb.txt"
"$bench" generate nobreak 100000000 "$work/nobreak-100mb.txt"

measure_text lines-100mb "$work/lines-100mb.txt" 3
check_round_trip "$work/lines-100mb.txt"
measure_text short-35mb "$work/short-35mb.txt" 3
check_round_trip "$work/short-35mb.txt"
measure_text nobreak-100mb "$work/nobreak-100mb.txt" 1
check_round_trip "$work/nobreak-100mb.txt"
measure_change_all "lines-100mb" "$work/lines-100mb.txt" a b 0.15
measure_typing "$work/lines-100mb.txt" "$work/1kb.txt"

if [ "$with1gb" = 1 ]; then
    rm -f "$work/short-35mb.txt" "$work/nobreak-100mb.txt"
    runs=${RUNS:-3}
    "$bench" generate lines 1000000000 "$work/lines-1gb.txt"
    measure_text lines-1gb "$work/lines-1gb.txt" 3
    check_round_trip "$work/lines-1gb.txt"
    measure_change_all "lines-1gb" "$work/lines-1gb.txt" abc xyz 0.1
    measure_typing "$work/lines-1gb.txt" "$work/1kb.txt"
fi
