#!/usr/bin/env bash
# The GIS exports against the render itself, and the SVG size of merged band
# polygons: on seeded uniform points (smooth values, the shape of
# bench_data.py's sets, made without numpy), each run under /usr/bin/time -v.
#   1. render N points to a PNG                      (the run alone)
#   2. the same run also writing --export-bands and --export-lines as GeoPackage
#   3. the SVG of M points: this build, and --before-build's (optional)
# Appends nothing by itself: prints a Markdown section for bench/RESULTS.md.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"

usage() {
  cat <<USAGE
usage: bench/gis_export_bench.sh [--points N] [--svg-points M] [--build DIR] [--before-build DIR] [--keep DIR]
  --points        points for the export runs (default: 500000)
  --svg-points    points for the SVG size (default: 100000)
  --build         a build folder holding app/contourplot (default: build)
  --before-build  a build of the program before merged band polygons, for the SVG size before
  --keep          keep data and outputs in DIR instead of a temporary folder
USAGE
}

points=500000
svgPoints=100000
build="$repo/build"
before=""
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --points) points="$2"; shift 2 ;;
    --svg-points) svgPoints="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --before-build) before="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
program="$build/app/contourplot"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
if [ -n "$keep" ]; then work="$keep"; mkdir -p "$work"; else work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT; fi
export QT_QPA_PLATFORM=offscreen

# Seeded uniform points in [0,1000)^2 with bench_data.py's smooth values.
make_points() {
  python3 - "$1" "$2" <<'PY'
import math, random, sys
n, path = int(sys.argv[1]), sys.argv[2]
random.seed(20261217 + n)
with open(path, "w") as out:
    out.write("X,Y,value\n")
    for _ in range(n):
        x, y = random.random() * 1000, random.random() * 1000
        v = (40.0 * math.sin(x / 170.0) * math.cos(y / 130.0)
             + 15.0 * math.sin((x + 2.0 * y) / 400.0) + 0.03 * x)
        out.write(f"{x:.3f},{y:.3f},{v:.4f}\n")
PY
}

# Runs the program under time -v; prints "elapsed_s peak_MB".
timed() {
  local log="$work/time.log"
  /usr/bin/time -v "$@" 2>"$log" >/dev/null || { cat "$log" >&2; exit 1; }
  local wall rss
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$log" |
         awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
  rss=$(awk -F': ' '/Maximum resident set size/ {print int($2 / 1024)}' "$log")
  echo "$wall $rss"
}

make_points "$points" "$work/points.csv"
make_points "$svgPoints" "$work/svg.csv"

read -r renderWall renderRss < <(timed "$program" render "$work/points.csv" --output "$work/map.png")
rm -f "$work"/bands.gpkg "$work"/lines.gpkg
read -r exportWall exportRss < <(timed "$program" render "$work/points.csv" --output "$work/map.png" \
  --export-bands "$work/bands.gpkg" --export-lines "$work/lines.gpkg")
bandsSize=$(stat -c %s "$work/bands.gpkg")
linesSize=$(stat -c %s "$work/lines.gpkg")
bandsCount=$(ogrinfo -ro -so -al "$work/bands.gpkg" | awk -F': ' '/Feature Count/ {print $2}')
linesCount=$(ogrinfo -ro -so -al "$work/lines.gpkg" | awk -F': ' '/Feature Count/ {print $2}')

read -r svgWall svgRss < <(timed "$program" render "$work/svg.csv" --output "$work/map.svg")
svgSize=$(stat -c %s "$work/map.svg")
svgBefore="not measured (no --before-build)"
if [ -n "$before" ]; then
  "$before/app/contourplot" render "$work/svg.csv" --output "$work/before.svg"
  svgBefore="$(( $(stat -c %s "$work/before.svg") / 1024 )) KiB"
fi

commit="$(git -C "$repo" log -1 --format='%h %s')"
cat <<REPORT
## GIS exports and vector pictures (bench/gis_export_bench.sh)

- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); program: $commit; build \`$build\`
- Machine: $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the end
- Command: \`bench/gis_export_bench.sh --points $points --svg-points $svgPoints${before:+ --before-build $before}\`

| run ($points uniform points) | elapsed | peak memory |
|---|---:|---:|
| render --output map.png | ${renderWall} s | ${renderRss} MB |
| the same, also --export-bands and --export-lines (GeoPackage) | ${exportWall} s | ${exportRss} MB |

The exports wrote $bandsCount band polygons ($(( bandsSize / 1024 )) KiB) and $linesCount lines ($(( linesSize / 1024 )) KiB).

| SVG of $svgPoints points (--output map.svg) | size |
|---|---:|
| one polygon per triangle (before) | $svgBefore |
| one path per band polygon | $(( svgSize / 1024 )) KiB (${svgWall} s, ${svgRss} MB) |
REPORT
