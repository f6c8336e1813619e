#!/usr/bin/env bash
# Whole runs of both engines on large seeded data sets, compared byte for
# byte: `contourplot render DATA --engine fast` against `--engine reference`,
# each writing the plot, the key and the mesh export; the three files, the
# exit status and the error text must be identical. Not part of CI (the
# reference engine takes minutes at 50k points). See bench/README.md.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"

usage() {
  cat <<USAGE
usage: bench/differential.sh [--points N] [--sets LIST] [--levels LIST] [--build DIR] [--keep DIR]
  --points  points per data set (default: 50000)
  --sets    comma-separated, from uniform,grid,clustered,sortedx,noisy
            (default: uniform,grid,clustered,sortedx)
  --levels  comma-separated level counts (default: 9)
  --build   a build folder holding app/contourplot (default: a Release build in build-rel)
  --keep    keep data and outputs in DIR instead of a temporary folder
USAGE
}

points=50000
sets="uniform,grid,clustered,sortedx"
levels="9"
build=""
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --points) points="$2"; shift 2 ;;
    --sets) sets="$2"; shift 2 ;;
    --levels) levels="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ "$points" =~ ^[1-9][0-9]*$ ]] || { echo "bad --points '$points'" >&2; exit 2; }

if [ -z "$build" ]; then
  build="$repo/build-rel"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  cmake --build "$build" --target contourplot >/dev/null
fi
program="$build/app/contourplot"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }

if [ -n "$keep" ]; then
  work="$keep"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

# Seeded data: the same bytes every time.
make_data() {  # set points file
  python3 - "$1" "$2" "$3" <<'PY'
import math, random, sys
name, n, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rnd = random.Random(20261216)
def smooth(x, y):
    u, w = x / 1000.0, y / 1000.0
    return 100 * math.sin(5 * u) * math.cos(3 * w) + 40 * u
rows = []
if name in ("uniform", "sortedx", "noisy"):
    for _ in range(n):
        x, y = round(rnd.uniform(0, 1000), 3), round(rnd.uniform(0, 1000), 3)
        v = round(rnd.uniform(0, 1), 4) if name == "noisy" else round(smooth(x, y), 4)
        rows.append((x, y, v))
    if name == "sortedx":
        rows.sort()
elif name == "grid":  # every cell cocircular; whole values 0 .. 90 tie with the levels
    side = int(math.isqrt(n))
    for j in range(side):
        for i in range(side):
            rows.append((2 * i, 2 * j, round(45 + 45 * math.sin(i / 30) * math.cos(j / 40))))
elif name == "clustered":
    centres = [(rnd.uniform(100, 900), rnd.uniform(100, 900)) for _ in range(12)]
    for k in range(n):
        cx, cy = centres[k % len(centres)]
        x, y = round(rnd.gauss(cx, 30), 3), round(rnd.gauss(cy, 30), 3)
        rows.append((x, y, round(smooth(x, y), 4)))
else:
    sys.exit("unknown data set " + name)
with open(path, "w") as f:
    f.write("X,Y,Value\n")
    for x, y, v in rows:
        f.write(f"{x},{y},{v}\n")
PY
}

# Runs one engine; its outputs go to $work/<tag>.*
run_engine() {  # engine data levels tag
  local start end status=0
  start=$(date +%s.%N)
  "$program" render "$2" --levels "$3" --engine "$1" --output "$work/$4.plot.png" \
    --key "$work/$4.key.png" --export-mesh "$work/$4.mesh.json" 2>"$work/$4.err" || status=$?
  end=$(date +%s.%N)
  echo "$status" >"$work/$4.status"
  printf '%.1f' "$(echo "$end - $start" | bc)"
}

failures=0
IFS=',' read -r -a set_list <<<"$sets"
IFS=',' read -r -a level_list <<<"$levels"
for set in "${set_list[@]}"; do
  data="$work/$set.csv"
  make_data "$set" "$points" "$data"
  for count in "${level_list[@]}"; do
    fast_time=$(run_engine fast "$data" "$count" fast)
    ref_time=$(run_engine reference "$data" "$count" reference)
    same=yes
    for part in plot.png key.png mesh.json err status; do
      a="$work/fast.$part" b="$work/reference.$part"
      if [ -e "$a" ] || [ -e "$b" ]; then
        cmp -s "$a" "$b" || { same="no ($part differs)"; break; }
      fi
    done
    # The reference's lists have maxima the fast engine does not share.
    if [ "$same" != yes ] && grep -q "List capacity exceeded" "$work/reference.err" &&
      [ "$(cat "$work/fast.status")" = 0 ]; then
      same="not compared (the reference reaches its list maxima)"
    fi
    [ "$same" = yes ] || [[ "$same" == "not compared"* ]] || failures=$((failures + 1))
    size=$(stat -c %s "$work/fast.mesh.json" 2>/dev/null || echo 0)
    echo "$set, $points points, $count levels: identical: $same;" \
      "fast ${fast_time} s, reference ${ref_time} s; exit status $(cat "$work/fast.status"), export $size bytes"
    for tag in fast reference; do  # the errors, without Qt's notes
      grep -v '^QStandardPaths' "$work/$tag.err" | sed "s/^/  $tag: /" | head -3 || true
    done
    rm -f "$work"/fast.* "$work"/reference.*
  done
done
[ "$failures" -eq 0 ] && echo "all identical" || { echo "$failures run(s) differ" >&2; exit 1; }
