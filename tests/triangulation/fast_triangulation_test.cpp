// FastTriangulate against the reference Triangulate: the same rows in the
// same order, and the same failures with the same messages.
#include "triangulation/fast_triangulation.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "triangulation/triangulate.h"

namespace {

using Rows = std::vector<std::array<int32_t, 3>>;

// What a run ends with: its rows, or the type and message of its exception.
struct Outcome {
  Rows rows;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

std::string Failure(const std::exception& e) {
  return std::string(typeid(e).name()) + ": " + e.what();
}

Outcome ReferenceOutcome(const std::vector<TFloatPoint>& points) {
  Outcome outcome;
  try {
    TPointList list;
    for (const TFloatPoint& p : points) list.Add(p);
    const std::unique_ptr<TLongIntTable> table = Triangulate(list);
    for (int32_t r = 0; r < table->RowCount(); ++r)
      outcome.rows.push_back({table->Get(r, 0), table->Get(r, 1), table->Get(r, 2)});
  } catch (const std::exception& e) {
    outcome.error = Failure(e);
  }
  return outcome;
}

Outcome FastOutcome(const std::vector<TFloatPoint>& points) {
  Outcome outcome;
  try {
    outcome.rows = FastTriangulate(points);
  } catch (const std::exception& e) {
    outcome.error = Failure(e);
  }
  return outcome;
}

::testing::AssertionResult SameAsReference(const std::vector<TFloatPoint>& points) {
  const Outcome expected = ReferenceOutcome(points);
  const Outcome actual = FastOutcome(points);
  if (actual == expected) return ::testing::AssertionSuccess();
  auto result = ::testing::AssertionFailure();
  if (actual.error != expected.error)
    return result << "error '" << actual.error << "', reference '" << expected.error << "'";
  if (actual.rows.size() != expected.rows.size())
    return result << actual.rows.size() << " rows, reference " << expected.rows.size();
  for (size_t r = 0; r < actual.rows.size(); ++r)
    if (actual.rows[r] != expected.rows[r])
      return result << "row " << r << " is (" << actual.rows[r][0] << ", " << actual.rows[r][1]
                    << ", " << actual.rows[r][2] << "), reference (" << expected.rows[r][0]
                    << ", " << expected.rows[r][1] << ", " << expected.rows[r][2] << ")";
  return result;
}

TEST(FastTriangulate, WorkedExamplesAndFailuresMatchTheReference) {
  const std::vector<std::vector<TFloatPoint>> cases = {
      {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}},
      {{0, 0}, {10, 0}, {5, 5}, {10, 0}},
      {{72, 97}, {8, 32}, {15, 63}, {97, 57}, {60, 83}},
      {{0, 0}, {3, 7}},
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
      {},
      {{4, 2}},
      {{0, 0}, {0, 5}, {0, 9}},
      {{1, 2}, {4, 2}},
      {{1.0E3000L, 0}, {0, 1.0E3000L}, {1, 1}},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_TRUE(SameAsReference(cases[i])) << "case " << i;
}

}  // namespace
