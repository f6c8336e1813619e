// TFastMesh: the triangle mesh of TMesh (mesh.h), without its limits.
//
// Same public interface and same results as TMesh: nodes with their running
// extents (and the same overflow error when a range leaves the float range),
// elements of NodesPerElement node indices, ReplaceElement, Clone. What
// differs is the store: nodes and elements live in std::vector, so the mesh
// holds as much as memory allows, and AddNode and AddElement are O(1). TMesh
// keeps two derived structures current on every change (a sorted node index
// whose AddNode shifts an array, a node-to-element table as wide as its
// widest row); nothing that draws reads them, so here they are built only
// when NodeIndex() or NodeElements() is called, with exactly TMesh's
// contents (see fast_node_index.h and fast_node_elements.h), and continued
// from there when the mesh grows further. The price is a small log of
// ReplaceElement calls. Indices are not validated (debug builds assert).
// After an overflow error in AddNode the node is stored and the extents
// are updated as far as TMesh gets; the derived structures are then not
// defined (TMesh's are broken by such an error too).
#pragma once

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "containers/lists.h"
#include "mesh/fast_node_elements.h"
#include "mesh/fast_node_index.h"
#include "mesh/node_extents.h"
#include "platform/processor_count.h"
#include "platform/run_jobs.h"
#include "platform/served_arrays.h"

class TFastMesh final : public TNodeExtents {
 public:
  // Nodes and elements are numbered with 32 bits.
  static constexpr size_t kMaxCount = std::numeric_limits<int32_t>::max();

  // Copies only through Clone, as TMesh; moving hands over the stores.
  TFastMesh(const TFastMesh&) = delete;
  TFastMesh& operator=(const TFastMesh&) = delete;
  TFastMesh(TFastMesh&&) = default;
  TFastMesh& operator=(TFastMesh&&) = default;

  explicit TFastMesh(int32_t nodesPerElement);

  int32_t NodesPerElement() const { return nodesPerElement_; }

  void AddNode(const TNode& node);
  void AddElement(const TLongIntList& nodes);
  void AddElement(std::span<const int32_t> nodes);
  // The nodes nodeAt(0) .. nodeAt(count - 1) after those there, as that many
  // AddNode calls leave the mesh, made on the run's threads (a range beyond
  // the float range raises the same error, once all are stored).
  template <class TNodeAt>
  void AddNodes(size_t count, const TNodeAt& nodeAt);
  // The rows as elements of three nodes, as AddElement one by one, copied
  // on the run's threads.
  void AddElements(std::span<const std::array<int32_t, 3>> rows);
  void ReplaceElement(int32_t index, const TLongIntList& nodes);
  void ReplaceElement(int32_t index, std::span<const int32_t> nodes);

  void GetNode(int32_t index, TNode& node) const;
  TNode GetNode(int32_t index) const {
    assert(index >= 0 && index < NodeCount());
    return nodes_[index];
  }
  std::unique_ptr<TLongIntList> GetElement(int32_t index) const;
  int32_t ElementNode(int32_t index, int32_t k) const {
    assert(index >= 0 && index < ElementCount() && k >= 0 && k < nodesPerElement_);
    return elements_[static_cast<size_t>(index) * nodesPerElement_ + k];
  }

  int32_t NodeCount() const { return static_cast<int32_t>(nodes_.size()); }
  int32_t ElementCount() const { return static_cast<int32_t>(elements_.size() / nodesPerElement_); }

  std::unique_ptr<TFastMesh> Clone() const;

  // Room for this many nodes and elements without moving the stores.
  void Reserve(int32_t nodes, int32_t elements);
  // Room for this many nodes if memory allows (none when refused): room
  // never written takes no memory, and lets one who takes the store over
  // (NodeStore) add to it in place.
  void ReserveNodeRoom(size_t nodes);

  // The stores themselves: node i, and element e at e * NodesPerElement().
  const std::vector<TNode>& Nodes() const { return nodes_; }
  const std::vector<int32_t>& Elements() const { return elements_; }
  // The node store itself, for one who takes it over from a mesh done with
  // (the traced map): the mesh keeps its extents and elements, and may be
  // left without nodes, fit only to be let go.
  std::vector<TNode>& NodeStore() && { return nodes_; }

  // TMesh's node index and node-to-element table, built on demand.
  std::vector<int32_t> NodeIndex() const;
  const TFastNodeElements& NodeElements() const;

 private:
  // The extents of a stretch of nodes: each coordinate's least and greatest,
  // NaNs left out as Extend's comparisons leave them.
  struct TSpan {
    bool Seen = false;
    long double Min = 0.0L, Max = 0.0L;
    void See(long double v) {
      if (std::isnan(v)) return;
      if (!Seen || v < Min) Min = v;
      if (!Seen || v > Max) Max = v;
      Seen = true;
    }
  };
  struct TStretch {
    TSpan X, Y, Z;
  };
  TStretch StretchOf(size_t first, size_t end) const;
  void ExtendToStretches(size_t first, const std::vector<TStretch>& stretches);

  std::vector<TNode> nodes_;
  std::vector<int32_t> elements_;
  int32_t nodesPerElement_;
  TReplaceLog replaces_;
  mutable TFastNodeIndex nodeIndex_;
  mutable TFastNodeElements nodeElements_;
};

template <class TNodeAt>
void TFastMesh::AddNodes(size_t count, const TNodeAt& nodeAt) {
  if (nodes_.size() + count > kMaxCount)
    throw std::length_error("Too many mesh nodes for 32-bit node numbers");
  const size_t first = nodes_.size();
  platform::ResizeServed(nodes_, first + count);
  std::vector<TStretch> stretches(platform::PieceCount(count, platform::RunThreads()));
  platform::RunPieces(count, platform::RunThreads(), [&](size_t piece, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) nodes_[first + i] = nodeAt(i);
    stretches[piece] = StretchOf(first + from, first + to);
  });
  ExtendToStretches(first, stretches);
}
