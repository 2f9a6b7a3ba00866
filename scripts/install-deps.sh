#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvane needs.
# Used by both set-up commands of the README and by CI, so that one list is the truth.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  clang libclang-rt-14-dev
  libcairo2-dev libsdl2-dev libx11-dev libfontconfig-dev libfreetype-dev libcups2-dev
  libacl1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core
  cups poppler-utils
  xvfb xdotool xclip x11-apps x11-xkb-utils imagemagick
  # A real window manager, for the end-to-end tests only: the editor under its close, moves,
  # sizes and keys.
  openbox
  desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
