# Helpers for end-to-end scripts that drive the editor itself, sourced after e2e.sh. Every surface
# of the program is an X window named after it; the main window is the first, a dialog, a message
# box or a question the one more.
#
#   editor_windows              the program's visible windows, one a line
#   editor_window_count         how many of them show
#   main_window_shows           the main window alone shows and has the X keyboard; sets $main and
#                               main_X, main_Y, main_WIDTH, main_HEIGHT
#   second_window_has_keyboard  one more window than $main shows and has the keyboard; sets $second
#   geometry_of WINDOW PREFIX   the window's position and size as PREFIX_X, _Y, _WIDTH, _HEIGHT

editor_windows() { xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null || true; }

editor_window_count() { editor_windows | wc -l; }

geometry_of() {  # window prefix
    eval "$(xdotool getwindowgeometry --shell "$1" | sed "s/^/$2_/")"
}

main_window_shows() {
    main=$(editor_windows)
    [ "$(wc -w <<<"$main")" -eq 1 ] || return 1
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] || return 1
    geometry_of "$main" main
}

second_window_has_keyboard() {
    local windows
    windows=$(editor_windows)
    [ "$(wc -w <<<"$windows")" -eq 2 ] || return 1
    second=$(grep -vx "$main" <<<"$windows")
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$second" ]
}
