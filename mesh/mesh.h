// TMesh: the triangle mesh on which contours are traced and drawn.
//
// Nodes are TNode records kept with their running extents; elements are fixed
// groups of NodesPerElement node indices stored flat in one integer list. Two
// derived structures are kept current as the mesh grows:
//  - a node index: node numbers sorted by CompareNodes (X, then Y, then Z,
//    with a tolerance of 1e-10); a node that coincides with an indexed one
//    within the tolerance is stored but not indexed;
//  - a node-to-element table: row r lists, in its leading slots, the elements
//    that use node r; free slots hold -1. It starts 10 columns wide and gains
//    a column whenever one node needs more slots.
// The node search calls platform::ProcessMessages() once per bisection probe,
// so a long AddNode sequence keeps the window responsive.
// Indices are not validated (debug builds assert). A range or coordinate
// difference beyond the float range raises platform's overflow error.
#pragma once

#include <cstdint>
#include <memory>

#include "containers/lists.h"
#include "containers/tables.h"
#include "mesh/node_extents.h"
#include "mesh/node_search.h"

class TMesh : public TNodeExtents {
 public:
  explicit TMesh(int32_t nodesPerElement);

  TMesh(const TMesh&) = delete;
  TMesh& operator=(const TMesh&) = delete;

  int32_t NodesPerElement() const { return nodesPerElement_; }

  // Appends a copy of node as node NodeCount() - 1; never rejects a node.
  void AddNode(const TNode& node);
  // Appends an element of the first NodesPerElement() entries of nodes.
  void AddElement(const TLongIntList& nodes);
  // Gives element index the first NodesPerElement() entries of nodes.
  void ReplaceElement(int32_t index, const TLongIntList& nodes);

  void GetNode(int32_t index, TNode& node) const;
  TNode GetNode(int32_t index) const;
  std::unique_ptr<TLongIntList> GetElement(int32_t index) const;
  // Node k of element index, without a temporary list.
  int32_t ElementNode(int32_t index, int32_t k) const;

  int32_t NodeCount() const;
  int32_t ElementCount() const;

  // An independent mesh with the same nodes, elements and extents.
  std::unique_ptr<TMesh> Clone() const;

  // -1, 0 or +1: lexicographic by X, Y, Z; coordinates closer than 1e-10 tie.
  static int CompareNodes(const TNode& a, const TNode& b);

  // Read access to the derived structures, for tests and checks.
  const TLongIntList& NodeIndex() const { return nodeIndex_; }
  const TLongIntTable& NodeElements() const { return nodeElements_; }

 private:
  TNodeSearchResult FindNode(const TNode& node) const;
  void IndexNode(int32_t nodeNumber);
  void EnterElement(int32_t node, int32_t element);
  void RemoveElement(int32_t node, int32_t element);

  TNodeList nodes_;
  TLongIntList elements_;
  int32_t nodesPerElement_;
  TLongIntList nodeIndex_;
  TLongIntTable nodeElements_;
};
