#!/usr/bin/env bash
# Makes the README's pictures from the bundled example data:
#   docs/window.png  the window with examples/survey.csv plotted, the mouse over the map
#   docs/map.png     the map and its key as File > Export picture writes them
# Runs under a virtual X server (Xvfb) when one is installed
# (scripts/install-deps.sh --screenshots), else on Qt's offscreen screen.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-docs"
"$here/scripts/install-deps.sh" --screenshots
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCONTOURPLOT_BENCH=OFF "${launcher[@]}" >/dev/null
fi
cmake --build "$build" --target screenshots >/dev/null
run=("$build/docs/screenshots" "$here/examples/survey.csv" "$here/docs/window.png" "$here/docs/map.png")
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
  QT_QPA_PLATFORM=offscreen "${run[@]}"
fi
echo "Wrote docs/window.png and docs/map.png"
