#!/usr/bin/env bash
# Installs the Debian packages Tidwick needs to build, test and run, when any
# is missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-tools-dev libqt6svg6 libgl-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtquick-dialogs qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  qt6-image-formats-plugins qt6-qpa-plugins
  libplist-dev libicu-dev libxcb1-dev
  fonts-inter fonts-jetbrains-mono python3-fonttools
  xvfb xauth dbus desktop-file-utils
  libglib2.0-bin gvfs
  btrfs-progs  # removal tests try subvolumes on a small btrfs
)
if [[ "${TIDWICK_BENCH_DEPS:-0}" == 1 ]]; then
  packages+=(gdu time)
fi
if [[ "${TIDWICK_FUZZ_DEPS:-0}" == 1 ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
