// The bisection that finds a node's place in the sorted node index, for the
// list TMesh keeps and the tree TFastNodeIndex builds.
//
// The index is sorted by TMesh::CompareNodes, whose tolerance makes the order
// non-transitive; the search is therefore a fixed sequence of probes (both
// ends, then halves) and both indexes must take exactly the same one to give
// the same positions. Only how a position is read differs, and whether the
// window is served after each probe.
#pragma once

#include <cstdint>
#include <optional>

struct TNodeSearchResult {
  bool found;
  int32_t position;  // the match, or where the node goes when not found
};

// compareAt(p): the node against the one at position p (-1, 0, +1) of an
// index of count positions; probed() runs after every bisection probe.
template <class CompareAt, class Probed>
TNodeSearchResult SearchNodeIndex(int32_t count, CompareAt compareAt, Probed probed) {
  if (count == 0) return {false, 0};
  int32_t lo = 0;
  int32_t hi = count - 1;
  const int c1 = compareAt(lo);
  const int c2 = compareAt(hi);

  if (count == 1) {
    if (c1 == 0) return {true, 0};
    return {false, c1 < 0 ? 0 : 1};
  }

  // Several of these can hold at once; a later rule overrides an earlier one.
  std::optional<TNodeSearchResult> atEnds;
  if (c1 < 0) atEnds = TNodeSearchResult{false, 0};
  if (c2 > 0) atEnds = TNodeSearchResult{false, count};
  if (c1 == 0) atEnds = TNodeSearchResult{true, 0};
  if (c2 == 0) atEnds = TNodeSearchResult{true, hi};
  if (atEnds) return *atEnds;

  // Here the node lies above position lo and below position hi; the loop
  // runs at least once.
  int32_t mid;
  bool found = false;
  do {
    mid = (lo + hi) / 2;
    const int c = compareAt(mid);
    if (c == 0)
      found = true;
    else if (c < 0)
      hi = mid;
    else
      lo = mid;
    probed();
  } while (!found && hi != lo + 1);
  return found ? TNodeSearchResult{true, mid} : TNodeSearchResult{false, hi};
}
