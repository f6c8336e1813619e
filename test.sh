#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# first the normal build (build-test), then the whole suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan). Both replay the
# fuzz corpus and every saved fuzz finding (the fuzz_replay.* tests).
#   ./test.sh             both suites, the normal one first (what CI runs)
#   ./test.sh --normal    the normal build alone
#   ./test.sh --sanitize  the sanitizer build alone
# The normal build treats warnings as errors. The script fails as soon as a
# build or a suite fails. A test still running
# after $test_timeout seconds fails as hung: the slowest take well under a
# minute, even in the sanitizer build on a loaded machine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mode="${1:-}"
case "$mode" in
  "" | --normal | --sanitize) ;;
  *) echo "usage: $0 [--normal | --sanitize]" >&2; exit 2 ;;
esac

"$here/scripts/install-deps.sh"
# The tree's one format first: a drift fails before anything is built.
"$here/scripts/check-format.sh"
export QT_QPA_PLATFORM=offscreen
# ccache, when there, with paths taken relative to the checkout so that any
# clone shares the cache.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
# The tests' precompiled headers may be cached too.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
test_timeout=600

if [ "$mode" != "--sanitize" ]; then
  cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" -DCONTOURPLOT_WERROR=ON "${launcher[@]}"  # optimised, with the debug asserts on
  cmake --build "$here/build-test"
  ctest --test-dir "$here/build-test" --output-on-failure -j "$(nproc)" --timeout "$test_timeout"
fi

if [ "$mode" != "--normal" ]; then
  # Lean: -O1, no benchmarks. Both builds keep line tables alone (-g1): enough
  # for the sanitizers' and debuggers' stack traces, at a third less compile time. Any report of either sanitizer fails the test;
  # leaks that Qt's libraries keep to the end are listed, with their reasons,
  # in scripts/lsan-qt.supp.
  cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCONTOURPLOT_SANITIZE=ON -DCONTOURPLOT_BENCH=OFF "${launcher[@]}"
  cmake --build "$here/build-asan"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
  export LSAN_OPTIONS="suppressions=$here/scripts/lsan-qt.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$(nproc)" --timeout "$test_timeout"
fi
