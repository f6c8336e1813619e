/*
 * Keeps node numbers in a randomly balanced tree whose in-order sequence is the index. Slots are
 * entries in parallel arrays, linked by slot number with -1 for no child, and subtree sizes let At
 * find a position by counting. Extend bisects for a new node's place through Find, and Insert then
 * splits the tree there and merges the new slot in between.
 */
#include "mesh/fast_node_index.h"

#include "mesh/mesh.h"
#include "mesh/node_search.h"
#include "platform/message_pump.h"

namespace {
// Let the window breathe about this often (in comparisons).
constexpr int32_t kPumpInterval = 1024;
}  // namespace

void TFastNodeIndex::Extend(const std::vector<TNode>& nodes, int32_t nodeCount) {
  // placed_ counts coinciding nodes too, so it may exceed Size() and they are not tried again.
  for (; placed_ < nodeCount; ++placed_) {
    if ((placed_ & (kPumpInterval - 1)) == 0) platform::ProcessMessages();
    const int32_t nodeNumber = placed_;
    if (Size() == 0) {
      Insert(0, nodeNumber);
      continue;
    }
    const TNodeSearchResult where = Find(nodes, nodes[nodeNumber]);
    if (!where.found) Insert(where.position, nodeNumber);  // a coinciding node stays out
  }
}

// TMesh::FindNode's search on positions of the tree.
TNodeSearchResult TFastNodeIndex::Find(const std::vector<TNode>& nodes, const TNode& node) const {
  auto compareAt = [&](int32_t position) { return TMesh::CompareNodes(node, nodes[At(position)]); };
  // The empty callback leaves out pumping per probe; Extend pumps between nodes instead.
  return SearchNodeIndex(Size(), compareAt, [] {});
}

int32_t TFastNodeIndex::At(int32_t position) const {
  int32_t slot = root_;
  for (;;) {
    const int32_t leftSize = SizeOf(left_[slot]);
    if (position < leftSize) {
      slot = left_[slot];
    } else if (position == leftSize) {
      return node_[slot];
    } else {
      // Skips the left subtree and this slot: with 3 on the left, position 5 becomes 1 on the
      // right.
      position -= leftSize + 1;
      slot = right_[slot];
    }
  }
}

void TFastNodeIndex::Insert(int32_t position, int32_t nodeNumber) {
  const auto slot = static_cast<int32_t>(node_.size());
  random_ ^= random_ << 13;  // xorshift: priorities only balance the tree
  random_ ^= random_ >> 7;
  random_ ^= random_ << 17;
  node_.push_back(nodeNumber);
  left_.push_back(-1);
  right_.push_back(-1);
  size_.push_back(1);
  priority_.push_back(static_cast<uint32_t>(random_ >> 32));
  int32_t left, right;
  Split(root_, position, left, right);
  root_ = Merge(Merge(left, slot), right);
}

// All positions in a must precede those in b. The higher priority becomes the root, which keeps
// the expected depth logarithmic.
int32_t TFastNodeIndex::Merge(int32_t a, int32_t b) {
  if (a < 0) return b;
  if (b < 0) return a;
  if (priority_[a] > priority_[b]) {
    right_[a] = Merge(right_[a], b);
    Update(a);
    return a;
  }
  left_[b] = Merge(a, left_[b]);
  Update(b);
  return b;
}

// left takes the first leftSize positions of tree, right the rest.
void TFastNodeIndex::Split(int32_t tree, int32_t leftSize, int32_t& left, int32_t& right) {
  if (tree < 0) {
    left = right = -1;
    return;
  }
  if (SizeOf(left_[tree]) < leftSize) {
    // The child link is itself an output, so the part that stays is hooked back in place. For
    // leftSize 5 and 3 slots on the left, 1 more is taken from the right.
    Split(right_[tree], leftSize - SizeOf(left_[tree]) - 1, right_[tree], right);
    left = tree;
  } else {
    Split(left_[tree], leftSize, left, left_[tree]);
    right = tree;
  }
  Update(tree);
}

std::vector<int32_t> TFastNodeIndex::Positions() const {
  std::vector<int32_t> positions;
  positions.reserve(Size());
  // In-order walk without recursion.
  std::vector<int32_t> stack;
  int32_t slot = root_;
  while (slot >= 0 || !stack.empty()) {
    while (slot >= 0) {
      stack.push_back(slot);
      slot = left_[slot];
    }
    slot = stack.back();
    stack.pop_back();
    positions.push_back(node_[slot]);
    slot = right_[slot];
  }
  return positions;
}
