#!/usr/bin/env bash
# Installs the Debian packages the build needs, and nothing when all are there;
# generates the German locale the decimal-comma tests run under. With
# --screenshots also the virtual X server that scripts/screenshots.sh uses.
set -euo pipefail
# libgmp-dev: the exact predicates for coordinates of extreme spread.
# clang-format: test.sh checks the format; ccache: rebuilds share their objects.
# clang and libclang-rt-14-dev: libFuzzer (fuzz/run.sh); the tests are built with g++.
# git: the version the program reports. dpkg-dev and file: the Debian package's
# dependencies (./run.sh package). desktop-file-utils, appstream and man-db: the
# installed tree's tests validate the menu entry, the AppStream file and the manual.
# libgdal-dev: contours out to GIS and CAD formats, points in from GIS layers;
# gdal-bin: the tests open what was written with ogrinfo.
packages=(g++ cmake ninja-build clang-format ccache qt6-base-dev qt6-svg-dev libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
          fonts-dejavu-core clang libclang-rt-14-dev locales git dpkg-dev file desktop-file-utils
          appstream man-db libgdal-dev gdal-bin)
[ "${1:-}" = "--screenshots" ] && packages+=(xvfb xauth)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A locale whose decimal point is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
