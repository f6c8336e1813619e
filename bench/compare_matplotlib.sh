#!/usr/bin/env bash
# Times the whole `contourplot render DATA --levels 9 --output plot.png`
# process against matplotlib (Triangulation + tricontourf + savefig) on the
# same seeded CSV files, alternating the two, and writes the medians and the
# ratios of the run into the opening section of bench/RESULTS.md (the sections
# after it are kept). See bench/README.md.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
command_line="bench/compare_matplotlib.sh${*:+ $*}"

usage() {
  cat <<EOF
usage: bench/compare_matplotlib.sh [--sizes LIST] [--repeats N] [--timeout SECONDS]
                                   [--mpl-timeout SECONDS] [--no-mpl LIST]
                                   [--threads N] [--engine fast|reference] [--build DIR]
                                   [--results FILE] [--keep DIR]
  --sizes    comma-separated data sets (default: 10k,100k,500k,2M,grid500,noisy20k;
             also 4M and 10M, see bench_data.py)
  --repeats  runs of each program per data set, alternating (default: 3)
  --timeout  seconds one run may take before it is stopped and reported as
             "> T s"; a program that timed out or failed on a set is not run
             on it again (default: 300)
  --mpl-timeout  the same for matplotlib alone (default: --timeout)
  --no-mpl   comma-separated data sets timed for contourplot only (e.g. 10M, where
             matplotlib takes many minutes)
  --threads  passed on to contourplot render as --threads (default: not passed)
  --engine   passed on to contourplot render as --engine (default: not passed)
  --build    a build folder holding app/contourplot (default: a Release build
             in build-rel, configured and built here)
  --results  where the table goes (default: bench/RESULTS.md)
  --keep     keep the data, pictures and timings in DIR instead of a temporary folder;
             data sets already there are used again
EOF
}

sizes="10k,100k,500k,2M,grid500,noisy20k"
repeats=3
limit=300
mpl_limit=""
no_mpl=""
threads=""
engine=""
build=""
results="$here/RESULTS.md"
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes="$2"; shift 2 ;;
    --repeats) repeats="$2"; shift 2 ;;
    --timeout) limit="$2"; shift 2 ;;
    --mpl-timeout) mpl_limit="$2"; shift 2 ;;
    --no-mpl) no_mpl="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    --engine) engine="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --results) results="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ "$repeats" =~ ^[1-9][0-9]*$ ]] || { echo "bad --repeats '$repeats'" >&2; exit 2; }
[[ "$limit" =~ ^[1-9][0-9]*$ ]] || { echo "bad --timeout '$limit'" >&2; exit 2; }
mpl_limit="${mpl_limit:-$limit}"
[[ "$mpl_limit" =~ ^[1-9][0-9]*$ ]] || { echo "bad --mpl-timeout '$mpl_limit'" >&2; exit 2; }
[[ -z "$threads" || "$threads" =~ ^[1-9][0-9]*$ ]] || { echo "bad --threads '$threads'" >&2; exit 2; }

python=/usr/bin/python3  # Debian's, with Debian's numpy and matplotlib
"$here/install-bench-deps.sh"

# The program: a Release build unless a build folder was given.
if [ -z "$build" ]; then
  "$repo/scripts/install-deps.sh"
  build="$repo/build-rel"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  echo "Building contourplot (Release) in $build ..."
  mkdir -p "$build"
  if ! { cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" &&
         cmake --build "$build" --target contourplot; } >"$build/bench-build.log" 2>&1; then
    tail -30 "$build/bench-build.log" >&2
    exit 1
  fi
fi
program="$(cd "$build" && pwd)/app/contourplot"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
engine_args=()
if [ -n "$engine" ]; then
  if ! QT_QPA_PLATFORM=offscreen "$program" render --help 2>&1 | grep -q -- '--engine'; then
    echo "this contourplot has no --engine option (see: $program render --help)" >&2
    exit 2
  fi
  engine_args=(--engine "$engine")
fi
[ -n "$threads" ] && engine_args+=(--threads "$threads")

if [ -n "$keep" ]; then
  work="$keep"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/data" "$work/runs"
echo "Writing the data sets into $work/data ..."
IFS=',' read -r -a sets <<<"$sizes"
# Sets already written in a kept folder are used again: a name always gives
# the same bytes.
: >"$work/points.txt"
missing=()
for set in "${sets[@]}"; do
  if [ -n "$keep" ] && [ -s "$work/data/$set.csv" ]; then
    echo "$set $(($(wc -l <"$work/data/$set.csv") - 1))" >>"$work/points.txt"
  else
    missing+=("$set")
  fi
