#!/usr/bin/env bash
# Fuzzes every target for SECONDS each (default 60), one after another.
#   fuzz/run.sh [SECONDS] [TARGET...]
# Builds the targets with clang and libFuzzer (plus ASan and UBSan) in
# build-fuzz, grows a working corpus in build-fuzz/corpus/TARGET from the seeds
# in fuzz/corpus/TARGET, and saves any input that breaks an invariant or
# crashes in fuzz/regressions/TARGET, where ./test.sh replays it from then on.
# Exits non-zero when a target found something.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(parse_number contour_count render_args data_file plot_run)

"$root/scripts/install-deps.sh"
build="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCONTOURPLOT_FUZZ=ON -DCONTOURPLOT_TESTS=OFF \
      -DCONTOURPLOT_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}")

export QT_QPA_PLATFORM=offscreen
# A run that takes 30 s counts as a hang. (The slowest plot-run input found,
# 23 points at 12 levels, takes 20 s in this clang build, where the reference
# engine's one-row-at-a-time tables are slow, but 0.1 s in the test builds,
# sanitized or not.)
# Leaks are not what the targets look for, and Qt keeps some until exit.
# A small quarantine, and freed memory handed back to the system, keep the
# resident size to what the inputs hold: with ASan's defaults it grows by a
# few megabytes a run until it passes the 2 GB limit (seen after 2,300 runs).
export ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=16:allocator_release_to_os_interval_ms=500:${ASAN_OPTIONS:-}"
failed=0
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus" "$here/regressions/$name"
  echo "== $name: ${seconds}s"
  if ! "$build/fuzz/fuzz_$name" "$corpus" "$here/corpus/$name" -max_total_time="$seconds" \
         -timeout=30 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
         -artifact_prefix="$here/regressions/$name/" 2>"$build/$name.log"; then
    failed=1
    grep -E "invariant broken|ERROR|SUMMARY" "$build/$name.log" | head -5 || true
  fi
  grep -E "^#[0-9]+ *DONE|stat::number_of_executed_units|cov:" "$build/$name.log" | tail -2 || true
done
exit $failed
