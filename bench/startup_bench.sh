#!/usr/bin/env bash
# What starting the program costs: `contourplot --version` and a render of
# N seeded points (bench_data.py's uniform set, `--levels 9 --output map.png`
# as compare_matplotlib.sh runs it), for this build and, alternating with it,
# a build from before (--before-build): median wall time, CPU time
# (user + sys) and peak memory of each, under /usr/bin/time -v, and the
# shared objects the dynamic loader maps for --version (LD_DEBUG=files).
# Prints a Markdown section for bench/RESULTS.md; appends nothing itself.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"

usage() {
  cat <<USAGE
usage: bench/startup_bench.sh --before-build DIR [--build DIR] [--points 10k|100k] [--repeats N]
  --build         a build folder holding app/contourplot (default: build-test)
  --before-build  the build to compare with (its app/contourplot)
  --points        bench_data.py's set to render (default: 10k)
  --repeats       runs of each program and command, alternating (default: 7)
USAGE
}

build="$repo/build-test"
before=""
points=10k
repeats=7
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --before-build) before="$2"; shift 2 ;;
    --points) points="$2"; shift 2 ;;
    --repeats) repeats="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[ -n "$before" ] || { usage >&2; exit 2; }
[[ "$repeats" =~ ^[1-9][0-9]*$ ]] || { echo "bad --repeats '$repeats'" >&2; exit 2; }
for b in "$build" "$before"; do
  [ -x "$b/app/contourplot" ] || { echo "no program at $b/app/contourplot" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C
/usr/bin/python3 "$here/bench_data.py" "$work" "$points" >/dev/null
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# One run under time -v: appends "wall cpu peak_MB" to $work/NAME.
timed() {  # name command...
  local name="$1" log="$work/time.log"
  shift
  /usr/bin/time -v -o "$log" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" "$log" >&2; exit 1; }
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); wall = (n == 3) ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2] }
    /User time/ { cpu += $2 } /System time/ { cpu += $2 }
    /Maximum resident set size/ { peak = $2 / 1024 }
    END { printf "%.3f %.3f %.1f\n", wall, cpu, peak }' "$log" >>"$work/$name"
}

for n in $(seq 1 "$repeats"); do
  for side in after before; do
    program="$build/app/contourplot"
    [ "$side" = before ] && program="$before/app/contourplot"
    timed "$side.version" "$program" --version
    timed "$side.render" "$program" render "$work/$points.csv" --levels 9 --output "$work/map.png"
  done
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# The median of column c of a file.
median() { sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }
objects() { LD_DEBUG=files "$1/app/contourplot" --version 2>&1 >/dev/null | grep -c 'generating link map'; }
row() {  # label command
  local a="$work/after.$2" b="$work/before.$2"
  printf '| %s | %s s | %s s | %s s | %s s | %s MB | %s MB |\n' "$1" \
    "$(median "$b" 1)" "$(median "$a" 1)" "$(median "$b" 2)" "$(median "$a" 2)" \
    "$(median "$b" 3)" "$(median "$a" 3)"
}

cat <<REPORT
## Start-up cost (bench/startup_bench.sh)

- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); program: $(git -C "$repo" log -1 --format='%h %s'); build \`$build\` against \`$before\`
- Machine: $(nproc) cores; load average $load_before before, $load_after after (shared machine)
- $repeats runs of each, alternating; medians. CPU is user + sys.

| run | wall before | wall after | CPU before | CPU after | peak before | peak after |
|---|---:|---:|---:|---:|---:|---:|
$(row "contourplot --version" version)
$(row "render $points points (--levels 9 --output map.png)" render)

Shared objects mapped for --version: $(objects "$before") before, $(objects "$build") after.
REPORT
