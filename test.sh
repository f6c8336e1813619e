#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"  # optimised, with the debug asserts on
cmake --build "$here/build-test"
ctest --test-dir "$here/build-test" --output-on-failure -j "$(nproc)"