done
[ ${#missing[@]} -eq 0 ] || "$python" "$here/bench_data.py" "$work/data" "${missing[@]}" >>"$work/points.txt"
# In the order asked for.
for set in "${sets[@]}"; do grep -m1 "^$set " "$work/points.txt"; done >"$work/points.sorted"
mv "$work/points.sorted" "$work/points.txt"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# One timed run: /usr/bin/time -v around timeout around the program. Its
# report, standard error and picture are kept under runs/SET.TOOL.N.
run_one() {  # set tool repeat
  local set="$1" tool="$2" n="$3" base="$work/runs/$1.$2.$3"
  local data="$work/data/$set.csv" status=0
  rm -f "$base.png"
  if [ "$tool" = ours ]; then
    LC_ALL=C QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$base.time" \
      timeout -k 5 "$limit" "$program" render "$data" --levels 9 --output "$base.png" \
      "${engine_args[@]}" >/dev/null 2>"$base.err" || status=$?
  else
    # A current numpy runs slower under these OpenBLAS overrides; unset here only.
    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE LC_ALL=C MPLBACKEND=Agg /usr/bin/time -v -o "$base.time" \
      timeout -k 5 "$mpl_limit" "$python" "$here/mpl_contour.py" "$data" 9 "$base.png" \
      >/dev/null 2>"$base.err" || status=$?
  fi
  printf '%s\t%s\t%s\t%s\n' "$set" "$tool" "$n" "$status" >>"$work/runs.tsv"
  echo "  $set $tool #$n: exit $status, $(grep -o 'wall clock.*' "$base.time" | sed 's/.*: //')"
  [ "$status" -eq 0 ]
}

: >"$work/runs.tsv"
for set in "${sets[@]}"; do
  ours_on=1 mpl_on=1
  [[ ",$no_mpl," == *",$set,"* ]] && mpl_on=0
  for n in $(seq 1 "$repeats"); do
    if [ "$ours_on" = 1 ]; then run_one "$set" ours "$n" || ours_on=0; fi
    if [ "$mpl_on" = 1 ]; then run_one "$set" mpl "$n" || mpl_on=0; fi
  done
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

commit="$(git -C "$repo" log -1 --format='%h %s' 2>/dev/null || echo unknown)"
[ -n "$(git -C "$repo" status --porcelain --untracked-files=no 2>/dev/null)" ] && commit="$commit (with uncommitted changes)"
help_engine="$(QT_QPA_PLATFORM=offscreen "$program" render --help 2>&1 | grep -o -- '--engine[^ ]*' | head -1 || true)"
"$python" "$here/results_table.py" "$work" "$limit" "$mpl_limit" >"$work/table.md"
{
  echo "# contourplot against matplotlib"
  echo
  echo "Written by \`bench/compare_matplotlib.sh\`; see bench/README.md for what is measured."
  echo
  echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "- Command: \`$command_line\`"
  echo "- Program: $commit; build \`$(basename "$build")\` ($(grep -m1 '^CMAKE_BUILD_TYPE' "$build/CMakeCache.txt" 2>/dev/null | cut -d= -f2 || echo '?')); engine: ${engine:-the default}${help_engine:+ (render knows $help_engine)}"
  echo "- Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(free -g | awk '/^Mem:/ {print $2}') GiB; load average $load_before before, $load_after after"
  echo "- Against: $(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$python" "$here/mpl_contour.py" --info)"
  echo "- Each program ran $repeats time(s) per data set, alternating (ours, matplotlib, ours, ...), timeout $limit s (matplotlib $mpl_limit s)${no_mpl:+; matplotlib not run on $no_mpl}${threads:+; contourplot with --threads $threads}"
  echo
  cat "$work/table.md"
} >"$work/section.md"
# The file's opening section is this script's; the sections after it (other
# benchmarks, earlier runs) stay as they are.
"$python" - "$results" "$work/section.md" <<'PY'
import os, re, sys
path, new = sys.argv[1], open(sys.argv[2]).read()
old = open(path).read() if os.path.exists(path) else ""
rest = re.search(r"^## ", old, re.M)
open(path, "w").write(new.rstrip("\n") + "\n" + ("\n" + old[rest.start():] if rest else ""))
PY
echo "Wrote the opening section of $results"
cat "$work/table.md"
