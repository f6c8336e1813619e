#!/usr/bin/env bash
# Times `contourplot render DATA --levels 9 --output plot.png --threads T`
# with T = 1 and T = N alternating on the same seeded CSV files, checks that
# both wrote the same PNG bytes, and prints the medians (wall, CPU = user +
# sys, peak memory) and the ratios N / 1 as a Markdown table. See bench/README.md.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

usage() {
  cat <<EOF
usage: bench/threads_bench.sh --build DIR [--sizes LIST] [--threads N] [--repeats R] [--keep DIR]
  --build    a build folder holding app/contourplot
  --sizes    comma-separated data sets of bench_data.py (default: 2M)
  --threads  N, timed against 1 (default: the processors, nproc)
  --repeats  runs of each thread count per set, alternating (default: 3)
  --keep     keep the data and pictures in DIR (data already there is used again)
EOF
}

build="" sizes="2M" threads="$(nproc)" repeats=3 keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    --repeats) repeats="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[ -n "$build" ] || { usage >&2; exit 2; }
[[ "$threads" =~ ^[1-9][0-9]*$ ]] || { echo "bad --threads '$threads'" >&2; exit 2; }
[[ "$repeats" =~ ^[1-9][0-9]*$ ]] || { echo "bad --repeats '$repeats'" >&2; exit 2; }
program="$(cd "$build" && pwd)/app/contourplot"
[ -x "$program" ] || { echo "no $program" >&2; exit 2; }

if [ -n "$keep" ]; then
  work="$keep"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
IFS=',' read -r -a sets <<<"$sizes"
for set in "${sets[@]}"; do
  [ -s "$work/$set.csv" ] || /usr/bin/python3 "$here/bench_data.py" "$work" "$set" >/dev/null
done

# One run: prints "wall cpu peak_kb" (seconds, seconds, KiB).
run_one() {  # set threads n
  local base="$work/$1.t$2.$3"
  LC_ALL=C QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$base.time" \
    "$program" render "$work/$1.csv" --levels 9 --output "$base.png" --threads "$2" \
    >/dev/null 2>"$base.err"
  awk -F': ' '
    /User time/ {cpu += $2} /System time/ {cpu += $2}
    /wall clock/ {n = split($2, t, ":"); wall = (n == 3 ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2])}
    /Maximum resident/ {peak = $2}
    END {printf "%.2f %.2f %d\n", wall, cpu, peak}' "$base.time"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
echo "| set | threads | wall s | CPU s | peak MiB | wall ratio | CPU ratio | same PNG |"
echo "|---|---|---|---|---|---|---|---|"
for set in "${sets[@]}"; do
  : >"$work/$set.t1.runs"
  : >"$work/$set.tN.runs"
  for n in $(seq 1 "$repeats"); do
    run_one "$set" 1 "$n" >>"$work/$set.t1.runs"
    run_one "$set" "$threads" "$n" >>"$work/$set.tN.runs"
  done
  same=yes
  for n in $(seq 1 "$repeats"); do
    cmp -s "$work/$set.t1.1.png" "$work/$set.t$threads.$n.png" || same=no
  done
  read -r w1 c1 m1 < <(paste <(cut -d' ' -f1 "$work/$set.t1.runs" | median) \
    <(cut -d' ' -f2 "$work/$set.t1.runs" | median) <(cut -d' ' -f3 "$work/$set.t1.runs" | median))
  read -r wn cn mn < <(paste <(cut -d' ' -f1 "$work/$set.tN.runs" | median) \
    <(cut -d' ' -f2 "$work/$set.tN.runs" | median) <(cut -d' ' -f3 "$work/$set.tN.runs" | median))
  awk -v s="$set" -v t="$threads" -v w1="$w1" -v c1="$c1" -v m1="$m1" -v wn="$wn" -v cn="$cn" \
    -v mn="$mn" -v same="$same" 'BEGIN {
      printf "| %s | 1 | %.2f | %.2f | %.0f | | | |\n", s, w1, c1, m1 / 1024
      printf "| %s | %s | %.2f | %.2f | %.0f | %.2f | %.2f | %s |\n", s, t, wn, cn, mn / 1024,
        wn / w1, cn / c1, same
    }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
