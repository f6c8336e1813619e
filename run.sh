#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts contourplot.
# Arguments are passed on to the program (for example: ./run.sh render --output plot.png).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCONTOURPLOT_TESTS=OFF -DCONTOURPLOT_BENCH=OFF >/dev/null
cmake --build "$here/build" --target contourplot
exec "$here/build/app/contourplot" "$@"
