#!/usr/bin/env bash
# Installs the Debian packages the matplotlib comparison needs (not needed to
# build or test the program), and nothing when all are there.
set -euo pipefail
packages=(python3-numpy python3-matplotlib python3-threadpoolctl time coreutils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
