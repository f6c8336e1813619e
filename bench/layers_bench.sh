#!/usr/bin/env bash
# What the map's layers and blanking cost together: on one seeded data set
# (default 500k uniform points) times, in one run, the plain render, then
# --lines --labels, --blank-longer-than L, --fill-hull, --boundary FILE
# (bench_boundary.py: a 2000-point outline with two holes), all of them
# together, and matplotlib's tricontourf + tricontour + clabel (mpl_lines.py),
# each under /usr/bin/time -v. Prints CPU seconds (user+sys), wall seconds,
# peak MiB and the CPU and wall ratios to the plain render as a Markdown
# table. ROUNDS=N (default 1) runs every command N times, in turn round by
# round, and prints the medians: single runs swing by 15% on a shared
# machine. BEFORE=PROGRAM times only plain, --fill-hull, and --fill-hull run
# by another build (an earlier version), in one table.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
set_name="${1:-500k}"
longest="${2:-10}"
build="${BUILD:-$repo/build}"
python=/usr/bin/python3
program="$(cd "$build" && pwd)/app/contourplot"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$python" "$here/bench_data.py" "$work" "$set_name" >/dev/null
"$python" "$here/bench_boundary.py" "$work/boundary.txt"
data="$work/$set_name.csv"

# One timed run; prints "cpu wall peak-MiB".
run_one() {  # name command...
  local name="$1"
  shift
  LC_ALL=C QT_QPA_PLATFORM=offscreen MPLBACKEND=Agg /usr/bin/time -v -o "$work/$name.time" \
    "$@" >/dev/null 2>&1
  awk -F': ' '/User time/ {u=$2} /System time/ {s=$2}
    /Elapsed \(wall clock\)/ {n=split($2,p,":"); w=0; for(i=1;i<=n;i++) w=w*60+p[i]}
    /Maximum resident/ {m=$2}
    END {printf "%.2f %.2f %.0f\n", u+s, w, m/1024}' "$work/$name.time"
}

render=("$program" render "$data" --levels 9 --output "$work/plot.png")
names=(plain lines blank fill boundary all matplotlib)
if [ -n "${BEFORE:-}" ]; then
  [ -x "$BEFORE" ] || { echo "no program at $BEFORE" >&2; exit 2; }
  names=(plain fill fill_before)
fi
declare -A commands=(
  [plain]=""
  [lines]="--lines --labels"
  [blank]="--blank-longer-than $longest"
  [fill]="--fill-hull"
  [boundary]="--boundary $work/boundary.txt"
  [all]="--lines --labels --blank-longer-than $longest --boundary $work/boundary.txt"
)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
rounds="${ROUNDS:-1}"
declare -A results=()  # name -> "cpu wall peak" lines, one a round
for ((round = 0; round < rounds; round++)); do
  # One run not counted first: a run right after matplotlib's is slowed by
  # its memory coming back, and would flatter every ratio to the plain one.
  run_one warmup "${render[@]}" >/dev/null
  for name in "${names[@]}"; do
    if [ "$name" = matplotlib ]; then
      result="$(run_one "$name" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$python" \
        "$here/mpl_lines.py" "$data" 9 "$work/mpl.png")"
    elif [ "$name" = fill_before ]; then
      result="$(run_one "$name" "$BEFORE" render "$data" --levels 9 --output "$work/plot.png" \
        --fill-hull)"
    else
      # shellcheck disable=SC2206  # the options split on blanks on purpose
      extra=(${commands[$name]})
      result="$(run_one "$name" "${render[@]}" "${extra[@]}")"
    fi
    results[$name]+="$result"$'\n'
  done
done

# The median of each column over the rounds.
medians() {  # name
  printf '%s' "${results[$1]}" | awk '
    {cpu[NR] = $1; wall[NR] = $2; peak[NR] = $3}
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) {t = v[j]; v[j] = v[j - 1]; v[j - 1] = t}
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {printf "%.2f %.2f %.0f\n", median(cpu, NR), median(wall, NR), median(peak, NR)}'
}

echo "| $set_name | CPU s (user+sys) | wall s | peak MiB | CPU / plain | wall / plain |"
echo "|---|---|---|---|---|---|"
read -r plain_cpu plain_wall _ <<<"$(medians "${names[0]}")"
for name in "${names[@]}"; do
  read -r cpu wall peak <<<"$(medians "$name")"
  ratios="$(awk -v c="$cpu" -v w="$wall" -v pc="$plain_cpu" -v pw="$plain_wall" \
    'BEGIN {printf "%.2f | %.2f", c / pc, w / pw}')"
  echo "| $name | $cpu | $wall | $peak | $ratios |"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
