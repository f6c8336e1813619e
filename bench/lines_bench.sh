#!/usr/bin/env bash
# What contour lines and labels add to a render: times the plain
# `contourplot render DATA --levels 9 --output plot.png`, the same with
# `--lines --labels`, and matplotlib's tricontourf + tricontour + clabel
# (bench/mpl_lines.py) on the same seeded CSV files, alternating the three,
# each under /usr/bin/time -v (wall time and peak memory). The medians go
# into their own section of bench/RESULTS.md, which is replaced each run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
command_line="bench/lines_bench.sh${*:+ $*}"

usage() {
  cat <<EOF
usage: bench/lines_bench.sh [--sizes LIST] [--repeats N] [--build DIR] [--results FILE]
  --sizes    comma-separated data sets of bench_data.py (default: 100k,500k)
  --repeats  runs of each command per data set, alternating (default: 3)
  --build    a build folder holding app/contourplot (default: build)
  --results  the file whose lines section is written (default: bench/RESULTS.md)
EOF
}

sizes="100k,500k"
repeats=3
build="$repo/build"
results="$here/RESULTS.md"
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes="$2"; shift 2 ;;
    --repeats) repeats="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --results) results="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ "$repeats" =~ ^[1-9][0-9]*$ ]] || { echo "bad --repeats '$repeats'" >&2; exit 2; }
python=/usr/bin/python3  # Debian's, with Debian's numpy and matplotlib
program="$(cd "$build" && pwd)/app/contourplot"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
IFS=',' read -r -a sets <<<"$sizes"
"$python" "$here/bench_data.py" "$work" "${sets[@]}" >/dev/null
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# One timed run of a command (plain, lines or mpl); prints "seconds peak-MiB cpu-seconds".
run_one() {  # data kind out
  local data="$1" kind="$2" out="$3"
  case "$kind" in
    plain) LC_ALL=C QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$out.time" \
             "$program" render "$data" --levels 9 --output "$out.png" >/dev/null 2>&1 ;;
    lines) LC_ALL=C QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$out.time" \
             "$program" render "$data" --levels 9 --lines --labels --output "$out.png" \
             >/dev/null 2>&1 ;;
    mpl) env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE LC_ALL=C MPLBACKEND=Agg \
           /usr/bin/time -v -o "$out.time" "$python" "$here/mpl_lines.py" "$data" 9 "$out.png" \
           >/dev/null 2>&1 ;;
  esac
  "$python" "$here/lines_bench_stats.py" time "$out.time"
}

table="$work/table.md"
"$python" "$here/lines_bench_stats.py" header >"$table"
for set in "${sets[@]}"; do
  for n in $(seq 1 "$repeats"); do
    for kind in plain lines mpl; do
      result="$(run_one "$work/$set.csv" "$kind" "$work/$set.$kind.$n")"
      echo "  $set $kind #$n: $result"
      echo "$result" >>"$work/$set.$kind"
    done
  done
  "$python" "$here/lines_bench_stats.py" row "$set" "$work/$set.plain" "$work/$set.lines" \
    "$work/$set.mpl" >>"$table"
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

commit="$(git -C "$repo" log -1 --format='%h %s' 2>/dev/null || echo unknown)"
section="$work/section.md"
{
  echo "<!-- lines-bench: written by bench/lines_bench.sh -->"
  echo "## Contour lines and labels"
  echo
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- Command: \`$command_line\`"
  echo "- Program: $commit; build \`$(basename "$build")\` ($(grep -m1 '^CMAKE_BUILD_TYPE' "$build/CMakeCache.txt" 2>/dev/null | cut -d= -f2 || echo '?'))"
  echo "- Machine: $(nproc) cores, load average $load_before before, $load_after after"
  echo "- Median wall and CPU (user + system) time of $repeats run(s) of each command,"
  echo "  alternating; peak resident memory the largest. Each run is the whole process: reading,"
  echo "  triangulating, tracing, drawing and writing a 337x384 PNG. On a busy machine the CPU"
  echo "  times are the steadier figures."
  echo
  cat "$table"
  echo "<!-- /lines-bench -->"
} >"$section"
"$python" "$here/lines_bench_stats.py" section "$results" "$section"
echo "Wrote the lines section of $results"
cat "$table"
