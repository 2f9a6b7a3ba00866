# What the benchmark scripts share, sourced after they set `root`, `build` and `work`: the tools
# they compare against, the build of the benchmark programs, and a display a person would look
# at. `bench_cleanup` ends the display and removes the work folder; call it from an EXIT trap.

bench_xvfb=""

bench_cleanup() {
    if [ -n "$bench_xvfb" ]; then kill "$bench_xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}

bench_install_tools() {
    local missing=()
    command -v vim >/dev/null || missing+=(vim)
    command -v Xvfb >/dev/null || missing+=(xvfb)
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

bench_build() {  # targets...
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
        -DQUORVANE_BENCH=ON -DQUORVANE_TESTS=OFF >/dev/null
    cmake --build "$build" --target "$@" -j2 >"$work/build.log" 2>&1 ||
        { tail -30 "$work/build.log"; exit 1; }
}

# The server is already running when a person opens a file, so its start is part of no figure.
bench_start_display() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    bench_xvfb=$!
    for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}
