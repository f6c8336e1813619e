#include "mesh/mesh.h"

#include <cassert>
#include <cmath>

#include "mesh/node_search.h"
#include "platform/message_pump.h"

namespace {

// Coordinates closer than this count as equal when nodes are ordered.
constexpr long double kNodeTolerance = 1.0E-10L;

// Free slots of the node-to-element table, and the table's starting width.
constexpr int32_t kEmptySlot = -1;
constexpr int32_t kInitialSlots = 10;

int CompareCoordinate(long double a, long double b) {
  if (std::fabs(TNodeExtents::CheckedDifference(a, b)) < kNodeTolerance) return 0;
  return a < b ? -1 : 1;
}

}  // namespace

TMesh::TMesh(int32_t nodesPerElement)
    : nodesPerElement_(nodesPerElement), nodeElements_(0, kInitialSlots) {
  assert(nodesPerElement > 0);
}

int TMesh::CompareNodes(const TNode& a, const TNode& b) {
  if (int c = CompareCoordinate(a.X, b.X)) return c;
  if (int c = CompareCoordinate(a.Y, b.Y)) return c;
  return CompareCoordinate(a.Z, b.Z);
}

// Every probe lets the window handle its messages.
TNodeSearchResult TMesh::FindNode(const TNode& node) const {
  auto compareAt = [&](int32_t position) {
    return CompareNodes(node, nodes_.Items(nodeIndex_.Items(position)));
  };
  return SearchNodeIndex(nodeIndex_.Count(), compareAt, [] { platform::ProcessMessages(); });
}

void TMesh::IndexNode(int32_t nodeNumber) {
  if (nodeIndex_.Count() == 0) {
    nodeIndex_.Add(nodeNumber);
    return;
  }
  const TNodeSearchResult where = FindNode(nodes_.Items(nodeNumber));
  if (where.found) return;  // a coinciding node is stored but not indexed
  if (where.position == nodeIndex_.Count())
    nodeIndex_.Add(nodeNumber);
  else
    nodeIndex_.Insert(where.position, nodeNumber);
}

void TMesh::AddNode(const TNode& node) {
  nodes_.Add(node);
  Extend(node, nodes_.Count() == 1);

  IndexNode(NodeCount() - 1);

  const int32_t row = nodeElements_.RowCount();
  nodeElements_.AddRow();
  nodeElements_.FillRow(row, kEmptySlot);
}

// Enters element in node's row unless it is there already: in the first free
// slot, or in a new column when the row is full.
void TMesh::EnterElement(int32_t node, int32_t element) {
  const auto row = nodeElements_.GetRow(node);
  if (row->IndexOf(element) >= 0) return;
  int32_t slot = row->IndexOf(kEmptySlot);
  if (slot < 0) {
    slot = nodeElements_.ColCount();
    nodeElements_.AddCol();
    nodeElements_.FillCol(slot, kEmptySlot);
  }
  nodeElements_.Put(node, slot, element);
}

// Takes element out of node's row, closing the gap so filled slots stay leading.
void TMesh::RemoveElement(int32_t node, int32_t element) {
  const auto row = nodeElements_.GetRow(node);
  const int32_t slot = row->IndexOf(element);
  if (slot < 0) return;
  const int32_t last = nodeElements_.ColCount() - 1;
  for (int32_t s = slot; s < last; ++s) nodeElements_.Put(node, s, row->Items(s + 1));
  nodeElements_.Put(node, last, kEmptySlot);
}

void TMesh::AddElement(const TLongIntList& nodes) {
  assert(nodes.Count() >= nodesPerElement_);
  const int32_t element = ElementCount();
  for (int32_t k = 0; k < nodesPerElement_; ++k) {
    const int32_t node = nodes.Items(k);
    assert(node >= 0 && node < NodeCount());
    elements_.Add(node);
    EnterElement(node, element);
  }
}

void TMesh::ReplaceElement(int32_t index, const TLongIntList& nodes) {
  assert(index >= 0 && index < ElementCount());
  assert(nodes.Count() >= nodesPerElement_);
  const auto old = GetElement(index);
  // Position by position: each step sees the table as the previous one left it.
  for (int32_t k = 0; k < nodesPerElement_; ++k) {
    const int32_t node = nodes.Items(k);
    assert(node >= 0 && node < NodeCount());
    RemoveElement(old->Items(k), index);
    elements_.Put(index * nodesPerElement_ + k, node);
    EnterElement(node, index);
  }
}

void TMesh::GetNode(int32_t index, TNode& node) const {
  assert(index >= 0 && index < NodeCount());
  node = nodes_.Items(index);
}

TNode TMesh::GetNode(int32_t index) const {
  TNode node;
  GetNode(index, node);
  return node;
}

std::unique_ptr<TLongIntList> TMesh::GetElement(int32_t index) const {
  assert(index >= 0 && index < ElementCount());
  auto nodes = std::make_unique<TLongIntList>();
  for (int32_t k = 0; k < nodesPerElement_; ++k)
    nodes->Add(elements_.Items(index * nodesPerElement_ + k));
  return nodes;
}

int32_t TMesh::ElementNode(int32_t index, int32_t k) const {
  assert(index >= 0 && index < ElementCount());
  assert(k >= 0 && k < nodesPerElement_);
  return elements_.Items(index * nodesPerElement_ + k);
}

int32_t TMesh::NodeCount() const { return nodes_.Count(); }

int32_t TMesh::ElementCount() const { return elements_.Count() / nodesPerElement_; }

// The clone rebuilds its own index and table by adding everything again, so
// its table may come out narrower than this one's.
std::unique_ptr<TMesh> TMesh::Clone() const {
  auto clone = std::make_unique<TMesh>(nodesPerElement_);
  static_cast<TNodeExtents&>(*clone) = *this;
  for (int32_t i = 0; i < NodeCount(); ++i) clone->AddNode(GetNode(i));
  for (int32_t e = 0; e < ElementCount(); ++e) clone->AddElement(*GetElement(e));
  return clone;
}
