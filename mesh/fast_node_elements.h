// TFastNodeElements: TMesh's node-to-element table, one row per node.
//
// Matches TMesh (mesh.h) exactly: row r lists the elements entered for node
// r in the order TMesh's table holds them, and ColCount() is the width that
// TMesh's table would have reached (10, widened to the longest row ever
// filled). The rows are replayed from the mesh's history instead of being
// kept up to date on every change: the elements as they are now, plus a log
// of ReplaceElement calls (TMesh moves an element between rows position by
// position, which can leave it out of the row of a node it still uses, so
// the final elements alone do not tell the rows). Each row is stored on its
// own, so no node pays for the widest one. Nothing that draws reads the
// table; TFastMesh replays it only when asked for, continuing from where the
// last replay stopped.
#pragma once

#include <cstdint>
#include <vector>

// One ReplaceElement call as the replay needs it.
struct TReplaceRecord {
  int32_t Element;
  int32_t ElementCountBefore;  // elements that had been added when it happened
  int32_t OldNodes;  // offset of the old, then the new, node numbers in the log's node store
};

struct TReplaceLog {
  std::vector<TReplaceRecord> Records;
  std::vector<int32_t> Nodes;  // NodesPerElement old, then NodesPerElement new, per record
};

class TFastNodeElements {
 public:
  // Brings the rows up to date with a mesh of nodeCount nodes whose elements
  // are now `elements` (flat, nodesPerElement each) after the logged replaces.
  void Extend(const std::vector<int32_t>& elements, int32_t nodesPerElement, int32_t nodeCount,
              const TReplaceLog& log);

  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  int32_t ColCount() const { return colCount_; }
  // The filled slots of node's row, in order.
  const std::vector<int32_t>& Row(int32_t node) const { return rows_[node]; }

 private:
  void Enter(int32_t node, int32_t element);
  void Remove(int32_t node, int32_t element);

  std::vector<std::vector<int32_t>> rows_;
  int32_t colCount_ = 10;
  int32_t addedElements_ = 0;    // AddElement calls replayed
  int32_t replayedRecords_ = 0;  // log records replayed
};
