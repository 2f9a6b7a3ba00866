#!/usr/bin/env bash
# Measures the multi-line editor window (mle_bench, through its messages on a headless screen)
# side by side with dd, cp and vim, and with the same figures on small texts, and prints each
# figure with its ratio and target. Usage:
#   bench/run-mle-bench.sh            # the 100 MB text, then the 1 GB text
#   WITH_1GB=0 bench/run-mle-bench.sh # without the 1 GB text (it needs about 4 GB free memory)
# Environment: BUILD_DIR (default build-bench), BUILD_TYPE (default Release), PAIRS (alternating
# runs per ratio, default 5), TMPDIR (where the texts are generated; needs about 1.2 GB).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
pairs=${PAIRS:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/mlebench.XXXXXX")
trap 'rm -rf "$work"' EXIT

command -v vim >/dev/null || { [ "$(id -u)" -eq 0 ] || sudo=sudo; DEBIAN_FRONTEND=noninteractive ${sudo:-} apt-get install -y -qq vim; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DQUORVANE_BENCH=ON \
    -DQUORVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target mle_bench text_store_bench -j2 >"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log"; exit 1; }
mle="$build/bench/mle_bench"
generate="$build/bench/text_store_bench generate"

# One figure (name=value) that mle_bench prints.
value() { local key="$1"; shift; "$@" | sed -n "s/^$key=//p"; }
# Wall milliseconds of a whole command.
run_ms() {
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}
middle() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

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
    a=$(printf '%s\n' "${as[@]}" | middle)
    b=$(printf '%s\n' "${bs[@]}" | middle)
    awk -v n="$name" -v a="$a" -v b="$b" -v t="$target" 'BEGIN {
        r = b > 0 ? a / b : 0
        printf "%-50s %12s %12s %8.3f %8s %s\n", n, a, b, r, "<= " t, (r <= t ? "yes" : "NO") }'
}

printf '%-50s %12s %12s %8s %8s %s\n' figure editor reference ratio target ok

measure() {
    local name="$1" file="$2" size out peak base
    size=$(stat -c %s "$file")
    cat "$file" >/dev/null
    compare "$name import ms vs dd bs=16k" 5 import_ms "$mle import $file" wall "dd if=$file of=/dev/null bs=16k"
    compare "$name import ms vs vim load" 0.2 import_ms "$mle import $file" wall "vim -u NONE -es -c q! $file"
    out=$("$mle" import "$file")
    peak=$(sed -n 's/^peak_kb=//p' <<<"$out")
    base=$(sed -n 's/^baseline_kb=//p' <<<"$out")
    awk -v n="$name import memory growth KB vs file" -v a="$((peak - base))" -v b="$((size / 1024))" 'BEGIN {
        r = a / b; printf "%-50s %12d %12d %8.3f %8s %s\n", n, a, b, r, "<= 1.10", (r <= 1.10 ? "yes" : "NO") }'
    compare "$name export ms vs cp" 5 export_ms "$mle export $file $work/out" wall "cp $file $work/copy"
    cmp -s "$file" "$work/out" && echo "  export is byte-identical: yes" || echo "  export is byte-identical: NO"
    rm -f "$work/out" "$work/copy"

    # The last page of the text on its own: the same lines painted, in a text of 63 lines.
    tail -n 63 "$file" >"$work/lastpage.txt"
    compare "$name jump to last line + paint ms vs 1 KB" 1.1 paint_ms "$mle paint $file" paint_ms "$mle paint $work/1kb.txt first"
    compare "$name jump to last line + paint ms vs same page" 1.1 paint_ms "$mle paint $file" paint_ms "$mle paint $work/lastpage.txt first"
    compare "$name typing + 3 look-ups ns vs 1 KB" 1.5 typing_ns "$mle typing $file" typing_ns "$mle typing $work/1kb.txt"
}

$generate lines 1024 "$work/1kb.txt"
$generate lines 100000000 "$work/lines-100mb.txt"
measure lines-100mb "$work/lines-100mb.txt"
rm -f "$work/lines-100mb.txt"
if [ "${WITH_1GB:-1}" = 1 ]; then
    $generate lines 1000000000 "$work/lines-1gb.txt"
    measure lines-1gb "$work/lines-1gb.txt"
fi
