/*
 * Appends nodes and elements to two flat vectors and widens the inherited extents as nodes arrive.
 * Bulk adds size a vector first and let threads fill it; for nodes a serial step then joins the
 * extents found per piece. Replacing an element overwrites its numbers and logs old and new ones.
 * NodeIndex and NodeElements update mutable caches from these stores and that log, so even on a
 * const mesh they must not run in two threads at once.
 */
#include "mesh/fast_mesh.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

std::vector<int32_t> FirstItems(const TLongIntList& list, int32_t count) {
  assert(list.Count() >= count);
  std::vector<int32_t> items(count);
  for (int32_t k = 0; k < count; ++k) items[k] = list.Items(k);
  return items;
}

}  // namespace

TFastMesh::TFastMesh(int32_t nodesPerElement) : nodesPerElement_(nodesPerElement) {
  assert(nodesPerElement > 0);
}

void TFastMesh::AddNode(const TNode& node) {
  // Tested before storing, so a refused node leaves the mesh as it was and NodeCount's cast to 32
  // bits stays exact.
  if (nodes_.size() >= kMaxCount)
    throw std::length_error("Too many mesh nodes for 32-bit node numbers");
  nodes_.push_back(node);
  Extend(node, nodes_.size() == 1);
}

void TFastMesh::AddElement(const TLongIntList& nodes) {
  AddElement(FirstItems(nodes, nodesPerElement_));
}

void TFastMesh::AddElement(std::span<const int32_t> nodes) {
  assert(static_cast<int32_t>(nodes.size()) >= nodesPerElement_);
  if (elements_.size() / nodesPerElement_ >= kMaxCount)
    throw std::length_error("Too many mesh elements for 32-bit element numbers");
  for (int32_t k = 0; k < nodesPerElement_; ++k) {
    assert(nodes[k] >= 0 && nodes[k] < NodeCount());
    elements_.push_back(nodes[k]);
  }
}

void TFastMesh::AddElements(std::span<const std::array<int32_t, 3>> rows) {
  assert(nodesPerElement_ == 3);
  if (elements_.size() / 3 + rows.size() > kMaxCount)
    throw std::length_error("Too many mesh elements for 32-bit element numbers");
  // Taken before the resize, as the old length is where the new rows begin. With 2 elements
  // present first is 6, and row 1 fills slots 9 to 11; different rows never share a slot, so the
  // threads need no lock.
  const size_t first = elements_.size();
  platform::ResizeServed(elements_, first + 3 * rows.size());
  platform::RunPieces(rows.size(), platform::RunThreads(), [&](size_t, size_t from, size_t to) {
    for (size_t e = from; e < to; ++e)
      for (int32_t k = 0; k < 3; ++k) {
        assert(rows[e][k] >= 0 && rows[e][k] < NodeCount());
        elements_[first + 3 * e + k] = rows[e][k];
      }
  });
}

TFastMesh::TStretch TFastMesh::StretchOf(size_t first, size_t end) const {
  TStretch s;
  for (size_t i = first; i < end; ++i) {
    s.X.See(nodes_[i].X);
    s.Y.See(nodes_[i].Y);
    s.Z.See(nodes_[i].Z);
  }
  return s;
}

void TFastMesh::ExtendToStretches(size_t first, const std::vector<TStretch>& stretches) {
  // Nothing was added; this also keeps an empty mesh from reading nodes_[0] below.
  if (first == nodes_.size()) return;
  // The first node sets the box when it is the mesh's first; each stretch
  // then widens it as its nodes one by one would.
  if (first == 0) Extend(nodes_[0], true);
  const auto widen = [](const TSpan& span, long double& min, long double& max) {
    // A span that saw no value still holds 0 in Min and Max, which would drag a box of 5 to 9 down
    // to 0.
    if (!span.Seen) return;
    if (span.Min < min) min = span.Min;
    if (span.Max > max) max = span.Max;
  };
  for (const TStretch& s : stretches) {
    widen(s.X, MinX, MaxX);
    widen(s.Y, MinY, MaxY);
    widen(s.Z, MinZ, MaxZ);
  }
  // Done last because a range too wide throws, and by then all the minima and maxima are in place.
  RangeX = CheckedDifference(MaxX, MinX);
  RangeY = CheckedDifference(MaxY, MinY);
  RangeZ = CheckedDifference(MaxZ, MinZ);
}

void TFastMesh::ReplaceElement(int32_t index, const TLongIntList& nodes) {
  ReplaceElement(index, FirstItems(nodes, nodesPerElement_));
}

// The table's rows are replayed from this log when they are asked for.
void TFastMesh::ReplaceElement(int32_t index, std::span<const int32_t> nodes) {
  assert(index >= 0 && index < ElementCount());
  assert(static_cast<int32_t>(nodes.size()) >= nodesPerElement_);
  int32_t* element = &elements_[static_cast<size_t>(index) * nodesPerElement_];
  // The offset must be read before the inserts below move the end. At 3 nodes per element each
  // record takes 6 numbers, so the second starts at 6.
  replaces_.Records.push_back(
      {index, ElementCount(), static_cast<int32_t>(replaces_.Nodes.size())});
  // The old numbers are saved before the loop overwrites them in place.
  replaces_.Nodes.insert(replaces_.Nodes.end(), element, element + nodesPerElement_);
  for (int32_t k = 0; k < nodesPerElement_; ++k) {
    assert(nodes[k] >= 0 && nodes[k] < NodeCount());
    replaces_.Nodes.push_back(nodes[k]);
    element[k] = nodes[k];
  }
}

void TFastMesh::GetNode(int32_t index, TNode& node) const { node = GetNode(index); }

std::unique_ptr<TLongIntList> TFastMesh::GetElement(int32_t index) const {
  assert(index >= 0 && index < ElementCount());
  auto nodes = std::make_unique<TLongIntList>();
  for (int32_t k = 0; k < nodesPerElement_; ++k) nodes->Add(ElementNode(index, k));
  return nodes;
}

// As TMesh's clone: the extents are copied, then every node is added again
// (which sets them anew), and the derived structures start afresh, so the
// clone's table knows nothing of this mesh's replaces.
std::unique_ptr<TFastMesh> TFastMesh::Clone() const {
  auto clone = std::make_unique<TFastMesh>(nodesPerElement_);
  static_cast<TNodeExtents&>(*clone) = *this;
  clone->nodes_ = nodes_;
  for (size_t i = 0; i < nodes_.size(); ++i) clone->Extend(nodes_[i], i == 0);
  clone->elements_ = elements_;
  return clone;
}

void TFastMesh::Reserve(int32_t nodes, int32_t elements) {
  nodes_.reserve(nodes);
  elements_.reserve(static_cast<size_t>(elements) * nodesPerElement_);
}

void TFastMesh::ReserveNodeRoom(size_t nodes) {
  try {
    // A failed reserve leaves the vector unchanged, so swallowing the error costs only the room.
    nodes_.reserve(nodes);
  } catch (const std::bad_alloc&) {
    // No room: a taker copies the store instead.
  } catch (const std::length_error&) {
  }
}

std::vector<int32_t> TFastMesh::NodeIndex() const {
  nodeIndex_.Extend(nodes_, NodeCount());
  return nodeIndex_.Positions();
}

const TFastNodeElements& TFastMesh::NodeElements() const {
  // Continues the cached table, so a reference returned earlier shows later changes only after
  // another call.
  nodeElements_.Extend(elements_, nodesPerElement_, NodeCount(), replaces_);
  return nodeElements_;
}
