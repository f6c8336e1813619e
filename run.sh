#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts contourplot.
# Arguments are passed on to the program (for example: ./run.sh render --output plot.png).
# When everything is installed and built, nothing but the program's own output appears.
# "./run.sh package" instead builds the Debian package and prints its path.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build"
"$here/scripts/install-deps.sh"
# Configured once; ninja re-runs CMake by itself when a CMakeLists.txt changes.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCONTOURPLOT_TESTS=OFF -DCONTOURPLOT_BENCH=OFF >/dev/null
fi
# The build speaks only when it has work to do, and on stderr, so that
# "./run.sh render --help > usage.txt" holds the program's output alone.
if ! cmake --build "$build" --target contourplot -- -n | grep -q '^ninja: no work to do'; then
  echo "Building contourplot..." >&2
  cmake --build "$build" --target contourplot >&2
fi
if [ "${1:-}" = "package" ]; then
  # Everything the package holds (the icons, the manual page), then the package itself.
  cmake --build "$build" >&2
  rm -f "$build"/packages/contourplot_*.deb
  cpack --config "$build/CPackConfig.cmake" -B "$build/packages" >&2
  ls "$build"/packages/contourplot_*.deb
  exit 0
fi
exec "$build/app/contourplot" "$@"
