#!/usr/bin/env bash
# Installs a built tree into a fresh prefix and checks the result:
#   install_check.sh <cmake> <build folder> <prefix>
# The program and its help library side by side in bin (the help manager looks beside the program
# first), a valid desktop entry whose Exec and Icon name installed files, and the program's icon
# in the icon theme's 32 and 48 pixel folders.
set -euo pipefail
cmake=$1
build=$2
prefix=$3

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
}

bin=$prefix/bin
[ -x "$bin/quorvane" ] || fail "bin/quorvane is missing or not executable"
if [ -f "$bin/HMHELP.HLP" ]; then
  cmp -s "$bin/HMHELP.HLP" "$build/HMHELP.HLP" || fail "bin/HMHELP.HLP differs from the built library"
  head -c 21 "$bin/HMHELP.HLP" | grep -qx "QUORVANE-HELP-LIBRARY" || fail "bin/HMHELP.HLP is no help library"
else
  fail "bin/HMHELP.HLP is missing beside the program"
fi

entry=$prefix/share/applications/quorvane.desktop
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" || fail "the desktop entry does not validate"
  exec_line=$(grep '^Exec=' "$entry" | head -n1)
  program=${exec_line#Exec=}
  program=${program%% *}
  [ -x "$bin/$program" ] || fail "the desktop entry starts '$program', which is not installed in bin"
  icon=$(grep '^Icon=' "$entry" | head -n1)
  icon=${icon#Icon=}
else
  fail "share/applications/quorvane.desktop is missing"
  icon=quorvane
fi

for size in 32 48; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "the ${size} pixel icon $png is missing"
    continue
  fi
  measured=$(identify -format '%m %w %h' "$png")
  [ "$measured" = "PNG $size $size" ] || fail "$png is '$measured', not a ${size} x ${size} PNG"
  # The icon's corner is transparent and its title bar dark blue, as in the icon resource.
  scale=$((size * 100 / 32))
  x=$((4 * scale / 100 + 1))
  y=$((3 * scale / 100 + 1))
  corner=$(identify -format '%[fx:p{0,0}.a]' "$png")
  title=$(identify -format '%[fx:int(255*p{'"$x,$y"'}.r)],%[fx:int(255*p{'"$x,$y"'}.g)],%[fx:int(255*p{'"$x,$y"'}.b)],%[fx:p{'"$x,$y"'}.a]' "$png")
  [ "$corner" = "0" ] || fail "$png is not transparent in its corner"
  [ "$title" = "0,0,128,1" ] || fail "$png shows $title where the icon's title bar is dark blue"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; installed files:" >&2
  find "$prefix" -type f >&2
  exit 1
fi
rm -rf "$prefix" "$prefix.log"
echo "installed and checked"
