#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, but only
# those that are missing. Sourced by run.sh and test.sh, which set their own
# shell options: setting them here would leak `set -e` into a shell that
# sources this file by hand and end it at the first failing command.

SILVA_PACKAGES=(
  cmake ninja-build g++ pkg-config mold
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libvorbisidec-dev libvorbis-dev libtinyxml-dev libbox2d-dev
  libsdl2-dev libx11-dev libopenjp2-7-dev libmpg123-dev libfreetype-dev libfontconfig-dev
  libpixman-1-dev libopenmpt-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth openbox libxtst-dev
  # The other window managers the window tests run the game under.
  icewm fluxbox i3-wm
  libgl1 libglx-mesa0 libgl1-mesa-dri
  # Unicode's case folding data, made into core's table at build time.
  unicode-data
  # An exFAT disk, for the tests of player names on a disk that folds letter case.
  exfatprogs exfat-fuse
)

silva_install_missing() {
  local missing=()
  local pkg
  for pkg in "${SILVA_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# silva_configure <build-dir> <cmake args...>
silva_configure() {
  local dir="$1"; shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# silva_build <build-dir> <cmake args...>: configures and builds every target.
silva_build() {
  local dir="$1"; shift
  silva_configure "$dir" "$@"
  cmake --build "$dir" -j "${SILVA_JOBS:-$(nproc)}"
}
