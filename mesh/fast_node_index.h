// TFastNodeIndex: TMesh's sorted node index, rebuilt without shifting an array.
//
// Matches TMesh (mesh.h) exactly: nodes are placed one by one in node order
// with the same bisection (FindNode) and the same tolerance comparison, so a
// node that coincides with an indexed one stays out and the non-transitive
// tolerance order gives the same positions. Only the store differs: the
// index is a tree ordered by position (an implicit treap), so reading a
// position and inserting at one cost O(log n) instead of shifting the tail.
// The index is read by nothing that draws; TFastMesh builds it only when
// asked for, continuing from where the last build stopped.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/lists.h"
#include "mesh/node_search.h"

class TFastNodeIndex {
 public:
  // Places nodes[count()] .. nodes[nodeCount - 1], in order, as
  // TMesh::AddNode does.
  void Extend(const std::vector<TNode>& nodes, int32_t nodeCount);
  // The index: node numbers in position order.
  std::vector<int32_t> Positions() const;

 private:
  TNodeSearchResult Find(const std::vector<TNode>& nodes, const TNode& node) const;
  int32_t At(int32_t position) const;
  void Insert(int32_t position, int32_t nodeNumber);
  int32_t Size() const { return root_ < 0 ? 0 : size_[root_]; }

  // Tree of positions: a slot per indexed node.
  int32_t Merge(int32_t a, int32_t b);
  void Split(int32_t tree, int32_t leftSize, int32_t& left, int32_t& right);
  void Update(int32_t slot) { size_[slot] = 1 + SizeOf(left_[slot]) + SizeOf(right_[slot]); }
  int32_t SizeOf(int32_t slot) const { return slot < 0 ? 0 : size_[slot]; }

  std::vector<int32_t> node_, left_, right_, size_;
  std::vector<uint32_t> priority_;
  int32_t root_ = -1;
  int32_t placed_ = 0;
  uint64_t random_ = 0x9E3779B97F4A7C15ULL;
};
