/*
 * Rebuilds the rows by replaying adds and replaces in the order they happened. Two counters, for
 * elements added and log records applied, survive between calls, so Extend resumes where it
 * stopped and must be given the same growing history. Enter and Remove make the row changes for
 * both kinds of step.
 */
#include "mesh/fast_node_elements.h"

#include <algorithm>

#include "platform/message_pump.h"

namespace {
constexpr int32_t kPumpInterval = 1024;
}  // namespace

void TFastNodeElements::Extend(const std::vector<int32_t>& elements, int32_t nodesPerElement,
                               int32_t nodeCount, const TReplaceLog& log) {
  if (static_cast<int32_t>(rows_.size()) < nodeCount) rows_.resize(nodeCount);
  const auto elementCount = static_cast<int32_t>(elements.size() / nodesPerElement);
  const auto recordCount = static_cast<int32_t>(log.Records.size());

  // An element added since the last replay had, when it was added, the old
  // nodes of its first replace, or its present nodes if it was never replaced.
  const int32_t base = addedElements_;
  std::vector<int32_t> firstRecord(elementCount - base, -1);
  // Runs backwards so that the earliest record wins: records 2 and 5 on one element leave 2.
  for (int32_t r = recordCount - 1; r >= replayedRecords_; --r) {
    const int32_t e = log.Records[r].Element;
    if (e >= base) firstRecord[e - base] = r;
  }

  int32_t work = 0;
  while (addedElements_ < elementCount || replayedRecords_ < recordCount) {
    if (++work % kPumpInterval == 0) platform::ProcessMessages();
    // A replace is due once the elements it counted are in: a count of 3 puts it after element 2
    // and before element 3.
    if (replayedRecords_ < recordCount &&
        log.Records[replayedRecords_].ElementCountBefore <= addedElements_) {
      // ReplaceElement: position by position, out of the old node's row, into the new one's.
      const TReplaceRecord& record = log.Records[replayedRecords_++];
      const int32_t* oldNodes = &log.Nodes[record.OldNodes];
      const int32_t* newNodes = oldNodes + nodesPerElement;
      for (int32_t k = 0; k < nodesPerElement; ++k) {
        // The interleaving matters: replacing nodes 1, 2, 3 by 2, 1, 3 first finds the element
        // already in row 2, then removes it there, so row 2 ends without it.
        Remove(oldNodes[k], record.Element);
        Enter(newNodes[k], record.Element);
      }
      continue;
    }
    // AddElement.
    const int32_t e = addedElements_++;
    const int32_t first = firstRecord[e - base];
    const int32_t* nodes = first >= 0 ? &log.Nodes[log.Records[first].OldNodes]
                                      : &elements[static_cast<size_t>(e) * nodesPerElement];
    for (int32_t k = 0; k < nodesPerElement; ++k) Enter(nodes[k], e);
  }
}

void TFastNodeElements::Enter(int32_t node, int32_t element) {
  std::vector<int32_t>& row = rows_[node];
  if (std::find(row.begin(), row.end(), element) != row.end()) return;
  row.push_back(element);
  // Only grows; Remove leaves it alone.
  colCount_ = std::max(colCount_, static_cast<int32_t>(row.size()));
}

void TFastNodeElements::Remove(int32_t node, int32_t element) {
  std::vector<int32_t>& row = rows_[node];
  const auto slot = std::find(row.begin(), row.end(), element);
  if (slot != row.end()) row.erase(slot);
}
