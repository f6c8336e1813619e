#include "triangulation/fast_triangulation.h"

#include "triangulation/triangulate.h"

std::vector<std::array<int32_t, 3>> FastTriangulate(const std::vector<TFloatPoint>& points) {
  TPointList list;
  for (const TFloatPoint& p : points) list.Add(p);
  const std::unique_ptr<TLongIntTable> table = Triangulate(list);
  std::vector<std::array<int32_t, 3>> rows(table->RowCount());
  for (int32_t r = 0; r < table->RowCount(); ++r)
    rows[r] = {table->Get(r, 0), table->Get(r, 1), table->Get(r, 2)};
  return rows;
}
